#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line per message, to standard error unless a sink is set (tests capture it).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void Write(LogLevel level, std::string_view message) const;
    void Info(std::string_view message) const { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) const { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) const { Write(LogLevel::Error, message); }

    void SetSink(Sink sink) { sink_ = std::move(sink); }
    /// A sink that keeps the lines in `lines`, for tests and tools.
    static Sink Collect(std::vector<std::string>& lines);

private:
    Sink sink_;
};

std::string_view LevelName(LogLevel level);

}  // namespace engine
