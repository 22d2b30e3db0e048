/*
 * Builds the timeline of a sequence that has neither started nor been nested. Each call fetches
 * the record through editableRecord, changes it or hands the item to the manager with a start
 * time, and returns the same handle. Two fields steer placement: duration is where appended items
 * go, lastEntryAt is where Join puts its tween.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenRecord.h"

namespace engine {

detail::TweenRecord* Sequence::editableRecord(const char* operation) const {
    detail::TweenRecord* r = record();
    // An ended sequence is refused silently; only a live one that is started or nested gets the
    // warning.
    if (!r) return nullptr;
    if (r->started || r->nested) {
        Log::Warning(std::string("Sequence: ") + operation + " refused once the sequence plays or is nested");
        return nullptr;
    }
    return r;
}

Sequence Sequence::Append(Tween tween) const {
    if (detail::TweenRecord* r = editableRecord("Append")) _manager->Nest(*r, tween, r->duration);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (detail::TweenRecord* r = editableRecord("Join")) _manager->Nest(*r, tween, r->lastEntryAt);
    return *this;
}

Sequence Sequence::Insert(float at, Tween tween) const {
    if (detail::TweenRecord* r = editableRecord("Insert")) _manager->Nest(*r, tween, std::max(0.0f, at));
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (detail::TweenRecord* r = editableRecord("AppendInterval")) {
        // The gap counts as the last item: with duration 2, AppendInterval(1) leaves lastEntryAt
        // at 2 and duration at 3, so a following Join starts with the gap.
        r->lastEntryAt = r->duration;
        r->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    detail::TweenRecord* r = editableRecord("PrependInterval");
    if (!r) return *this;
    const float shift = std::max(0.0f, seconds);
    // Entries, lastEntryAt and duration shift by the same amount, so a later Join or Append still
    // lines up with the moved items.
    for (detail::SequenceEntry& e : r->entries) e.at += shift;
    r->lastEntryAt += shift;
    r->duration += shift;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (detail::TweenRecord* r = editableRecord("AppendCallback"))
        _manager->AddCallback(*r, r->duration, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float at, std::function<void()> callback) const {
    if (detail::TweenRecord* r = editableRecord("InsertCallback"))
        _manager->AddCallback(*r, std::max(0.0f, at), std::move(callback));
    return *this;
}

}  // namespace engine
