#pragma once
// Parsing the game's JSON files (settings, scenes, templates, build list, audio catalogue)
// with one kind of error: "FILE:LINE:COLUMN: what is wrong". The message never quotes the
// text it read, so a settings file cut off inside a credential cannot echo it.
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

// Throws LoadError for malformed JSON and for numbers too large for a double (1e400).
nlohmann::json parseJsonFile(const std::string& text, const std::string& file);

}  // namespace eng
