// The user's settings file, loaded over the shipped one as the engine does. A refusal must be a
// runtime_error naming the file, and its message must not carry a credential's value: the
// message goes to the log and to the terminal.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "eng/Settings.h"

namespace {
// The settings the game reads as credentials (eng::Secret fields of the ad manager).
const std::vector<std::string> kCredentialNames = {"ads.chartboost.app_signature",
                                                   "ads.applovin.sdk_key"};

// The input with every credential's value overwritten: from the quote after `"name":` to the
// next quote, backslash or control character, each plain ASCII character is replaced by
// another one. That leaves the file's structure exactly as it was, so the error message must
// not change; if it does, the message shows some of the value.
std::string maskCredentials(const std::string& text) {
    std::string masked = text;
    for (const std::string& name : kCredentialNames) {
        const std::string quoted = "\"" + name + "\"";
        for (size_t at = text.find(quoted); at != std::string::npos;
             at = text.find(quoted, at + 1)) {
            size_t i = at + quoted.size();
            while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' ||
                                       text[i] == '\r' || text[i] == ':'))
                ++i;
            if (i >= text.size() || text[i] != '"') continue;
            for (++i; i < text.size(); ++i) {
                unsigned char c = static_cast<unsigned char>(text[i]);
                if (c == '"' || c == '\\' || c < 0x20) break;
                if (c < 0x7f) masked[i] = c == 'Z' ? 'Y' : 'Z';
            }
        }
    }
    return masked;
}

// The error loading `text` as the user's file gives, or "" when it loads.
std::string loadError(const std::string& path, const std::string& text) {
    fuzz::writeFile(path, text);
    eng::Settings settings;
    settings.setUseEnvironment(false);
    settings.loadFile(std::string(TARN_CONTENT_DIR) + "/settings.json");
    try {
        settings.loadFile(path);
    } catch (const std::runtime_error& e) {
        std::string message = e.what();
        fuzz::check(message.rfind(path + ":", 0) == 0,
                    "message does not name the file: " + message);
        return message;
    }
    return "";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::scratchDir() / "settings.json").string();
    const std::string text = fuzz::asText(data, size);
    const std::string error = loadError(path, text);
    const std::string masked = maskCredentials(text);
    if (masked != text) {
        const std::string maskedError = loadError(path, masked);
        fuzz::check(error == maskedError,
                    "a credential's value reached the message: " + error + " / " + maskedError);
    }
    return 0;
}
