/*
 * Gives a component its link to the engine and its scheduler, both reached through the object it
 * is attached to. Switching it on or off records the flag and calls the engine only when the
 * component is awake in an active hierarchy. Timer and routine calls go to the scheduler with this
 * component as owner; without an object or engine they do nothing and return an empty handle or
 * false.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

// The owner, list slots and lifecycle flags keep their initial values, so a copy starts
// unattached, not awoken and in no engine list, even when the source is running.
Component::Component(const Component& other)
    : Object(other), _cloner(other._cloner), _phases(other._phases), _enabled(other._enabled) {}

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

Engine* Component::engine() const {
    return _gameObject ? _gameObject->engine() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Engine* e = engine();
    // Here only the flag changes: Activate reads it after Awake or when the object next becomes
    // active, and calls OnEnable then.
    if (!e || !_awoken || !_gameObject->activeInHierarchy()) return;
    if (enabled)
        e->EnableComponent(*this);
    else if (_enableCalled)
        e->DisableComponent(*this);
}

namespace {
Scheduler* SchedulerOf(const Component& c) {
    Engine* e = c.engine();
    return e ? &e->scheduler() : nullptr;
}
}  // namespace

RoutineHandle Component::StartRoutine(Routine routine) {
    Scheduler* s = SchedulerOf(*this);
    return s ? s->Start(*this, std::move(routine)) : RoutineHandle{};
}

RoutineHandle Component::InvokeAfter(float delay, std::function<void()> fn, bool unscaledTime) {
    Scheduler* s = SchedulerOf(*this);
    return s ? s->After(*this, delay, std::move(fn), unscaledTime) : RoutineHandle{};
}

RoutineHandle Component::InvokeEvery(float delay, float repeatRate, std::function<void()> fn,
                                     bool unscaledTime) {
    Scheduler* s = SchedulerOf(*this);
    return s ? s->Repeating(*this, delay, repeatRate, std::move(fn), unscaledTime) : RoutineHandle{};
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Scheduler* s = SchedulerOf(*this)) s->Stop(handle);
}

void Component::StopAllRoutines() {
    if (Scheduler* s = SchedulerOf(*this)) s->StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    Scheduler* s = SchedulerOf(*this);
    return s && s->IsRunning(handle);
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    if (Scheduler* s = SchedulerOf(*this)) s->Invoke(*this, std::move(name), delay, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
    if (Scheduler* s = SchedulerOf(*this)) s->CancelInvoke(*this, name);
}

bool Component::IsInvoking(std::string_view name) const {
    Scheduler* s = SchedulerOf(*this);
    return s && s->IsInvoking(*this, name);
}

}  // namespace engine
