#pragma once
// The engine system that owns and advances every tween. Each frame, after updates and routines,
// it advances every playing tween on scaled game time (or unscaled time when the tween ignores the
// time scale). Tweens made during this phase (in a callback) start advancing on the next frame.
// Completion and start callbacks run inside this phase; they may start or kill tweens freely.
// Factories for the usual tweens are in Tweens.h; this is the place to kill tweens by target.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class TweenDriver;
struct TweenRecord;
}  // namespace detail

class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Of(Engine& engine) { return engine.GetSystem<TweenManager>(); }

    // A tween of `duration` seconds animated by `driver`, found by KillTweensOf(*target) and ended
    // silently when `target` is destroyed (no target: only its handle reaches it).
    Tween Create(std::unique_ptr<detail::TweenDriver> driver, float duration, const Object* target);
    Sequence CreateSequence();

    // Ends every tween of `target` (and every sequence holding one) and returns how many. With
    // `complete`, each jumps to its end and sends its completion callback first; endless ones just die.
    int KillTweensOf(const Object& target, bool complete = false);
    bool IsTweening(const Object& target) const;
    void KillAll(bool complete = false);
    // Tweens and sequences alive, not counting the ones nested in sequences.
    int activeCount() const;

    int order() const override { return SystemOrder::kTweens; }
    void OnAfterRoutines() override;

private:
    friend class Tween;
    friend class Sequence;
    using Record = detail::TweenRecord;

    Record* Find(uint32_t slot, uint32_t generation) const;
    Record& Allocate();
    void Release(Record& r);
    void Reclaim();

    void Advance(Record& r, double dt);
    bool Begin(Record& r, bool fireStart);
    bool Goto(Record& r, double pos, bool fire);
    void ApplyPlain(Record& r, double pos);
    bool GotoSequence(Record& r, double pos, bool fire);
    bool MoveTimeline(Record& r, double to, bool fire);
    bool GotoChild(Record& child, double local, bool fire);
    void Finish(Record& r);
    void KillRecord(Record& r, bool complete);

    bool TargetsAlive(const Record& r) const;
    void SetTarget(Record& r, const Object& target);
    void Unindex(const Record& r);
    // The live root tweens (sequences for nested ones) of `target`, each once.
    std::vector<Tween> RootsOf(const Object& target) const;

    // Sequence building, called through Sequence handles.
    bool Nest(Record& sequence, const Tween& child, double at);
    void AddCallback(Record& sequence, double at, std::function<void()> callback);

    std::vector<std::unique_ptr<Record>> _slots;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;   // root tweens advanced this frame
    std::vector<uint32_t> _pending;  // made since the last tween phase began
    std::vector<uint32_t> _reclaim;  // released, reusable after the tween phase
    // Slots by target, so killing by target does not walk every tween; entries leave on reclaim.
    std::unordered_map<const ObjectToken*, std::vector<uint32_t>> _byTarget;
    int _suppressStart = 0;  // completing: start callbacks stay silent
};

}  // namespace engine
