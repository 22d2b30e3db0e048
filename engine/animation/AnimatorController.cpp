/*
 * Registers how controller content maps to documents, then turns the names in a loaded controller
 * into indices. Link drives the work in a fixed order: parameters, states, then transitions,
 * because a transition is resolved against the tables the first two steps have checked. Each step
 * returns an empty string on success or a message that starts with the path of the offending
 * field, and the first message ends the run. The resolved tables run parallel to the content, so
 * one index serves both.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/resources/Registration.h"

namespace engine {

// The strings are the spellings used in documents, so renaming a C++ member is harmless but
// changing its string breaks existing content. Note that defaultValue is spelled "default".
VQ_REGISTER_ENUM(AnimatorParameterType, {AnimatorParameterType::Float, "Float"},
                 {AnimatorParameterType::Int, "Int"}, {AnimatorParameterType::Bool, "Bool"},
                 {AnimatorParameterType::Trigger, "Trigger"})
VQ_REGISTER_ENUM(AnimatorConditionMode, {AnimatorConditionMode::If, "If"},
                 {AnimatorConditionMode::IfNot, "IfNot"}, {AnimatorConditionMode::Greater, "Greater"},
                 {AnimatorConditionMode::Less, "Less"}, {AnimatorConditionMode::Equals, "Equals"},
                 {AnimatorConditionMode::NotEqual, "NotEqual"})
VQ_REGISTER_RECORD(AnimatorParameterDef, field(&AnimatorParameterDef::name, "name"),
                   field(&AnimatorParameterDef::type, "type"),
                   field(&AnimatorParameterDef::defaultValue, "default"))
VQ_REGISTER_RECORD(AnimationEventDef, field(&AnimationEventDef::time, "time"),
                   field(&AnimationEventDef::function, "function"),
                   field(&AnimationEventDef::floatParameter, "floatParameter"),
                   field(&AnimationEventDef::intParameter, "intParameter"),
                   field(&AnimationEventDef::stringParameter, "stringParameter"))
VQ_REGISTER_RECORD(AnimatorStateDef, field(&AnimatorStateDef::name, "name"),
                   field(&AnimatorStateDef::clip, "clip"), field(&AnimatorStateDef::length, "length"),
                   field(&AnimatorStateDef::loop, "loop"), field(&AnimatorStateDef::speed, "speed"),
                   field(&AnimatorStateDef::events, "events"))
VQ_REGISTER_RECORD(AnimatorConditionDef, field(&AnimatorConditionDef::parameter, "parameter"),
                   field(&AnimatorConditionDef::mode, "mode"),
                   field(&AnimatorConditionDef::threshold, "threshold"))
VQ_REGISTER_RECORD(AnimatorTransitionDef, field(&AnimatorTransitionDef::from, "from"),
                   field(&AnimatorTransitionDef::to, "to"),
                   field(&AnimatorTransitionDef::conditions, "conditions"),
                   field(&AnimatorTransitionDef::exitTime, "exitTime"),
                   field(&AnimatorTransitionDef::duration, "duration"),
                   field(&AnimatorTransitionDef::canTransitionToSelf, "canTransitionToSelf"))
VQ_REGISTER_DATA_ASSET(AnimatorController, field(&AnimatorController::parameters, "parameters"),
                       field(&AnimatorController::states, "states"),
                       field(&AnimatorController::transitions, "transitions"),
                       field(&AnimatorController::defaultState, "defaultState"))

bool VqDecodeField(const JsonValue& json, DecodeContext& context, AnimatorDefault& out) {
    // A boolean is tried first and stored as 1 or 0, so one double covers all parameter types. The
    // parameter's type isn't known here; LinkParameters checks the match later. On failure out is
    // left untouched.
    if (const std::optional<bool> truth = Json::Bool(json)) {
        out.value = *truth ? 1.0 : 0.0;
        return true;
    }
    float number = 0.0f;
    if (!FieldCodec::DecodePlain(json, context, number)) return false;
    out.value = number;
    return true;
}

int AnimatorNameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // Going through uint8_t keeps bytes above 127 from being sign-extended where char is
        // signed, which would give a different hash there.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    // Ids can be negative: the empty name gives 2166136261, which becomes -2128831035. Don't use
    // the sign to mean "no parameter".
    return static_cast<int>(hash);
}

AnimatorController::~AnimatorController() = default;

namespace {

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Builds the field path for messages: At("states", 2, "clip") gives "states[2].clip".
std::string At(const char* list, size_t index, const char* member) {
    return std::string(list) + "[" + std::to_string(index) + "]." + member;
}

// Which modes a condition on a parameter of this type may use.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    // If is the default mode, so a condition on a Float or Int that leaves its mode out is
    // refused.
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == AnimatorConditionMode::If;
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
                   mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
    }
    return false;
}

}  // namespace

std::string AnimatorController::Link() {
    // Cleared first, so a failed relink of a controller that was linked before leaves linked()
    // false, even though some tables have already been rebuilt.
    _linked = false;
    if (std::string why = LinkParameters(); !why.empty()) return why;
    if (std::string why = LinkStates(); !why.empty()) return why;
    _anyState.clear();
    // Needs the checked states: one list per state, so transitionsFrom can index by state.
    // Assigning also drops the lists of an earlier Link, which would otherwise gain duplicates.
    _fromState.assign(states.size(), {});
    for (size_t i = 0; i < transitions.size(); ++i)
        if (std::string why = LinkTransition(i); !why.empty()) return why;
    _linked = true;
    return {};
}

std::string AnimatorController::LinkParameters() {
    _hashes.clear();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorParameterDef& p = parameters[i];
        if (p.name.empty()) return At("parameters", i, "name") + ": a parameter needs a name";
        const int hash = AnimatorNameHash(p.name);
        // _hashes holds only the parameters before this one, so any hit is a repeat. Two different
        // names with the same hash are refused too, which keeps an id from meaning two parameters.
        if (FindParameter(hash) >= 0)
            return At("parameters", i, "name") + ": parameter " + Quoted(p.name) + " is declared twice";
        const double d = p.defaultValue.value;
        // 2.0 and -3.0 pass, 2.5 doesn't; NaN is refused as well, since it never equals itself.
        if (p.type == AnimatorParameterType::Int && d != std::floor(d))
            return At("parameters", i, "default") + ": expected an integer";
        if ((p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) && d != 0.0 &&
            d != 1.0)
            return At("parameters", i, "default") + ": expected true or false";
        // Each pass pushes one hash or returns, so position i here is parameter i.
        _hashes.push_back(hash);
    }
    return {};
}

std::string AnimatorController::LinkStates() {
    if (states.empty()) return "states: a controller needs at least one state";
    _events.clear();
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorStateDef& s = states[i];
        if (s.name.empty()) return At("states", i, "name") + ": a state needs a name";
        if (s.name == AnimatorTransitionDef::kAnyState)
            return At("states", i, "name") + ": " + Quoted(s.name) + " is reserved for transitions";
        // FindState returns the first match, so a repeat finds an earlier index: with Idle, Run,
        // Idle, the state at 2 finds 0.
        if (FindState(s.name) != static_cast<int>(i))
            return At("states", i, "name") + ": state " + Quoted(s.name) + " is declared twice";
        // The negated comparison also catches NaN, for which every ordering test is false.
        if (!(s.length > 0.0f) || !std::isfinite(s.length))
            return At("states", i, "length") + ": expected a length above 0 seconds";
        if (!(s.speed >= 0.0f) || !std::isfinite(s.speed))
            return At("states", i, "speed") + ": expected a speed of 0 or more";
        // Written back into the asset, so clip is never empty once linking succeeds.
        if (s.clip.empty()) s.clip = s.name;
        for (size_t e = 0; e < s.events.size(); ++e) {
            const AnimationEventDef& ev = s.events[e];
            const std::string where = At("states", i, "events") + "[" + std::to_string(e) + "].";
            if (ev.function.empty()) return where + "function: an event names its receiver";
            if (!(ev.time >= 0.0f && ev.time <= s.length))
                return where + "time: expected a time within the clip (0 to " + std::to_string(s.length) +
                       ")";
        }
        // A copy is sorted, leaving the asset's own list in file order. The stable sort keeps
        // events with equal times in that order too.
        std::vector<AnimationEventDef> sorted = s.events;
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
        _events.push_back(std::move(sorted));
    }
    // Index 0 exists because an empty state list was refused above.
    _defaultState = defaultState.empty() ? 0 : FindState(defaultState);
    if (_defaultState < 0) return "defaultState: unknown state " + Quoted(defaultState);
    return {};
}

std::string AnimatorController::LinkTransition(size_t index) {
    const AnimatorTransitionDef& t = transitions[index];
    // Can't be confused with a real state, since LinkStates refuses that name.
    const bool fromAny = t.from == AnimatorTransitionDef::kAnyState;
    // The -1 for any state is never used as an index; the list is picked by fromAny below.
    const int from = fromAny ? -1 : FindState(t.from);
    if (!fromAny && from < 0) return At("transitions", index, "from") + ": unknown state " + Quoted(t.from);
    Transition linked{FindState(t.to), {}, t.exitTime, t.duration, t.canTransitionToSelf};
    if (linked.to < 0) return At("transitions", index, "to") + ": unknown state " + Quoted(t.to);
    if (!(t.duration >= 0.0f) || !std::isfinite(t.duration))
        return At("transitions", index, "duration") + ": expected 0 seconds or more";
    if (!std::isfinite(t.exitTime)) return At("transitions", index, "exitTime") + ": expected a number";
    // An exit time of 0 counts as one; only negative values mean none.
    if (t.conditions.empty() && t.exitTime < 0.0f)
        return At("transitions", index, "conditions") + ": a transition needs conditions or an exit time";
    for (size_t c = 0; c < t.conditions.size(); ++c) {
        const AnimatorConditionDef& cond = t.conditions[c];
        const std::string where = At("transitions", index, "conditions") + "[" + std::to_string(c) + "].";
        // The result also indexes parameters, as both lists share their order.
        const int parameter = FindParameter(AnimatorNameHash(cond.parameter));
        if (parameter < 0) return where + "parameter: unknown parameter " + Quoted(cond.parameter);
        if (!ModeFits(parameters[static_cast<size_t>(parameter)].type, cond.mode))
            return where + "mode: does not fit the type of parameter " + Quoted(cond.parameter);
        linked.conditions.push_back({parameter, cond.mode, cond.threshold});
    }
    (fromAny ? _anyState : _fromState[static_cast<size_t>(from)]).push_back(std::move(linked));
    return {};
}

// Sees only what LinkParameters has recorded, whereas FindState searches the content itself and
// works before linking.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < _hashes.size(); ++i)
        if (_hashes[i] == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
