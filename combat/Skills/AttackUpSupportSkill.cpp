/*
 * Sets the player's additionalAttackFactor to skillPower when the skill's animation starts, and
 * hands StartBuff the End callback that puts the factor back to 1.
 */
#include "combat/Skills/AttackUpSupportSkill.h"

#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(AttackUpSupportSkill, base<SkillBase>(),
                      field(&AttackUpSupportSkill::bonusDuration, "bonusDuration"))

void AttackUpSupportSkill::StartSkillAnimation() {
    SkillBase::StartSkillAnimation();
    Player* holder = PLAYER.get();
    if (!holder) return;
    holder->additionalAttackFactor = skillPower;
    StartBuff(holder->gameObject(), bonusDuration, [this] { End(); });
}

void AttackUpSupportSkill::End() {
    StopBuff();
    // 1 is neutral for a multiplier, so a repeated End changes nothing more.
    if (Player* p = PLAYER.get()) p->additionalAttackFactor = 1.0f;
}

// States other than Home leave the buff to run out its duration.
void AttackUpSupportSkill::ForceStopAtGameEnd(GameStates state) {
    if (state == GameStates::Home) End();
}

}  // namespace Velquin
