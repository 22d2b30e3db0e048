/*
 * Turns one grid object dropped on another into the next step of its family. CanMergeWith answers
 * from the family data; MergeWith makes the result first, then takes the giver out of its slot,
 * starts its flight and puts the result into the receiver's slot. Hover animations go through the
 * base's holder feedback, while merge animations run on the objects' own transforms. Giver and
 * receiver are destroyed from those merge feedbacks, a moment after MergeWith has returned.
 */
#include "merge/Objects/MergeGridObjectMergeable.h"

#include "engine/core/Engine.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "merge/Audio/GameSounds.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MergeGridObjectMergeable, base<MergeGridObject>())

namespace {
constexpr float kHoverScale = 1.35f;
constexpr float kHoverDuration = 0.15f;
constexpr float kHoverEndDuration = 0.2f;
constexpr float kGiveMoveDuration = 0.05f;
constexpr float kGiveScale = 0.2f;
constexpr float kGiveScaleDuration = 0.07f;
// Times two things at once: the receiver's destruction and the start of the result's growth, so
// that one takes over from the other.
constexpr float kReceiveDelay = 0.05f;
constexpr float kReceiveStep = 0.2f;
constexpr float kReceiveStepDuration = 0.1f;

// Exact on purpose: a hover cut off just after it began has barely grown the holder, and even that
// must be taken back.
bool IsExactlyOne(const engine::Vector3& s) {
    return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
}
}  // namespace

ResultCanMergeWith MergeGridObjectMergeable::CanMergeWith(MergeGridObjectMergeable* target) {
    // Only a warning; the lookup below still decides the answer.
    if (family() == MergeFamily::None)
        DebugLogWarning("ObjectMergeable : family is " + ToString(family()) + ", is it normal ? " +
                        gameObject()->name());
    if (!target) return ResultCanMergeWith::No;
    std::shared_ptr<SO_MergeDatas> catalogue = mergeDatas(*engine());
    std::shared_ptr<SO_MergeFamily> own = catalogue ? catalogue->GetFamily(family(), true) : nullptr;
    // Without a catalogue the family lookup is skipped, so the missing family is logged here.
    // Either way the answer is No.
    if (!catalogue) SO_MergeDatas::LogMissingFamily(family());
    if (!own) return ResultCanMergeWith::No;
    return own->CanMergeWith(tier(), target->family(), target->tier(), false);
}

MergeGridObjectMergeable* MergeGridObjectMergeable::GetNextEvolution() {
    std::shared_ptr<SO_MergeFamily> asset = SO_MergeDatas::GetFamily_Static(*engine(), family(), true);
    if (!asset) return nullptr;
    MergeGridObject* made = nullptr;
    // The family goes on while it has a higher tier, then hands over to its successor at tier 0.
    // With tiers 0 to 4, an object of tier 4 finds no tier 5 and becomes tier 0 of nextFamily. A
    // family without a successor asks for tier 5 all the same, and CreateGridObject settles the
    // outcome.
    if (!asset->hasNextFamily || asset->DoesTierExist(tier() + 1))
        made = SO_MergeDatas::CreateGridObject(*engine(), family(), tier() + 1);
    else
        made = SO_MergeDatas::CreateGridObject(*engine(), asset->nextFamily, 0);
    auto* mergeable = dynamic_cast<MergeGridObjectMergeable*>(made);
    // An object of another kind would be left lying in the scene.
    if (made && !mergeable) engine()->Destroy(made->gameObject());
    return mergeable;
}

void MergeGridObjectMergeable::MergeWith(MergeGridObjectMergeable* receiver) {
    if (!receiver) return;
    MergeGridSlot* slot = receiver->gridSlot();
    MergeGrid* grid = slot ? slot->gridParent.get() : nullptr;
    // The result is made before anything moves: without one, both objects stay as they are.
    MergeGridObjectMergeable* result = grid ? receiver->GetNextEvolution() : nullptr;
    if (!result) {
        DebugLogError("ObjectMergeable : " + receiver->gameObject()->name() +
                      " has no next evolution to merge into");
        return;
    }
    // The giver leaves its slot before it starts to shrink; _OnStopBeingHovered relies on that to
    // leave the shrinking alone.
    if (MergeGridSlot* own = gridSlot()) own->UnsetGridObject(false);
    _Feedback_OnMergeGive(slot->transform());
    onMergeGive.Raise(this, receiver);
    grid->Add(result, slot);
    receiver->_Feedback_OnMergeReceive(result->transform(), receiver->transform());
    result->onMergeReceive.Raise(result, this);
    GameSounds::PlayMerge();
}

