/*
 * Hits the current map's enemy for as long as a solid collider tagged Enemy stays in a sphere
 * trigger. Each collider that enters gets its own HitLoop routine, stored beside it in _inside,
 * and its exit stops that routine. The collider only starts the hits: the damage goes to the map's
 * enemy, with the power of the skill given to SetupDamageZone.
 */
#include "combat/Skills/DamageZoneTrigger.h"

#include <algorithm>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(DamageZoneTrigger,
                      field(&DamageZoneTrigger::delayBetweenTwoHits, "delayBetweenTwoHits"),
                      field(&DamageZoneTrigger::knockBack, "knockBack"))

void DamageZoneTrigger::Awake() {
    VQBehaviour::Awake();
    _collider = gameObject()->GetComponent<engine::SphereCollider>();
    if (!_collider) DebugLogError("DamageZoneTrigger needs a sphere collider on its object", this);
}

void DamageZoneTrigger::SetupDamageZone(float range, float lifeSpan, SkillBase* skillCreator) {
    // RodeoAttackSkill passes its range as the radius, while BeamAttackSkill passes -1 to leave
    // the radius alone.
    if (range >= 0.0f) {
        if (engine::SphereCollider* s = _collider.get()) s->SetRadius(range);
    }
    _skillCreator = skillCreator;
    engine()->Destroy(gameObject(), lifeSpan);
}

bool DamageZoneTrigger::IsEnemyBody(const engine::Collider& other) {
    const engine::GameObject* object = other.gameObject();
    return !other.isTrigger() && object && object->CompareTag("Enemy");
}

void DamageZoneTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsEnemyBody(other)) return;
    // Drops an entry already held for this collider, since a second loop beside the first would
    // double its hits.
    OnTriggerExit(other);
    _inside.push_back({engine::Ref<engine::Collider>(&other), StartRoutine(HitLoop())});
}

void DamageZoneTrigger::OnTriggerExit(engine::Collider& other) {
    auto it = std::find_if(_inside.begin(), _inside.end(),
                           [&](const Inside& in) { return in.collider.get() == &other; });
    // Exits of colliders that were never recorded, such as those without the tag, end here.
    if (it == _inside.end()) return;
    StopRoutine(it->loop);
    _inside.erase(it);
}

void DamageZoneTrigger::Hit() const {
    Player* p = PLAYER.get();
    Map* map = Map::Current();
    EnemyBehaviour* enemy = map ? map->enemy.get() : nullptr;
    if (!p || !enemy) return;
    const SkillBase* power = _skillCreator.get();
    // A zone that was never set up (inside a ball) hits with the attack button's skill.
    if (!power) power = p->currentAttackSkill();
    if (!power) {
        DebugLogError("DamageZoneTrigger has no skill to take its power from", this);
        return;
    }
    enemy->TakeDamage(power->skillPower, p, knockBack, 0.0f);
}

engine::Routine DamageZoneTrigger::HitLoop() {
    for (;;) {
        Hit();
        co_await engine::WaitForSeconds{delayBetweenTwoHits};
    }
}

}  // namespace Velquin
