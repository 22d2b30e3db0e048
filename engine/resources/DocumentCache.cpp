/*
 * Looks up a file's parsed document and parses again when the file is new or its text differs.
 */
#include "engine/resources/DocumentCache.h"

#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<const JsonValue> DocumentCache::Parse(const std::string& file, std::string_view text) {
    {
        std::lock_guard lock(_mutex);
        auto it = _entries.find(file);
        if (it != _entries.end() && it->second.text == text) return it->second.document;
    }
    // Parsed outside the lock: another engine may read another file meanwhile.
    std::shared_ptr<const JsonValue> document = Json::ParseShared(text);
    if (!document) return nullptr;
    std::lock_guard lock(_mutex);
    // Two threads may both miss and parse; the later one replaces the entry, while documents
    // already handed out live on through their shared pointers.
    _entries[file] = Entry{std::string(text), document};
    return document;
}

size_t DocumentCache::size() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

}  // namespace engine
