#pragma once
// Base of every component attached to a scene object.
//
// Lifecycle, in the order the engine calls it (the frame loop itself is described in Engine.h):
//   Awake        creation step: once, right after the component is made, but only once its object is
//                active in the hierarchy (an object made inactive gets it when first activated). During
//                a scene load or a clone every Awake and OnEnable of the batch runs first, ordered by
//                the execution-order table (ExecutionOrder.h), before anything else.
//   OnEnable     right after Awake when the component is enabled, and at every later activation.
//   Start        once, at the start phase of the first frame in which the component is enabled and
//                active, before its first FixedUpdate or Update. Components made during a frame's
//                updates get it on the next frame.
//   FixedUpdate  zero or more times per frame on the fixed 0.02 s step of game time (none at scale 0).
//   Update       once per frame while active and enabled, after Start.
//   LateUpdate   once per frame after updates, routines and tweens.
//   OnDisable    when the component is disabled, its object deactivated, or before OnDestroy.
//   OnDestroy    when the component or its object is destroyed (end of the frame), only if it had Awake.
//   OnApplicationQuit   to every component when the application quits, before everything is destroyed.
//   OnApplicationPause  at the end of the frame in which a pause or resume was detected.
// Routines started by a component stop when its object is deactivated or destroyed; disabling only
// the component does not stop them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    Engine* engine() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines belong to this component: they stop when its object is deactivated or destroyed.
    // A routine runs synchronously up to its first wait; a delay of 0 never calls back inside the call.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle InvokeAfter(float delay, std::function<void()> fn, bool unscaledTime = false);
    RoutineHandle InvokeEvery(float delay, float repeatRate, std::function<void()> fn,
                              bool unscaledTime = false);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    // A delayed call by name on game time: it survives deactivation and is stopped by CancelInvoke.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void CancelInvoke(std::string_view name = {});
    bool IsInvoking(std::string_view name) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    // The per-frame steps a component type overrides, as a mask of these bits. Detected from the type,
    // so that the frame walks only the components with work in each step.
    enum PhaseBit : uint8_t { kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4, kAllPhases = 7 };
    template <class T>
    static constexpr uint8_t PhasesOf() {
        // &T::Update names Component::Update exactly when no class from T up overrides it; an override
        // this class may not name counts as one.
        uint8_t phases = 0;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
                      })
            phases |= kFixedUpdateBit;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
            phases |= kUpdateBit;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
            phases |= kLateUpdateBit;
        return phases;
    }

    GameObject* _gameObject = nullptr;
    Cloner _cloner = nullptr;
    uint8_t _phases = kAllPhases;  // PhasesOf the component's type
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _startQueued = false;
    // Slot in each of the engine's component lists (every component, then one per step in PhaseBit
    // order), -1 where not listed.
    int32_t _listSlot[4] = {-1, -1, -1, -1};
    // Bumped whenever the object leaves the active hierarchy; routines started before are stale.
    uint32_t _activationSerial = 0;
};

}  // namespace engine
