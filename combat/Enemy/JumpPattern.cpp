/*
 * Moves nothing itself: it sets the attack animation and schedules the knock-back hit, after which
 * the pattern ends.
 */
#include "combat/Enemy/JumpPattern.h"

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(JumpPattern, base<EnemyPattern>())

namespace {
constexpr float kHitDelay = 0.65f;
}  // namespace

void JumpPattern::StartAnimationAttack() {
    EnemyPattern::StartAnimationAttack();
    HitThenEnd(kHitDelay, true);
}

}  // namespace Velquin
