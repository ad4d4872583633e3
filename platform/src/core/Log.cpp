/*
 * Writes a line to whichever of stderr, the log file and the sink are set, flushing the file so it
 * stays current if the process dies.
 */
#include "eng/Log.h"

#include <iostream>

namespace eng {

void Log::line(const std::string& text) {
    if (echo_) std::cerr << text << '\n';
    if (file_.is_open()) file_ << text << '\n' << std::flush;
    if (sink_) sink_(text);
}

bool Log::openFile(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::trunc);
    return file_.is_open();
}

}  // namespace eng
