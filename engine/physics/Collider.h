#pragma once
// Base of the colliders: a solid attached to its object. A collider belongs to the nearest body on
// its object or above it (the body's compound shape); without one it is static. A trigger reports
// overlaps instead of colliding. Disabling the component or deactivating its object takes it out of
// the world at once: its contacts end without an exit.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/resources/RegistrationAccess.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct ShapeGeometry;
}

class Collider : public Component {
public:
    Collider() = default;
    // A clone is a new collider with the same settings, not yet in any world.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Centre of the solid in the object's frame (scaled with the object).
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);

    // The body this collider is part of, or null when it is static (or not in the world).
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Tells the world the solid changed; it is rebuilt before the next simulation or query.
    void ShapeChanged();

    // Registered by each collider kind with its own fields.
    bool _isTrigger = false;
    Vector3 _center = Vector3::zero();

private:
    friend class PhysicsWorld;
    // The solid in world units for an object of this (lossy) scale.
    virtual physics_detail::ShapeGeometry Geometry(Vector3 scale) const = 0;

    PhysicsHandle _handle;
};

}  // namespace engine
