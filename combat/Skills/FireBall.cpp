/*
 * Flies a projectile to a fixed point and hurts the enemy it touches on the way. SetupFireBall
 * chains move, shrink and destroy through tween completions, while OnTriggerEnter deals damage
 * without ending the flight. Power and hit effect come from the player's attack skill at the
 * moment of contact, not at launch.
 */
#include "combat/Skills/FireBall.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(FireBall)

void FireBall::SetupFireBall(const engine::Vector3& destination) {
    engine::Transform* t = transform();
    // A duration of zero turns the ball at once, and only around the vertical axis.
    engine::Tweens::LookAt(*t, destination, 0.0f, engine::AxisConstraint::Y);
    // Both completions test this Ref, because the ball may be destroyed before its 0.75 seconds
    // are over.
    engine::Ref<FireBall> self(this);
    engine::Tweens::Move(*t, destination, kFlightTime).SetEase(engine::Ease::Linear).OnComplete([self] {
        FireBall* ball = self.get();
        if (!ball) return;
        engine::Tweens::Scale(*ball->transform(), 0.0f, kShrinkTime).OnComplete([self] {
            if (FireBall* b = self.get()) b->engine()->Destroy(b->gameObject());
        });
    });
}

void FireBall::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject* object = other.gameObject();
    if (other.isTrigger() || !object || !object->CompareTag("Enemy")) return;
    Player* p = PLAYER.get();
    Map* map = Map::Current();
    EnemyBehaviour* enemy = map ? map->enemy.get() : nullptr;
    SkillBase* skill = p ? p->currentAttackSkill() : nullptr;
    if (!enemy || !skill) return;
    // A skill without a hit effect still deals its damage.
    if (skill->hitVFX)
        engine()->Instantiate(skill->hitVFX->root(), transform()->position(), engine::Quaternion::identity(),
                              map->gameObject());
    enemy->TakeDamage(skill->skillPower, p, false, 0.0f);
}

}  // namespace Velquin
