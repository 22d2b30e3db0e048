#pragma once
// Parsed JSON documents kept by file, for a process that starts many engines on the same content
// (the bot's runs and the relaunch checks after them): each file's text is parsed once, whichever
// engine reads it. The text is read and compared every time, so a file changed since is parsed
// again. Shared by handing one cache to each engine's ResourceStore; safe to use from several threads.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/json/Json.h"

namespace engine {

class DocumentCache {
public:
    // The document of `text`, read from `file`; null, logged by the parser, when the text is not JSON.
    std::shared_ptr<const JsonValue> Parse(const std::string& file, std::string_view text);
    // Files whose document is kept.
    size_t size() const;

private:
    struct Entry {
        std::string text;
        std::shared_ptr<const JsonValue> document;
    };
    mutable std::mutex _mutex;
    std::unordered_map<std::string, Entry> _entries;
};

}  // namespace engine
