#pragma once
// A run of `range` units: the player hurts the enemy by contact on the way (the player deals that
// damage) and stops at once on the enemy or a tree.
#include "combat/Skills/SkillBase.h"

namespace Velquin {

class ChargeAttackSkill : public SkillBase {
public:
    // The charge lasts this long when nothing stops it.
    static constexpr float kChargeTime = 0.75f;

    void StartSkillAnimation() override;
    // The impact: effect, camera shake, the run stops where it is.
    void ForceStopSkill() override;
    // Control back to the joystick, normal animation pace, no more contact damage.
    void End();

private:
    VQ_REGISTRATION_ACCESS(ChargeAttackSkill)
};

}  // namespace Velquin
