#pragma once
// The shared statics of the game's components: process-wide fields that carry state from
// one scene to the next. Each owner registers its statics under "Class.field"; the values
// at registration are the app-start values that resetAll() brings back.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace eng {

class Statics {
public:
    void add(const std::string& name, int* field);
    void add(const std::string& name, float* field);
    void add(const std::string& name, bool* field);
    void add(const std::string& name, std::string* field);

    // Restores every static to its app-start value (a fresh run, for tests).
    void resetAll();
    // Sets a static from text (numbers, true/false, strings); returns an error message or "".
    std::string set(const std::string& name, const std::string& text);
    bool contains(const std::string& name) const { return entries_.count(name) != 0; }
    // Every static by name, sorted.
    nlohmann::json dump() const;

private:
    using Ptr = std::variant<int*, float*, bool*, std::string*>;
    using Value = std::variant<int, float, bool, std::string>;
    struct Entry {
        Ptr field;
        Value initial;
    };
    template <typename T>
    void addEntry(const std::string& name, T* field);
    std::map<std::string, Entry> entries_;
};

// The one table of the run.
Statics& statics();

}  // namespace eng
