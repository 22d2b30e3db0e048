/*
 * Runs the life of a bubble: Awake records the authored scales and starts the wobbles, and Update
 * counts down and redraws the badge until the time is up and the node shrinks away. A tap instead
 * leads through a rewarded ad to _PopBubble, which frees the slot and has the board put an
 * ordinary object there. Animations are measured from the recorded base scales, not from the
 * current ones, so repeated or overlapping runs don't add up. Callbacks that may come late hold a
 * Ref and check it before they touch the bubble or its node.
 */
#include "merge/Objects/BaseBubble.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "merge/Audio/GameSounds.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/HomeBoards.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "services/Ads/AdsManager.h"
#include "services/Hub/VQManager.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(BaseBubble, base<MergeGridObject>(), field(&BaseBubble::visualBubble, "visualBubble"),
                      field(&BaseBubble::_shouldScaleObjWithBubble, "_shouldScaleObjWithBubble"),
                      field(&BaseBubble::_timeToLive, "_timeToLive"),
                      field(&BaseBubble::_vfxTransform, "_vfxTransform"),
                      field(&BaseBubble::uiTimerParent, "uiTimerParent"),
                      field(&BaseBubble::iBackground, "iBackground"), field(&BaseBubble::iFilled, "iFilled"),
                      field(&BaseBubble::iFilled2, "iFilled2"), field(&BaseBubble::tTimer, "tTimer"))

