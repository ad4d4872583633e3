/*
 * Keeps typed settings in memory and mirrors them to a one-table SQLite file. Construction opens
 * the file and loads its rows into values_; getters and setters then touch memory alone, with
 * set() noting changed keys in dirty_. save() writes just those keys in one transaction, and the
 * destructor calls it a last time. A damaged or foreign file is renamed aside and replaced by a
 * fresh one. When the file cannot be opened or read, db_ stays null: the store still works in
 * memory, but save() returns false while changes are pending.
 */
#include "eng/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {

namespace {

using Value = std::variant<int, float, std::string>;

struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// Returns null on failure and leaves the reason in the connection, where callers fetch it with
// sqlite3_errmsg before making another call on it.
Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Stmt(s);
}

// Garbage bytes, a truncated file and a damaged page all end up as one of these two.
bool isDamage(sqlite3* db) {
    // The low byte is the primary code, so extended codes count too: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// These words are stored in the kind column and matched again by decodeRow, so changing one makes
// existing rows unreadable.
const char* kindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "";
}

std::string columnText(sqlite3_stmt* s, int col) {
    // The text is fetched before its byte count, since fetching may convert the value. Using the
    // count keeps any zero bytes inside the string.
    const unsigned char* text = sqlite3_column_text(s, col);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(s, col)));
}

// Reads the kind and value columns of one row; nullopt with `why` when they do not make a
// value of the store. SQLite keeps no NaN: it stores one as NULL, so a NULL float is NaN.
std::optional<Value> decodeRow(sqlite3_stmt* s, std::string& why) {
    std::string kind = sqlite3_column_type(s, 1) == SQLITE_TEXT ? columnText(s, 1) : std::string();
    // Checked before any value is read, because SQLite's column getters convert silently and would
    // turn text into the number 0.
    int type = sqlite3_column_type(s, 2);
    if (kind == "int") {
        if (type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // Compared while still 64 bits wide: 2147483648 is refused here, where a cast to int
            // would not keep the value.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                return Value(static_cast<int>(v));
            }
            why = "the int value " + std::to_string(v) + " is out of 32-bit range";
            return std::nullopt;
        }
        why = "the int row does not hold an integer";
        return std::nullopt;
    }
    if (kind == "float") {
        if (type == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
        // A whole number is accepted as well, so a row edited by hand to hold 2 loads as 2.0.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            double v = sqlite3_column_double(s, 2);
            // Infinities pass, since float can hold them; a finite 1e39 is refused because it
            // exceeds FLT_MAX, about 3.4e38.
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
                why = "the float value " + std::to_string(v) + " is out of 32-bit float range";
                return std::nullopt;
            }
            return Value(static_cast<float>(v));
        }
        why = "the float row does not hold a number";
        return std::nullopt;
    }
    if (kind == "string") {
        if (type == SQLITE_TEXT) return Value(columnText(s, 2));
        why = "the string row does not hold text";
        return std::nullopt;
    }
    why = "unknown kind '" + kind + "'";
    return std::nullopt;
}

