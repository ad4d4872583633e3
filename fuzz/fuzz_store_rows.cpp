// Store files. The first byte picks the mode:
// - even: the rest is decoded into rows of the prefs table (key, kind and value of any SQLite
//   type, NULLs included), written to a fresh file and opened with PreferenceStore. Rows that
//   make a value read back equal, every other row gives exactly one log line, nothing is moved
//   aside; after a save of changed values a second open reads exactly what was saved.
// - odd: the rest is the file itself. It loads or is moved aside; it never crashes.
#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "FuzzFiles.h"
#include "eng/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

// Hands out the fuzz input from front to back and does not fail at its end: byte() then gives 0,
// bytes() an empty string and number() is filled up with zero bytes. A truncated input therefore
// still decodes, and a loop over the input must test empty() to stop.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    bool empty() const { return n_ == 0; }
    uint8_t byte() {
        if (!n_) return 0;
        --n_;
        return *p_++;
    }
    std::string bytes() {
        // std::min takes n_ by reference, so the cap is what is left after byte() took the length
        // byte, whichever argument is evaluated first. With three bytes left and a length byte of
        // 200, len is min(200, 2) = 2.
        size_t len = std::min<size_t>(byte(), n_);
        std::string s(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        n_ -= len;
        return s;
    }
    template <class T>
    T number() {
        // Read byte by byte so that a short input is padded with zeros, then copied with memcpy
        // because the input has no alignment for T. A double can come out as any bit pattern, NaN
        // and infinities included.
        unsigned char raw[sizeof(T)] = {};
        for (auto& b : raw)
            b = byte();
        T v;
        std::memcpy(&v, raw, sizeof v);
        return v;
    }

private:
    const uint8_t* p_;
    size_t n_;
};

