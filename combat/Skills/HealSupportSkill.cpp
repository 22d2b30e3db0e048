/*
 * Gives one heal on the effect event; HealAmount is static so that the regeneration skill can
 * share its rounding.
 */
#include "combat/Skills/HealSupportSkill.h"

#include <cmath>

#include "combat/Player/Player.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(HealSupportSkill, base<SkillBase>())

int HealSupportSkill::HealAmount(float power, int maxHealthPoint) {
    // A power of 0.25 on a maximum of 50 gives 12.5 and heals 12; on 54 it gives 13.5 and heals
    // 14.
    return static_cast<int>(std::nearbyint(power * static_cast<float>(maxHealthPoint)));
}

void HealSupportSkill::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    Player* p = PLAYER.get();
    if (!p) return;
    p->Heal(HealAmount(skillPower, p->maxHealthPoint()));
    SpawnHitEffect(p->transform()->position() + engine::Vector3::up());
}

}  // namespace Velquin
