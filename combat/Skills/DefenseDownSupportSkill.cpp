/*
 * Sets the current enemy's additionalDefenseFactor to minus skillPower when the animation starts,
 * and remembers that enemy so that End, called by the buff or on the return home, can restore 1.
 */
#include "combat/Skills/DefenseDownSupportSkill.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(DefenseDownSupportSkill, base<SkillBase>(),
                      field(&DefenseDownSupportSkill::bonusDuration, "bonusDuration"))

void DefenseDownSupportSkill::StartSkillAnimation() {
    SkillBase::StartSkillAnimation();
    EnemyBehaviour* holder = CurrentEnemy();
    if (!holder) return;
    _enemy = holder;
    // The minus sign makes the bonus a malus: a skillPower of 0.5 turns a bonus of 10 into -5.
    holder->additionalDefenseFactor = -skillPower;
    StartBuff(holder->gameObject(), bonusDuration, [this] { End(); });
}

void DefenseDownSupportSkill::End() {
    StopBuff();
    if (EnemyBehaviour* enemy = _enemy.get()) enemy->additionalDefenseFactor = 1.0f;
}

void DefenseDownSupportSkill::ForceStopAtGameEnd(GameStates state) {
    if (state == GameStates::Home) End();
}

}  // namespace Velquin
