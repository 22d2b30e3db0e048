/*
 * Spawns the damage zone template near the player at the skill's effect event and passes itself as
 * the creator, so that DamageZoneTrigger hits with this skill's power.
 */
#include "combat/Skills/BeamAttackSkill.h"

#include "combat/Player/Player.h"
#include "combat/Skills/DamageZoneTrigger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(BeamAttackSkill, base<SkillBase>(), field(&BeamAttackSkill::damageZone, "damageZone"))

void BeamAttackSkill::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    Player* p = PLAYER.get();
    if (!p || !damageZone) return;
    engine::Transform* t = p->transform();
    engine::GameObject* clone = engine()->Instantiate(
        damageZone->root(), t->position() + engine::Vector3(0.0f, 1.0f, 1.0f), t->rotation(), MapObject());
    // The -1 keeps the template's own radius. A life of 0.5 seconds is shorter than the default
    // second between hits, which leaves one hit per entry.
    if (auto* zone = clone ? clone->GetComponent<DamageZoneTrigger>() : nullptr)
        zone->SetupDamageZone(-1.0f, kLifeSpan, this);
}

}  // namespace Velquin
