/*
 * Runs one attack from aiming to the end signal. PlayPattern waits out waitBeforeAttacking, with
 * the marker if one is set, then Attack raises onStartPattern and calls StartAnimationAttack,
 * which subclasses extend or replace to time their hits. Hits go through TryDamagePlayer, and
 * EndAfterRecovery raises onEndPattern, which the enemy's cycle needs to go on. Aiming is timed on
 * the pattern itself, while HitThenEnd and EndAfterRecovery are timed on the owner and so hold a
 * Ref to the pattern.
 */
#include "combat/Enemy/EnemyPattern.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "framework/Core/CameraRig.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(
    EnemyPattern, field(&EnemyPattern::attackPower, "attackPower"),
    field(&EnemyPattern::attackRange, "attackRange"), field(&EnemyPattern::attackAngle, "attackAngle"),
    field(&EnemyPattern::attackVFX, "attackVFX"), field(&EnemyPattern::animationType, "animationType"),
    field(&EnemyPattern::shouldBeCloseEnoughToStartPattern, "shouldBeCloseEnoughToStartPattern"),
    field(&EnemyPattern::waitBeforeAttacking, "waitBeforeAttacking"),
    field(&EnemyPattern::attackHasPreview, "attackHasPreview"),
    field(&EnemyPattern::attackPreview, "attackPreview"), field(&EnemyPattern::targetPlayer, "targetPlayer"),
    field(&EnemyPattern::bossCanMoveWhileAiming, "bossCanMoveWhileAiming"))

namespace {
// Every pattern hit shakes the camera the same way.
constexpr float kHitShakeIntensity = 2.5f;
constexpr float kHitShakeTime = 0.25f;
constexpr float kRecoveryTime = 1.0f;
}  // namespace

EnemyBehaviour* EnemyPattern::owner() const {
    return _owner.get();
}

void EnemyPattern::Awake() {
    VQBehaviour::Awake();
    _owner = gameObject()->GetComponentInParent<EnemyBehaviour>();
    if (!attackPreview) return;
    HidePreview();
    if (EnemyBehaviour* o = _owner.get()) _onOwnerDie = o->onDie.Subscribe(*this, [this] { HidePreview(); });
}

void EnemyPattern::OnDestroy() {
    VQBehaviour::OnDestroy();
    _onOwnerDie.Disconnect();
}

void EnemyPattern::HidePreview() const {
    if (engine::Transform* marker = attackPreview.get()) marker->gameObject()->SetActive(false);
}

void EnemyPattern::PlayPattern() {
    EnemyBehaviour* o = _owner.get();
    if (attackPreview) {
        if (o) o->canLookAtTarget = bossCanMoveWhileAiming;
        ShowPreviewBeforeAttacking();
        return;
    }
    // Without a marker the enemy stops tracking the player from here on, so the player can step
    // out of the cone during the wait.
    if (o) o->canLookAtTarget = false;
    InvokeCallback(
        waitBeforeAttacking, [this] { Attack(); }, false);
}

void EnemyPattern::ShowPreviewBeforeAttacking() {
    engine::Transform* marker = attackPreview.get();
    const Player* p = PLAYER.get();
    if (p) {
        const engine::Vector3 target = p->transform()->position();
        if (targetPlayer && marker) marker->SetPosition(target);
        // Only the heading: the markers under this object turn with it and stay flat.
        engine::Tweens::LookAt(*transform(), target, 0.0f, engine::AxisConstraint::Y);
    }
    if (marker) marker->gameObject()->SetActive(true);
    // If the owner dies meanwhile, its onDie has already hidden the marker and Attack returns
    // without starting.
    InvokeCallback(
        waitBeforeAttacking,
        [this] {
            HidePreview();
            Attack();
        },
        false);
}

void EnemyPattern::Attack() {
    const EnemyBehaviour* o = _owner.get();
    // The cycle is over with the owner's death: no attack, and no end either.
    if (!o || o->isDead()) return;
    onStartPattern.Raise();
    StartAnimationAttack();
}

void EnemyPattern::StartAnimationAttack() {
    if (EnemyBehaviour* o = _owner.get()) o->SetAttackAnimation(animationType);
}

// Positions and heading are read at the moment of the hit, so a player who has moved out of range
// or cone since the attack began is spared.
void EnemyPattern::TryDamagePlayer(bool knockback, float fovAngle) {
    Player* p = PLAYER.get();
    EnemyBehaviour* o = _owner.get();
    if (!p || !o) return;
    const engine::Vector3 target = p->transform()->position();
    const engine::Vector3 from = o->transform()->position();
    if (engine::Vector3::Distance(target, from) > attackRange) return;
    // The angle is measured from the heading and runs from 0 to 180: a limit of 90 covers the
    // whole front half, edge included, and the charge's 360 rejects nothing.
    if (engine::Vector3::Angle(target - from, o->transform()->forward()) > fovAngle) return;
    // A shield stops the shake, the damage and the knock-back together.
    if (!p->hasShield) {
        if (CameraRig* c = CameraRig::OfRegisteredCam()) c->CamShake(kHitShakeIntensity, kHitShakeTime);
        p->TakeDamage(attackPower, o, knockback, p->damageReducer);
        if (knockback) p->GetKnockedBack(o);
    }
    if (attackVFX) Map::SpawnUnderCurrentMap(*engine(), *attackVFX, target + engine::Vector3::up());
}

// With a delay of 1 the hit attempt comes at 1 s and the end at 2 s; the end follows whether or
// not the hit lands.
void EnemyPattern::HitThenEnd(float delay, bool knockback) {
    EnemyBehaviour* o = _owner.get();
    if (!o) return;
    engine::Ref<EnemyPattern> self(this);
    o->InvokeCallback(
        delay,
        [self, knockback] {
            EnemyPattern* pattern = self.get();
            if (!pattern) return;
            pattern->TryDamagePlayer(knockback, pattern->attackAngle);
            pattern->EndAfterRecovery();
        },
        false);
}

// The enemy answers onEndPattern with StartAttackAction, so its pause before the next pattern
// starts after this second, not with the hit.
void EnemyPattern::EndAfterRecovery() {
    EnemyBehaviour* o = _owner.get();
    if (!o) return;
    engine::Ref<EnemyPattern> self(this);
    o->InvokeCallback(
        kRecoveryTime,
        [self] {
            if (EnemyPattern* pattern = self.get()) pattern->onEndPattern.Raise();
        },
        false);
}

}  // namespace Velquin
