#pragma once
// The first launch's hint: a hand that fades in over the first item, jumps in an arc to the hand
// slot and fades out, again and again, until that item is brought into the hand slot.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Renderer;
}

namespace Velquin {

class MergeGridSlot;

class Tutorial : public VQBehaviour {
public:
    static engine::Ref<Tutorial> Instance;

    // The hand; inactive except while the hint runs. Its colour's alpha fades.
    engine::Ref<engine::Renderer> finger;
    // Where the gesture starts: the first-launch item, given by the game.
    engine::Ref<engine::Transform> woodResource;
    // Where it ends: the equipment board's hand slot.
    engine::Ref<engine::Transform> slotHand;

    Tutorial() = default;
    // A copy takes the authored references only.
    Tutorial(const Tutorial& other);

    // Starts the loop from where the item and the slot are now (it does not follow them later).
    // Does nothing once the hint has ended.
    void StartTutorial();
    // One cycle: fade in at `startPos`, jump to `endPos`, fade out, then the next cycle.
    void RunAnimation(engine::Vector3 startPos, engine::Vector3 endPos);
    // Stops the loop where it is and hides the hand.
    void StopAnimation();

    bool isRunning() const { return _isRunning; }
    bool hasEnded() const { return _hasEnded; }

protected:
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(Tutorial)

    float FingerAlpha() const;
    void SetFingerAlpha(float alpha) const;
    // Ends the hint for good when the first item arrives in the hand slot.
    void WatchHandSlot();
    void OnHandSlotFilled(MergeGridSlot& slot);

    bool _isRunning = false;
    bool _hasEnded = false;
    engine::ScopedConnection _handSlotWatch;
};

}  // namespace Velquin
