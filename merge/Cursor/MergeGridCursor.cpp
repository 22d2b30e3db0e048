/*
 * Turns a pointer's press, hold and release into grabbing, dragging and dropping an object of the
 * current grid. The caller sends OnClick, then OnHoldClick for the frames in which the pointer
 * stays down, then OnReleaseClick. These share the held object, the hovered object and
 * _isInClickState, which decides at release between a tap and a drop. Pointer positions become
 * cells by casting a camera ray onto the grid's plane and rounding in the grid's local space.
 */
#include "merge/Cursor/MergeGridCursor.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/resources/Registration.h"
#include "engine/ui/EventSystem.h"
#include "framework/Core/CameraRig.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Objects/MergeGridObjectMergeable.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MergeGridCursor, field(&MergeGridCursor::currentMergeGrid, "currentMergeGrid"),
                      field(&MergeGridCursor::blockingLayers, "blockingLayers"),
                      field(&MergeGridCursor::offsetPosHoldedObject, "offsetPosHoldedObject"),
                      field(&MergeGridCursor::_speedObjectFollowCursor, "_speedObjectFollowCursor"),
                      field(&MergeGridCursor::_deadZoneRadius, "_deadZoneRadius"))

namespace {
std::string Cell(engine::Vector2Int c) {
    return std::to_string(c.x) + ";" + std::to_string(c.y);
}
}  // namespace

MergeGridObject* MergeGridCursor::currentHoldedObject() const {
    return _currentHoldedObject.get();
}
MergeGridObject* MergeGridCursor::currentHoveredObject() const {
    return _currentHoveredObject.get();
}

void MergeGridCursor::Awake() {
    VQBehaviour::Awake();
    _mainCamera = FindCamera();
    if (!_mainCamera)
        DebugLogError("Your camera must be tagged as MainCamera or your vqCamera referenced in \"Cam\"");
}

engine::Camera* MergeGridCursor::FindCamera() const {
    if (engine::Camera* main = engine::Camera::main(*engine())) return main;
    const CameraRig* rig = CameraRig::OfRegisteredCam();
    return rig ? rig->RenderingCamera() : nullptr;
}

engine::Camera* MergeGridCursor::Camera() {
    // Searched again while the reference is empty, so a camera that appears after Awake is still
    // found.
    if (!_mainCamera) _mainCamera = FindCamera();
    return _mainCamera.get();
}

engine::Vector2 MergeGridCursor::_PointerPosition() const {
    return engine()->GetSystem<engine::Input>().pointerPosition();
}

void MergeGridCursor::SetMergeGrid(MergeGrid* mergeGrid) {
    currentMergeGrid = mergeGrid;
}

bool MergeGridCursor::IsCursorOutOfGrid() {
    MergeGrid* grid = currentMergeGrid.get();
    if (!grid) return true;
    engine::Vector2Int cell = _MouseToCellPos(*grid);
    return !grid->IsInsideBounds(cell.x, cell.y);
}

// Gives the world origin when there is no camera or the ray misses the plane.
engine::Vector3 MergeGridCursor::_GetMouseToPlanePos(const engine::Plane& plane) {
    engine::Camera* camera = Camera();
    if (!camera) return engine::Vector3::zero();
    engine::Ray ray = camera->ScreenPointToRay(_PointerPosition());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return engine::Vector3::zero();
    return ray.GetPoint(enter);
}

engine::Vector2Int MergeGridCursor::_MouseToCellPos(MergeGrid& mergeGrid) {
    engine::Vector3 point = _GetMouseToPlanePos(mergeGrid.plane());
    engine::Vector3 local = mergeGrid.gridParent()->InverseTransformPoint(point);
    engine::Vector2 size = mergeGrid.cellSize();
    engine::Vector2 scale = mergeGrid.cellScale();
    // Cell centres lie on whole multiples of the scaled size, and the board's y runs along local
    // z. With size 1 and scale 1.2, a local x of 2.5 gives 2.08 and so column 2, and column 0
    // reaches from about -0.6 to 0.6.
    return {engine::Mathf::RoundToInt(local.x / (size.x * scale.x)),
            engine::Mathf::RoundToInt(local.z / (size.y * scale.y))};
}

