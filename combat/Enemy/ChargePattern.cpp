#include "combat/Enemy/ChargePattern.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(ChargePattern, base<EnemyPattern>(), field(&ChargePattern::coll, "coll"))

const int ChargePattern::SPEED_X = engine::Animator::StringToHash("SpeedX");

namespace {
constexpr float kRunTime = 1.0f;
constexpr float kRunSpeedX = 1.0f;
constexpr float kRunAnimatorSpeed = 3.0f;
// Whatever the direction the player is touched from.
constexpr float kAnyDirection = 360.0f;
}  // namespace

void ChargePattern::SetCollEnabled(bool enabled) const {
    if (engine::Collider* c = coll.get()) c->SetEnabled(enabled);
}

void ChargePattern::StartAnimationAttack() {
    EnemyBehaviour* o = owner();
    if (!o) return;
    SetCollEnabled(true);
    if (engine::Animator* a = o->animator.get()) {
        a->SetFloat(SPEED_X, kRunSpeedX);
        a->speed = kRunAnimatorSpeed;
    }
    engine::Transform* body = o->transform();
    // The run stops short of the wall and the trees in its way even once the collider is off.
    const float run = o->FreeSlide(body->forward(), attackRange);
    engine::Vector3 end = body->position() + body->forward() * run;
    // The run ends on the ground, even from a jump or a slope.
    end.y = 0.0f;
    engine::Ref<ChargePattern> self(this);
    engine::Tweens::Move(*body, end, kRunTime).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (ChargePattern* charge = self.get()) charge->EndRun();
    });
}

void ChargePattern::EndRun() {
    if (EnemyBehaviour* o = owner())
        if (engine::Animator* a = o->animator.get()) {
            a->SetFloat(SPEED_X, 0.0f);
            a->speed = 1.0f;
        }
    SetCollEnabled(false);
    EndAfterRecovery();
}

void ChargePattern::OnTriggerEnter(engine::Collider& other) {
    if (other.isTrigger()) return;
    const engine::GameObject* hit = other.gameObject();
    if (hit->CompareTag("Player")) {
        // One hit per charge; the run goes on to its end.
        SetCollEnabled(false);
        TryDamagePlayer(true, kAnyDirection);
    } else if (hit->CompareTag("Tree")) {
        // Killed without completing, so the run's own end does not come as well.
        if (EnemyBehaviour* o = owner()) engine::Tweens::KillTweensOf(*o->transform());
        EndRun();
    }
}

}  // namespace Velquin
