#pragma once
// A thing in a slot of a merge grid: a family and a tier, the visual of that tier, and the events
// the cursor raises when it grabs, drags, hovers and releases it.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/tween/Tween.h"
#include "framework/Core/VQBehaviour.h"
#include "merge/Data/MergeFamily.h"
#include "merge/Grid/MergeObjectSave.h"

namespace Velquin {

class MergeGridSlot;
class SO_MergeDatas;

class MergeGridObject : public VQBehaviour {
public:
    engine::Event<> onGrab;
    engine::Event<> onHold;
    // Every frame while a held object hovers this one; carries the held object.
    engine::Event<MergeGridObject*> onIsHoveredByGridObject;
    engine::Event<> onStoppedBeingHovered;
    engine::Event<> onReleaseHold;
    // Released without having been dragged (a tap).
    engine::Event<> onReleaseClick;
    engine::Event<> onSetVisual;
    engine::Event<> onSpawn;

    MergeGridSlot* gridSlot() const;
    int tier() const { return _tier; }
    MergeFamily family() const { return _family; }
    engine::GameObject* visualObject() const { return _currentVisualObject.get(); }
    bool canBeSaved() const { return _canBeSaved; }
    bool isHovered() const { return _isHovered; }
    bool isDirty() const { return _isDirty; }
    // The holder the animations scale: the authored one, or the object itself when it has none.
    engine::Transform* visualTransform() const;
    static std::shared_ptr<SO_MergeDatas> mergeDatas(engine::Engine& engine);

    // Set the field and nothing else.
    void SetTier(int tier) { _tier = tier; }
    void SetFamily(MergeFamily newFamily) { _family = newFamily; }
    void SetCanBeSaved(bool value) { _canBeSaved = value; }
    // The holder is normally authored in the object's template.
    void SetVisualTransform(engine::Transform* holder) { _visualTransform = holder; }
    MergeObjectSave CreateSave() const;

    // Called only by the slots.
    virtual void SetGridSlot(MergeGridSlot* gridSlot);
    // Shows `visual` under the visual holder and raises onSetVisual; the previous visual stays.
    virtual void SetObjectVisual(engine::GameObject* visual);
    engine::GameObject* CreateObjectVisual(int tier);
    // A copy of the tier's visual template under this object (not yet shown), or null (logged).
    engine::GameObject* CreateObjectVisual(MergeFamily family, int tier);
    // Snaps onto the slot with a short bounce; nothing when the object is in no slot.
    virtual void OnRelease();
    virtual void OnHold() {}

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void _OnStartBeingHovered(MergeGridObject* objectThatHover);
    virtual void _OnStopBeingHovered();

    bool _isHovered = false;
    // The holder's feedback animation (the release bounce, the hover's growth): a new one ends it.
    // Only this one: without an authored holder the object's own node is animated, and its other
    // animations (a merge's flight and shrink, which destroys it) must go on.
    void PlayHolderFeedback(const engine::Tween& tween);

private:
    VQ_REGISTRATION_ACCESS(MergeGridObject)

    engine::Ref<engine::Transform> _visualTransform;
    bool _canBeSaved = true;
    engine::Ref<engine::GameObject> _currentVisualObject;
    int _tier = 0;
    MergeFamily _family = MergeFamily::None;
    bool _isDirty = false;
    engine::Ref<MergeGridSlot> _gridSlot;
    engine::Tween _holderFeedback;

    static std::weak_ptr<SO_MergeDatas> _mergeDatas;
};

}  // namespace Velquin