namespace {
// A share of the base scale: at 0.1 a step strays at most 10 percent from it.
constexpr float kWobbleMaxAmount = 0.1f;
constexpr float kWobbleMinTime = 0.4f;
constexpr float kWobbleMaxTime = 0.55f;
constexpr float kShrinkTime = 0.15f;
constexpr float kFillTime = 0.15f;
constexpr float kBadgePulseTime = 0.15f;
constexpr float kReleaseBounceTime = 0.1f;
constexpr float kVfxLifetime = 5.0f;

float Axis(const engine::Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

engine::Tween ScaleAxis(engine::Transform& target, int axis, float end, float duration) {
    if (axis == 0) return engine::Tweens::ScaleX(target, end, duration);
    if (axis == 1) return engine::Tweens::ScaleY(target, end, duration);
    return engine::Tweens::ScaleZ(target, end, duration);
}

// Both callbacks go through a Ref, so an image destroyed during the animation reads as 0 and is no
// longer written.
engine::Tween FillTo(engine::Image& image, float end) {
    engine::Ref<engine::Image> ref(&image);
    return engine::Tweens::FillAmount(
        image, [ref] { return ref ? ref->fillAmount() : 0.0f; },
        [ref](float v) {
            if (engine::Image* i = ref.get()) i->SetFillAmount(v);
        },
        end, kFillTime);
}
// The pop flies apart and vanishes: the effect's pieces are placed on a ring in its template.
void BurstOut(engine::Transform& vfx) {
    // Goes from 0.4 to 1.3 times the authored scale and then to nothing in 0.45 s altogether, well
    // within kVfxLifetime, after which the node is destroyed.
    const engine::Vector3 full = vfx.localScale();
    vfx.SetLocalScale(full * 0.4f);
    engine::Tweens::CreateSequence(*vfx.gameObject()->engine())
        .Append(engine::Tweens::Scale(vfx, full * 1.3f, 0.25f))
        .Append(engine::Tweens::Scale(vfx, engine::Vector3::zero(), 0.2f).SetEase(engine::Ease::InQuad));
}
}  // namespace

// A new authored field has to be added to this list by hand. Members left out, such as
// _totalTimePast and the tweens, start from their defaults in the class.
BaseBubble::BaseBubble(const BaseBubble& other)
    : MergeGridObject(other),
      visualBubble(other.visualBubble),
      uiTimerParent(other.uiTimerParent),
      iBackground(other.iBackground),
      iFilled(other.iFilled),
      iFilled2(other.iFilled2),
      tTimer(other.tTimer),
      _shouldScaleObjWithBubble(other._shouldScaleObjWithBubble),
      _timeToLive(other._timeToLive),
      _vfxTransform(other._vfxTransform) {}

void BaseBubble::Awake() {
    MergeGridObject::Awake();
    // The scales have to be read before the wobbles start, because each wobble step and badge
    // pulse is computed from them.
    if (engine::Transform* bubble = visualBubble.get()) _baseScaleBubble = bubble->localScale();
    if (engine::Transform* badge = uiTimerParent.get()) _baseScale_uiTimer = badge->localScale();
    // Starts at the number first shown, so a 60 s bubble doesn't pulse its badge on the first
    // frame, when it still reads 60.
    _previousSecondRemaining = static_cast<int>(_timeToLive);
    _FeedBack_ScaleX();
    _FeedBack_ScaleY();
    _FeedBack_ScaleZ();
    onReleaseClick.Subscribe(*this, [this] { OnTapped(); });
}

// Animates one axis for one step and, when that completes, calls itself for the opposite step. The
// chain ends when the bubble component or its visual is gone. With a base of 1 and a draw of 0.08,
// the steps aim at 1.08 and 0.92.
void BaseBubble::Wobble(int axis, bool firstStep) {
    engine::Transform* bubble = visualBubble.get();
    if (!bubble) return;
    engine::Random& random = engine()->random();
    const float b = Axis(_baseScaleBubble, axis);
    const float r = random.Range(0.0f, kWobbleMaxAmount);
    const float d = random.Range(kWobbleMinTime, kWobbleMaxTime);
    // X and Z shrink while Y grows, then the reverse.
    const bool grow = (axis == 1) == firstStep;
    const float end = grow ? b + b * r : b - b * r;
    engine::Ref<BaseBubble> self(this);
    ScaleAxis(*bubble, axis, end, d).SetEase(engine::Ease::InOutSine).OnComplete([self, axis, firstStep] {
        if (BaseBubble* live = self.get()) live->Wobble(axis, !firstStep);
    });
}

void BaseBubble::OnTapped() {
    GameUtils::VQManager* hub = VQMANAGER.get();
    GameUtils::AdsManager* ads = hub ? hub->adsManager().get() : nullptr;
    if (!ads) {
        DebugLogWarning("BaseBubble : no ads manager, the bubble stays", this);
        return;
    }
    // The answer arrives after the ad, when the countdown may already have removed the bubble, so
    // the callback checks both the Ref and a pending destruction before popping.
    engine::Ref<BaseBubble> self(this);
    ads->ShowRewarded([self](bool hasWatched) {
        BaseBubble* live = self.get();
        if (hasWatched && live && !live->gameObject()->IsDestroying()) live->_PopBubble();
    });
}

void BaseBubble::Update() {
    MergeGridObject::Update();
    const float dt = engine()->time().deltaTime();
    // Once the time is used up this returns early, so Expire runs only once. A frame without
    // elapsed time changes nothing either.
    if (_totalTimePast >= _timeToLive || dt <= 0.0f) return;
    _totalTimePast += dt;
    if (_totalTimePast >= _timeToLive) Expire();
    ShowRemaining(_timeToLive - _totalTimePast);
}

// The node is destroyed only when the shrink has finished, and through a Ref, as something else
// may have destroyed it by then.
void BaseBubble::Expire() {
    engine::Ref<engine::GameObject> node(gameObject());
    engine::Tweens::Scale(*transform(), 0.0f, kShrinkTime).OnComplete([node] {
        if (engine::GameObject* g = node.get()) g->engine()->Destroy(g);
    });
}

void BaseBubble::ShowRemaining(float remaining) {
    // Halves go to the even neighbour: 59.5 s still reads 60, 58.5 s already reads 58.
    const int whole = static_cast<int>(std::nearbyint(remaining));
    if (engine::Text* text = tTimer.get()) text->text = std::to_string(whole);
    // The share of time left, such as 0.25 for 15 s of 60; a lifetime of zero gives 0 instead of a
    // division by zero.
    const float fraction = _timeToLive > 0.0f ? remaining / _timeToLive : 0.0f;
    _fillTween.Kill();
    _fillTween2.Kill();
    if (engine::Image* fill = iFilled.get()) _fillTween = FillTo(*fill, fraction);
    if (engine::Image* fill = iFilled2.get()) _fillTween2 = FillTo(*fill, fraction);
    // The fills move on every call, but the badge pulses only when the shown number changes.
    if (whole == _previousSecondRemaining) return;
    _previousSecondRemaining = whole;
    PulseBadge();
}

void BaseBubble::PulseBadge() {
    engine::Transform* badge = uiTimerParent.get();
    if (!badge) return;
    // Jumps to 1.05 times the recorded scale, then eases to 0.95 and back to 1 within 0.3 s.
    badge->SetLocalScale(_baseScale_uiTimer * 1.05f);
    engine::Tweens::CreateSequence(*engine())
        .Append(engine::Tweens::Scale(*badge, _baseScale_uiTimer * 0.95f, kBadgePulseTime)
                    .SetEase(engine::Ease::InOutSine))
        .Append(engine::Tweens::Scale(*badge, _baseScale_uiTimer, kBadgePulseTime)
                    .SetEase(engine::Ease::InOutSine));
}

void BaseBubble::SetGridSlot(MergeGridSlot* gridSlot) {
    MergeGridObject::SetGridSlot(gridSlot);
    // Read after the base call, so that any scale set there is included. OnRelease bounces around
    // this value.
    _baseScaleObject = transform()->localScale();
}

void BaseBubble::SetObjectVisual(engine::GameObject* visual) {
    MergeGridObject::SetObjectVisual(visual);
    engine::Transform* bubble = visualBubble.get();
    // When the visual is moved under the bubble it wobbles along with it; otherwise it stays where
    // the base class put it.
    if (!visual || !_shouldScaleObjWithBubble || !bubble) return;
    visual->transform()->SetLocalPosition(engine::Vector3::zero());
    visual->transform()->SetParent(bubble, true);
    _baseScaleVisualObject = visual->transform()->localScale();
}

void BaseBubble::OnRelease() {
    MergeGridObject::OnRelease();
    // The x scale serves for all three axes: at 2 the bounce goes to 2.2, 1.8 and back to 2 in 0.3
    // s.
    const float x = _baseScaleObject.x;
    engine::Transform& self = *transform();
    engine::Tweens::CreateSequence(*engine())
        .Append(engine::Tweens::Scale(self, 1.1f * x, kReleaseBounceTime))
        .Append(engine::Tweens::Scale(self, 0.9f * x, kReleaseBounceTime))
        .Append(engine::Tweens::Scale(self, x, kReleaseBounceTime));
}

// May return null, when there is no main board and the bubble sits in no slot; _PopBubble handles
// that case.
MergeGrid* BaseBubble::MainBoard() const {
    const HomeBoards* home = HomeBoards::OfRegisteredGame();
    if (MergeGrid* board = home ? home->MainBoard() : nullptr) return board;
    MergeGridSlot* slot = gridSlot();
    return slot ? slot->gridParent.get() : nullptr;
}

void BaseBubble::_PopBubble() {
    engine::Engine& e = *engine();
    GameSounds::PlayPop();
    // The effect is detached before the bubble's node is destroyed, as it would otherwise go down
    // with it.
    if (engine::Transform* vfx = _vfxTransform.get()) {
        // Outlives the bubble: it plays on under the game after the bubble's node is gone.
        VQBehaviour* g = EntryAs<VQBehaviour>(GAME);
        vfx->SetParent(g ? g->transform() : nullptr, true);
        vfx->gameObject()->SetActive(true);
        BurstOut(*vfx);
        e.Destroy(vfx->gameObject(), kVfxLifetime);
    }
    // Board and slot are looked up before the slot is emptied below, since both lookups can depend
    // on the bubble still being in it.
    MergeGrid* board = MainBoard();
    MergeGridSlot* slot = gridSlot();
    // The lines below still read family() and tier(), so they rely on Destroy not freeing the node
    // at once.
    e.Destroy(gameObject());
    // False because the bubble's node is already marked for destruction above; the slot only has
    // to be free for the new object.
    if (slot) slot->UnsetGridObject(false);
    MergeGridObject* object = SO_MergeDatas::CreateGridObject(e, family(), tier());
    if (!object) return;
    if (!board) {
        DebugLogError("BaseBubble : popped outside any board, its object is dropped", this);
        // The new object already has a node in the scene, so it is destroyed here and not left
        // lying outside a board.
        e.Destroy(object->gameObject());
        return;
    }
    if (slot)
        board->Add(object, slot);
    else
        board->Add(object);
}

// Stops the animations on each node the bubble animates, including the endless wobbles. The pop
// effect is left out on purpose, because it plays on after the bubble is gone.
void BaseBubble::OnDestroy() {
    MergeGridObject::OnDestroy();
    engine::Tweens::KillTweensOf(*transform());
    if (engine::Transform* bubble = visualBubble.get()) engine::Tweens::KillTweensOf(*bubble);
    if (engine::Transform* badge = uiTimerParent.get()) engine::Tweens::KillTweensOf(*badge);
    if (engine::Image* fill = iFilled.get()) engine::Tweens::KillTweensOf(*fill);
    if (engine::Image* fill = iFilled2.get()) engine::Tweens::KillTweensOf(*fill);
}

}  // namespace Velquin
