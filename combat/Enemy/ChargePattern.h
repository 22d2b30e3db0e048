#pragma once
// A charge: the enemy runs `attackRange` straight ahead in one second, hurting the player once on
// touching it (in any direction, with knock-back) and stopping at once against a tree; the pattern
// ends one second after the run.
#include "combat/Enemy/EnemyPattern.h"
#include "engine/physics/ContactReceiver.h"

namespace engine {
class Collider;
}

namespace Velquin {

class ChargePattern : public EnemyPattern, public engine::ContactReceiver {
public:
    // Animator parameter id of the float "SpeedX".
    static const int SPEED_X;

    // Trigger collider on this object, enabled only while the run lasts.
    engine::Ref<engine::Collider> coll;

    void StartAnimationAttack() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    VQ_REGISTRATION_ACCESS(ChargePattern)

    // Back to the walking pace, collider off, and the end one second later.
    void EndRun();
    void SetCollEnabled(bool enabled) const;
};

}  // namespace Velquin
