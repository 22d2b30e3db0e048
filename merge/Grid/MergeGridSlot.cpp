/*
 * Keeps the link between a cell and its object the same on both sides: the slot points to the
 * object and the object back to the slot. Putting an object in or taking it out updates both and
 * then raises an event. The slot listens to these events itself, sets its dirty flag from them and
 * raises onIsDirty for whoever watches.
 */
#include "merge/Grid/MergeGridSlot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Objects/MergeGridObject.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MergeGridSlot, field(&MergeGridSlot::isLocked, "isLocked"),
                      field(&MergeGridSlot::gridParent, "gridParent"),
                      field(&MergeGridSlot::_cellPos, "_cellPos"),
                      field(&MergeGridSlot::_visualSelf, "_visualSelf"),
                      field(&MergeGridSlot::_objectParent, "_objectParent"))

MergeGridSlot::MergeGridSlot(const MergeGridSlot& other)
    : VQBehaviour(other),
      isLocked(other.isLocked),
      gridParent(other.gridParent),
      onSetObject(other.onSetObject),
      onUnsetObject(other.onUnsetObject),
      onIsDirty(other.onIsDirty),
      _cellPos(other._cellPos),
      _visualSelf(other._visualSelf),
      _objectParent(other._objectParent),
      _gridObject(other._gridObject),
      _isDirty(other._isDirty) {}

void MergeGridSlot::Awake() {
    VQBehaviour::Awake();
    EnsureSelfSubscribed();
}

void MergeGridSlot::EnsureSelfSubscribed() {
    // The copy constructor does not take this flag over, so a copy subscribes anew with its own
    // this.
    if (_selfSubscribed) return;
    _selfSubscribed = true;
    auto markDirty = [this] { SetDirty(true); };
    onSetObject.Subscribe(*this, markDirty);
    onUnsetObject.Subscribe(*this, markDirty);
}

MergeGridObject* MergeGridSlot::gridObject() const {
    return _gridObject.get();
}

bool MergeGridSlot::IsEmpty() const {
    return !_gridObject;
}

engine::Transform* MergeGridSlot::objectParent() const {
    // A slot made without a template has no holder of its own; its object sits on the slot.
    return _objectParent ? _objectParent.get() : transform();
}

void MergeGridSlot::SetGridObject(MergeGridObject* gridObject, bool shoulTeleport, bool shouldParent) {
    EnsureSelfSubscribed();
    if (!gridObject) {
        UnsetGridObject(false);
        return;
    }
    MergeGridSlot* previous = gridObject->gridSlot();
    // The old slot lets go first: its UnsetGridObject clears the object's slot pointer, which
    // would wipe the new link if it ran after SetGridSlot below.
    if (previous && previous != this) previous->UnsetGridObject(false);
    _gridObject = gridObject;
    engine::Transform* objectTransform = gridObject->transform();
    objectTransform->SetUp(transform()->up());
    if (shouldParent) objectTransform->SetParent(objectParent(), true);
    // Comes after the parenting, so zero means the origin of the new holder.
    if (shoulTeleport) objectTransform->SetLocalPosition(engine::Vector3::zero());
    gridObject->SetGridSlot(this);
    gridObject->onSetVisual.Raise();
    // Raised last, when both links are in place, so a listener sees the finished state.
    onSetObject.Raise();
}

void MergeGridSlot::UnsetGridObject(bool shouldDestroy) {
    EnsureSelfSubscribed();
    // Kept in a local because the member is cleared before the event, while Destroy still needs
    // the node. An already empty slot returns without an event and so does not become dirty.
    MergeGridObject* object = _gridObject.get();
    if (!object) return;
    object->SetGridSlot(nullptr);
    _gridObject = nullptr;
    onUnsetObject.Raise();
    if (shouldDestroy) engine()->Destroy(object->gameObject());
}

void MergeGridSlot::SetDirty(bool value) {
    _isDirty = value;
    // Setting true again raises the event again; false only clears the flag.
    if (value) onIsDirty.Raise();
}

MergeSlotSave MergeGridSlot::CreateSave() const {
    MergeSlotSave save;
    save.isEmpty = IsEmpty();
    // An empty slot keeps the default object save, tier 0 and family None.
    if (const MergeGridObject* object = _gridObject.get()) save.objectSave = object->CreateSave();
    return save;
}

}  // namespace Velquin
