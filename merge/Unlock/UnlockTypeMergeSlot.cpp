/*
 * Trades one object of the right tier for a new dinosaur type. Awake ties this component to the
 * grid slot on the same node: a filter answers what may be dropped, and onSetObject leads to
 * CheckResource. The unlock is recorded at once, while the icon, the slot and the caption animate
 * afterwards. CheckResource leaves _isConsuming set, so SetupSlot has to run before another object
 * can be taken.
 */
#include "merge/Unlock/UnlockTypeMergeSlot.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/Data/DataManager.h"
#include "framework/Resources/IconResourceManager.h"
#include "merge/Grid/HomeBoards.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(UnlockTypeMergeSlot, field(&UnlockTypeMergeSlot::resTierNeeded, "resTierNeeded"),
                      field(&UnlockTypeMergeSlot::iTypeIcon, "iTypeIcon"),
                      field(&UnlockTypeMergeSlot::dinoType, "dinoType"),
                      field(&UnlockTypeMergeSlot::newTypeCaption, "newTypeCaption"))

namespace {
constexpr float kHideTime = 0.25f;
// Counted from the end of the icon's shrinking: the object is destroyed 0.25 + 0.2 = 0.45 s after
// it was set, or after 0.2 s when there is no icon to shrink.
constexpr float kConsumeDelay = 0.2f;
constexpr float kCaptionPopTime = 0.3f;
// Long enough to read, short enough not to stand over the next move.
constexpr float kCaptionTime = 2.5f;

// Passes a missing object on as a null transform, so callers need only one test.
template <class C>
engine::Transform* TransformOf(C* c) {
    return c ? c->transform() : nullptr;
}
}  // namespace

// The runtime state is left out: a copy made while the original is consuming starts with
// _isConsuming false.
UnlockTypeMergeSlot::UnlockTypeMergeSlot(const UnlockTypeMergeSlot& other)
    : VQBehaviour(other),
      resTierNeeded(other.resTierNeeded),
      iTypeIcon(other.iTypeIcon),
      dinoType(other.dinoType),
      newTypeCaption(other.newTypeCaption) {}

void UnlockTypeMergeSlot::Awake() {
    VQBehaviour::Awake();
    _mergeGridSlot = gameObject()->GetComponent<MergeGridSlot>();
    MergeGridSlot* slot = _mergeGridSlot.get();
    if (!slot) return;
    _onSet = slot->onSetObject.Subscribe(*this, [this] { CheckResource(); });
    engine::Ref<UnlockTypeMergeSlot> self(this);
    // The slot keeps this filter, so it holds a Ref instead of `this`. Once the component is gone,
    // the filter refuses every object.
    slot->SetAcceptFilter([self](const MergeGridObject& object) {
        const UnlockTypeMergeSlot* live = self.get();
        return live && live->Accepts(object);
    });
}

bool UnlockTypeMergeSlot::Accepts(const MergeGridObject& object) const {
    // The tier must match exactly: with 3 needed, an object of tier 4 is refused as well.
    return !_isConsuming && object.tier() == resTierNeeded;
}

void UnlockTypeMergeSlot::SetupSlot(PlayerDinosaurType type, int tier) {
    const HomeBoards* home = HomeBoards::OfRegisteredGame();
    // An earlier unlock or a fight may have scaled them to nothing.
    for (engine::Transform* t : {home ? TransformOf(home->UnlockSlotIcon()) : nullptr, transform(),
                                 home ? TransformOf(home->EquipmentBoard()) : nullptr})
        if (t) t->SetLocalScale(engine::Vector3::one());
    dinoType = type;
    // Undoes the deactivation at the end of the last unlock's shrinking.
    gameObject()->SetActive(true);
    resTierNeeded = tier;
    _isConsuming = false;
    engine::Image* icon = iTypeIcon.get();
    IconResourceManager* icons = IconResourceManager::Instance.get();
    if (!icon || !icons) return;
    // The negative test has to come before the cast, which would turn -1 into a huge index. On a
    // bad tier the old picture stays, but type and tier are already set.
    if (tier < 0 || static_cast<size_t>(tier) >= icons->resourceIcons.size() || !icons->resourceIcons[tier]) {
        DebugLogError("No resource icon for tier " + std::to_string(tier), this);
        return;
    }
    icon->sprite = icons->resourceIcons[static_cast<size_t>(tier)]->path();
}

