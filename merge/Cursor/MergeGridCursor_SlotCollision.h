#pragma once
// The drag-and-drop cursor across several boards: finds the slot under the pointer by a physics
// ray from the rig's camera instead of the cells of one grid, so an item can go from the main board
// into the equipment board and merge there. The held item turns toward the slot under it; resource
// bubbles can be grabbed and tapped but never moved.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/resources/Registration.h"
#include "merge/Cursor/MergeGridCursor.h"

namespace engine {
class Camera;
}

namespace Velquin {

class MergeGrid;
class MergeGridSlot;

class MergeGridCursor_SlotCollision : public MergeGridCursor {
public:
    // When not zero, slots are searched on these layers with one ray of at most 40 units.
    int32_t layerSlotDetection = 0;

    void OnClick() override;
    void OnHoldClick() override;
    void OnReleaseClick() override;
    // Not meaningful across several boards: warns and answers true.
    bool IsCursorOutOfGrid() override;

    // The slot under the pointer, or none; locked slots only when allowed.
    MergeGridSlot* TryGetSlot(bool allowLockedSlots);

    MergeGrid* previousHoveredGrid() const;
    void SetRotationSpeedHoldedObj(float degreesPerSecond) { _rotationSpeedHoldedObj = degreesPerSecond; }

protected:
    void Awake() override;
    void _ComputeHoveredObject() override;
    // Turns the held item toward the hovered slot (or its own when none) at the turning speed.
    void _OrientHoldedObject(MergeGrid* gridHovered, MergeGridSlot* slotHovered);

private:
    VQ_REGISTRATION_ACCESS(MergeGridCursor_SlotCollision)

    static constexpr float kShortRayLength = 40.0f;

    // The rig's camera; the cursor's own camera when the scene has no rig camera.
    engine::Camera* RayCamera();
    MergeGridSlot* NearestSlot(const engine::Ray& ray, bool allowLockedSlots);
    static bool Acceptable(const MergeGridSlot* slot, bool allowLockedSlots);
    void Drop(MergeGridObject& held);
    // Every release starts by setting the item's rotation back to its slot's.
    static void SnapRotationToSlot(MergeGridObject* released);

    float _rotationSpeedHoldedObj = 450.0f;
    engine::Ref<MergeGrid> _previousHoveredGrid;
};

}  // namespace Velquin
