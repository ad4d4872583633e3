/*
 * Checks the preference store from three sides: in memory, across closing and reopening a file,
 * and through a second SQLite connection that reads or changes the same file. One writer fills a
 * store with awkward values, and one checker compares it with a table of expected results, so the
 * in-memory and reopened stores are held to identical rules. The file tests share a fixture that
 * gives them a temporary folder and gathers the store's log lines, so they can check how often a
 * problem is reported as well as what is stored. The later tests prepare seeded, damaged or
 * unopenable files first and then open the store on them.
 */
#include "eng/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::PreferenceStore;
using eng::PrefKind;

// A second connection to a store file, as a tool would use it.
class Sql {
public:
    // sqlite3_open creates a missing database file, which lets tests build seeded and damaged
    // files from nothing. The folder must already exist.
    explicit Sql(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~Sql() { sqlite3_close(db_); }
    // The destructor closes the handle, so a copy would close it a second time.
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    // A failing statement is recorded with EXPECT, so the test carries on after it.
    void exec(const std::string& sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
        // SQLite allocates the message, so it must go back through sqlite3_free, which ignores
        // null.
        sqlite3_free(err);
    }
    // First column of the first row as text; "<none>" when there is no row.
    std::string text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
        std::string out = "<none>";
        if (s && sqlite3_step(s) == SQLITE_ROW) {
            // The pointer is null for an SQL NULL and otherwise belongs to the statement, so the
            // text is copied before the finalize below.
            const unsigned char* t = sqlite3_column_text(s, 0);
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Binary mode and stream-buffer iterators keep the bytes as they are, zeros and whitespace
// included. A missing file reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any existing content. The temporary stream is closed at the end of the statement, so
// the bytes are written out before a store opens the file.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A new fixture object and folder serve each test, so files and log lines don't leak from one test
// to the next.
class StoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this string holds the real folder name after the
        // call.
        std::string tmpl = (fs::temp_directory_path() / "tarn_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string file(const std::string& name = "prefs.db") const { return dir + "/" + name; }
    // The log callback captures this fixture, so a store opened here must be gone before the
    // fixture is. Stores local to a test body meet that.
    PreferenceStore open(const std::string& path) {
        return PreferenceStore(path, [this](const std::string& line) { logs.push_back(line); });
    }
    // Counts lines, not occurrences: a line containing the text twice adds 1.
    int logsNaming(const std::string& text) const {
        int n = 0;
        for (const std::string& line : logs)
            n += line.find(text) != std::string::npos;
        return n;
    }

    std::string dir;
    // Collects lines from all stores opened through open(), in order. Tests looping over several
    // files clear it for each one.
    std::vector<std::string> logs;
};

// --- Type rules ---------------------------------------------------------------------------

// What one key holds after the writes of writeTypeCases; nullopt kind means missing.
struct KeyCase {
    std::string key;
    std::optional<PrefKind> kind;
    // Only the field matching the kind is compared; the others just keep their zero or empty
    // value.
    int i = 0;
    float f = 0.0f;
    std::string s;
};

// Makes 20 writes to 17 keys, because three keys are written twice. typeCases() must list the
// final state of each key, so change the two together.
void writeTypeCases(PreferenceStore& store) {
    store.setInt("coins", 120);
    store.setFloat("sens", 4.5f);
    store.setString("joyS", "YES");
    store.setInt("Music", 1);
    store.setInt("level1", 0);
    store.setString("NeverShow", "");
    // The three double writes each cross kinds: int to string here, then string to float, then
    // float to int.
    store.setInt("Shotgun", 1);
    store.setString("Shotgun", "Eqshot");
    store.setString("Mode", "Auto");
    store.setFloat("Mode", 0.5f);
    store.setFloat("reward", 2.0f);
    store.setInt("reward", 7);
    store.setInt("min", INT_MIN);
    store.setInt("max", INT_MAX);
    // The smallest positive float turns into 0 if denormals are flushed anywhere on the way to the
    // file and back.
    store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.setFloat("negzero", -0.0f);
    store.setFloat("inf", -std::numeric_limits<float>::infinity());
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // The explicit length keeps all four bytes; without it the string would end at the zero byte
    // after "a". The last byte, 0xff, is not valid UTF-8.
    store.setString("bytes", std::string("a\0b\xff", 4));
    store.setString("\xc3\x9cnlock", "caf\xc3\xa9");
}

// Holds the 17 written keys plus three that must be missing: one never written and two that differ
// from "Music" only in case.
const std::vector<KeyCase>& typeCases() {
    static const std::vector<KeyCase> cases = {
        {"absent", std::nullopt, 0, 0.0f, ""},
        {"coins", PrefKind::Int, 120, 0.0f, ""},
        {"sens", PrefKind::Float, 0, 4.5f, ""},
        {"joyS", PrefKind::String, 0, 0.0f, "YES"},
        {"Music", PrefKind::Int, 1, 0.0f, ""},
        {"music", std::nullopt, 0, 0.0f, ""},  // keys are case-sensitive
        {"MUSIC", std::nullopt, 0, 0.0f, ""},
        {"level1", PrefKind::Int, 0, 0.0f, ""},            // a stored 0 is not the default
        {"NeverShow", PrefKind::String, 0, 0.0f, ""},      // nor is a stored empty string
        {"Shotgun", PrefKind::String, 0, 0.0f, "Eqshot"},  // the last write decides the kind
        {"Mode", PrefKind::Float, 0, 0.5f, ""},
        {"reward", PrefKind::Int, 7, 0.0f, ""},
        {"min", PrefKind::Int, INT_MIN, 0.0f, ""},
        {"max", PrefKind::Int, INT_MAX, 0.0f, ""},
        {"tiny", PrefKind::Float, 0, std::numeric_limits<float>::denorm_min(), ""},
        {"negzero", PrefKind::Float, 0, -0.0f, ""},
        {"inf", PrefKind::Float, 0, -std::numeric_limits<float>::infinity(), ""},
        {"nan", PrefKind::Float, 0, std::numeric_limits<float>::quiet_NaN(), ""},
        {"bytes", PrefKind::String, 0, 0.0f, std::string("a\0b\xff", 4)},
        {"\xc3\x9cnlock", PrefKind::String, 0, 0.0f, "caf\xc3\xa9"},
    };
    return cases;
}

// Every reader on every key: the key's own kind gives its value, any other kind the default.
void expectTypeCases(const PreferenceStore& store) {
    for (const KeyCase& c : typeCases()) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        EXPECT_EQ(store.hasKey(c.key), c.kind.has_value());
        EXPECT_EQ(store.kindOf(c.key), c.kind);
        // For a missing key the empty optional equals no kind, so all three flags are false and
        // each reader must return its default.
        bool isInt = c.kind == PrefKind::Int;
        bool isFloat = c.kind == PrefKind::Float;
        bool isString = c.kind == PrefKind::String;
        EXPECT_EQ(store.getInt(c.key), isInt ? c.i : 0);
        // The second default tells a stored zero from a missing key: "level1" must give 0 here,
        // not 42, while "absent" must give 42.
        EXPECT_EQ(store.getInt(c.key, 42), isInt ? c.i : 42);
        // Bitwise, so -0, NaN and the denormal must come back exactly.
        EXPECT_EQ(std::bit_cast<uint32_t>(store.getFloat(c.key)),
                  std::bit_cast<uint32_t>(isFloat ? c.f : 0.0f));
        // A plain float comparison would reject a correct NaN and accept 0 in place of -0.
        EXPECT_EQ(std::bit_cast<uint32_t>(store.getFloat(c.key, 2.5f)),
                  std::bit_cast<uint32_t>(isFloat ? c.f : 2.5f));
        EXPECT_EQ(store.getString(c.key), isString ? c.s : "");
        EXPECT_EQ(store.getString(c.key, "def"), isString ? c.s : "def");
    }
}

TEST(PreferenceStoreTypes, ReadersFollowTheLastWrite) {
    PreferenceStore store = PreferenceStore::inMemory();
    writeTypeCases(store);
    expectTypeCases(store);
    // A store without a file has an empty path, yet its save succeeds and clears the unsaved
    // state.
    EXPECT_TRUE(store.path().empty());
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.hasUnsavedChanges());
}

TEST(PreferenceStoreTypes, EntriesAreSortedByKeyBytes) {
    PreferenceStore store = PreferenceStore::inMemory();
    writeTypeCases(store);
    std::vector<eng::PrefEntry> entries = store.entries();
    std::vector<std::string> keys;
    for (const auto& e : entries)
        keys.push_back(e.key);
    // Byte order puts capitals before small letters, so "Shotgun" precedes "bytes", and the key
    // starting with byte 0xc3 comes last.
    std::vector<std::string> expected = {"Mode",  "Music",        "NeverShow", "Shotgun", "bytes",
                                         "coins", "inf",          "joyS",      "level1",  "max",
                                         "min",   "nan",          "negzero",   "reward",  "sens",
                                         "tiny",  "\xc3\x9cnlock"};
    EXPECT_EQ(keys, expected);
    // Entries 0, 3 and 5 are "Mode", "Shotgun" and "coins": two keys whose kind changed and one
    // plain int.
    EXPECT_EQ(entries[0].kind, PrefKind::Float);
    EXPECT_EQ(entries[0].floatValue, 0.5f);
    EXPECT_EQ(entries[3].kind, PrefKind::String);
    EXPECT_EQ(entries[3].stringValue, "Eqshot");
    EXPECT_EQ(entries[5].kind, PrefKind::Int);
    EXPECT_EQ(entries[5].intValue, 120);
}

TEST(PreferenceStoreTypes, MovedStoreKeepsItsValues) {
    PreferenceStore first = PreferenceStore::inMemory();
    first.setInt("coins", 5);
    PreferenceStore second(std::move(first));
    EXPECT_EQ(second.getInt("coins"), 5);
    // Starts as a store of its own, so this covers move assignment over existing state, after move
    // construction above.
    PreferenceStore third = PreferenceStore::inMemory();
    third = std::move(second);
    EXPECT_EQ(third.getInt("coins"), 5);
    // The pending change must travel with the values through both moves, or a later save would
    // miss it.
    EXPECT_TRUE(third.hasUnsavedChanges());
}

TEST(PreferenceStorePath, DefaultPathFollowsXdgDataHome) {
    // Copies the value into a string, since the pointer from getenv may not survive the setenv
    // calls below.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    std::optional<std::string> xdg = saved("XDG_DATA_HOME"), home = saved("HOME");

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(PreferenceStore::defaultPath(), "/data/tarnvale/prefs.db");
    // An empty variable must count as unset; otherwise the path would start at "/tarnvale".
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(PreferenceStore::defaultPath(), "/home/player/.local/share/tarnvale/prefs.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::defaultPath(), "/home/player/.local/share/tarnvale/prefs.db");

    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was unset is removed again, not left empty.
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// --- Persistence and saving ---------------------------------------------------------------

TEST_F(StoreFiles, ValuesSurviveReopenInCreatedFolders) {
    // Neither "deep" nor "er" exists in the new folder, so opening the store has to create both.
    const std::string path = file("deep/er/prefs.db");
    {
        PreferenceStore store = open(path);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.path(), path);
        writeTypeCases(store);
        EXPECT_TRUE(store.save());
    }
    // The first store was closed at the end of the block above, so these values can only come from
    // the file.
    PreferenceStore reopened = open(path);
    expectTypeCases(reopened);
    EXPECT_FALSE(reopened.hasUnsavedChanges());
    EXPECT_TRUE(logs.empty()) << logs.front();
}

// The temporary store dies at the semicolon without a call to save(), so the value reaches the
// file only if closing writes it.
TEST_F(StoreFiles, ClosingFlushesUnsavedChanges) {
    { open(file()).setString("Mode", "Manual"); }
    EXPECT_EQ(open(file()).getString("Mode"), "Manual");
}

TEST_F(StoreFiles, RowsFollowTheSchemaToolsRead) {
    {
        PreferenceStore store = open(file());
        store.setInt("coins", 300);
        store.setFloat("sens", 4.25f);
        store.setString("joyS", "NO");
        store.save();
    }
    Sql sql(file());
    // typeof shows how SQLite stored the value, so a number saved as text would give "int text
    // 300" and fail.
    EXPECT_EQ(sql.text("SELECT kind || ' ' || typeof(value) || ' ' || value FROM prefs "
                       "WHERE key = 'coins'"),
              "int integer 300");
    EXPECT_EQ(sql.text("SELECT kind || ' ' || typeof(value) || ' ' || value FROM prefs "
                       "WHERE key = 'sens'"),
              "float real 4.25");
    EXPECT_EQ(sql.text("SELECT kind || ' ' || typeof(value) || ' ' || value FROM prefs "
                       "WHERE key = 'joyS'"),
              "string text NO");
}

TEST_F(StoreFiles, SaveWritesOnlyChangedKeysAndNothingWhenUnchanged) {
    PreferenceStore store = open(file());
    store.setInt("a", 1);
    store.setInt("b", 2);
    ASSERT_TRUE(store.save());
    // Two changed keys in one save count as one write.
    EXPECT_EQ(store.writeCount(), 1u);

    // A tool changes "b" behind the store's back; the store must not write it again.
    Sql tool(file());
    tool.exec("UPDATE prefs SET value = 99 WHERE key = 'b'");
    // On a given connection data_version changes only when another connection commits. The tool's
    // own UPDATE leaves it alone, so any difference later comes from the store.
    std::string version = tool.text("PRAGMA data_version");

    // Nothing changed, or only the same values written again: no transaction at all.
    EXPECT_TRUE(store.save());
    // Compared with what the store holds, not with the file: 2 for "b" is no change here, although
    // the row now says 99.
    store.setInt("a", 1);
    store.setInt("b", 2);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.save());
    EXPECT_EQ(store.writeCount(), 1u);
    EXPECT_EQ(tool.text("PRAGMA data_version"), version);

    store.setInt("a", 5);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(store.writeCount(), 2u);
    EXPECT_NE(tool.text("PRAGMA data_version"), version);
    EXPECT_EQ(tool.text("SELECT value FROM prefs WHERE key = 'a'"), "5");
    // Still the tool's 99, which shows the save wrote "a" alone and not its whole contents.
    EXPECT_EQ(tool.text("SELECT value FROM prefs WHERE key = 'b'"), "99");

    // A kind change with an equal number is still a change.
    store.setFloat("a", 5.0f);
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_TRUE(store.save());
    EXPECT_EQ(tool.text("SELECT kind FROM prefs WHERE key = 'a'"), "float");
}

TEST_F(StoreFiles, FailedSaveKeepsChangesForTheNextSave) {
    PreferenceStore store = open(file());
    store.setInt("coins", 1);
    ASSERT_TRUE(store.save());

    Sql tool(file());
    // Takes the table away while the database stays open, so the store's writes fail without
    // damage to the data.
    tool.exec("ALTER TABLE prefs RENAME TO hidden");
    store.setInt("coins", 2);
    store.setString("IsMp5", "true");
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());  // a screen saving every frame logs the failure once
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(logsNaming(file()), 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    // Readers keep returning the new value while it waits to be saved.
    EXPECT_EQ(store.getInt("coins"), 2);

    tool.exec("ALTER TABLE hidden RENAME TO prefs");
    // The same store, not reopened, must recover and write both pending keys.
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(tool.text("SELECT value FROM prefs WHERE key = 'coins'"), "2");
    EXPECT_EQ(tool.text("SELECT value FROM prefs WHERE key = 'IsMp5'"), "true");
}

// --- Seeded and damaged files -------------------------------------------------------------

TEST_F(StoreFiles, SeededFileLoadsGoodRowsAndSkipsBadOnes) {
    {
        Sql tool(file());
        // The value column has no declared type, so SQLite keeps each value as inserted: '12'
        // stays text and 3 stays an integer.
        tool.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value)");
        tool.exec(
            "INSERT INTO prefs VALUES "
            "('coins', 'int', 250), ('low', 'int', -2147483648), ('sens', 'float', 4.5), "
            "('whole', 'float', 3), ('joyS', 'string', 'YES'), "
            "('big', 'int', 2147483648), ('deep', 'int', -2147483649), "
            "('textInt', 'int', '12'), ('realInt', 'int', 1.5), ('huge', 'float', 1e300), "
            "('textFloat', 'float', 'x'), ('numString', 'string', 5), "
            "('blobString', 'string', x'00ff'), ('flag', 'bool', 1), ('Upper', 'INT', 1), "
            "('noKind', NULL, 1), ('noValue', 'int', NULL)");
        // SQLite allows NULL in a primary key that is not an INTEGER one, so a tool can leave such
        // a row behind.
        tool.exec("INSERT INTO prefs VALUES (NULL, 'int', 1)");
    }
    PreferenceStore store = open(file());
    std::vector<std::string> loaded;
    for (const auto& e : store.entries())
        loaded.push_back(e.key);
    // "whole" shows that an integer is accepted for a float. "low" is exactly INT_MIN and loads,
    // while "deep", one less, and "big", one above INT_MAX, do not.
    EXPECT_EQ(loaded, (std::vector<std::string>{"coins", "joyS", "low", "sens", "whole"}));
    EXPECT_EQ(store.getInt("coins"), 250);
    EXPECT_EQ(store.getInt("low"), INT_MIN);
    EXPECT_EQ(store.getFloat("sens"), 4.5f);
    EXPECT_EQ(store.getFloat("whole"), 3.0f);
    EXPECT_EQ(store.getString("joyS"), "YES");

