/*
 * Keeps a board object's family, tier, slot and shown visual, and turns the cursor's events into
 * calls on overridable handlers. Awake makes the subscriptions, so events raised before it reach
 * no handler here. Showing a visual takes two calls: CreateObjectVisual instantiates the tier's
 * template from the shared catalogue, and SetObjectVisual puts it under the holder and raises
 * onSetVisual, which marks the object dirty. On destruction the object leaves its slot and stops
 * its animations.
 */
#include "merge/Objects/MergeGridObject.h"

#include "engine/core/Engine.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGridSlot.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MergeGridObject, field(&MergeGridObject::_visualTransform, "_visualTransform"),
                      field(&MergeGridObject::_canBeSaved, "_canBeSaved"),
                      field(&MergeGridObject::_tier, "_tier"), field(&MergeGridObject::_family, "_family"))

std::weak_ptr<SO_MergeDatas> MergeGridObject::_mergeDatas;

// The static weak pointer lets objects share one catalogue without keeping it alive. Callers hold
// the returned pointer while they use it; once the last owner is gone, the next call asks for the
// catalogue again.
std::shared_ptr<SO_MergeDatas> MergeGridObject::mergeDatas(engine::Engine& engine) {
    if (auto cached = _mergeDatas.lock()) return cached;
    std::shared_ptr<SO_MergeDatas> loaded = SO_MergeDatas::Instance(engine);
    _mergeDatas = loaded;
    return loaded;
}

engine::Transform* MergeGridObject::visualTransform() const {
    return _visualTransform ? _visualTransform.get() : transform();
}

void MergeGridObject::Awake() {
    VQBehaviour::Awake();
    onReleaseHold.Subscribe(*this, [this] { OnRelease(); });
    onHold.Subscribe(*this, [this] { OnHold(); });
    onIsHoveredByGridObject.Subscribe(*this, [this](MergeGridObject* by) { _OnStartBeingHovered(by); });
    onStoppedBeingHovered.Subscribe(*this, [this] { _OnStopBeingHovered(); });
    onSetVisual.Subscribe(*this, [this] { _isDirty = true; });
    onSpawn.Raise();
}

void MergeGridObject::OnDestroy() {
    VQBehaviour::OnDestroy();
    MergeGridSlot* slot = _gridSlot.get();
    // A slot that already holds another object (a merge's result) is left alone.
    if (slot && slot->gridObject() == this) slot->UnsetGridObject(false);
    engine::Tweens::KillTweensOf(*transform());
    engine::Tweens::KillTweensOf(*visualTransform());
}

// An object that can't be saved gives tier 0 of family None. The family tells the two cases apart,
// since tier 0 is also a real tier.
MergeObjectSave MergeGridObject::CreateSave() const {
    if (!_canBeSaved) return MergeObjectSave{0, MergeFamily::None};
    return MergeObjectSave{_tier, _family};
}

MergeGridSlot* MergeGridObject::gridSlot() const {
    return _gridSlot.get();
}

void MergeGridObject::SetGridSlot(MergeGridSlot* gridSlot) {
    _gridSlot = gridSlot;
}

void MergeGridObject::SetObjectVisual(engine::GameObject* visual) {
    // No visual (a tier without template, already logged): the object keeps the one it has.
    if (!visual) return;
    visual->transform()->SetParent(visualTransform(), true);
    // Whatever position the parenting leaves is dropped: the visual sits at the holder's origin
    // and moves and scales with it.
    visual->transform()->SetLocalPosition(engine::Vector3::zero());
    _currentVisualObject = visual;
    onSetVisual.Raise();
}

engine::GameObject* MergeGridObject::CreateObjectVisual(int tier) {
    return CreateObjectVisual(_family, tier);
}

engine::GameObject* MergeGridObject::CreateObjectVisual(MergeFamily family, int tier) {
    std::shared_ptr<SO_MergeDatas> catalogue = mergeDatas(*engine());
    std::shared_ptr<SO_MergeFamily> asset;
    if (catalogue)
        asset = catalogue->GetFamily(family, true);
    else
        SO_MergeDatas::LogMissingFamily(family);
    MergeTemplate prefab = asset ? asset->GetTier(tier) : nullptr;
    if (!prefab) {
        DebugLogError("No prefab of tier " + std::to_string(tier) + " in mergeFamilly " + ToString(family));
        return nullptr;
    }
    return MergeTemplates::Instantiate(prefab, gameObject());
}

void MergeGridObject::OnRelease() {
    if (!_gridSlot) return;
    transform()->SetLocalPosition(engine::Vector3::zero());
    engine::Transform& holder = *visualTransform();
    // The holder dips to 0.9, overshoots to 1.07 and settles at 1, in 0.27 seconds altogether.
    PlayHolderFeedback(engine::Tweens::CreateSequence(*engine())
                           .Append(engine::Tweens::Scale(holder, 0.9f, 0.1f))
                           .Append(engine::Tweens::Scale(holder, 1.07f, 0.1f))
                           .Append(engine::Tweens::Scale(holder, 1.0f, 0.07f)));
}

void MergeGridObject::PlayHolderFeedback(const engine::Tween& tween) {
    // The old tween has to be killed before its handle is overwritten, as nothing else here keeps
    // it.
    _holderFeedback.Kill();
    _holderFeedback = tween;
}

void MergeGridObject::_OnStartBeingHovered(MergeGridObject*) {
    _isHovered = true;
}

void MergeGridObject::_OnStopBeingHovered() {
    _isHovered = false;
}

}  // namespace Velquin