engine::GameObject* MergeGridObjectMergeable::Evolve() {
    // The new visual is shown before the tier rises, so listeners to onSetVisual still read the
    // old tier.
    engine::GameObject* visual = CreateObjectVisual(tier() + 1);
    SetObjectVisual(visual);
    SetTier(tier() + 1);
    if (MergeGridSlot* slot = gridSlot()) slot->SetDirty(true);
    return visual;
}

void MergeGridObjectMergeable::_OnStartBeingHovered(MergeGridObject* objectThatHover) {
    _isHovered = true;
    auto* held = dynamic_cast<MergeGridObjectMergeable*>(objectThatHover);
    // The held object is asked, not this one, because it would be the giver. _isHovered is set
    // even when no merge is possible; only the growth is held back.
    if (!held || held->CanMergeWith(this) == ResultCanMergeWith::No) return;
    PlayHolderFeedback(engine::Tweens::Scale(*visualTransform(), kHoverScale, kHoverDuration));
}

void MergeGridObjectMergeable::_OnStopBeingHovered() {
    _isHovered = false;
    engine::Transform& holder = *visualTransform();
    // A giver merged away (in no slot any more) shrinks with its node; growing back would fight that.
    if (IsExactlyOne(holder.localScale()) || !gridSlot()) return;
    PlayHolderFeedback(engine::Tweens::Scale(holder, 1.0f, kHoverEndDuration).SetEase(engine::Ease::OutBack));
}

void MergeGridObjectMergeable::_Feedback_OnMergeGive(engine::Transform* receiver) {
    engine::Transform& self = *transform();
    if (receiver) engine::Tweens::Move(self, receiver->position(), kGiveMoveDuration);
    engine::Ref<engine::GameObject> node(gameObject());
    engine::Engine* e = engine();
    // The move takes 0.05 s and the shrink 0.07 s, so the giver arrives before it is destroyed.
    // The callback holds a Ref to the node and the engine, not `this`, as the node may be gone by
    // then.
    engine::Tweens::Scale(self, kGiveScale, kGiveScaleDuration).OnComplete([node, e] {
        if (node) e->Destroy(node.get());
    });
}

void MergeGridObjectMergeable::_Feedback_OnMergeReceive(engine::Transform* newObject,
                                                        engine::Transform* oldObject) {
    if (oldObject) engine()->Destroy(oldObject->gameObject(), kReceiveDelay);
    if (!newObject) return;
    // Read before the scale is zeroed below. Only x is taken, so the result is expected to be
    // scaled evenly.
    const float base = newObject->localScale().x;
    newObject->SetLocalScale(engine::Vector3::zero());
    engine::Tweens::KillTweensOf(*newObject);
    engine::Ref<engine::Transform> target(newObject);
    // With a base of 1 the result stays at 0 for 0.05 s, jumps to 0.2, grows to 1.2, dips to 0.8
    // and settles at 1, each step taking 0.1 s.
    engine::Tweens::Scale(*newObject, base + kReceiveStep, kReceiveStepDuration)
        .SetDelay(kReceiveDelay)
        .OnStart([target] {
            if (target) target->SetLocalScale(engine::Vector3::one() * kReceiveStep);
        })
        .OnComplete([target, base] {
            if (!target) return;
            engine::Tweens::Scale(*target, base - kReceiveStep, kReceiveStepDuration)
                .OnComplete([target, base] {
                    if (target) engine::Tweens::Scale(*target, base, kReceiveStepDuration);
                });
        });
}

}  // namespace Velquin
