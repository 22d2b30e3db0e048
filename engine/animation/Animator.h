#pragma once
// Plays an AnimatorController on its object: holds the parameter values, the playing state and the
// transition blend, and sends the clips' animation events to the object's components (see
// AnimationEvents.h). Headless it runs the same clock and events; the front end may pose shapes from
// what it reports.
//
// When things happen (the frame order is in Engine.h):
//   - Set* calls only store values; the animator reads them when it updates, after the frame's
//     updates and routines, on game time. A trigger and an integer set in the same frame are seen
//     together, in either order. A trigger stays set until a transition that tests it is taken.
//   - Each update: the playing clip (and, during a blend, the clip blended to) advances by the frame
//     time x `speed` x the state's speed, firing the events it passes (once per loop); then, outside a
//     blend, the transitions from any state and then those of the current state are checked in file
//     order and the first that passes is taken. The state it enters starts at clip time 0.
//   - A blend is not interrupted. The source clip keeps playing until the blend ends: events it
//     passes meanwhile fire, later ones never do.
//   - At time scale 0 nothing advances, no transition is taken and no event fires.
// Setting an unknown parameter, or one of another type, logs a warning once per name and does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/resources/RegistrationAccess.h"

namespace engine {

class Animator : public Component {
public:
    Animator() = default;
    // A clone plays the same controller at the same speed from its default state.
    Animator(const Animator& other);
    ~Animator() override;

    // The id of a parameter name, for the overloads below. The name is remembered, so a warning
    // about an id names the parameter meant.
    static int StringToHash(std::string_view name);

    // Pace of every clip and blend: 1 the authored pace, 2 twice as fast, 0 frozen (negative reads as 0).
    float speed = 1.0f;

    const std::shared_ptr<AnimatorController>& controller() const { return _controller; }
    // Starts the new controller from its default state with default parameters. A controller made in
    // code is checked here: one whose names do not match logs the field once and plays nothing.
    void SetController(std::shared_ptr<AnimatorController> controller);

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    // Moves the value towards `value`: v += (value - v) * deltaTime / (dampTime + deltaTime); a damping
    // time of 0 sets it.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }
    void SetFloat(int id, float value, float dampTime, float deltaTime);

    // A trigger reads as true while set. Unknown names read as 0 / false (warned once).
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;

    // Back to the default state with every parameter at its default and triggers cleared; the
    // playback speed stays.
    void Rebind();

    // --- what plays, for poses and tests
    struct StateInfo {
        const AnimatorStateDef* state = nullptr;  // null: nothing plays (no controller)
        // Clip time / length, not wrapped: 2.25 is a quarter into the third loop.
        float normalizedTime = 0.0f;
        // Seconds into the clip: wrapped for a looping clip, held at the end for another.
        float clipTime = 0.0f;
        bool IsName(std::string_view name) const { return state && state->name == name; }
    };
    StateInfo GetCurrentAnimatorStateInfo() const;
    // The state blended to; empty outside a blend.
    StateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const;
    // Weight of the state blended to, 0 to 1; 0 outside a blend.
    float transitionBlend() const;

    // One animator update of `deltaTime` seconds of game time (the animator system calls it).
    void Tick(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    VQ_REGISTRATION_ACCESS(Animator);

    struct Playing {
        int state = -1;
        double time = 0.0;      // clip seconds since the state started, not wrapped
        double previous = 0.0;  // before the last advance
        bool fresh = true;      // not advanced yet: an event at 0 still fires
        bool justStarted = false;
    };

    // Binds the controller when it changed (documents set the field directly); false without one.
    bool Bound() const;
    void Restart() const;
    int Slot(int id, AnimatorParameterType type, const char* wanted) const;
    void Warn(int id, const std::string& message) const;
    StateInfo Info(const Playing& playing) const;
    bool Advance(Playing& playing, double pace, uint32_t serial);
    bool FireEvents(int state, double from, double to, bool fromStart, uint32_t serial);
    bool ExitTimeReached(const Playing& playing, float exitTime) const;
    bool Passes(const AnimatorController::Transition& transition) const;
    void Take(const AnimatorController::Transition& transition);
    void EvaluateTransitions();

    std::shared_ptr<AnimatorController> _controller;
    bool _registered = false;

    // Run-time state, made from the controller on first use.
    mutable const AnimatorController* _bound = nullptr;
    // A controller made in code whose names do not match: refused once, not at every call.
    mutable const AnimatorController* _refused = nullptr;
    mutable std::vector<double> _values;
    mutable Playing _current;
    mutable Playing _next;
    mutable bool _inTransition = false;
    mutable double _blendElapsed = 0.0;
    mutable double _blendDuration = 0.0;
    // Bumped by every restart, so an update notices a receiver that rebound or replaced the controller.
    mutable uint32_t _serial = 0;
    mutable std::vector<int> _warned;
    mutable std::vector<std::string> _silentEvents;
};

}  // namespace engine
