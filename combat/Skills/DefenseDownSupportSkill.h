#pragma once
// Turns the enemy's defense bonus into a malus of its power times its size for a while.
#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Skills/SkillBase.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Velquin {

class DefenseDownSupportSkill : public SkillBase {
public:
    float bonusDuration = 5.0f;

    void StartSkillAnimation() override;
    // Destroys the effect and restores the neutral value; harmless when nothing runs.
    void End();
    // On the return home the effect ends with the fight.
    void ForceStopAtGameEnd(GameStates state);

private:
    VQ_REGISTRATION_ACCESS(DefenseDownSupportSkill)

    // The enemy whose defense it lowered, restored at the end even after the map has changed.
    engine::Ref<EnemyBehaviour> _enemy;
};

}  // namespace Velquin
