/*
 * Gives a slot the collider found on its own node at creation; without one the slot still holds
 * objects, but a warning is logged.
 */
#include "merge/Grid/MergeGridSlot_Collisionable.h"

#include "engine/core/GameObject.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MergeGridSlot_Collisionable, base<MergeGridSlot>(),
                      field(&MergeGridSlot_Collisionable::_showGizmoCollider, "_showGizmoCollider"))

void MergeGridSlot_Collisionable::Awake() {
    MergeGridSlot::Awake();
    _collider = gameObject()->GetComponent<engine::Collider>();
    if (!_collider) {
        // Content fault: no ray can ever find this slot.
        DebugLogWarning(
            gameObject()->name() + " : no collider on this slot, the cursor's rays cannot find it", this);
        return;
    }
    // A collider authored as disabled is switched on here too.
    _collider->SetEnabled(true);
}

}  // namespace Velquin
