#pragma once
// Handle to a sequence: tweens and callbacks placed on one timeline that plays as a single tween
// (delay, ease over the whole timeline, loops, callbacks, kill). Its default ease is Linear. Nested
// tweens read their start values when the sequence reaches them. Build the timeline before the
// sequence first plays (the frame after it was made); additions after that are refused.
// A sequence counts as a tween of every target of its nested tweens (KillTweensOf ends it), and
// the destruction of any of those targets ends it silently.
#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // Adds `tween` after everything on the timeline so far.
    Sequence Append(Tween tween) const;
    // Adds `tween` at the start of the last item added.
    Sequence Join(Tween tween) const;
    // Adds `tween` at `at` seconds on the timeline.
    Sequence Insert(float at, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything on the timeline `seconds` later.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float at, std::function<void()> callback) const;

    // The tween setters, returning the sequence so that building can go on in the same chain.
    Sequence SetDelay(float seconds) const { return Same(Tween::SetDelay(seconds)); }
    Sequence SetEase(Ease ease) const { return Same(Tween::SetEase(ease)); }
    Sequence SetLoops(int count, LoopType type = LoopType::Restart) const {
        return Same(Tween::SetLoops(count, type));
    }
    Sequence SetUpdate(bool ignoreTimeScale) const { return Same(Tween::SetUpdate(ignoreTimeScale)); }
    Sequence SetTarget(const Object& target) const { return Same(Tween::SetTarget(target)); }
    Sequence OnStart(std::function<void()> callback) const {
        return Same(Tween::OnStart(std::move(callback)));
    }
    Sequence OnComplete(std::function<void()> callback) const {
        return Same(Tween::OnComplete(std::move(callback)));
    }
    Sequence OnUpdate(std::function<void()> callback) const {
        return Same(Tween::OnUpdate(std::move(callback)));
    }

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, uint32_t slot, uint32_t generation) : Tween(manager, slot, generation) {}
    // The sequence's state when it can still take items, otherwise null (with a warning).
    detail::TweenRecord* editableRecord(const char* operation) const;
    Sequence Same(const Tween&) const { return *this; }
};

}  // namespace engine
