// kill -9 durability of the game: runs the real binary headless on a save storm (a scenario
// writing the coins, a level key and a shop key to the same number every frame, with scene
// loads between, while the engine saves by its own rules and logs "store: save N written at
// frame F"), kills it with SIGKILL at seeded random moments, then checks the store file:
// SQLite's integrity check, PreferenceStore opening it without moving it aside or skipping a
// row, and the three keys holding exactly the values of one completed save, never older than
// the last save the log reported. The game must then start on that store and run 10 frames.
//
// durability_harness --game PATH [--kills N] [--seed S] [--frames F]
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "eng/PreferenceStore.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kKeys[] = {"coins", "currlevel1", "IsAk47"};
// Menu scenes the storm moves between; none of them writes the three keys.
const char* const kScenes[] = {"Credits", "Main menu", "Reward"};

struct Save {
    long seq;
    long frame;
};

[[noreturn]] void harnessError(const std::string& what) {
    std::fprintf(stderr, "durability: harness error: %s\n", what.c_str());
    std::exit(2);
}

void writeStorm(const fs::path& path, long frames) {
    std::ofstream out(path);
    for (long f = 0; f < frames; ++f) {
        for (const char* key : kKeys)
            out << f << " store " << key << " int " << f << '\n';
        if (f % 250 == 100) out << f << " load \"" << kScenes[(f / 250) % 3] << "\"\n";
    }
    if (!out) harnessError("cannot write " + path.string());
}

// Starts the game with these arguments, output to /dev/null; returns its pid.
pid_t spawn(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid < 0) harnessError("fork failed");
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        FILE* null = std::fopen("/dev/null", "w");
        if (null) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The completed saves the log names, in order; a line cut off by the kill does not count.
std::vector<Save> loggedSaves(const fs::path& log) {
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::vector<Save> saves;
    size_t pos = 0;
    for (size_t end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1) {
        Save s;
        if (std::sscanf(text.substr(pos, end - pos).c_str(), "store: save %ld written at frame %ld",
                        &s.seq, &s.frame) == 2)
            saves.push_back(s);
    }
    return saves;
}

void removeStore(const fs::path& store) {
    for (const char* side : {"", "-wal", "-shm", "-journal"})
        fs::remove(store.string() + side);
    for (auto& e : fs::directory_iterator(store.parent_path()))
        if (e.path().filename().string().rfind(store.filename().string() + ".corrupt", 0) == 0)
            fs::remove(e.path());
}

std::string integrity(const fs::path& store) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

enum class Verdict { Intact, Mixed, Older, MovedAside, Broken };

struct Outcome {
    Verdict verdict = Verdict::Intact;
    int savesLater = -1;  // 0: the last logged save, 1: one later; -1: no save on either side
    std::string detail;
};

