/*
 * Drives one hand picture through two hints. The slot hint is a tween sequence that restarts
 * itself through RunAnimation until the watched slot receives its item; OnHandSlotFilled then
 * stops it and tries the merge hint. The merge hint is stepped by Update, which picks a pair,
 * moves the hand and picks again when a cycle ends or the pair moves. Both hints share the finger,
 * and Update serves the slot hint first while _isRunning is set. The object's active flag tells
 * whether a hint has the hand, and the renderer's enabled flag hides it for a while without
 * stopping the hint.
 */
#include "game/Tutorial/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Objects/MergeGridObjectMergeable.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(Tutorial, field(&Tutorial::finger, "finger"),
                      field(&Tutorial::woodResource, "woodResource"), field(&Tutorial::slotHand, "slotHand"),
                      field(&Tutorial::mergeHintCaption, "mergeHintCaption"))

engine::Ref<Tutorial> Tutorial::Instance;

namespace {
constexpr float kFadeTime = 0.5f;
constexpr float kJumpTime = 1.0f;
constexpr float kJumpPower = 1.0f;
// Below this world scale a target counts as hidden: the boards shrink to zero for a fight.
constexpr float kHiddenScale = 0.05f;
// A little above the items, so the hand stays in front of the tiles it slides over.
constexpr float kMergeHintLift = 0.4f;

// World scale includes that of the parents, so shrinking a board hides the items on it too. One
// axis at 0.05 or below is enough to count as hidden.
bool Shown(const engine::Transform* t) {
    if (!t || !t->gameObject()->activeInHierarchy() || t->gameObject()->IsDestroying()) return false;
    const engine::Vector3 scale = t->lossyScale();
    return std::abs(scale.x) > kHiddenScale && std::abs(scale.y) > kHiddenScale &&
           std::abs(scale.z) > kHiddenScale;
}
}  // namespace

// Run state and subscriptions stay at their defaults, because the callbacks capture the source's
// own pointer; the copy subscribes for itself in Start.
Tutorial::Tutorial(const Tutorial& other)
    : VQBehaviour(other),
      finger(other.finger),
      woodResource(other.woodResource),
      slotHand(other.slotHand),
      mergeHintCaption(other.mergeHintCaption) {}

void Tutorial::Awake() {
    VQBehaviour::Awake();
    Instance = this;
    if (engine::Renderer* hand = finger.get()) hand->gameObject()->SetActive(false);
    if (engine::GameObject* caption = mergeHintCaption.get()) caption->SetActive(false);
}

void Tutorial::Start() {
    VQBehaviour::Start();
    if (Game* game = GAME.get()) {
        // Seeded with the present state, so the first change is compared with a state the game was
        // really in.
        _lastState = static_cast<int>(game->state());
        _stateWatch = game->onStateChange.Subscribe(
            *this, [this](GameStates s) { OnStateChange(static_cast<int>(s)); });
        // A state reached before the subscription raises no event here, so being at home already
        // is handled directly.
        if (game->state() == GameStates::Home) StartMergeHint();
    }
}

void Tutorial::OnStateChange(int state) {
    const int before = _lastState;
    _lastState = state;
    // A direct step from Win or Lose to Home makes the hint due. Going from Win to another state
    // and then Home does not, since _lastState has moved on by then.
    const bool fightEnded =
        before == static_cast<int>(GameStates::Win) || before == static_cast<int>(GameStates::Lose);
    if (state != static_cast<int>(GameStates::Home)) return;
    if (fightEnded)
        if (DataManager* data = DATAMANAGER.get()) data->SetBool(MERGE_HINT_DUE, true);
    StartMergeHint();
}

