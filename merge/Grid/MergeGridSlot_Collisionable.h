#pragma once
// A grid slot that a ray can find: it carries the collider of its own node, so the slot-collision
// cursor picks it by a physics ray from the camera, on any board.
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Registration.h"
#include "merge/Grid/MergeGridSlot.h"

namespace Velquin {

class MergeGridSlot_Collisionable : public MergeGridSlot {
public:
    engine::Collider* collider() const { return _collider.get(); }

protected:
    // Takes the collider of its own node and enables it.
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(MergeGridSlot_Collisionable)

    // Editor drawing only.
    bool _showGizmoCollider = true;
    engine::Ref<engine::Collider> _collider;
};

}  // namespace Velquin
