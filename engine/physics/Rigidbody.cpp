/*
 * Holds a body's settings and reaches its simulated counterpart through a handle. Setters for
 * settings store the value and mark the entry dirty, while velocities and forces act on the live
 * Bullet body at once. Getters for motion and pose read the live body when there is one, and
 * otherwise fall back to the stored velocity or the transform. MovePosition and MoveRotation only
 * leave a target in the entry for the next simulation. Vector and rotation inputs are checked for
 * NaN and infinity before they are used.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/resources/Registration.h"

namespace engine {

using namespace physics_detail;

VQ_REGISTER_FLAGS(RigidbodyConstraints, {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
                  {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
                  {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
                  {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
                  {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
                  {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
                  {RigidbodyConstraints::FreezePosition, "FreezePosition"},
                  {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
                  {RigidbodyConstraints::FreezeAll, "FreezeAll"})
VQ_REGISTER_COMPONENT(Rigidbody, field(&Rigidbody::_mass, "mass"), field(&Rigidbody::_drag, "drag"),
                      field(&Rigidbody::_angularDrag, "angularDrag"),
                      field(&Rigidbody::_useGravity, "useGravity"),
                      field(&Rigidbody::_isKinematic, "isKinematic"),
                      field(&Rigidbody::_constraints, "constraints"))

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      _mass(other._mass),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _useGravity(other._useGravity),
      _isKinematic(other._isKinematic),
      _constraints(other._constraints),
      _velocity(other.velocity()),
      _angularVelocity(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
    if (_handle.IsNull()) return;
    // Destruction can come after the engine or the physics system is gone; then there is no entry
    // left to remove.
    if (Engine* e = engine())
        if (auto* w = e->FindSystem<PhysicsWorld>()) w->_impl->RemoveBody(_handle);
}

// Null without a handle, an engine or a physics system. Callers treat all three as being out of
// the world, so they need no handle check of their own.
PhysicsWorld* Rigidbody::World() const {
    if (_handle.IsNull()) return nullptr;
    Engine* e = engine();
    return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

void Rigidbody::OnEnable() {
    _handle = engine()->GetSystem<PhysicsWorld>()._impl->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // The entry is removed while the handle still names it. The handle is then cleared even if the
    // world is already gone, so later calls use the stored values.
    if (PhysicsWorld* w = World()) w->_impl->RemoveBody(_handle);
    _handle = {};
}

void Rigidbody::SetMass(float mass) {
    // Bullet takes zero mass to mean an immovable body, so SetMass(0) stores 1e-7 instead.
    _mass = std::max(mass, 1e-7f);
    SettingsChanged();
}
void Rigidbody::SetDrag(float drag) {
    // Negative drag would speed the body up, so it is raised to 0.
    _drag = std::max(drag, 0.0f);
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    SettingsChanged();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    _isKinematic = kinematic;
    SettingsChanged();
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    SettingsChanged();
}

void Rigidbody::SettingsChanged() {
    PhysicsWorld* w = World();
    if (!w) return;
    // The lookup comes first because a bare index could point at a slot since reused by another
    // body; the handle's generation tells them apart.
    if (w->_impl->FindBody(_handle)) w->_impl->MarkBodyDirty(_handle.index);
}

// The copy constructor reads through here too, so a clone of a moving body starts with its current
// speed and not the one last set.
Vector3 Rigidbody::velocity() const {
    PhysicsWorld* w = World();
    btRigidBody* rb = w ? w->_impl->Live(_handle) : nullptr;
    return rb ? FromBt(rb->getLinearVelocity()) : _velocity;
}

namespace {
// A NaN or an infinity would spread through the whole simulation; it is refused with the object named.
bool FiniteInput(Vector3 v, const Rigidbody& body, const char* what) {
    if (Finite(v)) return true;
    Log::Error(std::string("Physics: ") + what + " " + body.gameObject()->name() +
               " is not a number; ignored");
    return false;
}
}  // namespace

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!FiniteInput(velocity, *this, "the velocity of")) return;
    // Stored even when a live body exists; without one, this is what the getter returns.
    _velocity = velocity;
    PhysicsWorld* w = World();
    // Frozen axes stay still whatever is asked.
    if (btRigidBody* rb = w ? w->_impl->Live(_handle) : nullptr) {
        // The factor multiplies each axis: with (0, 1, 1), a request for (3, 4, 0) becomes (0, 4,
        // 0).
        rb->setLinearVelocity(ToBt(velocity) * rb->getLinearFactor());
        // Bullet does not wake a sleeping body when its velocity is set, so without this it would
        // stay where it is.
        rb->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = World();
    btRigidBody* rb = w ? w->_impl->Live(_handle) : nullptr;
    return rb ? FromBt(rb->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!FiniteInput(velocity, *this, "the angular velocity of")) return;
    _angularVelocity = velocity;
    PhysicsWorld* w = World();
    if (btRigidBody* rb = w ? w->_impl->Live(_handle) : nullptr) {
        // The angular factor does for turning what the linear one does for movement: a zero
        // removes that axis from the request.
        rb->setAngularVelocity(ToBt(velocity) * rb->getAngularFactor());
        rb->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!FiniteInput(force, *this, "a force on")) return;
    PhysicsWorld* w = World();
    btRigidBody* rb = w ? w->_impl->Live(_handle) : nullptr;
    // Nothing is kept for later: a force on a kinematic body, or on one without a live
    // counterpart, is dropped.
    if (!rb || _isKinematic) return;
    rb->activate(true);
    const btVector3 f = ToBt(force);
    // Bullet gathers central forces and applies them over the step, while a central impulse
    // changes the velocity at once.
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying first cancels it: acceleration 5 on mass
            // 2 is applied as force 10.
            rb->applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // The same cancelling for an impulse: a change of 3 on mass 4 is applied as 12, and 12
            // / 4 adds 3.
            rb->applyCentralImpulse(f * _mass);
            break;
    }
}

Vector3 Rigidbody::position() const {
    PhysicsWorld* w = World();
    btRigidBody* rb = w ? w->_impl->Live(_handle) : nullptr;
    // A transform moved by code does not show here until the next step or SyncTransforms has sent
    // it to the body.
    return rb ? FromBt(rb->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    PhysicsWorld* w = World();
    btRigidBody* rb = w ? w->_impl->Live(_handle) : nullptr;
    return rb ? FromBt(rb->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!FiniteInput(position, *this, "the target position of")) return;
    PhysicsWorld* w = World();
    // Only recorded here: a second call before the step replaces the first target, and without an
    // entry the request is dropped.
    if (auto* b = w ? w->_impl->FindBody(_handle) : nullptr) b->movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    // The check takes three numbers at a time, so w goes through separately, padded with zeros;
    // one bad component refuses the whole rotation.
    if (!FiniteInput({rotation.x, rotation.y, rotation.z}, *this, "the target rotation of") ||
        !FiniteInput({rotation.w, 0.0f, 0.0f}, *this, "the target rotation of"))
        return;
    PhysicsWorld* w = World();
    if (auto* b = w ? w->_impl->FindBody(_handle) : nullptr) b->moveRotation = rotation;
}

}  // namespace engine
