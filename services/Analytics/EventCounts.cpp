/*
 * Keeps named counts in a vector searched from the front, which preserves first-use order at the
 * cost of a linear lookup. The JSON writer walks that vector, and the reader rebuilds it through
 * Add.
 */
#include "services/Analytics/EventCounts.h"

#include <algorithm>

namespace Velquin::GameUtils {

namespace {

// A template so that one search serves both Add, which needs a mutable entry, and the const
// lookups.
template <class Counts>
auto FindKey(Counts& counts, std::string_view key) {
    return std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == key; });
}

}  // namespace

void EventCounts::Add(std::string_view key, int amount) {
    auto found = FindKey(_counts, key);
    if (found == _counts.end()) {
        _counts.emplace_back(std::string(key), amount);
        return;
    }
    found->second += amount;
}

int EventCounts::Get(std::string_view key) const {
    auto found = FindKey(_counts, key);
    return found == _counts.end() ? 0 : found->second;
}

bool EventCounts::Contains(std::string_view key) const {
    return FindKey(_counts, key) != _counts.end();
}

void VqJsonWrite(engine::JsonWriter& writer, const EventCounts& counts) {
    writer.BeginObject();
    for (const auto& [key, count] : counts.Entries()) {
        writer.Key(key);
        writer.Int(count);
    }
    writer.EndObject();
}

// Fills a local copy first, so one bad member fails the whole read and leaves out as it was.
bool VqJsonRead(const engine::JsonValue& json, EventCounts& out, engine::JsonReadContext& context) {
    if (!engine::Json::IsObject(json)) return context.Fail("expected an object of counts");
    EventCounts result;
    const bool read =
        engine::Json::ForEachMember(json, [&](const std::string& key, const engine::JsonValue& value) {
            int count = 0;
            context.EnterMember(key);
            const bool ok = engine::ReadJson(value, count, context);
            // Leaves the member before ok is tested, keeping the context balanced on failure too.
            context.Leave();
            if (ok) result.Add(key, count);
            return ok;
        });
    if (!read) return false;
    out = std::move(result);
    return true;
}

}  // namespace Velquin::GameUtils
