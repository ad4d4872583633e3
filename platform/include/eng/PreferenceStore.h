#pragma once
// The engine's persistent key/value store: settings, progress, coins and purchases that
// survive a restart. Every key holds one 32-bit int, 32-bit float or string; the last write
// decides its kind. All values are loaded once when the store opens and every read comes from
// memory, so screens may poll it every frame. Writes stay in memory until save(), which writes
// only the keys that changed, in one transaction, and touches nothing when none did.
//
// The file is an SQLite database with one table that tools may read and seed:
//   CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value)
// where kind is 'int', 'float' or 'string' and value is an INTEGER, REAL or TEXT to match.
// A file that is not such a database is moved aside to "<path>.corrupt-N" and the store starts
// empty; a file that cannot be opened at all leaves the store working in memory only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace eng {

enum class PrefKind { Int, Float, String };

// One stored key for the state dump; only the field of its kind is meaningful.
struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class PreferenceStore {
public:
    using LogSink = std::function<void(const std::string&)>;

    // Opens or creates the store file at `path`, creating its parent folders. Problems with
    // the file never throw: they go to `log` as one line each.
    explicit PreferenceStore(std::string path, LogSink log = {});
    // A store without a file, for tests and tools; save() always succeeds.
    static PreferenceStore inMemory(LogSink log = {});

    // Flushes unsaved changes, as the app does when it closes.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&& other) noexcept;
    PreferenceStore& operator=(PreferenceStore&& other) noexcept;

    // A missing key, or one holding another kind, reads as the default.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    std::optional<PrefKind> kindOf(const std::string& key) const;

    // Writes the changed keys in one transaction; no I/O when nothing changed. On failure it
    // logs, returns false and keeps the changes for the next save.
    bool save();
    // Called after each save that wrote to the file, with the number of that save.
    void setSaveHook(std::function<void(uint64_t)> hook) { saveHook_ = std::move(hook); }
    bool hasUnsavedChanges() const { return !dirty_.empty(); }

    // All keys, sorted by key in byte order.
    std::vector<PrefEntry> entries() const;

    // Empty for an in-memory store.
    const std::string& path() const { return path_; }
    // True when a file backs the store (false in memory, or when the file could not be opened).
    bool isPersistent() const { return db_ != nullptr; }
    // Transactions written to the file so far; lets tests see that a save did no I/O.
    uint64_t writeCount() const { return writeCount_; }

    // $XDG_DATA_HOME/tarnvale/prefs.db, or $HOME/.local/share/tarnvale/prefs.db when
    // XDG_DATA_HOME is unset or empty.
    static std::string defaultPath();

private:
    struct DbClose {
        void operator()(sqlite3* db) const;
    };
    // Index order matches PrefKind.
    using Value = std::variant<int, float, std::string>;

    enum class LoadResult { Ok, NotAStore, Failed };

    PreferenceStore() = default;
    void open();
    // On NotAStore or Failed, `why` says what is wrong with the file.
    LoadResult load(std::string& why);
    bool moveAside(const std::string& reason);
    void set(const std::string& key, Value value);
    bool writeChanges(std::string& why);
    void saveFailed(const std::string& line);
    void log(const std::string& line) const;

    std::string path_;
    LogSink log_;
    std::unique_ptr<sqlite3, DbClose> db_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    uint64_t writeCount_ = 0;
    std::function<void(uint64_t)> saveHook_;
    bool memoryOnly_ = false;
    // The last failed save's message, so a screen saving every frame logs a failure once.
    std::string lastSaveError_;
};

}  // namespace eng
