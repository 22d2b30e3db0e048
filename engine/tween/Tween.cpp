/*
 * Turns calls on a handle into changes of the tween's record. The record is looked up afresh by
 * slot and generation on each call, so a handle whose tween has ended finds nothing and the call
 * has no effect. Delay, loops, pausing and ending go through rootRecord, which refuses nested
 * tweens; the other setters also reach those. Ending is left to the manager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenRecord.h"

namespace engine {

detail::TweenRecord* Tween::record() const {
    // A default-constructed handle has no manager and reads as an ended tween.
    return _manager ? _manager->Find(_slot, _generation) : nullptr;
}

detail::TweenRecord* Tween::rootRecord(const char* operation) const {
    detail::TweenRecord* r = record();
    if (r && r->nested) {
        Log::Warning(std::string("Tween: ") + operation +
                     " on a tween inside a sequence is ignored; use the sequence");
        return nullptr;
    }
    return r;
}

bool Tween::IsActive() const {
    return record() != nullptr;
}

bool Tween::IsPlaying() const {
    const detail::TweenRecord* r = record();
    return r && !r->paused;
}

float Tween::Duration() const {
    const detail::TweenRecord* r = record();
    return r ? r->duration : 0.0f;
}

Tween Tween::SetDelay(float seconds) const {
    // A negative delay becomes 0. After the start the call is dropped without a warning.
    if (detail::TweenRecord* r = rootRecord("SetDelay"); r && !r->started) r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    // Has no check for started or nested, so the ease can change while the tween runs or sits in a
    // sequence.
    if (detail::TweenRecord* r = record()) r->ease = ease;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (detail::TweenRecord* r = rootRecord("SetLoops")) {
        // Every negative count is stored as -1, so -5 also loops for ever, and 0 becomes 1.
        r->loops = count < 0 ? -1 : std::max(1, count);
        r->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) const {
    if (detail::TweenRecord* r = record()) r->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (detail::TweenRecord* r = record(); r && !r->started) r->relative = relative;
    return *this;
}

Tween Tween::SetTarget(const Object& target) const {
    if (detail::TweenRecord* r = record()) _manager->SetTarget(*r, target);
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
    // The record keeps one callback of each sort, so a second call replaces the first.
    if (detail::TweenRecord* r = record()) r->onStart = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (detail::TweenRecord* r = record()) r->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (detail::TweenRecord* r = record()) r->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) const {
    if (detail::TweenRecord* r = rootRecord("Kill")) _manager->KillRecord(*r, complete);
}

void Tween::Complete() const {
    detail::TweenRecord* r = rootRecord("Complete");
    if (r && !r->endless()) _manager->KillRecord(*r, true);
}

void Tween::Pause() const {
    // Sets only the flag: the record stays alive, so IsActive remains true while IsPlaying turns
    // false.
    if (detail::TweenRecord* r = rootRecord("Pause")) r->paused = true;
}

void Tween::Play() const {
    if (detail::TweenRecord* r = rootRecord("Play")) r->paused = false;
}

}  // namespace engine
