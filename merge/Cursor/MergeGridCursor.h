#pragma once
// Turns the primary pointer into moves on one merge grid: press to grab, drag over the board, and
// release to move into an empty slot or merge; a press and release inside a small dead zone is a
// tap. Projects the pointer onto the grid's plane with the main camera and turns plane points into
// cells by the grid's layout.
#include <cstdint>

#include "engine/camera/Camera.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/ui/PointerEventData.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class MergeGrid;
class MergeGridObject;

class MergeGridCursor : public VQBehaviour {
public:
    engine::Ref<MergeGrid> currentMergeGrid;
    // Interface layers that block the pointer (layer 5 by default).
    int32_t blockingLayers = 32;
    // World offset from the pointer's plane point to the held object.
    engine::Vector3 offsetPosHoldedObject{0.0f, 1.0f, 0.0f};

    // At every press the cursor handles, with the grabbed object or none.
    engine::Event<MergeGridObject*> onClick;
    // At the start of every release, with the held object or none.
    engine::Event<MergeGridObject*> onRelease;

    MergeGridObject* currentHoldedObject() const;
    bool isHoldingObject() const { return currentHoldedObject() != nullptr; }
    MergeGridObject* currentHoveredObject() const;
    bool isInClickState() const { return _isInClickState; }
    engine::Camera* mainCamera() const { return _mainCamera.get(); }

    void SetSpeedObjectFollowCursor(float speed) { _speedObjectFollowCursor = speed; }
    void SetDeadZoneRadius(float radius) { _deadZoneRadius = radius; }

    // Pointer pressed / held (after the press frame) / released this frame.
    virtual void OnClick();
    virtual void OnHoldClick();
    virtual void OnReleaseClick();
    void SetMergeGrid(MergeGrid* mergeGrid);
    // No grid, or the pointer's cell is outside it.
    virtual bool IsCursorOutOfGrid();

    // The pointer's point on `plane`; (0, 0, 0) when the ray misses it.
    engine::Vector3 _GetMouseToPlanePos(const engine::Plane& plane);
    // The pointer's cell on the grid, halves rounded to even.
    engine::Vector2Int _MouseToCellPos(MergeGrid& mergeGrid);

protected:
    void Awake() override;

    void _GrabObjectAtCoord(engine::Vector2Int cell);
    void _GrabObject(MergeGridObject* objectToGrab);
    void _ReleaseObject();
    virtual void _MoveHoldedObject(const engine::Vector3& mousePlanePos);
    virtual void _ComputeHoveredObject();
    virtual void _SetHoveredObject(MergeGridObject* objectHovered);
    bool _IsRaycastBlocked() const;
    static bool _IsInLayerMask(int layer, int32_t mask);
    // Starts a fresh interface pointer record at the pointer, for the blocking test.
    void _ResetPointerData();
    // The merge a release onto `target` makes, in whichever direction the rules allow; nothing when
    // either is not mergeable or they cannot merge.
    static void _TryMerge(MergeGridObject& held, MergeGridObject& target);
    engine::Vector2 _PointerPosition() const;

    float _speedObjectFollowCursor = 60.0f;
    float _deadZoneRadius = 0.25f;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<MergeGridObject> _currentHoldedObject;
    engine::Ref<MergeGridObject> _currentHoveredObject;
    engine::PointerEventData _pointerData;
    bool _isInClickState = false;
    engine::Vector3 _onClickPosOnPlane;

private:
    VQ_REGISTRATION_ACCESS(MergeGridCursor)

    // The main camera; looked up again when the scene had none at creation.
    engine::Camera* Camera();
    // The camera tagged as main, else the camera rig's camera.
    engine::Camera* FindCamera() const;
    void Drop(MergeGridObject& held, engine::Vector2Int cell);
};

}  // namespace Velquin
