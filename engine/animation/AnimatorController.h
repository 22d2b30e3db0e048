#pragma once
// The state machine an Animator plays, as content: parameters, states (clips with their length, loop
// flag, pace and events) and the transitions between them. Names are checked when the asset loads:
// a transition to an unknown state or a condition on an unknown parameter refuses the whole file,
// naming the field.
//
// Document (every member but the names and lengths optional):
//   {"type": "AnimatorController", "fields": {
//     "parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "AttackType", "type": "Int"},
//                    {"name": "SpeedX", "type": "Float", "default": 0},
//                    {"name": "IsRunning", "type": "Bool"}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "length": 2, "loop": true},
//                {"name": "Bite", "clip": "Bite", "length": 1.2, "speed": 1,
//                 "events": [{"time": 0.6, "function": "StartSkillEffect"},
//                            {"time": 1.1, "function": "EndAnim"}]}],
//     "transitions": [
//       {"from": "AnyState", "to": "Bite", "duration": 0.1,
//        "conditions": [{"parameter": "Attack"},
//                       {"parameter": "AttackType", "mode": "Equals", "threshold": 0}]},
//       {"from": "Bite", "to": "Idle", "exitTime": 1, "duration": 0.2}]}}
//
// Parameter types: Float, Int, Bool, Trigger; "default" is a number (or true/false for a Bool).
// Condition modes: If (a set trigger, a true bool; the default), IfNot (a false bool), Greater, Less
// (numbers), Equals, NotEqual (integers). "from": "AnyState" makes a transition that leaves any state
// (checked before the current state's own, in file order); "canTransitionToSelf": false keeps it from
// restarting the state it leads to. "exitTime" (in loops of the source clip: 0.9 is 90 % through)
// makes the transition wait for that point; a transition needs conditions, an exit time or both.
// "duration" is the blend in seconds. Event times are seconds of clip time, within the clip.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/resources/DataAsset.h"

namespace engine {

class DecodeContext;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// A parameter's default: a number, or true/false in documents.
struct AnimatorDefault {
    double value = 0.0;
};
bool VqDecodeField(const JsonValue& json, DecodeContext& context, AnimatorDefault& out);

// The id of a parameter name (32-bit FNV-1a): the same name always gives the same id.
int AnimatorNameHash(std::string_view name);

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    AnimatorDefault defaultValue;
};

struct AnimationEventDef {
    float time = 0.0f;
    // The receiver operation called on the animator's object (see AnimationEvents.h).
    std::string function;
    // Handed to receivers that take the event.
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimatorStateDef {
    std::string name;
    // The clip's name, for the front end's poses; the state's name when left out.
    std::string clip;
    float length = 1.0f;
    bool loop = false;
    // Pace of this clip, multiplied by the animator's playback speed.
    float speed = 1.0f;
    std::vector<AnimationEventDef> events;
};

struct AnimatorConditionDef {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDef {
    static constexpr const char* kAnyState = "AnyState";

    std::string from;
    std::string to;
    std::vector<AnimatorConditionDef> conditions;
    // Negative: none.
    float exitTime = -1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = true;
};

class AnimatorController : public DataAsset {
public:
    AnimatorController() = default;
    ~AnimatorController() override;

    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    // The first state when left out.
    std::string defaultState;

    // --- resolved by Link (also callable on a controller built in code; empty when it is sound)
    std::string Link() override;
    bool linked() const { return _linked; }

    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int to;
        std::vector<Condition> conditions;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };
    int defaultStateIndex() const { return _defaultState; }
    // Transitions that leave any state, then those of each state, in file order.
    const std::vector<Transition>& anyStateTransitions() const { return _anyState; }
    const std::vector<Transition>& transitionsFrom(int state) const {
        return _fromState[static_cast<size_t>(state)];
    }
    // Events of a state sorted by time.
    const std::vector<AnimationEventDef>& eventsOf(int state) const {
        return _events[static_cast<size_t>(state)];
    }
    const std::vector<int>& parameterHashes() const { return _hashes; }
    // Index of the parameter with this name hash; -1 when there is none.
    int FindParameter(int hash) const;
    int FindState(std::string_view name) const;

private:
    std::string LinkParameters();
    std::string LinkStates();
    std::string LinkTransition(size_t index);

    bool _linked = false;
    int _defaultState = 0;
    std::vector<int> _hashes;
    std::vector<Transition> _anyState;
    std::vector<std::vector<Transition>> _fromState;
    std::vector<std::vector<AnimationEventDef>> _events;
};

}  // namespace engine
