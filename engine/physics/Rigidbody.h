#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move under the physics.
// Dynamic bodies are simulated and write their pose back to the transform after each step;
// kinematic bodies follow their transform (or MovePosition/MoveRotation) and push dynamic ones.
// A transform moved by code or a tween reaches the body just before the next simulation: a dynamic
// body is placed there keeping its velocity; a kinematic one sweeps there during the step (pushing),
// unless it moved more than 1 m, which is a teleport. A disabled body leaves the world and its
// colliders become static.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/resources/RegistrationAccess.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    // A clone has the settings and the velocities, not the world entry.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return _mass; }
    // Clamped to at least 1e-7.
    void SetMass(float mass);
    // Linear and angular drag per second (0 and 0.05 by default).
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Setting a velocity replaces it at once; the next simulation integrates from it.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // The body's pose as the physics last left it (its object's pose once synchronised).
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves or turns the body at the next simulation: a kinematic body travels there during the
    // step (pushing what is in the way); a dynamic one is placed there directly.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    VQ_REGISTRATION_ACCESS(Rigidbody)
    friend class PhysicsWorld;
    PhysicsWorld* World() const;
    void SettingsChanged();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    // Held here while the body is out of the world; the world owns them while it is in.
    Vector3 _velocity = Vector3::zero();
    Vector3 _angularVelocity = Vector3::zero();
    PhysicsHandle _handle;
};

}  // namespace engine