void UnlockTypeMergeSlot::CheckResource() {
    MergeGridSlot* slot = _mergeGridSlot.get();
    MergeGridObject* item = slot ? slot->gridObject() : nullptr;
    // An emptied slot has nothing to check.
    if (!item) return;
    HomeBoards* home = HomeBoards::OfRegisteredGame();
    if (!Accepts(*item)) {
        // Put here by other means than a drop: back to the main board, as this board is not saved.
        MergeGrid* board = home ? home->MainBoard() : nullptr;
        // With no free space on the main board, the object stays where it is.
        if (board && board->HasFreeSpace()) board->Add(item);
        return;
    }
    // Set before the slot is emptied, so that Accepts refuses anything else while the animations
    // run.
    _isConsuming = true;
    // Out of play at once: it stays under the slot's holder and shrinks away with the slot.
    slot->UnsetGridObject(false);
    engine::Ref<MergeGridObject> consumed(item);
    engine::Ref<VQBehaviour> game(EntryAs<VQBehaviour>(GAME));
    // Runs up to 0.25 s later, so it reaches the game and the object through Refs and tests both
    // again. It uses the game's engine and needs nothing from this slot.
    auto unlockLayout = [game, consumed] {
        VQBehaviour* current = game.get();
        if (auto* currentHome = dynamic_cast<HomeBoards*>(current)) currentHome->ShowUnlockedHomeUI(true);
        MergeGridObject* object = consumed.get();
        if (object && current) current->engine()->Destroy(object->gameObject(), kConsumeDelay);
    };
    if (engine::Transform* icon = home ? TransformOf(home->UnlockSlotIcon()) : nullptr)
        engine::Tweens::Scale(*icon, 0.0f, kHideTime).SetEase(engine::Ease::InBack).OnComplete(unlockLayout);
    else
        unlockLayout();
    engine::Ref<engine::GameObject> self(gameObject());
    // Runs alongside the icon's shrinking and for the same time.
    engine::Tweens::Scale(*transform(), 0.0f, kHideTime).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (engine::GameObject* node = self.get()) node->SetActive(false);
    });
    if (MergeGrid* board = home ? home->EquipmentBoard() : nullptr) board->gameObject()->SetActive(true);
    // Does not wait for the animations, so an interrupted shrink cannot lose the unlock.
    if (DataManager* data = DATAMANAGER.get()) data->SetDinosaurTypeUnlocked(dinoType);
    ShowNewTypeCaption();
    // The consumed item may have been the last thing the player owned.
    if (home) home->GrantFirstItemIfNothingOwned();
}

void UnlockTypeMergeSlot::ShowNewTypeCaption() {
    engine::GameObject* caption = newTypeCaption.get();
    VQBehaviour* g = EntryAs<VQBehaviour>(GAME);
    // Without the game there would be nothing to run the timer that hides the caption, so it is
    // not shown at all.
    if (!caption || !g) return;
    // A pop still running from an earlier unlock would work against the new one.
    engine::Tweens::KillTweensOf(*caption->transform());
    caption->SetActive(true);
    caption->transform()->SetLocalScale(engine::Vector3::zero());
    engine::Tweens::Scale(*caption->transform(), 1.0f, kCaptionPopTime).SetEase(engine::Ease::OutBack);
    // On the game, which stays active: this slot's node is deactivated as it shrinks away.
    engine::Ref<engine::GameObject> shown(caption);
    g->InvokeCallback(
        kCaptionTime,
        [shown] {
            if (engine::GameObject* c = shown.get()) c->SetActive(false);
        },
        false);
}

}  // namespace Velquin
