#pragma once
// A headbutt: one hit attempt with knock-back 0.65 s into the attack; the pattern ends one second later.
#include "combat/Enemy/EnemyPattern.h"

namespace Velquin {

class HeadbuttAttackPattern : public EnemyPattern {
public:
    void StartAnimationAttack() override;

private:
    VQ_REGISTRATION_ACCESS(HeadbuttAttackPattern)
};

}  // namespace Velquin
