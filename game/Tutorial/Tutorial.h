#pragma once
// The hints of the first minutes, one hand for both: on the first launch it fades in over the first
// item, jumps in an arc to the hand slot and fades out, again and again, until that item is brought
// into the hand slot; after the first fight it drags one of two twins of the main board onto the
// other, following them as they move, until the first merge. The hand hides while what it points at
// is hidden (a locked type hides the equipment board, a fight shrinks the boards).
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"
#include "merge/Objects/MergeGridObject.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace Velquin {

class MergeGrid;
class MergeGridObjectMergeable;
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
    // Shown while the merge hint runs: the caption that says what the hand shows (may be empty).
    engine::Ref<engine::GameObject> mergeHintCaption;

    // Store entries: a fight has ended (the merge hint is due), and the first merge was made.
    static constexpr const char* MERGE_HINT_DUE = "MERGE_HINT_DUE";
    static constexpr const char* FIRST_MERGE_DONE = "FIRST_MERGE_DONE";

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

    // Starts the merge hint when it is due and the first merge is not made yet, and the hand slot's
    // hint is not running. The game calls it at home; it also starts itself when a fight ends.
    void StartMergeHint();
    bool isMergeHintRunning() const { return _mergeHint; }
    // The twins the merge hint shows now: empty when it does not run or the board holds none.
    MergeGridObject* mergeHintFrom() const { return _twinFrom.get(); }
    MergeGridObject* mergeHintTo() const { return _twinTo.get(); }
    // The hand is drawn (it may be running and hidden with what it points at).
    bool isFingerShown() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    VQ_REGISTRATION_ACCESS(Tutorial)

    float FingerAlpha() const;
    void SetFingerAlpha(float alpha) const;
    // Ends the hint for good when the first item arrives in the hand slot.
    void WatchHandSlot();
    void OnHandSlotFilled(MergeGridSlot& slot);
    void OnStateChange(int state);
    // Finds two items of the main board that merge into each other; false when there are none.
    bool PickTwins();
    bool TwinsInPlace() const;
    void RunMergeCycle();
    void StepMergeCycle(float dt);
    void EndMergeHint();
    void ShowFinger(bool shown) const;

    bool _isRunning = false;
    bool _hasEnded = false;
    bool _mergeHint = false;
    bool _mergeCycle = false;
    float _mergeCycleTime = 0.0f;
    int _lastState = 0;
    engine::Ref<MergeGridObject> _twinFrom;
    engine::Ref<MergeGridObject> _twinTo;
    engine::Ref<engine::Transform> _twinFromSlot;
    engine::Ref<engine::Transform> _twinToSlot;
    engine::ScopedConnection _handSlotWatch;
    engine::ScopedConnection _stateWatch;
    engine::ScopedConnection _mergeWatch;
};

}  // namespace Velquin