Outcome checkStore(const fs::path& store, const std::vector<Save>& reference, long lastSeq) {
    Outcome out;
    if (!fs::exists(store)) {
        if (lastSeq > 0) out = {Verdict::Older, -1, "the store file is gone"};
        return out;
    }
    std::string check = integrity(store);
    if (check != "ok") return {Verdict::Broken, -1, "integrity check: " + check};
    std::vector<std::string> lines;
    eng::PreferenceStore prefs(store.string(), [&](const std::string& l) { lines.push_back(l); });
    for (const std::string& l : lines) {
        if (l.find("moved it to") != std::string::npos) return {Verdict::MovedAside, -1, l};
        return {Verdict::Broken, -1, l};
    }
    int present = 0;
    for (const char* key : kKeys)
        present += prefs.hasKey(key);
    if (present == 0) {
        if (lastSeq > 0) return {Verdict::Older, -1, "no keys, but a save was logged"};
        return out;
    }
    const int value = prefs.getInt(kKeys[0], -1);
    for (const char* key : kKeys)
        if (!prefs.hasKey(key) || prefs.getInt(key, -1) != value)
            return {Verdict::Mixed, -1, std::string("key ") + key + " disagrees"};
    // The storm writes frame f's number in the frame the engine counts as f + 1, and a save
    // at the end of frame F holds what was written in it.
    auto it = std::find_if(reference.begin(), reference.end(),
                           [&](const Save& s) { return s.frame - 1 == value; });
    if (it == reference.end())
        return {Verdict::Mixed, -1, "value " + std::to_string(value) + " is no save's"};
    long seq = it->seq;
    if (seq < lastSeq)
        return {
            Verdict::Older, -1,
            "save " + std::to_string(seq) + " kept, the log reported " + std::to_string(lastSeq)};
    if (seq > lastSeq + 1)
        harnessError("save " + std::to_string(seq) + " kept, two past the last logged " +
                     std::to_string(lastSeq));
    out.savesLater = static_cast<int>(seq - lastSeq);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game;
    int kills = 200;
    unsigned long long seed = 1;
    long frames = 240000;  // about two seconds of wall time
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--game")
            game = value;
        else if (flag == "--kills")
            kills = std::stoi(value);
        else if (flag == "--seed")
            seed = std::stoull(value);
        else if (flag == "--frames")
            frames = std::stol(value);
        else
            harnessError("unknown flag " + flag);
    }
    if (game.empty() || !fs::exists(game)) harnessError("--game must name the tarnvale binary");
    const char* kills_env = std::getenv("TARN_DURABILITY_KILLS");
    if (kills_env && *kills_env) kills = std::atoi(kills_env);

    const fs::path work =
        fs::temp_directory_path() / ("tarnvale-durability-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "home");
    setenv("HOME", (work / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", "", 1);
    setenv("XDG_CONFIG_HOME", "", 1);
    const fs::path storm = work / "storm.txt", store = work / "prefs.db", log = work / "log.txt";
    writeStorm(storm, frames);
    const std::vector<std::string> run = {game,         "--headless",   "--store", store.string(),
                                          "--scenario", storm.string(), "--log",   log.string()};

    // An unkilled run gives every save the storm makes, and how long it takes.
    auto start = Clock::now();
    if (int rc = waitFor(spawn(run)); rc != 0)
        harnessError("the storm run exited with " + std::to_string(rc));
    const double fullMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::vector<Save> reference = loggedSaves(log);
    if (reference.size() < 10) harnessError("the storm made only a few saves");
    Outcome whole = checkStore(store, reference, reference.back().seq);
    if (whole.verdict != Verdict::Intact || whole.savesLater != 0)
        harnessError("the unkilled storm's store does not hold its last save: " + whole.detail);

    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> when(0.0, fullMs);
    int intact = 0, mixed = 0, older = 0, moved = 0, broken = 0, kept = 0, later = 0;
    std::vector<double> killTimes;
    for (int k = 0; k < kills; ++k) {
        removeStore(store);
        fs::remove(log);
        const double wait = when(rng);
        auto t0 = Clock::now();
        pid_t pid = spawn(run);
        std::this_thread::sleep_until(t0 + std::chrono::duration<double, std::milli>(wait));
        ::kill(pid, SIGKILL);
        waitFor(pid);
        killTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());

        std::vector<Save> saves = loggedSaves(log);
        for (size_t i = 0; i < saves.size(); ++i)
            if (i >= reference.size() || saves[i].seq != reference[i].seq ||
                saves[i].frame != reference[i].frame)
                harnessError("a killed run saved at other frames than the unkilled one");
        const long lastSeq = saves.empty() ? 0 : saves.back().seq;
        Outcome o = checkStore(store, reference, lastSeq);
        if (o.verdict == Verdict::Intact &&
            waitFor(spawn({game, "--headless", "--store", store.string(), "--frames", "10"})) != 0)
            o = {Verdict::Broken, -1, "the game did not restart on the store"};
        switch (o.verdict) {
            case Verdict::Intact:
                ++intact;
                kept += o.savesLater == 0;
                later += o.savesLater == 1;
                break;
            case Verdict::Mixed:
                ++mixed;
                break;
            case Verdict::Older:
                ++older;
                break;
            case Verdict::MovedAside:
                ++moved;
                break;
            case Verdict::Broken:
                ++broken;
                break;
        }
        if (o.verdict != Verdict::Intact)
            std::fprintf(stderr, "durability: kill %d at %.0f ms: %s\n", k + 1, killTimes.back(),
                         o.detail.c_str());
    }
    std::sort(killTimes.begin(), killTimes.end());
    const double median = killTimes.empty() ? 0 : killTimes[killTimes.size() / 2];
    std::printf(
        "durability: %d kills, %d intact, %d mixed, %d older, %d moved aside; last save "
        "kept %d, one later %d; median kill %.0f ms after start\n",
        kills, intact, mixed, older, moved, kept, later, median);
    fs::remove_all(work);
    return intact == kills ? 0 : 1;
}
