/*
 * Plays a state machine on a clock and sends the clips' events. Parameter calls, queries and Tick
 * first pass through Bound, which links and adopts a changed controller and restarts from its
 * default state. Set calls then just store numbers in _values. Tick moves the playing clip, and
 * during a blend the target clip too, through Advance and FireEvents, then picks at most one
 * transition in EvaluateTransitions and enters it with Take. Receivers run inside FireEvents and
 * may restart the animator; Restart bumps _serial, and Tick stops when it no longer matches.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_COMPONENT(Animator, field(&Animator::_controller, "controller"), field(&Animator::speed, "speed"))

namespace {
// Clip seconds (and loops, for exit times) within which two times count as the same moment: frame
// times add up with rounding errors, and an event authored at 0.6 s must fire on the frame that
// reaches 0.6 s.
constexpr double kTimeEpsilon = 1e-5;
// A frame that spans more loops than this (a stalled clock on a very short clip) fires the events of
// the last ones only.
constexpr double kMaxLoopsPerUpdate = 64.0;

// The names given to StringToHash, by id (main thread only, like the rest of the engine).
std::unordered_map<int, std::string>& NamesById() {
    static std::unordered_map<int, std::string> names;
    return names;
}

std::string Described(int id) {
    const auto& names = NamesById();
    if (auto it = names.find(id); it != names.end()) return "\"" + it->second + "\"";
    return "with id " + std::to_string(id);
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    const int id = AnimatorNameHash(name);
    NamesById().try_emplace(id, name);
    return id;
}

// _registered and _bound keep their initial values, so the clone adds itself to the system in its
// own OnEnable and binds on first use instead of sharing the source's progress.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), _controller(other._controller) {}

Animator::~Animator() = default;

void Animator::Awake() {
    Bound();
}

void Animator::OnEnable() {
    if (_registered) return;
    engine()->GetSystem<AnimatorSystem>().Add(*this);
    _registered = true;
}

void Animator::OnDisable() {
    if (!_registered) return;
    if (auto* system = engine()->FindSystem<AnimatorSystem>()) system->Remove(*this);
    _registered = false;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    // Without this, setting the same controller again would match _bound and not restart.
    _bound = nullptr;
    _refused = nullptr;  // set again: checked again
    Bound();
}

// Usually ends at the pointer comparison, so callers can afford it each time. It is const over
// mutable state because a getter may be the first to see a new controller.
bool Animator::Bound() const {
    if (_bound == _controller.get()) return _bound != nullptr;
    _bound = nullptr;
    ++_serial;
    if (!_controller) return false;
    if (!_controller->linked()) {
        if (_refused == _controller.get()) return false;
        if (std::string why = _controller->Link(); !why.empty()) {
            _refused = _controller.get();
            Log::Error("Animator on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                       ": controller refused: field " + why);
            return false;
        }
    }
    // Has to precede Restart, which reads the parameters and the default state through _bound.
    _bound = _controller.get();
    Restart();
    return true;
}

// Needs a non-null _bound. _values is rebuilt in the order of the controller's parameters, so one
// index serves both lists. _current comes out fresh, which lets an event at time 0 fire again. The
// lists of warnings already given stay, so a restart does not repeat them.
void Animator::Restart() const {
    ++_serial;
    _values.clear();
    for (const AnimatorParameterDef& p : _bound->parameters)
        _values.push_back(p.type == AnimatorParameterType::Trigger ? 0.0 : p.defaultValue.value);
    _current = Playing{_bound->defaultStateIndex()};
    _next = Playing{};
    _inTransition = false;
    _blendElapsed = 0.0;
    _blendDuration = 0.0;
}

void Animator::Rebind() {
    if (Bound()) Restart();
}

// --- parameters

void Animator::Warn(int id, const std::string& message) const {
    // Keyed by id alone: after one warning about a parameter, a different complaint about the same
    // one is not logged.
    if (std::find(_warned.begin(), _warned.end(), id) != _warned.end()) return;
    _warned.push_back(id);
    Log::Warning("Animator on " + (gameObject() ? gameObject()->name() : std::string("?")) + ": " + message);
}

int Animator::Slot(int id, AnimatorParameterType type, const char* wanted) const {
    if (!Bound()) {
        Warn(id, "no controller, parameter ignored");
        return -1;
    }
    const int index = _bound->FindParameter(id);
    if (index < 0) {
        Warn(id, "no parameter " + Described(id) + " in controller " + _bound->path());
        return -1;
    }
    const AnimatorParameterDef& p = _bound->parameters[static_cast<size_t>(index)];
    if (p.type != type) {
        Warn(id, "parameter \"" + p.name + "\" is not " + wanted);
        return -1;
    }
    return index;
}

void Animator::SetTrigger(int id) {
    if (int i = Slot(id, AnimatorParameterType::Trigger, "a trigger"); i >= 0)
        _values[static_cast<size_t>(i)] = 1.0;
}

void Animator::ResetTrigger(int id) {
    if (int i = Slot(id, AnimatorParameterType::Trigger, "a trigger"); i >= 0)
        _values[static_cast<size_t>(i)] = 0.0;
}

void Animator::SetBool(int id, bool value) {
    if (int i = Slot(id, AnimatorParameterType::Bool, "a bool"); i >= 0)
        _values[static_cast<size_t>(i)] = value ? 1.0 : 0.0;
}

void Animator::SetInteger(int id, int value) {
    if (int i = Slot(id, AnimatorParameterType::Int, "an integer"); i >= 0)
        _values[static_cast<size_t>(i)] = value;
}

void Animator::SetFloat(int id, float value) {
    if (int i = Slot(id, AnimatorParameterType::Float, "a float"); i >= 0)
        _values[static_cast<size_t>(i)] = static_cast<double>(value);
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    const int i = Slot(id, AnimatorParameterType::Float, "a float");
    if (i < 0) return;
    double& v = _values[static_cast<size_t>(i)];
    if (!(dampTime > 0.0f)) {
        v = value;
        return;
    }
    // A negative frame time counts as 0 and leaves the value alone. From 0 towards 10 with
    // dampTime 0.1 and steps of 0.1, the value goes to 5, then to 7.5.
    const double dt = std::max(0.0f, deltaTime);
    // Stored as a float, as a caller reading it back would hold it.
    v = static_cast<float>(v + (value - v) * dt / (dampTime + dt));
}

// Does not use Slot, because two types are accepted here; unlike Slot, it gives no warning when
// there is no controller.
bool Animator::GetBool(int id) const {
    if (!Bound()) return false;
    const int index = _bound->FindParameter(id);
    if (index < 0) {
        Warn(id, "no parameter " + Described(id) + " in controller " + _bound->path());
        return false;
    }
    const auto type = _bound->parameters[static_cast<size_t>(index)].type;
    if (type != AnimatorParameterType::Bool && type != AnimatorParameterType::Trigger) {
        Warn(id, "parameter \"" + _bound->parameters[static_cast<size_t>(index)].name + "\" is not a bool");
        return false;
    }
    return _values[static_cast<size_t>(index)] != 0.0;
}

int Animator::GetInteger(int id) const {
    const int i = Slot(id, AnimatorParameterType::Int, "an integer");
    return i < 0 ? 0 : static_cast<int>(_values[static_cast<size_t>(i)]);
}

float Animator::GetFloat(int id) const {
    const int i = Slot(id, AnimatorParameterType::Float, "a float");
    return i < 0 ? 0.0f : static_cast<float>(_values[static_cast<size_t>(i)]);
}

// --- what plays

Animator::StateInfo Animator::Info(const Playing& playing) const {
    if (!Bound() || playing.state < 0) return {};
    const AnimatorStateDef& s = _bound->states[static_cast<size_t>(playing.state)];
    StateInfo info;
    info.state = &s;
    info.normalizedTime = static_cast<float>(playing.time / s.length);
    // For a 2 s clip at time 4.5, normalizedTime is 2.25 and clipTime is 0.5 when looping or 2
    // when not.
    info.clipTime = static_cast<float>(s.loop ? std::fmod(playing.time, static_cast<double>(s.length))
                                              : std::min(playing.time, static_cast<double>(s.length)));
    return info;
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo() const {
    return Info(_current);
}

Animator::StateInfo Animator::GetNextAnimatorStateInfo() const {
    return IsInTransition() ? Info(_next) : StateInfo{};
}

bool Animator::IsInTransition() const {
    // Bound goes first: on a changed controller it resets _inTransition before that is read.
    return Bound() && _inTransition;
}

float Animator::transitionBlend() const {
    if (!IsInTransition() || !(_blendDuration > 0.0)) return 0.0f;
    return static_cast<float>(std::clamp(_blendElapsed / _blendDuration, 0.0, 1.0));
}

// --- the update

void Animator::Tick(float deltaTime) {
    if (!Bound() || !(deltaTime > 0.0f)) return;
    const double pace = static_cast<double>(deltaTime) * std::max(0.0f, speed);
    // Read after Bound, which may itself bump it.
    const uint32_t serial = _serial;
    if (!Advance(_current, pace, serial)) return;
    if (_inTransition) {
        if (!Advance(_next, pace, serial)) return;
        _blendElapsed += pace;
        if (_blendElapsed + kTimeEpsilon < _blendDuration) return;
        // The target carries on from the clip time it reached during the blend, and its
        // transitions are checked in this same update.
        _current = _next;
        _next = Playing{};
        _inTransition = false;
    }
    EvaluateTransitions();
}

bool Animator::Advance(Playing& playing, double pace, uint32_t serial) {
    const int state = playing.state;
    const double from = playing.time;
    const double to = from + pace * _bound->states[static_cast<size_t>(state)].speed;
    const bool fromStart = playing.fresh;
    // These fields are written before the events fire, because a receiver may restart the animator
    // and replace the very Playing this refers to; nothing here may write to it afterwards.
    playing.previous = from;
    playing.time = to;
    playing.justStarted = fromStart;
    playing.fresh = false;
    return FireEvents(state, from, to, fromStart, serial);
}

bool Animator::FireEvents(int state, double from, double to, bool fromStart, uint32_t serial) {
    const auto& events = _bound->eventsOf(state);
    if (events.empty()) return true;
    // Keep what the receivers need while they may rebind or replace the controller.
    const std::shared_ptr<AnimatorController> keep = _controller;
    const AnimatorStateDef& def = keep->states[static_cast<size_t>(state)];
    const double length = def.length;
    // An event fires once, in the update whose interval (from, to] holds it; a state's first update
    // also takes an event at its very start.
    const double low = fromStart ? from - kTimeEpsilon : from + kTimeEpsilon;
    // This bound becomes the next update's low, so neighbouring intervals neither overlap nor
    // leave a gap. An event at 0.6 with the clip at 0.599999 fires now, as high is 0.600009, and
    // is skipped next time, when low is that same 0.600009.
    const double high = to + kTimeEpsilon;
    double firstLoop = 0.0, lastLoop = 0.0;
    if (def.loop) {
        // The loops the interval touches are walked in turn. With a 1 s clip, an event at 0.25 and
        // a move from 0.9 to 2.3, loops 0 to 2 are tried: 0.25 lies behind, while 1.25 and 2.25
        // fire.
        firstLoop = std::floor(low / length);
        lastLoop = std::floor(high / length);
        firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerUpdate);
    }
    for (double loop = firstLoop; loop <= lastLoop; loop += 1.0) {
        for (const AnimationEventDef& event : events) {
            const double at = loop * length + event.time;
            if (at <= low || at > high) continue;
            const int received = AnimationEvents::Send(*gameObject(), event.function, {&event, &def});
            // A restart inside the receiver makes the remaining events and times stale, so the
            // update is abandoned.
            if (_serial != serial) return false;
            if (received == 0 && std::find(_silentEvents.begin(), _silentEvents.end(), event.function) ==
                                     _silentEvents.end()) {
                _silentEvents.push_back(event.function);
                Log::Warning("Animator on " + gameObject()->name() + ": animation event \"" + event.function +
                             "\" of state \"" + def.name + "\" has no receiver");
            }
        }
    }
    return true;
}

bool Animator::ExitTimeReached(const Playing& playing, float exitTime) const {
    const AnimatorStateDef& s = _bound->states[static_cast<size_t>(playing.state)];
    const double now = playing.time / s.length;
    if (s.loop && exitTime < 1.0f) {
        // Once in every loop, at the same point.
        const double before =
            playing.previous / s.length + (playing.justStarted ? -kTimeEpsilon : kTimeEpsilon);
        // Compares how often the exit point was passed before and after the step. With exitTime
        // 0.75, moving from 0.7 to 0.8 gives 0 > -1 and passes; 0.8 to 0.9 gives 0 > 0 and does
        // not; 1.7 to 1.8 gives 1 > 0 and passes again.
        return std::floor(now + kTimeEpsilon - exitTime) > std::floor(before - exitTime);
    }
    // Unlike the branch above, this stays true once reached, so a condition met later can still
    // pass.
    return now + kTimeEpsilon >= exitTime;
}

bool Animator::Passes(const AnimatorController::Transition& t) const {
    // A negative exitTime means there is none. For a looping clip with one below 1, the conditions
    // have to hold in the very update that crosses it, or the transition waits for the next loop.
    if (t.exitTime >= 0.0f && !ExitTimeReached(_current, t.exitTime)) return false;
    for (const AnimatorController::Condition& c : t.conditions) {
        const double v = _values[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0.0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0.0;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(const AnimatorController::Transition& t) {
    for (const AnimatorController::Condition& c : t.conditions)
        if (_bound->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            _values[static_cast<size_t>(c.parameter)] = 0.0;
    if (t.duration <= 0.0f) {
        // A cut without a blend: the new state is fresh and gets its first advance, including an
        // event at 0, in the next update.
        _current = Playing{t.to};
        return;
    }
    _next = Playing{t.to};
    _inTransition = true;
    _blendElapsed = 0.0;
    _blendDuration = t.duration;
}

void Animator::EvaluateTransitions() {
    for (const AnimatorController::Transition& t : _bound->anyStateTransitions()) {
        // Without this skip, a condition that stays true, such as an integer left at its value,
        // would restart the playing state at each update.
        if (!t.canTransitionToSelf && t.to == _current.state) continue;
        if (Passes(t)) return Take(t);
    }
    for (const AnimatorController::Transition& t : _bound->transitionsFrom(_current.state))
        if (Passes(t)) return Take(t);
}

}  // namespace engine
