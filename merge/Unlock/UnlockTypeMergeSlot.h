#pragma once
// Beside a grid slot of the home screen: shown while the current dinosaur type is locked, and
// unlocks it when an object of the needed tier is dropped in.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"
#include "framework/Data/PlayerDinosaurType.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Velquin {

class MergeGridObject;
class MergeGridSlot;

class UnlockTypeMergeSlot : public VQBehaviour {
public:
    int resTierNeeded = 0;
    engine::Ref<engine::Image> iTypeIcon;
    PlayerDinosaurType dinoType = PlayerDinosaurType::Average;
    // Pops in for a moment when a type unlocks ("New dinosaur!"); may be empty.
    engine::Ref<engine::GameObject> newTypeCaption;

    UnlockTypeMergeSlot() = default;
    // A copy listens to its own grid slot anew at its creation step.
    UnlockTypeMergeSlot(const UnlockTypeMergeSlot& other);

    // Shows the slot at full size for `type`, asking for an object of `tier` (with its icon).
    void SetupSlot(PlayerDinosaurType type, int tier);
    // Unlocks the type when the object in the slot has the needed tier (whatever its family). The
    // object leaves play at once: it is out of the slot, so nothing can grab or merge it while it
    // shrinks away with the slot.
    void CheckResource();
    // What a drop may put in: only an object of the needed tier, and nothing while one is consumed.
    // The slot's board is not saved, so anything else would be lost at the next launch.
    bool Accepts(const MergeGridObject& object) const;

protected:
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(UnlockTypeMergeSlot)

    engine::Ref<MergeGridSlot> _mergeGridSlot;
    engine::ScopedConnection _onSet;
    void ShowNewTypeCaption();

    bool _isConsuming = false;
};

}  // namespace Velquin
