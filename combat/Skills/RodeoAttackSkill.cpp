/*
 * Shakes the camera, places a damage zone at the player's position and spawns the hit effect
 * there, all at the effect event. The zone does the hitting, with this skill's power.
 */
#include "combat/Skills/RodeoAttackSkill.h"

#include "combat/Player/Player.h"
#include "combat/Skills/DamageZoneTrigger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "framework/Core/CameraRig.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(RodeoAttackSkill, base<SkillBase>(),
                      field(&RodeoAttackSkill::damageZoneTriggerPrefab, "damageZoneTriggerPrefab"))

void RodeoAttackSkill::StartSkillEffect() {
    Player* p = PLAYER.get();
    if (!p) return;
    if (CameraRig* c = CameraRig::OfRegisteredCam()) c->CamShake(2.5f, 0.25f);
    const engine::Vector3 at = p->transform()->position();
    // Without a template there is no damage, but the shake and the effect still come.
    if (damageZoneTriggerPrefab) {
        engine::GameObject* clone = engine()->Instantiate(damageZoneTriggerPrefab->root(), at,
                                                          engine::Quaternion::identity(), MapObject());
        // Here range becomes the sphere's radius. The zone is not attached to the player and lasts
        // 0.4 seconds where the stomp landed.
        if (auto* zone = clone ? clone->GetComponent<DamageZoneTrigger>() : nullptr)
            zone->SetupDamageZone(range, kLifeSpan, this);
    }
    SpawnHitEffect(at);
}

}  // namespace Velquin
