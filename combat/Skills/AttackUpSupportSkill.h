#pragma once
// Multiplies the player's attack bonus by its power for a while.
#include "combat/Skills/SkillBase.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Velquin {

class AttackUpSupportSkill : public SkillBase {
public:
    float bonusDuration = 5.0f;

    void StartSkillAnimation() override;
    // Destroys the effect and restores the neutral value; harmless when nothing runs.
    void End();
    // On the return home the effect ends with the fight.
    void ForceStopAtGameEnd(GameStates state);

private:
    VQ_REGISTRATION_ACCESS(AttackUpSupportSkill)
};

}  // namespace Velquin