bool sameValue(const Value& a, const Value& b) {
    // A change of kind is a change even when the numbers agree: int 1 and float 1.0 differ.
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so writing the same NaN again is not a change.
    if (auto* fa = std::get_if<float>(&a)) {
        // By the same rule 0.0 and -0.0 differ, although == calls them equal.
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Null means either that the key is missing or that it holds another kind; nothing is converted.
// The pointer refers into the map, so use it before the map changes.
template <class T>
const T* findAs(const std::map<std::string, Value, std::less<>>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as taken and moveAside
    // will not rename over it.
    return fs::exists(fs::symlink_status(path, ec));
}

// SQLite takes a file shorter than one page for an empty database and writes over it, so a
// file that is not empty must start with the database header to be a store.
bool startsLikeAStore(const std::string& path) {
    static const char kHeader[] = "SQLite format 3";  // and its terminating zero byte
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened also passes, leaving it to SQLite to report the real error.
    if (!in || in.peek() == std::ifstream::traits_type::eof()) return true;  // new or empty
    char head[sizeof kHeader] = {};
    in.read(head, sizeof head);
    // A file shorter than the 16 header bytes fails on the count alone.
    return in.gcount() == static_cast<std::streamsize>(sizeof head) &&
           std::equal(head, head + sizeof head, kHeader);
}

}  // namespace

void PreferenceStore::DbClose::operator()(sqlite3* db) const {
    // sqlite3_close refuses while statements are open, so every Stmt must be gone first; load()
    // and writeChanges() keep theirs as locals for that reason.
    sqlite3_close(db);
}

PreferenceStore::PreferenceStore(std::string path, LogSink log)
    : path_(std::move(path)), log_(std::move(log)) {
    open();
}

// db_ stays null here, and memoryOnly_ is what lets save() report success instead of a missing
// file.
PreferenceStore PreferenceStore::inMemory(LogSink log) {
    PreferenceStore store;
    store.log_ = std::move(log);
    store.memoryOnly_ = true;
    return store;
}

PreferenceStore::~PreferenceStore() {
    // Skipped without a connection, as in a moved-from store, where there is nothing to write to.
    if (db_) save();
}

PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept
    : path_(std::move(other.path_)),
      log_(std::move(other.log_)),
      db_(std::move(other.db_)),
      values_(std::move(other.values_)),
      dirty_(std::move(other.dirty_)),
      writeCount_(other.writeCount_),
      saveHook_(std::move(other.saveHook_)),
      memoryOnly_(other.memoryOnly_),
      lastSaveError_(std::move(other.lastSaveError_)) {
    // A moved-from container may hold anything, so both are emptied together to keep every dirty
    // key present in values_.
    other.values_.clear();
    other.dirty_.clear();
}

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
    if (this == &other) return *this;
    // Must come before the members are replaced: taking over other's db_ closes this connection,
    // and pending changes would be lost with it.
    if (db_) save();
    path_ = std::move(other.path_);
    log_ = std::move(other.log_);
    db_ = std::move(other.db_);
    values_ = std::move(other.values_);
    dirty_ = std::move(other.dirty_);
    writeCount_ = other.writeCount_;
    saveHook_ = std::move(other.saveHook_);
    memoryOnly_ = other.memoryOnly_;
    lastSaveError_ = std::move(other.lastSaveError_);
    other.values_.clear();
    other.dirty_.clear();
    return *this;
}

// Reports failure only through the log and a null db_. Values are loaded only when load() returns
// Ok.
void PreferenceStore::open() {
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            log("preferences: cannot create the folder " + parent.string() + " for " + path_ +
                " (" + ec.message() + "); keeping preferences in memory only");
            return;
        }
    }
    // A second round only after a damaged file was moved aside, to create a fresh one.
    for (int round = 0; round < 2; ++round) {
        if (!startsLikeAStore(path_)) {
            if (!moveAside("it is not an SQLite database")) return;
            // Uses up the first round; the second finds no file at path_ and creates one.
            continue;
        }
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        // Taken over before rc is checked, because SQLite usually hands out a handle even when
        // opening fails, and it must be closed.
        db_.reset(raw);
        if (rc != SQLITE_OK) {
            log("preferences: cannot open " + path_ + " (" + sqlite3_errstr(rc) +
                "); keeping preferences in memory only");
            db_.reset();
            return;
        }
        // Waits out a tool that holds the file for a moment instead of failing at once.
        sqlite3_busy_timeout(db_.get(), 1000);

        std::string why;
        LoadResult result = load(why);
        if (result == LoadResult::Ok) return;
        // load() may have stored some rows before it failed, and half a store must not be served.
        values_.clear();
        // Closed before moveAside renames the file and its journals under it.
        db_.reset();
        // A failure that is not damage, such as a file locked by another process, leaves the file
        // where it is.
        if (result == LoadResult::Failed) {
            log("preferences: cannot read " + path_ + " (" + why +
                "); keeping preferences in memory only");
            return;
        }
        if (!moveAside(why)) return;
    }
}