void Tutorial::Update() {
    VQBehaviour::Update();
    if (_isRunning) {
        // The tween sequence keeps its pace while its item or slot is hidden; just the drawing is
        // switched, so the hand reappears in mid-gesture.
        ShowFinger(Shown(woodResource.get()) && Shown(slotHand.get()));
        return;
    }
    if (!_mergeHint) return;
    // The twins moved (dragged elsewhere, merged with another, taken into a slot): a new cycle
    // picks them again where they are now.
    if (_mergeCycle && !TwinsInPlace()) _mergeCycle = false;
    // With no pair on the board this searches again each frame, so the hint resumes by itself once
    // two matching items exist.
    if (!_mergeCycle) RunMergeCycle();
    if (_mergeCycle) StepMergeCycle(engine()->time().deltaTime());
    ShowFinger(_mergeCycle);
    if (engine::GameObject* caption = mergeHintCaption.get()) {
        Game* game = GAME.get();
        const bool home = game && game->state() == GameStates::Home;
        if (caption->activeSelf() != home) caption->SetActive(home);
    }
}

bool Tutorial::isFingerShown() const {
    const engine::Renderer* hand = finger.get();
    return hand && hand->gameObject()->activeInHierarchy() && hand->enabled();
}

void Tutorial::ShowFinger(bool shown) const {
    engine::Renderer* hand = finger.get();
    if (hand && hand->enabled() != shown) hand->SetEnabled(shown);
}

void Tutorial::StartMergeHint() {
    DataManager* data = DATAMANAGER.get();
    Game* game = GAME.get();
    // These guards let the game call this repeatedly: a hint that already runs is not restarted,
    // and a missing board or hand leaves the state untouched for a later call.
    if (_mergeHint || _isRunning || !data || !game || !game->mainMergeGrid || !finger) return;
    if (!data->GetBool(MERGE_HINT_DUE, false) || data->GetBool(FIRST_MERGE_DONE, false)) return;
    _mergeHint = true;
    _mergeCycle = false;
    // Whichever merge happens on the main board ends the hint, not just one of the twins shown.
    // The flag is stored first, so StartMergeHint refuses from then on.
    _mergeWatch =
        game->mainMergeGrid->onMergeObject.Subscribe(*this, [this](MergeGrid*, MergeGridObjectMergeable*) {
            if (DataManager* d = DATAMANAGER.get()) d->SetBool(FIRST_MERGE_DONE, true);
            EndMergeHint();
        });
    // The alpha goes to 0 and the renderer off around the activation, so the hand does not flash
    // where it was last left. Update turns the renderer on once a cycle runs.
    SetFingerAlpha(0.0f);
    finger->gameObject()->SetActive(true);
    ShowFinger(false);
    RunMergeCycle();
}

void Tutorial::EndMergeHint() {
    _mergeHint = false;
    _mergeCycle = false;
    _mergeWatch.Disconnect();
    _twinFrom = nullptr;
    _twinTo = nullptr;
    if (engine::GameObject* caption = mergeHintCaption.get()) caption->SetActive(false);
    StopAnimation();
}

// Scans row by row from y = 0 and takes the first matching pair in that order, so an unchanged
// board gives the same twins each cycle. With items A, B, A of one tier, the first and third are
// chosen. The references are cleared first, so a failed search leaves both empty.
bool Tutorial::PickTwins() {
    _twinFrom = nullptr;
    _twinTo = nullptr;
    Game* game = GAME.get();
    MergeGrid* board = game ? game->mainMergeGrid.get() : nullptr;
    if (!board) return false;
    std::vector<MergeGridObjectMergeable*> items;
    for (int y = 0; y < board->gridSize().y; ++y)
        for (int x = 0; x < board->gridSize().x; ++x) {
            MergeGridSlot* slot = board->GetSlot(x, y, true);
            // Casting a null pointer gives null, so empty slots and objects that cannot merge drop
            // out through the same test.
            if (auto* item = dynamic_cast<MergeGridObjectMergeable*>(slot ? slot->gridObject() : nullptr))
                if (!item->gameObject()->IsDestroying()) items.push_back(item);
        }
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (items[i]->family() != items[j]->family() || items[i]->tier() != items[j]->tier()) continue;
            if (items[i]->CanMergeWith(items[j]) != ResultCanMergeWith::Yes) continue;
            _twinFrom = items[i];
            _twinTo = items[j];
            // The slots are remembered beside the items, so TwinsInPlace can tell a moved item
            // from one that stayed.
            _twinFromSlot = items[i]->gridSlot() ? items[i]->gridSlot()->transform() : nullptr;
            _twinToSlot = items[j]->gridSlot() ? items[j]->gridSlot()->transform() : nullptr;
            return true;
        }
    return false;
}

