/*
 * Leaves the range and cone tests to TryDamageTarget and asks it for knockback.
 */
#include "combat/Skills/HeadbuttAttackSkill.h"

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(HeadbuttAttackSkill, base<SkillBase>())

void HeadbuttAttackSkill::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    TryDamageTarget(true, attackAngle);
}

}  // namespace Velquin
