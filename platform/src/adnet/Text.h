#pragma once
// Small text helpers of the ad clients' injected events.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace eng::ads {

// The words from `first` on, joined by single spaces.
inline std::string joinWords(const std::vector<std::string>& words, std::size_t first = 0) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (i > first) text += ' ';
        text += words[i];
    }
    return text;
}

// A whole number written in decimal, within +-1e9; nothing for anything else.
inline std::optional<int> parseWholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -1000000000 || value > 1000000000) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace eng::ads