bool Tutorial::TwinsInPlace() const {
    const MergeGridObject* from = _twinFrom.get();
    const MergeGridObject* to = _twinTo.get();
    // References are tested before use because a merge or a removal may have taken either item
    // since the last frame.
    if (!from || !to || from->gameObject()->IsDestroying() || to->gameObject()->IsDestroying()) return false;
    // Still in the slots where the cycle found them, and in view.
    const bool inPlace = from->gridSlot() && to->gridSlot() &&
                         from->gridSlot()->transform() == _twinFromSlot.get() &&
                         to->gridSlot()->transform() == _twinToSlot.get();
    return inPlace && Shown(from->transform()) && Shown(to->transform());
}

void Tutorial::RunMergeCycle() {
    _mergeCycle = finger && PickTwins();
    _mergeCycleTime = 0.0f;
    // A step of zero seconds puts the hand over the first twin at alpha 0 at once, so nothing is
    // drawn at the end point of the previous cycle.
    if (_mergeCycle) StepMergeCycle(0.0f);
}

// Both twins must be alive, as they are used without a test: Update calls this after TwinsInPlace
// held or right after PickTwins succeeded.
void Tutorial::StepMergeCycle(float dt) {
    engine::Renderer* hand = finger.get();
    if (!hand) return;
    // The item is held (the hand fades in over it), carried onto its twin, and let go (the hand
    // fades out there): a drag, where the hand slot's hint jumps. Stepped here rather than tweened,
    // so each frame reads where the twins are.
    _mergeCycleTime += dt;
    const float t = _mergeCycleTime;
    const engine::Vector3 lift(0.0f, kMergeHintLift, 0.0f);
    const engine::Vector3 start = _twinFrom->transform()->position() + lift;
    const engine::Vector3 end = _twinTo->transform()->position() + lift;
    // At t = 0.25 the hand waits at the start with alpha 0.5; at t = 1.0 it is halfway with alpha
    // 1; at t = 1.75 it rests on the twin with alpha 0.5. The clamp is what holds it still during
    // both fades.
    const float carried = std::clamp((t - kFadeTime) / kJumpTime, 0.0f, 1.0f);
    const float eased = engine::EaseValue(engine::Ease::InOutSine, carried);
    hand->transform()->SetPosition(start + (end - start) * eased);
    if (t < kFadeTime)
        SetFingerAlpha(t / kFadeTime);
    else if (t < kFadeTime + kJumpTime)
        SetFingerAlpha(1.0f);
    else
        SetFingerAlpha(std::max(0.0f, 1.0f - (t - kFadeTime - kJumpTime) / kFadeTime));
    // A cycle lasts 0.5 + 1.0 + 0.5 = 2 seconds. The alpha has reached 0 here, and the next Update
    // picks the twins afresh.
    if (t >= 2 * kFadeTime + kJumpTime) _mergeCycle = false;
}

float Tutorial::FingerAlpha() const {
    engine::Renderer* hand = finger.get();
    // A sprite carries its colour itself, while other renderers keep it in their material;
    // SetFingerAlpha makes the same split. Without a hand or a material the alpha reads as 0.
    if (auto* picture = dynamic_cast<engine::SpriteRenderer*>(hand)) return picture->color.a;
    std::shared_ptr<engine::Material> material = hand ? hand->material() : nullptr;
    return material ? material->color.a : 0.0f;
}

void Tutorial::SetFingerAlpha(float alpha) const {
    engine::Renderer* hand = finger.get();
    if (auto* picture = dynamic_cast<engine::SpriteRenderer*>(hand)) {
        picture->color.a = alpha;
        return;
    }
    // The hand's own copy of its material, so the shared one keeps its look.
    if (std::shared_ptr<engine::Material> material = hand ? hand->material() : nullptr) {
        material->color.a = alpha;
        material->translucent = true;
    }
}

