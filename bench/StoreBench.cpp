// What a save costs: the store writing the one key that changed, against the same
// INSERT OR REPLACE transaction written with plain sqlite3 on a file in the same mode (WAL,
// full sync); and a save with nothing to write against an empty call.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "eng/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A store about the size of a played game's: coins, levels, weapons, settings.
constexpr int kKeys = 60;

fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("tarnvale-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path p = dir / name;
    for (const char* side : {"", "-wal", "-shm", "-journal"})
        fs::remove(p.string() + side);
    return p;
}

eng::PreferenceStore filledStore(const fs::path& p) {
    eng::PreferenceStore store(p.string());
    for (int i = 0; i < kKeys; ++i)
        store.setInt("key" + std::to_string(i), i);
    store.save();
    return store;
}

void BM_StoreSaveOneKey(benchmark::State& state) {
    const fs::path p = scratch("store.db");
    eng::PreferenceStore store = filledStore(p);
    int v = 0;
    for (auto _ : state) {
        store.setInt("coins", ++v);
        benchmark::DoNotOptimize(store.save());
    }
    fs::remove_all(p.parent_path());
}
BENCHMARK(BM_StoreSaveOneKey);

void BM_SqliteInsertOrReplace(benchmark::State& state) {
    const fs::path p = scratch("plain.db");
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value)", nullptr,
                 nullptr, nullptr);
    int v = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* put = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
                           -1, &put, nullptr);
        sqlite3_bind_text(put, 1, "coins", -1, SQLITE_STATIC);
        sqlite3_bind_text(put, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(put, 3, ++v);
        sqlite3_step(put);
        sqlite3_finalize(put);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    fs::remove_all(p.parent_path());
}
BENCHMARK(BM_SqliteInsertOrReplace);

void BM_StoreSaveNothing(benchmark::State& state) {
    const fs::path p = scratch("still.db");
    eng::PreferenceStore store = filledStore(p);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.save());
    fs::remove_all(p.parent_path());
}
BENCHMARK(BM_StoreSaveNothing);

__attribute__((noinline)) bool emptyCall() {
    benchmark::ClobberMemory();
    return true;
}

void BM_EmptyCall(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(emptyCall());
}
BENCHMARK(BM_EmptyCall);

}  // namespace
