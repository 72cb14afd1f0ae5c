/*
 * Sends each message either to the sink or, with none set, to standard error as one line with its
 * level.
 */
#include "engine/platform/log.hpp"

#include <iostream>

namespace engine {

std::string_view LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) const {
    if (sink_) {
        sink_(level, message);
        return;
    }
    std::cerr << "boxfall: " << LevelName(level) << ": " << message << '\n';
}

Log::Sink Log::Collect(std::vector<std::string>& lines) {
    // Captures `lines` by reference, so the vector must outlive the sink; the level is dropped.
    return [&lines](LogLevel, std::string_view message) { lines.emplace_back(message); };
}

}  // namespace engine