// Checks the file, then its table, then sets the journal mode, and only then reads rows, so a
// foreign database is turned away before anything is changed in it. NotAStore makes open() move
// the file aside; Failed leaves it in place.
PreferenceStore::LoadResult PreferenceStore::load(std::string& why) {
    sqlite3* db = db_.get();
    // Must run right after the failing call, as it reads the connection's latest error.
    auto failure = [&]() {
        why = sqlite3_errmsg(db);
        return isDamage(db) ? LoadResult::NotAStore : LoadResult::Failed;
    };

    // Reads every page, so a truncated file or a damaged page is found now, not in play.
    Stmt check = prepare(db, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return failure();
    std::string verdict = columnText(check.get(), 0);
    if (verdict != "ok") {
        why = "integrity check: " + verdict;
        return LoadResult::NotAStore;
    }
    // Stepped only once, this statement still holds a read open, which would stop the switch to
    // WAL further down.
    check.reset();

    // The table must be exactly (key primary key, kind, value); an empty database is new.
    Stmt columns = prepare(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
    // A missing table is no error here: it gives zero rows and so an empty shape.
    if (!columns) return failure();
    std::string shape;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        // Builds "key:1 kind:0 value:0 " for a good table, with the trailing space. The number is
        // the column's place in the primary key, 0 for none.
        shape += columnText(columns.get(), 0) + ":" +
                 std::to_string(sqlite3_column_int(columns.get(), 1)) + " ";
    }
    if (rc != SQLITE_DONE) return failure();
    columns.reset();
    bool create = false;
    if (shape.empty()) {
        Stmt count = prepare(db, "SELECT count(*) FROM sqlite_schema");
        if (!count || sqlite3_step(count.get()) != SQLITE_ROW) return failure();
        // Tables, indexes or views without prefs mean the database belongs to something else.
        if (sqlite3_column_int(count.get(), 0) != 0) {
            why = "it has no prefs table";
            return LoadResult::NotAStore;
        }
        create = true;
    } else if (shape != "key:1 kind:0 value:0 ") {
        why = "its prefs table does not have exactly the columns key (primary key), kind, value";
        return LoadResult::NotAStore;
    }

    // WAL with full sync: a save is one commit that either fully lands or leaves the last
    // one intact, even when the process is killed or the power goes. A read-only file keeps
    // its mode, which is just as safe.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failure();
    }
    // value has no declared type, so SQLite keeps integers, reals and text as they were bound,
    // which decodeRow depends on.
    if (create && sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value)",
                               nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failure();
    }

    Stmt rows = prepare(db, "SELECT key, kind, value FROM prefs");
    if (!rows) return failure();
    // A bad row costs only its own key. It stays in the file, since save() writes changed keys
    // only, until that key is set again.
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
            log("preferences: skipped a row of " + path_ + " whose key is not text");
            continue;
        }
        std::string key = columnText(rows.get(), 0);
        std::string bad;
        std::optional<Value> value = decodeRow(rows.get(), bad);
        if (!value) {
            log("preferences: skipped key \"" + key + "\" in " + path_ + ": " + bad);
            continue;
        }
        // Not marked dirty, as the file already holds it.
        values_.emplace(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) return failure();
    return LoadResult::Ok;
}

// Needs the connection closed. Returns true once path_ is free for a fresh file.
bool PreferenceStore::moveAside(const std::string& reason) {
    std::string target;
    // Takes the first free number: with .corrupt-1 present the file becomes .corrupt-2. A rename
    // onto an existing name could replace an earlier copy.
    for (int n = 1; target.empty() || exists(target); ++n) {
        target = path_ + ".corrupt-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        log("preferences: " + path_ + " is not a readable store (" + reason +
            ") and cannot be moved to " + target + " (" + ec.message() +
            "); keeping preferences in memory only");
        return false;
    }
    // A journal left beside the old file would be replayed into the fresh one.
    for (const char* side : {"-wal", "-journal"}) {
        // The suffix goes after the new name, as in prefs.db.corrupt-1-wal, so SQLite still pairs
        // the journal with the file it belongs to.
        if (exists(path_ + side)) fs::rename(path_ + side, target + side, ec);
    }
    // Only an index of the WAL, which SQLite can rebuild, so it is not kept.
    fs::remove(path_ + "-shm", ec);
    log("preferences: " + path_ + " is not a readable store (" + reason + "); moved it to " +
        target + " and starting empty");
    return true;
}

// The default is returned for a key of another kind too: one holding the float 2.5 gives def here,
// not 2.
int PreferenceStore::getInt(const std::string& key, int def) const {
    const int* v = findAs<int>(values_, key);
    return v ? *v : def;
}

float PreferenceStore::getFloat(const std::string& key, float def) const {
    const float* v = findAs<float>(values_, key);
    return v ? *v : def;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& def) const {
    const std::string* v = findAs<std::string>(values_, key);
    return v ? *v : def;
}

