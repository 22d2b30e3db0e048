#pragma once
// An offer on the main board: a wobbling bubble around an object of some family and tier, with a
// countdown badge. A tap asks for a rewarded ad; watched to the end, the bubble pops into an
// ordinary object of that family and tier. When the countdown runs out it shrinks away. It can be
// grabbed and tapped but never merges.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/tween/Tween.h"
#include "merge/Objects/MergeGridObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Velquin {

class MergeGrid;

class BaseBubble : public MergeGridObject {
public:
    engine::Ref<engine::Transform> visualBubble;
    engine::Ref<engine::Transform> uiTimerParent;
    engine::Ref<engine::Image> iBackground;
    engine::Ref<engine::Image> iFilled;
    engine::Ref<engine::Image> iFilled2;
    engine::Ref<engine::Text> tTimer;

    BaseBubble() = default;
    // A copy takes the authored settings only: its countdown and animations start afresh.
    BaseBubble(const BaseBubble& other);

    float timeToLive() const { return _timeToLive; }
    float totalTimePast() const { return _totalTimePast; }
    int previousSecondRemaining() const { return _previousSecondRemaining; }
    engine::Transform* vfxTransform() const { return _vfxTransform.get(); }
    // Settings normally authored in the template.
    void SetTimeToLive(float seconds) { _timeToLive = seconds; }
    void SetShouldScaleObjWithBubble(bool value) { _shouldScaleObjWithBubble = value; }
    void SetVfxTransform(engine::Transform* vfx) { _vfxTransform = vfx; }

    void SetGridSlot(MergeGridSlot* gridSlot) override;
    void SetObjectVisual(engine::GameObject* visual) override;
    void OnRelease() override;
    // Replaces the bubble by an ordinary object of its family and tier, in the same slot.
    void _PopBubble();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    VQ_REGISTRATION_ACCESS(BaseBubble)

    // One endless two-step wobble per axis (0 x, 1 y, 2 z); each step draws its own size and pace.
    void _FeedBack_ScaleX() { Wobble(0, true); }
    void _FeedBack_ScaleY() { Wobble(1, true); }
    void _FeedBack_ScaleZ() { Wobble(2, true); }
    void Wobble(int axis, bool firstStep);
    void OnTapped();
    void Expire();
    void ShowRemaining(float remaining);
    void PulseBadge();
    // The board the popped object goes to: the game's main board, else the bubble's own.
    MergeGrid* MainBoard() const;

    bool _shouldScaleObjWithBubble = true;
    float _timeToLive = 60.0f;
    engine::Ref<engine::Transform> _vfxTransform;
    engine::Vector3 _baseScaleObject = engine::Vector3::one();
    engine::Vector3 _baseScaleBubble = engine::Vector3::one();
    engine::Vector3 _baseScaleVisualObject = engine::Vector3::one();
    engine::Vector3 _baseScale_uiTimer = engine::Vector3::one();
    float _totalTimePast = 0.0f;
    int _previousSecondRemaining = 60;
    // The running fill animations: a new one replaces the last, so only one writes each fill.
    engine::Tween _fillTween;
    engine::Tween _fillTween2;
};

}  // namespace Velquin
