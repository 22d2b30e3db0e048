#include "game/Tutorial/Tutorial.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(Tutorial, field(&Tutorial::finger, "finger"),
                      field(&Tutorial::woodResource, "woodResource"), field(&Tutorial::slotHand, "slotHand"))

engine::Ref<Tutorial> Tutorial::Instance;

namespace {
constexpr float kFadeTime = 0.5f;
constexpr float kJumpTime = 1.0f;
constexpr float kJumpPower = 1.0f;
}  // namespace

Tutorial::Tutorial(const Tutorial& other)
    : VQBehaviour(other), finger(other.finger), woodResource(other.woodResource), slotHand(other.slotHand) {}

void Tutorial::Awake() {
    VQBehaviour::Awake();
    Instance = this;
    if (engine::Renderer* hand = finger.get()) hand->gameObject()->SetActive(false);
}

float Tutorial::FingerAlpha() const {
    engine::Renderer* hand = finger.get();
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
    StopAnimation();
    const engine::Vector3 start = woodResource->position();
    const engine::Vector3 end = slotHand->position();
    SetFingerAlpha(0.0f);
    hand->gameObject()->SetActive(true);
    _isRunning = true;
    WatchHandSlot();
    RunAnimation(start, end);
}

void Tutorial::RunAnimation(engine::Vector3 startPos, engine::Vector3 endPos) {
    engine::Renderer* hand = finger.get();
    if (!hand) return;
    engine::Transform& t = *hand->transform();
    t.SetPosition(startPos);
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
    if (!itemGone && (!arrived || arrived->transform() != item)) return;
    _hasEnded = true;
    _handSlotWatch.Disconnect();
    StopAnimation();
}

}  // namespace Velquin
