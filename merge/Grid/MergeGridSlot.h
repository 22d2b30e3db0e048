#pragma once
// One cell of a merge grid: holds at most one grid object and tells its grid when that changes.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2Int.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"
#include "merge/Grid/MergeSlotSave.h"

namespace Velquin {

class MergeGrid;
class MergeGridObject;

class MergeGridSlot : public VQBehaviour {
public:
    // Skipped by the empty-slot search; the cursors neither grab from it nor drop onto it.
    bool isLocked = false;
    engine::Ref<MergeGrid> gridParent;

    engine::Event<> onSetObject;
    engine::Event<> onUnsetObject;
    engine::Event<> onIsDirty;

    MergeGridSlot() = default;
    // A copy listens to its own events anew at its creation step.
    MergeGridSlot(const MergeGridSlot& other);

    engine::Vector2Int cellPos() const { return _cellPos; }
    void SetCellPos(engine::Vector2Int pos) { _cellPos = pos; }
    MergeGridObject* gridObject() const;
    engine::Transform* visualSelf() const { return _visualSelf.get(); }
    // Where the slot's object sits: the authored holder, or the slot itself when it has none.
    engine::Transform* objectParent() const;
    bool isDirty() const { return _isDirty; }
    // The holders are normally authored in the slot's template.
    void SetObjectParent(engine::Transform* holder) { _objectParent = holder; }
    void SetVisualSelf(engine::Transform* visual) { _visualSelf = visual; }

    bool IsEmpty() const;
    // Whether a drop of the cursors may put `object` in: any object, unless a component beside the
    // slot narrows it (the type-unlock slot takes only the tier it asks for).
    bool Accepts(const MergeGridObject& object) const { return !_accepts || _accepts(object); }
    void SetAcceptFilter(std::function<bool(const MergeGridObject&)> accepts) {
        _accepts = std::move(accepts);
    }
    // Puts the object in (taking it out of any other slot); an empty object empties the slot.
    void SetGridObject(MergeGridObject* gridObject, bool shoulTeleport, bool shouldParent);
    // Takes the object out, destroying it at the end of the frame when asked.
    void UnsetGridObject(bool shouldDestroy);
    void SetDirty(bool value);
    MergeSlotSave CreateSave() const;

protected:
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(MergeGridSlot)

    // The slot marks itself dirty through its own events; done once, whichever comes first (its
    // creation step or the first object put in during a scene load).
    void EnsureSelfSubscribed();

    engine::Vector2Int _cellPos;
    engine::Ref<engine::Transform> _visualSelf;
    engine::Ref<engine::Transform> _objectParent;
    engine::Ref<MergeGridObject> _gridObject;
    bool _isDirty = false;
    bool _selfSubscribed = false;
    std::function<bool(const MergeGridObject&)> _accepts;
};

}  // namespace Velquin