    const std::vector<std::string> skipped = {"big",  "deep",      "textInt",   "realInt",
                                              "huge", "textFloat", "numString", "blobString",
                                              "flag", "Upper",     "noKind",    "noValue"};
    // The quotes keep a key from matching inside other text on the line.
    for (const std::string& key : skipped) {
        EXPECT_EQ(logsNaming("\"" + key + "\""), 1) << key;
    }
    EXPECT_EQ(logsNaming("key is not text"), 1);
    // One line for each of the 12 named rows and one for the NULL key, 13 in all.
    EXPECT_EQ(logs.size(), skipped.size() + 1);

    // Skipped rows stay in the file for a look later; saving leaves them alone.
    store.setInt("coins", 260);
    ASSERT_TRUE(store.save());
    Sql tool(file());
    // 5 loaded rows, 12 skipped ones and the NULL key make 18, so the save removed and added none.
    EXPECT_EQ(tool.text("SELECT count(*) FROM prefs"), "18");
    EXPECT_EQ(tool.text("SELECT value FROM prefs WHERE key = 'big'"), "2147483648");
}

TEST_F(StoreFiles, EmptyFileIsANewStore) {
    // Zero bytes means a new store, unlike the one-byte file among the damaged ones, which is
    // moved aside.
    writeFile(file(), "");
    {
        PreferenceStore store = open(file());
        EXPECT_TRUE(store.entries().empty());
        store.setInt("coins", 3);
        EXPECT_TRUE(store.save());
    }
    EXPECT_EQ(open(file()).getInt("coins"), 3);
    EXPECT_TRUE(logs.empty()) << logs.front();
    EXPECT_FALSE(fs::exists(file() + ".corrupt-1"));
}

