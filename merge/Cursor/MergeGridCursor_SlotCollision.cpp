/*
 * Lets one held item travel between several boards by asking the physics world which slot lies
 * under the pointer. OnClick grabs from an unlocked, filled slot and notes the press point;
 * OnHoldClick moves and turns the item, and OnReleaseClick ends the press as a tap or hands the
 * item to Drop. _isInClickState carries the choice between tap and drag from press to release, and
 * _previousHoveredGrid supplies a plane to project onto while the pointer is over no slot. Both
 * are set by OnClick, so a successful press has to come first.
 */
#include "merge/Cursor/MergeGridCursor_SlotCollision.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/Core/CameraRig.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "merge/Objects/MergeGridObject.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MergeGridCursor_SlotCollision, base<MergeGridCursor>(),
                      field(&MergeGridCursor_SlotCollision::layerSlotDetection, "layerSlotDetection"),
                      field(&MergeGridCursor_SlotCollision::_rotationSpeedHoldedObj,
                            "_rotationSpeedHoldedObj"))

MergeGrid* MergeGridCursor_SlotCollision::previousHoveredGrid() const {
    return _previousHoveredGrid.get();
}

void MergeGridCursor_SlotCollision::Awake() {
    MergeGridCursor::Awake();
    // Runs inside onRelease.Raise, which OnReleaseClick calls before Drop, so the rotation
    // restored is that of the slot the item still occupies, not of the one it may land in.
    onRelease.Subscribe(*this, &MergeGridCursor_SlotCollision::SnapRotationToSlot);
}

void MergeGridCursor_SlotCollision::SnapRotationToSlot(MergeGridObject* released) {
    if (!released) return;
    MergeGridSlot* slot = released->gridSlot();
    if (!slot) {
        DebugLogError("Cant rotate, the object isn't linked to a GridSlot", released);
        return;
    }
    released->transform()->SetRotation(slot->transform()->rotation());
}

bool MergeGridCursor_SlotCollision::IsCursorOutOfGrid() {
    DebugLogWarning(gameObject()->name() + " : This Cursor doesnt handle the \"OutOfGrid\" thing", this);
    return true;
}

// ---------------------------------------------------------------- finding slots

engine::Camera* MergeGridCursor_SlotCollision::RayCamera() {
    const CameraRig* rig = CameraRig::OfRegisteredCam();
    if (engine::Camera* camera = rig ? rig->RenderingCamera() : nullptr) return camera;
    return mainCamera();
}

bool MergeGridCursor_SlotCollision::Acceptable(const MergeGridSlot* slot, bool allowLockedSlots) {
    return slot && (allowLockedSlots || !slot->isLocked);
}

// With layerSlotDetection set, only the single hit of the short ray counts: a locked slot there
// gives none when locked slots are not allowed, even if an open one lies behind it. With 0,
// NearestSlot looks past it.
MergeGridSlot* MergeGridCursor_SlotCollision::TryGetSlot(bool allowLockedSlots) {
    engine::Camera* camera = RayCamera();
    if (!camera) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay(_PointerPosition());
    if (layerSlotDetection == 0) return NearestSlot(ray, allowLockedSlots);
    engine::RaycastHit hit;
    auto& physics = engine()->GetSystem<engine::PhysicsWorld>();
    if (!physics.Raycast(ray, hit, kShortRayLength, static_cast<uint32_t>(layerSlotDetection)))
        return nullptr;
    MergeGridSlot* slot = hit.collider ? hit.collider->gameObject()->GetComponent<MergeGridSlot>() : nullptr;
    return Acceptable(slot, allowLockedSlots) ? slot : nullptr;
}

MergeGridSlot* MergeGridCursor_SlotCollision::NearestSlot(const engine::Ray& ray, bool allowLockedSlots) {
    auto& physics = engine()->GetSystem<engine::PhysicsWorld>();
    const std::vector<engine::RaycastHit> hits = physics.RaycastAll(
        ray, engine::Mathf::Infinity, engine::LayerMask::kAllLayers, engine::QueryTriggerInteraction::Ignore);
    MergeGridSlot* nearest = nullptr;
    float nearestDistance = 0.0f;
    // The hits are not taken to be sorted, so the smallest distance is tracked by hand. An open
    // slot at 9 replaces one at 12, a second at 9 does not replace the first, and a locked one at
    // 5 is passed over unless allowed.
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        MergeGridSlot* slot = hit.collider->gameObject()->GetComponent<MergeGridSlot>();
        if (!Acceptable(slot, allowLockedSlots)) continue;
        if (nearest && hit.distance >= nearestDistance) continue;
        nearest = slot;
        nearestDistance = hit.distance;
    }
    return nearest;
}

// ---------------------------------------------------------------- press

