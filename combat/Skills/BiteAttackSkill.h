#pragma once
// A bite in the cone in front of the player; with a combo a second bite follows on its own
// animation, so one use hits twice.
#include "combat/Skills/SkillBase.h"

namespace Velquin {

class BiteAttackSkill : public SkillBase {
public:
    // The follow-up bite's "AttackType".
    static constexpr int kComboAttackType = 3;

    bool hasCombo = false;

    // A new use starts without a follow-up, even after a use whose animation was cut short.
    void StartSkillAnimation() override;
    void StartSkillEffect() override;
    bool comboDone() const { return _comboDone; }

private:
    VQ_REGISTRATION_ACCESS(BiteAttackSkill)

    // The follow-up of the current use has been started.
    bool _comboDone = false;
};

}  // namespace Velquin
