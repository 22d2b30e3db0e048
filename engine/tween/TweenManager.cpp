/*
 * Runs tweens held in reusable slots, where a handle is a slot number plus a generation and goes
 * stale once the record is released. A new record waits in _pending, joins _active at the next
 * OnAfterRoutines, and is then stepped by Advance through its delay, Begin, Goto and Finish. Goto
 * writes a plain tween through its driver, but for a sequence it moves the nested tweens and
 * callbacks along a timeline. Callbacks may release the record being worked on, so methods compare
 * generations afterwards and return false on a change. Released records keep their contents until
 * Reclaim, so references on the stack stay usable.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/tween/detail/TweenRecord.h"

namespace engine {

using detail::SequenceEntry;
using detail::TweenRecord;

namespace {
// Timing slack so that frame sums like 25 x 0.02 s reach 0.5 s.
constexpr double kTimeEpsilon = 1e-6;

struct LoopPoint {
    int loop;
    float progress;  // 0..1 along the loop's own direction (yoyo loops run backwards)
};

LoopPoint LoopAt(const TweenRecord& r, double pos) {
    long long loop = 0;
    double fraction = 1.0;
    if (r.duration > 0.0f) {
        const double d = r.duration;
        loop = std::max(0LL, static_cast<long long>(std::floor(pos / d)));
        fraction = (pos - static_cast<double>(loop) * d) / d;
        if (r.loops > 0 && loop >= r.loops) {
            loop = r.loops - 1;
            fraction = 1.0;
        }
    } else if (r.loops > 0) {
        loop = r.loops - 1;
    }
    // Odd yoyo loops run backwards, so a yoyo tween of 2 loops ends in loop 1 with progress 1.0
    // turned into 0.0, back at its start.
    const bool forward = r.loopType != LoopType::Yoyo || loop % 2 == 0;
    const float f = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    // An endless tween could outgrow int, so the loop number is capped, after its parity has been
    // used.
    return {static_cast<int>(std::min<long long>(loop, 1 << 30)), forward ? f : 1.0f - f};
}

// Calls a copy, so a callback that replaces itself through its handle stays alive while it runs.
void Call(const std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> copy = callback;
    copy();
}
}  // namespace

// Defined here, where TweenRecord is complete: the header just declares it, and the unique_ptrs in
// _slots need the full type to delete it.
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// ---------------------------------------------------------------- storage

TweenRecord* TweenManager::Find(uint32_t slot, uint32_t generation) const {
    if (slot >= _slots.size()) return nullptr;
    TweenRecord* r = _slots[slot].get();
    // A reused slot is alive again but has a higher generation, so a handle to its former tween
    // gets null.
    return r->alive && r->generation == generation ? r : nullptr;
}

// Takes a freed slot before growing the storage. Records sit behind unique_ptr, so growth during a
// callback does not move a record that a caller still refers to.
TweenRecord& TweenManager::Allocate() {
    uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.push_back(std::make_unique<TweenRecord>());
        _slots.back()->slot = slot;
    }
    TweenRecord& r = *_slots[slot];
    r.alive = true;
    _pending.push_back(slot);
    return r;
}

// Raising the generation makes every handle stale at once, while driver, callbacks and entries
// stay until Reclaim because they may still be running. Nested tweens go with their sequence;
// clearing alive first makes a second call harmless.
void TweenManager::Release(TweenRecord& r) {
    if (!r.alive) return;
    r.alive = false;
    ++r.generation;
    _reclaim.push_back(r.slot);
    for (const SequenceEntry& e : r.entries)
        if (TweenRecord* child = e.callback ? nullptr : Find(e.slot, e.generation)) Release(*child);
}

void TweenManager::Reclaim() {
    auto dead = [this](uint32_t slot) { return !_slots[slot]->alive; };
    // A tween killed before it became active must leave _pending now, or its reused slot would be
    // listed twice and advance twice per frame.
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(), dead), _pending.end());
    for (uint32_t slot : _reclaim) {
        TweenRecord& r = *_slots[slot];
        // Needs the target still stored in the record, so it comes before the reset.
        Unindex(r);
        // The generation outlives the reset; starting it over would make old handles match a new
        // tween.
        const uint32_t generation = r.generation;
        r = TweenRecord{};
        r.slot = slot;
        r.generation = generation;
        _free.push_back(slot);
    }
    _reclaim.clear();
}

Tween TweenManager::Create(std::unique_ptr<detail::TweenDriver> driver, float duration,
                           const Object* target) {
    TweenRecord& r = Allocate();
    r.driver = std::move(driver);
    // A negative duration becomes 0, which finishes in the first step after the delay.
    r.duration = std::max(0.0f, duration);
    if (target) SetTarget(r, *target);
    return Tween(this, r.slot, r.generation);
}

Sequence TweenManager::CreateSequence() {
    TweenRecord& r = Allocate();
    r.isSequence = true;
    r.ease = kDefaultSequenceEase;
    return Sequence(this, r.slot, r.generation);
}

int TweenManager::activeCount() const {
    int n = 0;
    for (const auto& r : _slots)
        if (r->alive && !r->nested) ++n;
    return n;
}

// ---------------------------------------------------------------- the tween phase

void TweenManager::OnAfterRoutines() {
    // Nested tweens are left out because their sequence drives them.
    for (uint32_t slot : _pending)
        if (_slots[slot]->alive && !_slots[slot]->nested) _active.push_back(slot);
    _pending.clear();

    const Time& time = engine().time();
    const double scaled = time.deltaTime();
    const double unscaled = time.unscaledDeltaTime();
    // Tweens made by callbacks go to _pending, so this list stays as it is during the walk.
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = *_slots[_active[i]];
        Advance(r, r.ignoreTimeScale ? unscaled : scaled);
    }

    // A tween still in its delay can be put into a sequence after it became active, so nested
    // slots are dropped as well as dead ones.
    _active.erase(
        std::remove_if(_active.begin(), _active.end(),
                       [this](uint32_t slot) { return !_slots[slot]->alive || _slots[slot]->nested; }),
        _active.end());
    Reclaim();
}

void TweenManager::Advance(TweenRecord& r, double dt) {
    if (!r.alive || r.nested || r.paused) return;
    // A destroyed target ends the tween without its completion callback, before the driver is used
    // again.
    if (!TargetsAlive(r)) {
        Release(r);
        return;
    }
    if (!r.started) {
        r.delayElapsed += dt;
        if (r.delayElapsed + kTimeEpsilon < r.delay) return;
        // Time beyond the delay counts towards the tween: with delay 0.5 and delayElapsed 0.52,
        // the first step is 0.02.
        dt = std::max(0.0, r.delayElapsed - r.delay);
        if (!Begin(r, true)) return;
    } else if (dt <= 0.0) {
        return;  // frozen (time scale 0): the value stays where it is
    }
    const uint32_t generation = r.generation;
    const double total = r.Total();
    // Landing within the slack of the end snaps to the exact total, so the last value written is
    // the end value and the finish test below holds.
    r.elapsed = r.elapsed + dt + kTimeEpsilon >= total ? total : r.elapsed + dt;
    if (!Goto(r, r.elapsed, true)) return;
    Call(r.onUpdate);
    if (r.generation != generation) return;
    if (r.elapsed >= total) Finish(r);
}

// Lets the driver read its start values, then reports the start. Returns false if onStart released
// the record, and the caller must then stop using it.
bool TweenManager::Begin(TweenRecord& r, bool fireStart) {
    const uint32_t generation = r.generation;
    r.started = true;
    if (r.driver) r.driver->Start(r.relative);
    if (r.isSequence) {
        // A place before 0, so that callbacks at time 0 count as crossed by the first move.
        r.sequencePos = -1.0;
        r.sequenceLoop = 0;
    }
    if (fireStart && _suppressStart == 0) Call(r.onStart);
    return r.generation == generation;
}

void TweenManager::Finish(TweenRecord& r) {
    // Makes a completing kill from inside onComplete a plain release, so the callback does not run
    // again.
    r.completing = true;
    Call(r.onComplete);
    Release(r);
}

bool TweenManager::Goto(TweenRecord& r, double pos, bool fire) {
    if (r.isSequence) return GotoSequence(r, pos, fire);
    ApplyPlain(r, pos);
    return true;
}

void TweenManager::ApplyPlain(TweenRecord& r, double pos) {
    if (!r.driver) return;
    const LoopPoint p = LoopAt(r, pos);
    // Incremental loops pass their number so the driver can build on earlier loops; other loop
    // types repeat from 0.
    r.driver->Apply(EaseValue(r.ease, p.progress), r.loopType == LoopType::Incremental ? p.loop : 0);
}

// ---------------------------------------------------------------- sequences

bool TweenManager::GotoSequence(TweenRecord& r, double pos, bool fire) {
    // The ease bends the whole timeline: eased progress 0.75 of a 2 second loop puts the nested
    // tweens at 1.5.
    const LoopPoint p = LoopAt(r, pos);
    const double target = static_cast<double>(EaseValue(r.ease, p.progress)) * r.duration;
    if (r.sequencePos >= 0.0 && p.loop != r.sequenceLoop) {
        // Close the loop that ended; a restart rewinds every nested tween to its start silently.
        const bool wasForward = r.loopType == LoopType::Yoyo ? r.sequenceLoop % 2 == 0 : true;
        // With a restarting 2 second loop, a step from 1.9 to 2.1 first runs to 2.0 with
        // callbacks, rewinds to 0 without them, then moves into the new loop. A yoyo loop needs no
        // rewind, since the next one starts where it ended.
        if (!MoveTimeline(r, wasForward ? r.duration : 0.0, fire)) return false;
        if (r.loopType != LoopType::Yoyo && !MoveTimeline(r, 0.0, false)) return false;
    }
    r.sequenceLoop = p.loop;
    return MoveTimeline(r, target, fire);
}

// Moves the timeline from sequencePos to a new time, visiting entries in the order added, or in
// reverse when going back so that later tweens are undone first. Returns false once the sequence
// itself has been released.
bool TweenManager::MoveTimeline(TweenRecord& r, double to, bool fire) {
    const uint32_t generation = r.generation;
    const double from = r.sequencePos;
    const bool forward = to >= from;
    // Read once, so entries appended by a callback wait for a later move.
    const size_t n = r.entries.size();
    for (size_t j = 0; j < n; ++j) {
        const SequenceEntry& e = r.entries[forward ? j : n - 1 - j];
        if (e.callback) {
            // The start is excluded and the end included: a callback at 0.5 runs in the step 0.4
            // to 0.5 and not again in the step that begins at 0.5.
            const bool crossed = forward ? (from + kTimeEpsilon < e.at && e.at <= to + kTimeEpsilon)
                                         : (to + kTimeEpsilon < e.at && e.at <= from + kTimeEpsilon);
            if (!crossed || !fire) continue;
            Call(e.callback);
            if (r.generation != generation) return false;
            continue;
        }
        const bool touches =
            forward ? (e.at <= to && e.at + e.span >= from) : (e.at <= from && e.at + e.span >= to);
        if (!touches) continue;
        TweenRecord* child = Find(e.slot, e.generation);
        if (!child) continue;
        // Clamping lands a tween that was overrun exactly on its end. For one at 1.0 with span
        // 0.5, a step from 1.4 to 1.6 gives local time 0.5, not 0.6.
        GotoChild(*child, std::clamp(to - e.at, 0.0, e.span), fire);
        if (r.generation != generation) return false;
    }
    // Back at the start, the next forward pass begins afresh (callbacks at 0 fire again).
    r.sequencePos = (!forward && to <= 0.0) ? -1.0 : to;
    return true;
}

// Places a nested tween at a local time that includes its delay. False means this tween was
// released; the sequence may go on without it.
bool TweenManager::GotoChild(TweenRecord& c, double local, bool fire) {
    if (c.lastPos == local) return true;
    const uint32_t generation = c.generation;
    double pos = local - c.delay;
    // Inside the delay an unstarted tween is left untouched, while a started one being rewound is
    // held at its start value.
    if (pos < 0.0) {
        if (!c.started) {
            c.lastPos = local;
            return true;
        }
        pos = 0.0;
    }
    c.lastPos = local;
    // Start values are read when the timeline first gets here, so a relative move continues from
    // where an earlier one ended.
    if (!c.started && !Begin(c, fire)) return false;
    const double total = c.Total();
    c.elapsed = pos + kTimeEpsilon >= total ? total : pos;
    if (!Goto(c, c.elapsed, fire)) return false;
    if (fire) Call(c.onUpdate);
    if (c.generation != generation) return false;
    if (c.elapsed < total) {
        // Leaving the end re-arms onComplete, so it can run again in the next loop.
        c.completeFired = false;
        return true;
    }
    if (c.completeFired) return true;
    c.completeFired = true;
    if (fire) Call(c.onComplete);
    return c.generation == generation;
}

// Hands a tween over to a sequence. With delay 0.5 and Total() 2, the span is 2.5, and adding it
// at 1 makes the sequence at least 3.5 long. The span is measured once, here.
bool TweenManager::Nest(TweenRecord& sequence, const Tween& child, double at) {
    TweenRecord* c = child._manager == this ? child.record() : nullptr;
    if (!c || c == &sequence || c->nested || c->started) {
        Log::Warning("Sequence: only a fresh tween that is in no sequence can be added");
        return false;
    }
    // A sequence needs an end: an endless tween plays once inside it.
    if (c->loops < 0) c->loops = 1;
    c->nested = true;
    c->parentSlot = sequence.slot;
    // Differs from any clamped local time, so the first placement at 0 is not skipped as a repeat.
    c->lastPos = -1.0;
    const double span = static_cast<double>(c->delay) + c->Total();
    sequence.entries.push_back({at, span, c->slot, c->generation, {}});
    sequence.lastEntryAt = at;
    sequence.duration = std::max(sequence.duration, static_cast<float>(at + span));
    return true;
}

void TweenManager::AddCallback(TweenRecord& sequence, double at, std::function<void()> callback) {
    // A filled callback is what marks an entry as a callback; an empty one would be read as a
    // nested tween.
    if (!callback) return;
    sequence.entries.push_back({at, 0.0, 0, 0, std::move(callback)});
    sequence.lastEntryAt = at;
    sequence.duration = std::max(sequence.duration, static_cast<float>(at));
}

// ---------------------------------------------------------------- kill

void TweenManager::KillRecord(TweenRecord& r, bool complete) {
    if (!r.alive) return;
    // These cases have no end to jump to, are already completing, or would write to a destroyed
    // target.
    if (!complete || r.completing || r.endless() || !TargetsAlive(r)) {
        Release(r);
        return;
    }
    // Also silences nested tweens that first start during the jump. It is a count because a
    // callback in the jump may complete another tween.
    ++_suppressStart;
    // The driver must know its start values before it can be placed at the end.
    bool alive = r.started || Begin(r, false);
    if (alive) {
        r.elapsed = r.Total();
        alive = Goto(r, r.elapsed, true);
    }
    --_suppressStart;
    if (alive && r.alive) Finish(r);
}

// One destroyed target anywhere inside a sequence ends the whole sequence; nested tweens already
// released do not count.
bool TweenManager::TargetsAlive(const TweenRecord& r) const {
    if (r.hasTarget && (!r.target || !r.target->object)) return false;
    for (const SequenceEntry& e : r.entries) {
        if (e.callback) continue;
        if (const TweenRecord* child = Find(e.slot, e.generation); child && !TargetsAlive(*child))
            return false;
    }
    return true;
}

void TweenManager::SetTarget(TweenRecord& r, const Object& target) {
    // Looks up the old target, so it must run before the new one is stored.
    Unindex(r);
    r.hasTarget = true;
    r.target = target.token();
    _byTarget[r.target.get()].push_back(r.slot);
}

void TweenManager::Unindex(const TweenRecord& r) {
    if (!r.hasTarget) return;
    auto it = _byTarget.find(r.target.get());
    if (it == _byTarget.end()) return;
    std::vector<uint32_t>& slots = it->second;
    auto pos = std::find(slots.begin(), slots.end(), r.slot);
    if (pos != slots.end()) {
        *pos = slots.back();
        // The last slot fills the gap, so the order within a target's list is not kept.
        slots.pop_back();
    }
    if (slots.empty()) _byTarget.erase(it);
}

std::vector<Tween> TweenManager::RootsOf(const Object& target) const {
    std::vector<Tween> found;
    auto it = _byTarget.find(target.token().get());
    if (it == _byTarget.end()) return found;
    for (uint32_t slot : it->second) {
        const TweenRecord* r = _slots[slot].get();
        while (r->alive && r->nested) r = _slots[r->parentSlot].get();
        // Released slots stay indexed until Reclaim and have to be passed over here.
        if (!r->alive) continue;
        const Tween root(const_cast<TweenManager*>(this), r->slot, r->generation);
        // Two tweens of one target in the same sequence lead to the same root, which is listed
        // once.
        if (std::find(found.begin(), found.end(), root) == found.end()) found.push_back(root);
    }
    return found;
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    // Completion callbacks may kill or start tweens, so each one is looked up again.
    for (const Tween& t : RootsOf(target))
        if (TweenRecord* r = Find(t._slot, t._generation)) {
            KillRecord(*r, complete);
            ++killed;
        }
    return killed;
}

bool TweenManager::IsTweening(const Object& target) const {
    return !RootsOf(target).empty();
}

void TweenManager::KillAll(bool complete) {
    std::vector<Tween> all;
    // Collected before any kill, so tweens that completion callbacks start meanwhile survive.
    for (const auto& r : _slots)
        if (r->alive && !r->nested) all.push_back(Tween(this, r->slot, r->generation));
    for (const Tween& t : all)
        if (TweenRecord* r = Find(t._slot, t._generation)) KillRecord(*r, complete);
}

}  // namespace engine
