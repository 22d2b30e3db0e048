/*
 * Times a bite with callbacks on the owner: a hit attempt at 0.6 s, then the recovery or a second
 * attempt, so onEndPattern comes at 1.6 s without the combo and at 2.6 s with it.
 */
#include "combat/Enemy/BitePattern.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(BitePattern, base<EnemyPattern>(), field(&BitePattern::hasCombo, "hasCombo"))

namespace {
constexpr float kBiteDelay = 0.6f;
constexpr float kComboDelay = 1.0f;
}  // namespace

void BitePattern::StartAnimationAttack() {
    EnemyPattern::StartAnimationAttack();
    EnemyBehaviour* o = owner();
    if (!o) return;
    // The owner runs the callback and may outlast this pattern, so the callback checks a Ref.
    engine::Ref<BitePattern> self(this);
    o->InvokeCallback(
        kBiteDelay,
        [self] {
            BitePattern* bite = self.get();
            if (!bite) return;
            bite->TryDamagePlayer(false, bite->attackAngle);
            if (!bite->hasCombo) {
                bite->EndAfterRecovery();
                return;
            }
            if (EnemyBehaviour* enemy = bite->owner()) enemy->SetAttackAnimation(COMBO_ANIMATION_TYPE);
            bite->HitThenEnd(kComboDelay, false);
        },
        false);
}

}  // namespace Velquin