// Makes a real store file of several pages.
void writeBigStore(const std::string& path) {
    PreferenceStore store(path);
    // 400 values of 200 bytes come to 80,000 bytes of text, enough to spread over many pages. The
    // store closes on return, before the caller damages the file.
    for (int i = 0; i < 400; ++i) {
        store.setString("key" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
    }
    store.save();
}

// make gets a path with no file yet and must leave a damaged one there. Lambdas without captures
// convert to this plain function pointer.
struct DamagedFile {
    const char* name;
    void (*make)(const std::string& path);
};

// Covers files that are not SQLite databases, valid databases with the wrong tables, and real
// stores broken afterwards. A database with a foreign schema counts as damaged too.
const DamagedFile kDamagedFiles[] = {
    {"garbage",
     [](const std::string& p) {
         std::string bytes;
         for (int i = 0; i < 300; ++i)
             bytes += "not a store at all ";
         writeFile(p, bytes);
     }},
    {"a few bytes", [](const std::string& p) { writeFile(p, "hello"); }},
    {"one byte", [](const std::string& p) { writeFile(p, "\x07"); }},
    {"no prefs table",
     [](const std::string& p) { Sql(p).exec("CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"other columns",
     [](const std::string& p) { Sql(p).exec("CREATE TABLE prefs (name TEXT PRIMARY KEY, v)"); }},
    {"key not the primary key",
     [](const std::string& p) { Sql(p).exec("CREATE TABLE prefs (key TEXT, kind TEXT, value)"); }},
    {"truncated",
     [](const std::string& p) {
         writeBigStore(p);
         // The first half keeps the SQLite header, so the file still looks like a database but
         // lacks pages it refers to.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"pages overwritten",
     [](const std::string& p) {
         writeBigStore(p);
         std::string bytes = readFile(p);
         // Starting at 4096 spares the header at the front. From there every seventh byte is
         // replaced by the low byte of i * 31: 0 at 4096, 217 at 4103.
         for (size_t i = 4096; i < bytes.size(); i += 7)
             bytes[i] = static_cast<char>(i * 31);
         writeFile(p, bytes);
     }},
};

TEST_F(StoreFiles, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
    for (const DamagedFile& damage : kDamagedFiles) {
        SCOPED_TRACE(damage.name);
        // Each case has its own path, so each one expects the suffix ".corrupt-1".
        const std::string path = file(std::string(damage.name) + ".db");
        damage.make(path);
        // Taken before the store opens the file, to prove below that moving it aside changed no
        // byte.
        const std::string original = readFile(path);
        logs.clear();
        {
            PreferenceStore store = open(path);
            EXPECT_TRUE(store.isPersistent());
            EXPECT_TRUE(store.entries().empty());
            ASSERT_EQ(logs.size(), 1u);
            // The trailing space makes this match the original path itself, which the longer
            // ".corrupt-1" name would otherwise satisfy.
            EXPECT_NE(logs[0].find(path + " "), std::string::npos) << logs[0];
            EXPECT_NE(logs[0].find(path + ".corrupt-1"), std::string::npos) << logs[0];
            EXPECT_EQ(readFile(path + ".corrupt-1"), original);
            store.setInt("coins", 7);
            EXPECT_TRUE(store.save());
        }
        // A fresh, working store now lives at the path.
        EXPECT_EQ(open(path).getInt("coins"), 7);
        // Opening the replacement logs nothing more, so it is accepted as a sound store.
        EXPECT_EQ(logs.size(), 1u);
    }
}

TEST_F(StoreFiles, MovingAsideTakesTheNextFreeName) {
    writeFile(file(), "first broken file");
    // The temporary store moves the broken file aside, leaves a new one and closes at once. The
    // next write replaces that new file with broken bytes again.
    open(file());
    writeFile(file(), "second broken file");
    open(file());
    EXPECT_EQ(readFile(file() + ".corrupt-1"), "first broken file");
    // The first copy keeps its name and content; a reused name would lose it.
    EXPECT_EQ(readFile(file() + ".corrupt-2"), "second broken file");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[1].find(file() + ".corrupt-2"), std::string::npos) << logs[1];
}

TEST_F(StoreFiles, UnopenableFileKeepsTheStoreInMemory) {
    // Two obstacles: a regular file where the parent folder should be, and a folder at the store's
    // own path.
    writeFile(file("blocker"), "a file where a folder should be");
    fs::create_directory(file("folder.db"));
    for (const std::string& path : {file("blocker/prefs.db"), file("folder.db")}) {
        SCOPED_TRACE(path);
        logs.clear();
        PreferenceStore store = open(path);
        EXPECT_FALSE(store.isPersistent());
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(path), std::string::npos) << logs[0];

        store.setInt("coins", 9);
        EXPECT_EQ(store.getInt("coins"), 9);
        // Unlike a store made by inMemory(), this one was meant to have a file, so save() must
        // report failure and the change stays unsaved.
        EXPECT_FALSE(store.save());
        EXPECT_FALSE(store.save());
        EXPECT_TRUE(store.hasUnsavedChanges());
        // One line from opening and one from the first failed save; the second failure adds none.
        EXPECT_EQ(logs.size(), 2u);
    }
    // Nothing was moved aside or replaced.
    EXPECT_EQ(readFile(file("blocker")), "a file where a folder should be");
    EXPECT_TRUE(fs::is_directory(file("folder.db")));
    EXPECT_FALSE(fs::exists(file("folder.db.corrupt-1")));
}

}  // namespace