void PreferenceStore::setInt(const std::string& key, int value) {
    set(key, value);
}
void PreferenceStore::setFloat(const std::string& key, float value) {
    set(key, value);
}
void PreferenceStore::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

// Writing the value a key already holds is not a change: screens that store a slider every
// frame must not cost a disk write each frame.
void PreferenceStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (sameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    // Only the key is noted; save() reads the value then current, so ten changes to one key cost
    // one row.
    dirty_.insert(key);
}

// True for any kind, so a getter for a different kind can still return its default.
bool PreferenceStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

std::optional<PrefKind> PreferenceStore::kindOf(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // PrefKind must count in the order of Value's alternatives, int 0, float 1, string 2;
    // writeChanges() and entries() rely on the same cast.
    return static_cast<PrefKind>(it->second.index());
}

bool PreferenceStore::save() {
    // With nothing changed there is no write, no count and no hook call, so saving often is cheap.
    if (dirty_.empty()) return true;
    if (memoryOnly_) {
        dirty_.clear();
        return true;
    }
    // dirty_ is kept, so each later call fails again and tells the caller so.
    if (!db_) {
        saveFailed("preferences: not saved, " + path_ +
                   " could not be opened; changes are kept in memory");
        return false;
    }
    std::string why;
    if (!writeChanges(why)) {
        // Autocommit is off only inside a transaction. A failed BEGIN opened none, and some errors
        // make SQLite roll back by itself. The message in why was copied earlier, as ROLLBACK
        // would replace it.
        if (!sqlite3_get_autocommit(db_.get())) {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        saveFailed("preferences: saving " + path_ + " failed (" + why +
                   "); changes are kept for the next save");
        return false;
    }
    // Cleared only after the commit, so a failed save loses no change.
    dirty_.clear();
    // Lets the same failure be logged again if it returns after a good save.
    lastSaveError_.clear();
    ++writeCount_;
    if (saveHook_) saveHook_(writeCount_);
    return true;
}

// Leaves any open transaction to save(), which rolls it back when this returns false.
bool PreferenceStore::writeChanges(std::string& why) {
    sqlite3* db = db_.get();
    auto fail = [&]() {
        why = sqlite3_errmsg(db);
        return false;
    };
    // IMMEDIATE takes the write lock at once, so a busy file fails here, after the busy timeout,
    // before any row is written.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    Stmt put = prepare(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    if (!put) return fail();
    sqlite3_stmt* s = put.get();
    for (const std::string& key : dirty_) {
        // at() finds every dirty key because set() stores the value before noting the key, and
        // nothing removes single keys.
        const Value& value = values_.at(key);
        // SQLITE_STATIC makes no copy: the key and value strings must stay unchanged until the
        // step below, and they do, as nothing alters dirty_ or values_ in this loop.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, kindName(static_cast<PrefKind>(value.index())), -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Widening to double is exact, so the same float comes back on load; NaN is stored as
            // NULL.
            sqlite3_bind_double(s, 3, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(s) != SQLITE_DONE) return fail();
        // A statement must be reset before it can be bound again for the next key.
        sqlite3_reset(s);
    }
    put.reset();
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

void PreferenceStore::saveFailed(const std::string& line) {
    // Repeated saves that fail the same way log one line, not one each; a different message is
    // logged.
    if (line == lastSaveError_) return;
    lastSaveError_ = line;
    log(line);
}

// Returns a copy, sorted by key because values_ is an ordered map. Only the field matching kind is
// filled in; the other two keep their defaults.
std::vector<PrefEntry> PreferenceStore::entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        PrefEntry e;
        e.key = key;
        e.kind = static_cast<PrefKind>(value.index());
        if (const int* i = std::get_if<int>(&value)) {
            e.intValue = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            e.floatValue = *f;
        } else {
            e.stringValue = std::get<std::string>(value);
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::string PreferenceStore::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // An empty variable counts as unset, otherwise the path would start at the root folder.
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME=/home/u this gives /home/u/.local/share; without HOME it is relative to the
        // working directory. open() creates missing folders.
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return base + "/tarnvale/prefs.db";
}

void PreferenceStore::log(const std::string& line) const {
    // An empty sink falls back to standard error, so load and save problems are still reported.
    if (log_) {
        log_(line);
    } else {
        std::cerr << line << '\n';
    }
}

}  // namespace eng
