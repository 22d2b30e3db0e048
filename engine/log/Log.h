#pragma once
// The engine's log: information, warning and error lines to the standard error stream, or to a
// capture sink that tests install to read what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink (empty restores standard error). Returns the previous one.
    static Sink SetSink(Sink sink);

    static const char* LevelName(LogLevel level);
};

// Records every log line while alive and restores the previous sink afterwards (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return _entries; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
    Log::Sink _previous;
};

// True in developer builds and tests, false in release builds (a build setting).
constexpr bool IsTestBuild() {
    return VQ_TEST_BUILD != 0;
}

}  // namespace engine
