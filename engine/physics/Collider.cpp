/*
 * Ties a collider to its entry in the physics world through a handle: enabling adds the entry,
 * disabling or destroying removes it. Setters store the value and mark the entry dirty, leaving
 * the rebuild for later. A null handle means the collider is not in the world, so the setters then
 * only store.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

// The handle stays null: with a copied one, destroying the clone would remove the original's
// entry.
Collider::Collider(const Collider& other)
    : Component(other), _isTrigger(other._isTrigger), _center(other._center) {}

Collider::~Collider() {
    if (_handle.IsNull()) return;
    if (Engine* e = engine())
        if (auto* w = e->FindSystem<PhysicsWorld>()) w->_impl->RemoveCollider(_handle);
}

void Collider::OnEnable() {
    _handle = engine()->GetSystem<PhysicsWorld>()._impl->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_handle.IsNull()) return;
    if (auto* w = engine()->FindSystem<PhysicsWorld>()) w->_impl->RemoveCollider(_handle);
    _handle = {};
}

void Collider::ShapeChanged() {
    if (_handle.IsNull()) return;
    auto* w = engine()->FindSystem<PhysicsWorld>();
    if (!w) return;
    if (auto* slot = w->_impl->Find(_handle)) {
        slot->dirty = true;
        w->_impl->anyDirty = true;
    }
}

void Collider::SetIsTrigger(bool trigger) {
    // An unchanged value returns early and spares a rebuild.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (_handle.IsNull()) return nullptr;
    auto* w = engine()->FindSystem<PhysicsWorld>();
    if (!w) return nullptr;
    // Applies pending changes first, so the slot names the current body.
    w->_impl->Refresh();
    const auto* slot = w->_impl->Find(_handle);
    if (!slot || slot->body == kNone) return nullptr;
    return w->_impl->bodies[slot->body].body;
}

}  // namespace engine