bool MergeGridCursor::_IsInLayerMask(int layer, int32_t mask) {
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so such layers
    // count as outside the mask. A mask of 36 holds layers 2 and 5. The unsigned shift keeps layer
    // 31 well defined.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(mask) & (1u << static_cast<uint32_t>(layer))) != 0;
}

void MergeGridCursor::_ResetPointerData() {
    _pointerData = engine::PointerEventData{};
    _pointerData.position = _PointerPosition();
    _pointerData.pressPosition = _pointerData.position;
}

bool MergeGridCursor::_IsRaycastBlocked() const {
    const engine::EventSystem* events = engine()->FindSystem<engine::EventSystem>();
    // Without an event system there is no interface to be in the way, so the press goes through to
    // the board.
    if (!events) return false;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(_pointerData, hits);
    for (const engine::RaycastResult& hit : hits)
        if (_IsInLayerMask(hit.layer, blockingLayers)) return true;
    return false;
}

// ---------------------------------------------------------------- press

void MergeGridCursor::OnClick() {
    if (!isActiveAndEnabled()) return;
    // Has to come before _IsRaycastBlocked, which casts from the position stored here.
    _ResetPointerData();
    MergeGrid* grid = currentMergeGrid.get();
    const engine::Vector2Int cell = grid ? _MouseToCellPos(*grid) : engine::Vector2Int{};
    if (_IsRaycastBlocked() || !grid || !grid->IsInsideBounds(cell.x, cell.y)) {
        // Listeners hear of a press that reaches no cell too, with null as the object.
        onClick.Raise(nullptr);
        return;
    }
    _GrabObjectAtCoord(cell);
    // The dead zone is measured on the board's plane from this point, so its radius is in world
    // units and not in pixels.
    _onClickPosOnPlane = _GetMouseToPlanePos(grid->plane());
    _isInClickState = true;
    onClick.Raise(currentHoldedObject());
}

void MergeGridCursor::_GrabObjectAtCoord(engine::Vector2Int cell) {
    MergeGridSlot* slot = currentMergeGrid ? currentMergeGrid->GetSlot(cell.x, cell.y, true) : nullptr;
    if (!slot) {
        DebugLogError("MergeGridCursor : slot is null at " + Cell(cell));
        return;
    }
    // An empty or locked slot leaves nothing held, and OnClick then raises its event with null.
    if (!slot->IsEmpty() && !slot->isLocked) _GrabObject(slot->gridObject());
}

void MergeGridCursor::_GrabObject(MergeGridObject* objectToGrab) {
    if (!objectToGrab) return;
    // One object is held at a time; a second grab is refused and the first stays in hand.
    if (_currentHoldedObject) {
        DebugLogError("You are currently holding an object. wtf");
        return;
    }
    _currentHoldedObject = objectToGrab;
    objectToGrab->onGrab.Raise();
}

void MergeGridCursor::_ReleaseObject() {
    _currentHoldedObject = nullptr;
}

// ---------------------------------------------------------------- drag

void MergeGridCursor::OnHoldClick() {
    MergeGridObject* held = currentHoldedObject();
    MergeGrid* grid = currentMergeGrid.get();
    if (!held || !grid) return;
    const engine::Vector3 point = _GetMouseToPlanePos(grid->plane());
    // Leaving the dead zone turns the press into a drag for good: coming back to the start does
    // not make it a tap again.
    if (_isInClickState && engine::Vector3::Distance(_onClickPosOnPlane, point) > _deadZoneRadius)
        _isInClickState = false;
    _MoveHoldedObject(point);
    _ComputeHoveredObject();
    // Read again because listeners of the hover events may have removed the held object.
    if (MergeGridObject* still = currentHoldedObject()) still->onHold.Raise();
}

void MergeGridCursor::_MoveHoldedObject(const engine::Vector3& mousePlanePos) {
    MergeGridObject* held = currentHoldedObject();
    if (!held) return;
    engine::Transform* t = held->transform();
    const engine::Vector3 p = t->position();
    // Aims at nine tenths of the remaining way. From x = 0 towards 10 the target is 9; with a
    // frame of 0.02 s and a speed of 10 the step is 1.8. On a long frame the step is cut to the
    // full 9, so the object does not overshoot.
    const engine::Vector3 target = p + ((mousePlanePos + offsetPosHoldedObject) - p) * 0.9f;
    const engine::Vector3 delta = target - p;
    engine::Vector3 step = delta * (engine()->time().deltaTime() * _speedObjectFollowCursor);
    if (step.sqrMagnitude() > delta.sqrMagnitude()) step = delta;
    t->SetPosition(p + step);
}

