#pragma once
// The engine log: plain lines to stderr and, when a file is opened, to that file too.
#include <fstream>
#include <functional>
#include <string>

namespace eng {

class Log {
public:
    void line(const std::string& text);
    // Returns false when the file cannot be opened for writing.
    bool openFile(const std::string& path);
    void setEchoToStderr(bool echo) { echo_ = echo; }
    // Tests capture lines through this.
    void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

private:
    std::ofstream file_;
    bool echo_ = true;
    std::function<void(const std::string&)> sink_;
};

}  // namespace eng
