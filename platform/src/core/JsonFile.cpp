#include "JsonFile.h"

#include "eng/Registry.h"

namespace eng {

namespace {

// The library's DOM builder, reporting where an error was found instead of throwing (its own
// out-of-range error carries no place).
struct ErrorPlace : nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using json_sax_dom_parser::json_sax_dom_parser;

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& lastToken, const Exception& ex) {
        failed = true;
        outOfRange = ex.id == 406;  // number overflow
        // A number is placed where it starts; any other error where reading stopped.
        at =
            outOfRange && position >= lastToken.size() ? position - lastToken.size() + 1 : position;
        detail = ex.what();
        token = lastToken;
        return false;
    }

    bool failed = false;
    bool outOfRange = false;
    std::size_t at = 0;
    std::string detail;
    std::string token;
};

// The library's message without its prefix and without the text it read.
std::string describe(const ErrorPlace& e) {
    if (e.outOfRange) return "number out of range";
    std::string d = e.detail;
    if (auto column = d.find(", column "); column != std::string::npos) {
        if (auto colon = d.find(": ", column); colon != std::string::npos) d.erase(0, colon + 2);
    }
    const std::string read = "; last read: '" + e.token + "'";
    if (auto at = d.find(read); at != std::string::npos) d.erase(at, read.size());
    if (d.find("last read") != std::string::npos ||
        (!e.token.empty() && d.find(e.token) != std::string::npos))
        d = "syntax error";
    return "malformed JSON (" + d + ")";
}

}  // namespace

nlohmann::json parseJsonFile(const std::string& text, const std::string& file) {
    nlohmann::json result;
    ErrorPlace sax(result, false);
    nlohmann::json::sax_parse(text, &sax);
    if (!sax.failed) return result;
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < sax.at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    throw LoadError(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
                    describe(sax));
}

}  // namespace eng
