/*
 * Spawns a ball under the current map on the effect event and hands it its destination; from then
 * on the ball looks after itself.
 */
#include "combat/Skills/FireBallAttackSkill.h"

#include "combat/Player/Player.h"
#include "combat/Skills/FireBall.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(FireBallAttackSkill, base<SkillBase>(),
                      field(&FireBallAttackSkill::fireBallPrefab, "fireBallPrefab"))

void FireBallAttackSkill::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    Player* p = PLAYER.get();
    if (!p) return;
    engine::Transform* t = p->transform();
    // The destination is measured from the player, not the spawn point: at the origin, facing +z
    // with range 8, the ball flies from (0, 1, 1) to (0, 1, 8).
    if (fireBallPrefab) {
        engine::GameObject* clone =
            engine()->Instantiate(fireBallPrefab->root(), t->position() + engine::Vector3(0.0f, 1.0f, 1.0f),
                                  engine::Quaternion::identity(), MapObject());
        if (auto* ball = clone ? clone->GetComponent<FireBall>() : nullptr)
            ball->SetupFireBall(t->position() + engine::Vector3::up() + t->forward() * range);
    }
    p->canMove = true;
}

}  // namespace Velquin
