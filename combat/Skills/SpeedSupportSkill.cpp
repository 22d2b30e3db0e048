/*
 * Speeds the player up at the press of the button and resets both values when the duration ends or
 * the game returns home; StartBuff sets up the timer and the listener, and both lead to End.
 */
#include "combat/Skills/SpeedSupportSkill.h"

#include "combat/Player/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(SpeedSupportSkill, base<SkillBase>(),
                      field(&SpeedSupportSkill::bonusSpeed, "bonusSpeed"),
                      field(&SpeedSupportSkill::bonusDuration, "bonusDuration"))

void SpeedSupportSkill::StartSkillAnimation() {
    SkillBase::StartSkillAnimation();
    Player* holder = PLAYER.get();
    if (!holder) return;
    // Assigned, not added: using the skill twice with a bonus of 2 leaves 2, not 4, and End can
    // reset to plain constants.
    holder->additionalSpeed = bonusSpeed;
    if (engine::Animator* a = holder->animator.get()) a->speed = 2.0f;
    StartBuff(holder->gameObject(), bonusDuration, [this] { End(); });
}

void SpeedSupportSkill::End() {
    StopBuff();
    if (Player* p = PLAYER.get()) {
        p->additionalSpeed = 0.0f;
        if (engine::Animator* a = p->animator.get()) a->speed = 1.0f;
    }
}

void SpeedSupportSkill::ForceStopAtGameEnd(GameStates state) {
    if (state == GameStates::Home) End();
}

}  // namespace Velquin
