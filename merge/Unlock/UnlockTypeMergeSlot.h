#pragma once
// Beside a grid slot of the home screen: shown while the current dinosaur type is locked, and
// unlocks it when an object of the needed tier is dropped in.
#include "combat/Player/PlayerDinosaurType.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Image;
}

namespace Velquin {

class MergeGridSlot;

class UnlockTypeMergeSlot : public VQBehaviour {
public:
    int resTierNeeded = 0;
    engine::Ref<engine::Image> iTypeIcon;
    PlayerDinosaurType dinoType = PlayerDinosaurType::Average;

    UnlockTypeMergeSlot() = default;
    // A copy listens to its own grid slot anew at its creation step.
    UnlockTypeMergeSlot(const UnlockTypeMergeSlot& other);

    // Shows the slot at full size for `type`, asking for an object of `tier` (with its icon).
    void SetupSlot(PlayerDinosaurType type, int tier);
    // Unlocks the type when the object in the slot has the needed tier (whatever its family).
    void CheckResource();

protected:
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(UnlockTypeMergeSlot)

    engine::Ref<MergeGridSlot> _mergeGridSlot;
    engine::ScopedConnection _onSet;
};

}  // namespace Velquin
