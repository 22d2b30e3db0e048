#pragma once
// Heals the player `regenTimes` times spread over `duration`, the first at once; stops when the
// player dies or the fight ends.
#include <cstdint>

#include "combat/Skills/SkillBase.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Velquin {

class HealRegenSupportSkill : public SkillBase {
public:
    float duration = 4.0f;
    int32_t regenTimes = 4;

    void StartSkillEffect() override;
    // Gives the player its movement back and stops the heals.
    void ForceStopSkill() override;
    // Any state but Playing stops the heals.
    void ChangeGameState(GameStates gameState);

private:
    VQ_REGISTRATION_ACCESS(HealRegenSupportSkill)

    engine::Routine StartRegen();

    engine::RoutineHandle _regen;
    engine::ScopedConnection _stateListener;
};

}  // namespace Velquin