void MergeGridCursor::_ComputeHoveredObject() {
    MergeGrid* grid = currentMergeGrid.get();
    if (!grid) return;
    const engine::Vector2Int cell = _MouseToCellPos(*grid);
    // Off the board the last hovered object stays hovered.
    if (!grid->IsInsideBounds(cell.x, cell.y)) return;
    MergeGridSlot* slot = grid->GetSlot(cell.x, cell.y, true);
    if (!slot) {
        DebugLogError("MergeGridCursor : tempSlot is null");
        return;
    }
    MergeGridObject* under = slot->gridObject();
    // The held object still belongs to its slot while dragged, so over its own cell it would
    // otherwise be reported as hovering over itself.
    _SetHoveredObject(under == currentHoldedObject() ? nullptr : under);
}

void MergeGridCursor::_SetHoveredObject(MergeGridObject* objectHovered) {
    MergeGridObject* previous = _currentHoveredObject.get();
    // The old object is told once, when the hover moves off it, while the hovered one is told
    // again on each call, even if it has not changed.
    if (previous && previous != objectHovered) previous->onStoppedBeingHovered.Raise();
    _currentHoveredObject = objectHovered;
    if (objectHovered) objectHovered->onIsHoveredByGridObject.Raise(currentHoldedObject());
}

// ---------------------------------------------------------------- release

void MergeGridCursor::OnReleaseClick() {
    MergeGridObject* held = currentHoldedObject();
    onRelease.Raise(held);
    if (!held) return;
    // A merge in Drop may destroy the held object, so it is followed through a reference and
    // tested again before its release event.
    engine::Ref<MergeGridObject> keep(held);
    // A tap does not reach Drop, even if the pointer has slipped over a cell border within the
    // dead zone.
    if (_isInClickState) {
        held->onReleaseClick.Raise();
    } else if (MergeGrid* grid = currentMergeGrid.get()) {
        Drop(*held, _MouseToCellPos(*grid));
    }
    // A giver that was merged away has no slot any more and is not moved by its release.
    if (keep) keep->onReleaseHold.Raise();
    // Cleared after the release event, so its listeners still find the object as the held one.
    _ReleaseObject();
    _SetHoveredObject(nullptr);
}

// Needs a current grid, which OnReleaseClick has tested. Outside the board, on a locked slot or on
// its own cell nothing changes, and the object keeps the slot it came from.
void MergeGridCursor::Drop(MergeGridObject& held, engine::Vector2Int cell) {
    MergeGrid& grid = *currentMergeGrid;
    if (!grid.IsInsideBounds(cell.x, cell.y)) return;
    MergeGridSlot* slot = grid.GetSlot(cell.x, cell.y, true);
    if (!slot || slot->isLocked) return;
    if (slot->IsEmpty()) {
        // A refused object stays in its own slot and snaps back there on release.
        if (slot->Accepts(held)) slot->SetGridObject(&held, true, true);
        return;
    }
    MergeGridObject* target = slot->gridObject();
    if (target != &held) _TryMerge(held, *target);
}

void MergeGridCursor::_TryMerge(MergeGridObject& held, MergeGridObject& target) {
    auto* heldMergeable = dynamic_cast<MergeGridObjectMergeable*>(&held);
    auto* targetMergeable = dynamic_cast<MergeGridObjectMergeable*>(&target);
    if (!heldMergeable || !targetMergeable) return;
    // The held object is asked first. If it cannot merge into the target but the reverse works,
    // the roles are swapped and the target is merged with the held one. On a plain No both stay as
    // they are.
    switch (heldMergeable->CanMergeWith(targetMergeable)) {
        case ResultCanMergeWith::Yes:
            heldMergeable->MergeWith(targetMergeable);
            break;
        case ResultCanMergeWith::No_ButYourTargetCan:
            targetMergeable->MergeWith(heldMergeable);
            break;
        case ResultCanMergeWith::No:
            break;
    }
}

}  // namespace Velquin