void Tutorial::StartTutorial() {
    engine::Renderer* hand = finger.get();
    if (_hasEnded || !hand || !woodResource || !slotHand) return;
    // Ends a loop that may still be running, so a second call does not leave two sequences moving
    // the hand. It also clears _isRunning, which is why that is set afterwards.
    StopAnimation();
    const engine::Vector3 start = woodResource->position();
    const engine::Vector3 end = slotHand->position();
    SetFingerAlpha(0.0f);
    hand->gameObject()->SetActive(true);
    _isRunning = true;
    WatchHandSlot();
    RunAnimation(start, end);
}

// The hand should be at alpha 0 on entry, since the first fade begins at the current value:
// StartTutorial sets it, and each finished cycle ends there. The two points are passed on
// unchanged from cycle to cycle.
void Tutorial::RunAnimation(engine::Vector3 startPos, engine::Vector3 endPos) {
    engine::Renderer* hand = finger.get();
    if (!hand) return;
    engine::Transform& t = *hand->transform();
    t.SetPosition(startPos);
    // The tween callbacks hold a reference and not the bare pointer, so one that fires after this
    // component is gone does nothing.
    engine::Ref<Tutorial> self(this);
    auto getter = [self] { return self ? self->FingerAlpha() : 0.0f; };
    auto setter = [self](float a) {
        if (Tutorial* live = self.get()) live->SetFingerAlpha(a);
    };
    engine::Tweens::CreateSequence(*engine())
        .Append(engine::Tweens::To(*hand, getter, setter, 1.0f, kFadeTime))
        .Append(engine::Tweens::Jump(t, endPos, kJumpPower, 1, kJumpTime).SetEase(engine::Ease::InOutSine))
        .Append(engine::Tweens::To(*hand, getter, setter, 0.0f, kFadeTime))
        .AppendCallback([self, startPos, endPos] {
            if (Tutorial* live = self.get()) live->RunAnimation(startPos, endPos);
        });
}

void Tutorial::StopAnimation() {
    _isRunning = false;
    engine::Renderer* hand = finger.get();
    if (!hand) return;
    // Update may have switched the renderer off while a target was hidden. Switching it on again
    // leaves the active flag as the one thing that hides the hand.
    hand->SetEnabled(true);
    // The fades are bound to the renderer and the jump to its transform, so both targets have to
    // be cleared.
    engine::Tweens::KillTweensOf(*hand);
    engine::Tweens::KillTweensOf(*hand->transform());
    hand->gameObject()->SetActive(false);
}

void Tutorial::WatchHandSlot() {
    engine::GameObject* node = slotHand ? slotHand->gameObject() : nullptr;
    MergeGridSlot* slot = node ? node->GetComponentInParent<MergeGridSlot>() : nullptr;
    if (!slot) {
        DebugLogWarning("Tutorial : the hand slot has no grid slot, the hint runs until the scene ends",
                        this);
        return;
    }
    engine::Ref<MergeGridSlot> watched(slot);
    _handSlotWatch = slot->onSetObject.Subscribe(*this, [this, watched] {
        if (MergeGridSlot* s = watched.get()) OnHandSlotFilled(*s);
    });
}

void Tutorial::OnHandSlotFilled(MergeGridSlot& slot) {
    MergeGridObject* arrived = slot.gridObject();
    engine::Transform* item = woodResource.get();
    // Merged into what the hand slot held, the item is gone but was brought there all the same.
    const bool itemGone = !item || item->gameObject()->IsDestroying();
    // Another item put into the hand slot does not end the hint, nor does a change that leaves the
    // slot empty while the awaited item still exists.
    if (!itemGone && (!arrived || arrived->transform() != item)) return;
    _hasEnded = true;
    _handSlotWatch.Disconnect();
    // Has to come before StartMergeHint, which refuses while _isRunning is set.
    StopAnimation();
    StartMergeHint();
}

}  // namespace Velquin
