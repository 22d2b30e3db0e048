#pragma once
// Handle to a running tween or sequence. It stays safe to use after the tween ended: it then reads
// as not active and every call on it does nothing. Setters return the handle, so they chain:
//   Tweens::Scale(*t, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.5f).OnComplete(done);
// Defaults: ease OutQuad (sequences Linear), one loop, scaled game time, killed when complete.
// A tween reads its start values when it first plays, after its delay; its start callback follows.
// A tween nested in a sequence is driven by the sequence: set its delay and loops before nesting it;
// killing, completing, pausing or playing it is done through the sequence.
// Handles must not outlive the engine that made them.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class TweenManager;
namespace detail {
struct TweenRecord;
}

class Tween {
public:
    Tween() = default;

    // True until the tween completes or is killed (or its target is destroyed).
    bool IsActive() const;
    // Active and not paused (also while it waits out its delay).
    bool IsPlaying() const;
    // Seconds of one loop (a sequence: its whole timeline); 0 when not active.
    float Duration() const;

    // Seconds to wait before the first play; applies once, not per loop. Ignored once started.
    Tween SetDelay(float seconds) const;
    Tween SetEase(Ease ease) const;
    // `count` loops in all; -1 loops for ever (0 counts as 1).
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Runs on unscaled time when true (it goes on while the time scale is 0).
    Tween SetUpdate(bool ignoreTimeScale) const;
    // The end value is an offset from the start value (read at the first play). Ignored once started.
    Tween SetRelative(bool relative = true) const;
    // The object KillTweensOf finds this tween by (factories set it already); its destruction ends
    // the tween silently.
    Tween SetTarget(const Object& target) const;

    // When the tween first plays, after its delay (once, even when it loops).
    Tween OnStart(std::function<void()> callback) const;
    // When the last loop ends, or when it is killed with completing. Never for an endless tween.
    Tween OnComplete(std::function<void()> callback) const;
    // After every frame's new value.
    Tween OnUpdate(std::function<void()> callback) const;

    // Ends the tween. With `complete`, a tween that does not loop for ever first jumps to its end
    // value and sends its completion callback (not its start callback).
    void Kill(bool complete = false) const;
    // Jumps to the end and sends the completion callback, like Kill(true); an endlessly looping
    // tween has no end, so it is left running.
    void Complete() const;
    void Pause() const;
    void Play() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a._manager == b._manager && a._slot == b._slot && a._generation == b._generation;
    }

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t slot, uint32_t generation)
        : _manager(manager), _slot(slot), _generation(generation) {}
    // The tween's state while it is alive, otherwise null.
    detail::TweenRecord* record() const;
    // Alive and not nested in a sequence; warns about calls on nested tweens.
    detail::TweenRecord* rootRecord(const char* operation) const;

    TweenManager* _manager = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
