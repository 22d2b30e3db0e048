/*
 * Sends each log line to one shared sink, or to standard error while that sink is empty. A capture
 * installs itself as the sink when constructed and puts the earlier one back when destroyed.
 * Nested captures must therefore end in reverse order of creation.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace engine {
namespace {
// Built on first use, so logging also works from another file's static initialisers.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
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

void Log::Write(LogLevel level, std::string_view message) {
    Sink& sink = CurrentSink();
    if (sink) {
        sink(level, message);
        return;
    }
    // The view need not be null-terminated, so the precision bounds what is printed.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view message) {
        // Copies the text, because the view may not outlive this call.
        _entries.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
}

// An empty text matches any recorded entry.
bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : _entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : _entries)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& e : _entries)
        if (e.level == level) ++n;
    return n;
}

}  // namespace engine