void MergeGridCursor_SlotCollision::OnClick() {
    if (!isActiveAndEnabled()) return;
    _ResetPointerData();
    if (_IsRaycastBlocked()) {
        // A press blocked by the interface is still announced, with no object, whereas a press
        // that finds no usable slot returns silently below.
        onClick.Raise(nullptr);
        return;
    }
    MergeGridSlot* slot = TryGetSlot(false);
    // A press that misses every slot is no press for the boards: nothing is told.
    if (!slot || slot->IsEmpty() || slot->isLocked) return;
    _GrabObject(slot->gridObject());
    MergeGrid* grid = slot->gridParent.get();
    currentMergeGrid = grid;
    _previousHoveredGrid = grid;
    if (grid) _onClickPosOnPlane = _GetMouseToPlanePos(grid->plane());
    // Set before onClick is raised, so its handlers already see the held object, the grid and the
    // click state of this press.
    _isInClickState = true;
    onClick.Raise(currentHoldedObject());
}

// ---------------------------------------------------------------- drag

void MergeGridCursor_SlotCollision::OnHoldClick() {
    if (!currentHoldedObject()) return;
    // Locked slots are allowed here so that the item keeps following the pointer over them;
    // lockedHover then holds back onHold and the change of _previousHoveredGrid.
    MergeGridSlot* slotHovered = TryGetSlot(true);
    const bool lockedHover = slotHovered && slotHovered->isLocked;
    MergeGrid* gridHovered = slotHovered ? slotHovered->gridParent.get() : nullptr;
    if (!gridHovered) gridHovered = _previousHoveredGrid.get();
    // No board known at all (the grabbed item's board is gone): nothing to project onto.
    if (!gridHovered) return;
    const engine::Vector3 point = _GetMouseToPlanePos(gridHovered->plane());
    if (_isInClickState) {
        // Inside the dead zone the item stays put: a tap must not nudge it.
        if (engine::Vector3::Distance(_onClickPosOnPlane, point) <= _deadZoneRadius) {
            if (!lockedHover) _previousHoveredGrid = gridHovered;
            return;
        }
        // Cleared once and not set again until the next press: with a radius of 0.25, a move of
        // 0.3 starts the drag, and coming back to 0.1 does not turn it into a tap again.
        _isInClickState = false;
    }
    _MoveHoldedObject(point);
    _ComputeHoveredObject();
    _OrientHoldedObject(gridHovered, slotHovered);
    if (lockedHover) return;
    if (MergeGridObject* held = currentHoldedObject()) held->onHold.Raise();
    _previousHoveredGrid = gridHovered;
}

void MergeGridCursor_SlotCollision::_OrientHoldedObject(MergeGrid* gridHovered, MergeGridSlot* slotHovered) {
    MergeGridObject* held = currentHoldedObject();
    if (!gridHovered || !held) return;
    MergeGridSlot* toward = slotHovered ? slotHovered : held->gridSlot();
    if (!toward) return;
    engine::Transform* t = held->transform();
    // Scaled by the frame time, so the turn does not depend on the frame rate: at 450 degrees per
    // second a frame of 0.02 seconds allows at most 9 degrees.
    const float maxDegrees = _rotationSpeedHoldedObj * engine()->time().deltaTime();
    t->SetRotation(
        engine::Quaternion::RotateTowards(t->rotation(), toward->transform()->rotation(), maxDegrees));
}

void MergeGridCursor_SlotCollision::_ComputeHoveredObject() {
    MergeGridSlot* slot = TryGetSlot(false);
    MergeGridObject* under = slot ? slot->gridObject() : nullptr;
    // The item's own slot still refers to it during a drag, so finding the held item under the
    // pointer counts as hovering nothing.
    _SetHoveredObject(under == currentHoldedObject() ? nullptr : under);
}

// ---------------------------------------------------------------- release

void MergeGridCursor_SlotCollision::OnReleaseClick() {
    MergeGridObject* held = currentHoldedObject();
    // Raised even when nothing is held, so listeners hear of each release; the steps after it need
    // an object.
    onRelease.Raise(held);
    if (!held) return;
    // Drop may merge the held object away, so the last event goes through this reference, which is
    // tested first, and not through the raw pointer.
    engine::Ref<MergeGridObject> keep(held);
    if (_isInClickState)
        held->onReleaseClick.Raise();
    else
        Drop(*held);
    if (keep) keep->onReleaseHold.Raise();
    // Let go only after the events above, so their handlers can still read the item from
    // currentHoldedObject().
    _ReleaseObject();
    _SetHoveredObject(nullptr);
}

void MergeGridCursor_SlotCollision::Drop(MergeGridObject& held) {
    MergeGridSlot* slot = TryGetSlot(false);
    // Released over no open slot or over its own, the item keeps its slot and no merge is tried.
    if (!slot || slot == held.gridSlot()) return;
    // A bubble only opens with a tap or merges; it never wanders to an empty slot.
    const bool isBubble = dynamic_cast<BaseBubble*>(&held) != nullptr;
    if (slot->IsEmpty() && !isBubble) {
        // A refused object stays in its own slot and snaps back there on release.
        if (slot->Accepts(held)) slot->SetGridObject(&held, true, true);
        return;
    }
    if (MergeGridObject* target = slot->gridObject()) _TryMerge(held, *target);
}

}  // namespace Velquin
