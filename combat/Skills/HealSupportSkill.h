#pragma once
// Heals the player at once by its power's share of the maximum health.
#include "combat/Skills/SkillBase.h"

namespace Velquin {

class HealSupportSkill : public SkillBase {
public:
    void StartSkillEffect() override;

    // `power` x the player's maximum, halves to even.
    static int HealAmount(float power, int maxHealthPoint);

private:
    VQ_REGISTRATION_ACCESS(HealSupportSkill)
};

}  // namespace Velquin
