/*
 * Applies its hit through TryDamageTarget, with knockback, when the effect event arrives.
 */
#include "combat/Skills/JumpAttack.h"

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(JumpAttack, base<SkillBase>())

void JumpAttack::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    TryDamageTarget(true, attackAngle);
}

}  // namespace Velquin
