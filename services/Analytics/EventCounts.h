#pragma once
// Named event counts of a session, kept in the order the names first appeared; written as a JSON
// object of integers.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace Velquin::GameUtils {

class EventCounts {
public:
    // Adds amount to the count of key, creating it at the end when new.
    void Add(std::string_view key, int amount);
    // The count of key, 0 when absent.
    int Get(std::string_view key) const;
    bool Contains(std::string_view key) const;
    size_t Size() const { return _counts.size(); }
    const std::vector<std::pair<std::string, int>>& Entries() const { return _counts; }

private:
    std::vector<std::pair<std::string, int>> _counts;
};

void VqJsonWrite(engine::JsonWriter& writer, const EventCounts& counts);
bool VqJsonRead(const engine::JsonValue& json, EventCounts& out, engine::JsonReadContext& context);

}  // namespace Velquin::GameUtils
