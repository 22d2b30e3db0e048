#include "combat/Skills/HeadbuttAttackSkill.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(HeadbuttAttackSkill, base<SkillBase>())

void HeadbuttAttackSkill::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    TryDamageTarget(true, attackAngle);
}

}  // namespace Velquin
