#pragma once
// A jump attack: the enemy leaps on the spot and lands with one hit attempt with knock-back 0.65 s
// into the attack; the pattern ends one second later.
#include "combat/Enemy/EnemyPattern.h"

namespace Velquin {

class JumpPattern : public EnemyPattern {
public:
    void StartAnimationAttack() override;

private:
    VQ_REGISTRATION_ACCESS(JumpPattern)
};

}  // namespace Velquin
