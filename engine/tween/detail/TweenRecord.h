#pragma once
// Internal state of one tween or sequence, owned by the TweenManager and reached through handles.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine::detail {

// What a tween animates: reads the start values once, then sets the value for a given progress.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // The tween's first play (after its delay): read the start values. `relative` makes the end an
    // offset from the start.
    virtual void Start(bool relative) = 0;
    // Eased progress `t` of the current loop, after `increments` completed incremental loops.
    virtual void Apply(float t, int increments) = 0;
};

struct SequenceEntry {
    double at = 0.0;    // start on the sequence's timeline
    double span = 0.0;  // the nested tween's delay plus all its loops; 0 for callbacks
    uint32_t slot = 0;
    uint32_t generation = 0;
    std::function<void()> callback;  // set for callback entries
};

struct TweenRecord {
    uint32_t slot = 0;
    uint32_t generation = 1;
    bool alive = false;
    bool isSequence = false;
    bool started = false;     // start values read, start callback sent
    bool completing = false;  // its completion callback is running
    bool paused = false;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool nested = false;         // inside a sequence, which drives it
    uint32_t parentSlot = 0;     // nested: the sequence
    bool completeFired = false;  // nested: completion sent for the current pass

    float delay = 0.0f;
    float duration = 0.0f;  // one loop; for a sequence the length of its timeline
    int loops = 1;          // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    double delayElapsed = 0.0;
    double elapsed = 0.0;   // position over all loops, delay excluded
    double lastPos = -1.0;  // nested: last position on the parent's timeline, relative to its entry

    bool hasTarget = false;
    TokenPtr target;
    std::unique_ptr<TweenDriver> driver;
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Sequences.
    std::vector<SequenceEntry> entries;
    double lastEntryAt = 0.0;   // where Join inserts
    double sequencePos = -1.0;  // position on the timeline; -1 before the start of a pass
    int sequenceLoop = 0;

    // Length over all loops; an empty tween ends at once even when it loops for ever.
    double Total() const {
        if (duration <= 0.0f) return 0.0;
        return loops < 0 ? 1e300 : static_cast<double>(duration) * loops;
    }
    bool endless() const { return loops < 0 && duration > 0.0f; }
};

}  // namespace engine::detail
