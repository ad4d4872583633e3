/*
 * Keeps a table of pointers to shared variables by name, each with the value it had when first
 * added, so that they can be reset, set from text or dumped as JSON. Reads and writes go straight
 * through the pointers, so a registered variable must live as long as the table is used.
 */
#include "eng/Statics.h"

#include <type_traits>

#include "eng/JsonFloat.h"

#include <cstdlib>

namespace eng {

Statics& statics() {
    // Built on the first call, so code that registers during static initialisation finds it ready.
    static Statics table;
    return table;
}

template <typename T>
void Statics::addEntry(const std::string& name, T* field) {
    // A second registration (another engine in the same process) keeps the app-start value.
    auto it = entries_.find(name);
    if (it != entries_.end()) {
        it->second.field = field;
        return;
    }
    // The value at this moment is the one resetAll restores, so a variable must be added before
    // anything changes it.
    entries_[name] = Entry{field, *field};
}

void Statics::add(const std::string& name, int* field) {
    addEntry(name, field);
}
void Statics::add(const std::string& name, float* field) {
    addEntry(name, field);
}
void Statics::add(const std::string& name, bool* field) {
    addEntry(name, field);
}
void Statics::add(const std::string& name, std::string* field) {
    addEntry(name, field);
}

// No structured bindings in these loops: the lambdas use them, which clang 14 (the fuzz
// build's compiler) cannot capture.
void Statics::resetAll() {
    for (auto& entry : entries_) {
        Entry& e = entry.second;
        // The pointed-to type picks the alternative to read from initial, so field and initial
        // must hold the same type.
        std::visit([&](auto* p) { *p = std::get<std::remove_pointer_t<decltype(p)>>(e.initial); },
                   e.field);
    }
}

// Returns an empty string on success, otherwise a message for an unknown name or text that does
// not fit the type; the variable then keeps its value.
std::string Statics::set(const std::string& name, const std::string& text) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return "no shared static \"" + name + "\"";
    Ptr& field = it->second.field;
    if (auto** ip = std::get_if<int*>(&field)) {
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        // A long may be wider than an int, so the range is checked before narrowing; "12a" is
        // refused because parsing stops at the a.
        if (text.empty() || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
            return name + " takes a whole number, not \"" + text + "\"";
        **ip = static_cast<int>(v);
    } else if (auto** fp = std::get_if<float*>(&field)) {
        char* end = nullptr;
        float v = std::strtof(text.c_str(), &end);
        if (text.empty() || *end != '\0') return name + " takes a number, not \"" + text + "\"";
        **fp = v;
    } else if (auto** bp = std::get_if<bool*>(&field)) {
        if (text == "true") {
            **bp = true;
        } else if (text == "false") {
            **bp = false;
        } else {
            return name + " takes true or false, not \"" + text + "\"";
        }
    } else {
        *std::get<std::string*>(field) = text;
    }
    return "";
}

nlohmann::json Statics::dump() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& entry : entries_) {
        const std::string& name = entry.first;
        std::visit(
            [&](auto* p) {
                if constexpr (std::is_same_v<std::remove_pointer_t<decltype(p)>, float>)
                    out[name] = jsonFloat(*p);
                else
                    out[name] = *p;
            },
            entry.second.field);
    }
    return out;
}

}  // namespace eng
