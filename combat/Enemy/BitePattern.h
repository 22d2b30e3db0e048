#pragma once
// A bite: one hit attempt 0.6 s into the attack, and with `hasCombo` a follow-up bite one second
// later; the pattern ends one second after the last attempt. No knock-back.
#include "combat/Enemy/EnemyPattern.h"

namespace Velquin {

class BitePattern : public EnemyPattern {
public:
    // The enemy's "AttackType" of the follow-up bite.
    static constexpr int COMBO_ANIMATION_TYPE = 3;

    bool hasCombo = false;

    void StartAnimationAttack() override;

private:
    VQ_REGISTRATION_ACCESS(BitePattern)
};

}  // namespace Velquin
