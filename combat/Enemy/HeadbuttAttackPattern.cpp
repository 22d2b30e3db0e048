/*
 * Starts the base class's attack animation, then hands both the hit and the pattern's end to
 * HitThenEnd.
 */
#include "combat/Enemy/HeadbuttAttackPattern.h"

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(HeadbuttAttackPattern, base<EnemyPattern>())

namespace {
constexpr float kHitDelay = 0.65f;
}  // namespace

void HeadbuttAttackPattern::StartAnimationAttack() {
    EnemyPattern::StartAnimationAttack();
    HitThenEnd(kHitDelay, true);
}

}  // namespace Velquin
