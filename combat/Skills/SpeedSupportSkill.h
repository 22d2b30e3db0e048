#pragma once
// A flat speed bonus and a doubled animation pace for a while.
#include "combat/Skills/SkillBase.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Velquin {

class SpeedSupportSkill : public SkillBase {
public:
    // World units per second.
    float bonusSpeed = 2.0f;
    float bonusDuration = 5.0f;

    void StartSkillAnimation() override;
    // Destroys the effect and restores the neutral value; harmless when nothing runs.
    void End();
    // On the return home the effect ends with the fight.
    void ForceStopAtGameEnd(GameStates state);

private:
    VQ_REGISTRATION_ACCESS(SpeedSupportSkill)
};

}  // namespace Velquin
