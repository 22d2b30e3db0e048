#pragma once
// One attack of an enemy, on a child object of the enemy: how close the enemy must come, how long it
// aims (optionally showing a marker on the ground), which attack animation plays, and the hit test
// against the player. Subclasses time the hits and raise onEndPattern when the attack is over.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/resources/TemplateAsset.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Transform;
}

namespace Velquin {

class EnemyBehaviour;

class EnemyPattern : public VQBehaviour {
public:
    // Raised when the attack itself begins.
    engine::Event<> onStartPattern;
    // Raised by the subclass when the pattern is over; the enemy's cycle listens.
    engine::Event<> onEndPattern;
    // Power factor handed to TakeDamage.
    float attackPower = 1.0f;
    // The enemy walks up to this distance (when it must be close) and hits only within it.
    float attackRange = 2.0f;
    // Half-angle in degrees of the hit cone around the enemy's forward direction.
    float attackAngle = 90.0f;
    // Spawned on the player at each hit that passes range and cone (shielded or not).
    std::shared_ptr<engine::TemplateAsset> attackVFX;
    // The enemy's animator integer "AttackType" for this attack.
    int animationType = 0;
    bool shouldBeCloseEnoughToStartPattern = false;
    // Aiming time before the attack (seconds).
    float waitBeforeAttacking = 0.0f;
    // Kept for the content's sake; the marker is used whenever attackPreview is set.
    bool attackHasPreview = false;
    // Marker shown while aiming; hidden otherwise.
    engine::Ref<engine::Transform> attackPreview;
    // The marker is put on the player when shown.
    bool targetPlayer = false;
    // The enemy keeps turning towards the player while the marker shows.
    bool bossCanMoveWhileAiming = false;

    // Aims (with the marker when there is one), then attacks. Called by the enemy's cycle.
    void PlayPattern();
    void ShowPreviewBeforeAttacking();
    // Starts the attack unless the owner is dead.
    virtual void Attack();
    // Sets the owner's attack animation; subclasses add the timing of their hits.
    virtual void StartAnimationAttack();
    // One hit attempt: nothing beyond `attackRange` or outside `fovAngle` of the owner's heading; a
    // shielded player takes no damage, but the effect shows either way.
    void TryDamagePlayer(bool knockback, float fovAngle);

    EnemyBehaviour* owner() const;

protected:
    void Awake() override;
    void OnDestroy() override;

    // After `delay` on the owner: one hit attempt, then onEndPattern one second later.
    void HitThenEnd(float delay, bool knockback);
    // onEndPattern one second from now, on the owner.
    void EndAfterRecovery();

private:
    VQ_REGISTRATION_ACCESS(EnemyPattern)

    void HidePreview() const;

    engine::Ref<EnemyBehaviour> _owner;
    engine::ScopedConnection _onOwnerDie;
};

}  // namespace Velquin
