#pragma once
// Mix-in for components that want contact callbacks:
//   class Fireball : public VQBehaviour, public engine::ContactReceiver { void OnTriggerEnter(...) override;
//   };
// Called in the fixed-step phase, after the simulation: trigger callbacks first, then collision
// callbacks; within each, enters, then stays, then exits, pairs in the order their colliders joined
// the world. Who receives them:
//   collision  the object carrying each side's body (the collider's own object when static); at
//              least one side must be a dynamic body;
//   trigger    each trigger collider's object and the object of the body it belongs to; for a side
//              that is not a trigger, its body's object (its own object when static); at least one
//              side must have a body (dynamic or kinematic).
// Disabled components still receive them; components on inactive objects do not. A callback may
// destroy objects or disable colliders: a pair whose collider left the world gets no further calls.
namespace engine {

class Collider;
struct Collision;

class ContactReceiver {
public:
    virtual ~ContactReceiver() = default;

    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    // `other` is the collider on the other side of the overlap.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}  // namespace engine
