#pragma once
// Keeps its object only in the content variant it belongs to: shown when the player's variant is
// the dinosaur-type one exactly when `isABObect` is set, hidden otherwise. Decided at creation.
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class ABDinosaurTypeDisplayOrHide : public VQBehaviour {
public:
    bool isABObect = false;

protected:
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(ABDinosaurTypeDisplayOrHide)
};

}  // namespace Velquin
