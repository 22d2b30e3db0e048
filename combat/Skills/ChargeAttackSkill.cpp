/*
 * Runs the player forward with a tween on its transform while contact damage is switched on.
 * StartSkillAnimation speeds up the animator and starts the move; the run then ends either by the
 * tween's completion, which calls End, or by ForceStopSkill, which kills the tween and calls End
 * itself. End undoes what the start changed on the shared Player and animator.
 */
#include "combat/Skills/ChargeAttackSkill.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Player/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "framework/Core/CameraRig.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(ChargeAttackSkill, base<SkillBase>())

namespace {
const int kIsRunning = engine::Animator::StringToHash("IsRunning");
constexpr float kChargeAnimationSpeed = 2.0f;
constexpr float kShakeIntensity = 2.5f;
constexpr float kShakeTime = 0.25f;
}  // namespace

void ChargeAttackSkill::StartSkillAnimation() {
    SkillBase::StartSkillAnimation();
    Player* p = PLAYER.get();
    if (!p) return;
    if (engine::Animator* a = p->animator.get()) {
        a->speed = kChargeAnimationSpeed;
        a->SetBool(kIsRunning, true);
    }
    p->canHitByContact = true;
    engine::Transform* t = p->transform();
    // The turn to the enemy lands on the next frame; the run already takes the heading it will have.
    engine::Vector3 heading = t->forward();
    if (playerLookAt) {
        if (EnemyBehaviour* enemy = CurrentEnemy()) {
            engine::Vector3 toEnemy = enemy->transform()->position() - t->position();
            toEnemy.y = 0.0f;
            // Almost equal positions give no usable direction, so the player's forward is kept
            // then.
            if (toEnemy.magnitude() > 1e-4f) heading = toEnemy.normalized();
        }
    }
    // The completion may come after this component is gone, so it goes through a Ref that can be
    // tested.
    engine::Ref<ChargeAttackSkill> self(this);
    // The time is fixed, so range sets the pace: 6 units in 0.75 seconds is 8 units per second.
    engine::Tweens::Move(*t, t->position() + heading * range, kChargeTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (ChargeAttackSkill* skill = self.get()) skill->End();
        });
}

void ChargeAttackSkill::End() {
    Player* p = PLAYER.get();
    if (!p) return;
    p->canMove = true;
    p->canHitByContact = false;
    if (engine::Animator* a = p->animator.get()) {
        a->speed = 1.0f;
        a->SetBool(kIsRunning, false);
    }
}

void ChargeAttackSkill::ForceStopSkill() {
    Player* p = PLAYER.get();
    if (!p) return;
    SpawnHitEffect(p->transform()->position() + engine::Vector3(0.0f, 1.0f, 2.0f));
    if (CameraRig* c = CameraRig::OfRegisteredCam()) c->CamShake(kShakeIntensity, kShakeTime);
    // Without this the tween would go on moving the player after End has given control back.
    engine::Tweens::KillTweensOf(*p->transform());
    End();
}

}  // namespace Velquin
