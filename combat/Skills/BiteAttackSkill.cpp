/*
 * Damages the target in the attack cone at the effect event and, with hasCombo, triggers a second
 * attack animation whose own effect event brings the follow-up bite.
 */
#include "combat/Skills/BiteAttackSkill.h"

#include "combat/Player/Player.h"
#include "engine/animation/Animator.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(BiteAttackSkill, base<SkillBase>(), field(&BiteAttackSkill::hasCombo, "hasCombo"))

void BiteAttackSkill::StartSkillAnimation() {
    _comboDone = false;
    SkillBase::StartSkillAnimation();
}

void BiteAttackSkill::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    Player* p = PLAYER.get();
    if (p) p->canMove = false;
    TryDamageTarget(false, attackAngle);
    // The first event sets the flag and the second finds it set and clears it, which ends the
    // chain after two bites.
    if (hasCombo && !_comboDone) {
        if (engine::Animator* a = p ? p->animator.get() : nullptr) {
            // The type is set before the trigger so that the transition already sees it.
            a->SetInteger(Player::ATTACK_TYPE, kComboAttackType);
            a->SetTrigger(Player::ATTACK);
        }
        _comboDone = true;
    } else {
        _comboDone = false;
    }
}

}  // namespace Velquin