// Takes from the input only what the type needs: eight bytes for a number, a length byte and its
// bytes for text or a blob, nothing for NULL.
void bindFrom(Reader& in, sqlite3_stmt* s, int col, int type) {
    switch (type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(s, col, in.number<int64_t>());
            break;
        case SQLITE_FLOAT:
            // SQLite stores a bound NaN as NULL, which is why readRaw expects NaN from a NULL
            // value of kind "float".
            sqlite3_bind_double(s, col, in.number<double>());
            break;
        case SQLITE_TEXT: {
            std::string t = in.bytes();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since t is gone before the statement
            // is stepped. The explicit length keeps zero bytes inside the text.
            sqlite3_bind_text(s, col, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case SQLITE_BLOB: {
            std::string t = in.bytes();
            sqlite3_bind_blob(s, col, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(s, col);
    }
}

const int kTypes[] = {SQLITE_TEXT, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_BLOB, SQLITE_NULL};

// Needs a path with no file on it, which removeStore provides before the mode starts.
void writeRows(Reader& in, const std::string& path) {
    sqlite3* db = nullptr;
    fuzz::check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "cannot create " + path);
    // The TEXT columns turn a bound number into text, so an integer key 5 is stored as "5", while
    // the column without a type keeps values as bound. The primary key here still admits several
    // NULL keys.
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value)", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &put, nullptr);
    // Ends with the input or after 64 rows, which bounds the work of one run.
    for (int rows = 0; !in.empty() && rows < 64; ++rows) {
        // One byte chooses both the key's type and the kind: 10 gives 10 % 5 = 0, a text key, and
        // 10 >> 3 = 1, the kind "float".
        uint8_t types = in.byte();
        bindFrom(in, put, 1, kTypes[types % 5]);
        // Mostly the three kinds the store knows, sometimes any text, a number or NULL.
        switch ((types >> 3) % 6) {
            case 0:
                sqlite3_bind_text(put, 2, "int", -1, SQLITE_STATIC);
                break;
            case 1:
                sqlite3_bind_text(put, 2, "float", -1, SQLITE_STATIC);
                break;
            case 2:
                sqlite3_bind_text(put, 2, "string", -1, SQLITE_STATIC);
                break;
            default:
                bindFrom(in, put, 2, kTypes[in.byte() % 5]);
        }
        bindFrom(in, put, 3, kTypes[in.byte() % 5]);
        sqlite3_step(put);
        // The statement must be reset before its parameters can be bound again. Old bindings
        // survive a reset, but the next row binds all three anew.
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    fuzz::check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK,
                "cannot commit the rows");
    sqlite3_close(db);
}

using Value = std::variant<int, float, std::string>;

// What a row of the file should read as, decided from the raw row alone.
struct RawRow {
    bool keyIsText = false;
    std::string key;
    // Stays empty when kind and value do not fit together; such a row counts as rejected.
    std::optional<Value> value;
};

std::string text(sqlite3_stmt* s, int col) {
    // The text is fetched before its length, because fetching may convert the value and the length
    // must be that of the converted bytes. A NULL column gives a null pointer.
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Reads the finished file back instead of remembering what was bound, so type conversion and
// replaced duplicate keys are already accounted for. It runs before a PreferenceStore has touched
// the file.
std::vector<RawRow> readRaw(const std::string& path) {
    std::vector<RawRow> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        RawRow r;
        // The type is asked before text(), since SQLite leaves it undefined once a column has been
        // converted.
        r.keyIsText = sqlite3_column_type(s, 0) == SQLITE_TEXT;
        r.key = text(s, 0);
        std::string kind = sqlite3_column_type(s, 1) == SQLITE_TEXT ? text(s, 1) : "";
        int type = sqlite3_column_type(s, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(s, 2);
            // An integer outside the int range leaves value empty: 2147483647 is accepted,
            // 2147483648 is rejected.
            if (v >= INT32_MIN && v <= INT32_MAX) r.value = Value(static_cast<int>(v));
        } else if (kind == "float" && type == SQLITE_NULL) {
            r.value = Value(std::numeric_limits<float>::quiet_NaN());
        } else if (kind == "float" && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
            double v = sqlite3_column_double(s, 2);
            // A finite number too large for a float, such as 1e39, is rejected. Infinities pass,
            // because isfinite is false for them.
            if (!(std::isfinite(v) && std::fabs(v) > FLT_MAX))
                r.value = Value(static_cast<float>(v));
        } else if (kind == "string" && type == SQLITE_TEXT) {
            r.value = Value(text(s, 2));
        }
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// The kinds must agree as well as the values, so an int 1 does not match a float 1.
bool same(const eng::PrefEntry& e, const Value& v) {
    switch (e.kind) {
        case eng::PrefKind::Int:
            return std::holds_alternative<int>(v) && std::get<int>(v) == e.intValue;
        case eng::PrefKind::Float:
            // Floats are compared by their bits, which tells -0.0 from 0.0. Any NaN matches any
            // other, as NaN never equals itself.
            return std::holds_alternative<float>(v) &&
                   (std::isnan(e.floatValue) ? std::isnan(std::get<float>(v))
                                             : std::bit_cast<uint32_t>(std::get<float>(v)) ==
                                                   std::bit_cast<uint32_t>(e.floatValue));
        case eng::PrefKind::String:
            return std::holds_alternative<std::string>(v) &&
                   std::get<std::string>(v) == e.stringValue;
    }
    return false;
}

// Equal counts, plus a match for each entry, leave no room for a missing or an extra key, provided
// entries() lists a key once.
void checkHolds(const eng::PreferenceStore& store, const std::map<std::string, Value>& expected,
                const char* when) {
    auto entries = store.entries();
    fuzz::check(entries.size() == expected.size(),
                std::string(when) + ": " + std::to_string(entries.size()) + " keys, expected " +
                    std::to_string(expected.size()));
    for (const eng::PrefEntry& e : entries) {
        auto it = expected.find(e.key);
        fuzz::check(it != expected.end() && same(e, it->second),
                    std::string(when) + ": key \"" + e.key + "\" does not read back");
    }
}

// Deletes by name prefix, so SQLite's side files and the ".corrupt-1" copy go along with the
// database itself.
void removeStore(const std::string& path) {
    for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        if (e.path().filename().string().rfind(fs::path(path).filename().string(), 0) == 0)
            fs::remove(e.path());
}

void rowsMode(Reader& in, const std::string& path) {
    writeRows(in, path);
    std::vector<RawRow> raw = readRaw(path);
    std::map<std::string, Value> accepted;
    size_t rejected = 0;
    for (const RawRow& r : raw) {
        if (r.keyIsText && r.value)
            accepted.emplace(r.key, *r.value);
        else
            ++rejected;
    }

    std::vector<std::string> log;
    std::map<std::string, Value> saved = accepted;
    {
        // The store lives only in this block, so the second open below cannot lean on the state of
        // the first.
        eng::PreferenceStore store(path, [&](const std::string& l) { log.push_back(l); });
        fuzz::check(store.isPersistent(), "the rows' file was not opened");
        fuzz::check(log.size() == rejected, std::to_string(log.size()) + " log lines for " +
                                                std::to_string(rejected) + " rejected rows");
        checkHolds(store, accepted, "first open");
        // Change every value, and its kind where it can, so the save rewrites every row.
        for (auto& [key, v] : saved) {
            if (auto* i = std::get_if<int>(&v)) {
                // Flipping the lowest bit always gives a different int and cannot overflow: 7
                // becomes 6, and INT_MAX becomes INT_MAX - 1.
                store.setInt(key, *i ^ 1);
                v = *i ^ 1;
            } else if (std::holds_alternative<float>(v)) {
                store.setString(key, "was a float");
                v = std::string("was a float");
            } else {
                // The length is taken before v is overwritten: "abc" becomes 3.5. Texts have at
                // most 255 bytes, so the float is exact.
                int n = static_cast<int>(std::get<std::string>(v).size());
                store.setFloat(key, static_cast<float>(n) + 0.5f);
                v = static_cast<float>(n) + 0.5f;
            }
        }
        fuzz::check(store.save(), "the save failed");
    }
    log.clear();
    eng::PreferenceStore again(path, [&](const std::string& l) { log.push_back(l); });
    // The same count as before the save: rejected rows must stay in the file, neither dropped nor
    // turned into readable ones.
    fuzz::check(log.size() == rejected, "reopened: " + std::to_string(log.size()) +
                                            " log lines for " + std::to_string(rejected) +
                                            " rejected rows");
    checkHolds(again, saved, "after the save");
}

void fileMode(Reader& in, const std::string& path) {
    std::string bytes;
    while (!in.empty())
        bytes.push_back(static_cast<char>(in.byte()));
    fuzz::writeFile(path, bytes);
    std::vector<std::string> log;
    {
        eng::PreferenceStore store(path, [&](const std::string& l) { log.push_back(l); });
        bool movedAside = false;
        // The move is recognised by the wording of the store's log line. If that wording changes,
        // the two checks below are silently skipped.
        for (const std::string& l : log)
            movedAside = movedAside || l.find("moved it to") != std::string::npos;
        if (movedAside) {
            // The number is 1 because removeStore cleared earlier copies before this run.
            fuzz::check(fs::exists(path + ".corrupt-1"), "moved aside, but no .corrupt-1 file");
            fuzz::check(store.entries().empty(), "a store moved aside kept keys");
        }
        // Writes through whatever state the load left. The results of the save and of the read
        // after reopening are not compared; the calls only have to survive.
        store.setInt("fuzz.after", 7);
        store.save();
    }
    eng::PreferenceStore again(path, [](const std::string&) {});
    (void)again.getInt("fuzz.after");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::scratchDir() / "prefs.db").string();
    // Clears what a run that aborted midway may have left behind.
    removeStore(path);
    Reader in(data, size);
    // The mode byte is consumed here, so the modes see only the rest. An empty input reads as 0
    // and takes the rows mode with no rows.
    if (in.byte() % 2 == 0)
        rowsMode(in, path);
    else
        fileMode(in, path);
    removeStore(path);
    return 0;
}
