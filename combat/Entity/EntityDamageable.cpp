#include "combat/Entity/EntityDamageable.h"

#include <algorithm>
#include <cmath>

#include "combat/Equipment/Equipment.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "framework/Data/DataManager.h"
#include "game/Audio/GameSounds.h"
#include "game/Camera/Cam.h"

namespace Velquin {

// A fighter starts with some health and never loses health by gaining levels.
VQ_REGISTER_RECORD(EntityStats,
                   field(&EntityStats::baseMaxHealthPoint, "baseMaxHealthPoint", engine::Within(1, 9999)),
                   field(&EntityStats::baseAttackPower, "baseAttackPower"),
                   field(&EntityStats::baseDefense, "baseDefense"),
                   field(&EntityStats::baseSpeed, "baseSpeed"),
                   field(&EntityStats::addedHealthPerLevel, "addedHealthPerLevel", engine::Within(0, 9999)),
                   field(&EntityStats::addedAttackPerLevel, "addedAttackPerLevel"),
                   field(&EntityStats::addedDefensePerLevel, "addedDefensePerLevel"))

VQ_REGISTER_COMPONENT(EntityDamageable, field(&EntityDamageable::stats, "stats"),
                      field(&EntityDamageable::additionalSpeed, "additionalSpeed"),
                      field(&EntityDamageable::addedMaxHealthPerLevel, "addedMaxHealthPerLevel"),
                      field(&EntityDamageable::addedAttackPerLevel, "addedAttackPerLevel"),
                      field(&EntityDamageable::addedDefensePerLevel, "addedDefensePerLevel"),
                      field(&EntityDamageable::isPlayer, "isPlayer"))

const int EntityDamageable::DIE = engine::Animator::StringToHash("Die");
const int EntityDamageable::GET_HIT = engine::Animator::StringToHash("GetHit");

namespace {
// Every hit shakes the camera the same way.
constexpr float kHitShakeIntensity = 2.5f;
constexpr float kHitShakeTime = 0.25f;
constexpr float kKnockBackDistance = 2.0f;
constexpr float kKnockBackTime = 0.2f;
}  // namespace

void EntityDamageable::Awake() {
    VQBehaviour::Awake();
    _animator = gameObject()->GetComponentInChildren<engine::Animator>();
    SetCurrentHealthPoint(maxHealthPoint());
    additionalAttackFactor = 1.0f;
    additionalDefenseFactor = 1.0f;
}

engine::Animator* EntityDamageable::entityAnimator() const { return _animator.get(); }

int EntityDamageable::CurrentLevel() {
    DataManager* data = DATAMANAGER.get();
    return data ? data->GetLevel() : DataManager::DEFAULT_LEVEL;
}

int EntityDamageable::SumWorn(int32_t Equipment::*stat) const {
    int total = 0;
    for (const engine::Ref<Equipment>* piece : {&handEquipment, &headEquipment, &bodyEquipment, &legEquipment})
        if (const Equipment* e = piece->get()) total += e->*stat;
    return total;
}

int EntityDamageable::GetTotalAdditionalHealthPoint() const {
    return CurrentLevel() * addedMaxHealthPerLevel + SumWorn(&Equipment::healthPoint);
}

int EntityDamageable::maxHealthPoint() const {
    return std::clamp(stats.baseMaxHealthPoint + GetTotalAdditionalHealthPoint(), 1, MAX_HEALTH_CAP);
}

float EntityDamageable::GetTotalAdditionalAttack() const {
    return (addedAttackPerLevel * static_cast<float>(CurrentLevel()) +
            static_cast<float>(SumWorn(&Equipment::attack))) *
           additionalAttackFactor;
}

float EntityDamageable::attackPower() const {
    return std::clamp(stats.baseAttackPower + GetTotalAdditionalAttack(), 0.0f, MAX_ATTACK_CAP);
}

float EntityDamageable::GetTotalAdditionalDefense() const {
    return (addedDefensePerLevel * static_cast<float>(CurrentLevel()) +
            static_cast<float>(SumWorn(&Equipment::defense))) *
           additionalDefenseFactor;
}

float EntityDamageable::defense() const {
    return std::clamp(stats.baseDefense + GetTotalAdditionalDefense(), 1.0f, MAX_DEFENSE_CAP);
}

float EntityDamageable::GetTotalAdditionalSpeed() const {
    return static_cast<float>(SumWorn(&Equipment::speed)) + additionalSpeed;
}

float EntityDamageable::speed() const {
    return std::clamp(stats.baseSpeed + GetTotalAdditionalSpeed(), 0.0f, MAX_SPEED_CAP);
}

void EntityDamageable::SetCurrentHealthPoint(int value) {
    _currentHealthPoint = std::clamp(value, 0, maxHealthPoint());
}

float EntityDamageable::RawDamage(float damagerAttack, float powerFactor, float targetDefense) {
    const float hit = damagerAttack * powerFactor;
    return hit * (hit / targetDefense);
}

int EntityDamageable::HealthAfterDamage(int health, float rawDamage, float damageReducer) {
    const float next = (damageReducer * rawDamage - rawDamage) + static_cast<float>(health);
    // Far beyond any health: saturate instead of overflowing the conversion.
    if (!(next > -1.0e9f)) return -1000000000;
    if (next > 1.0e9f) return 1000000000;
    return static_cast<int>(std::nearbyint(next));
}

void EntityDamageable::TakeDamage(float attackPower, EntityDamageable* damager, bool knockBack,
                                  float damageReducer) {
    if (_currentHealthPoint < 1) return;
    if (!damager) {
        DebugLogError("TakeDamage needs a damager", this);
        return;
    }
    const float reducer = std::clamp(damageReducer, 0.0f, 1.0f);
    const float raw = RawDamage(damager->attackPower(), attackPower, defense());
    SetCurrentHealthPoint(HealthAfterDamage(_currentHealthPoint, raw, reducer));
    if (Cam* cam = CAM.get()) cam->CamShake(kHitShakeIntensity, kHitShakeTime);
    GameSounds::PlayHit(isPlayer);
    if (knockBack) GetKnockedBack(damager);
    onHealthChange.Raise();
    if (_currentHealthPoint <= 0) {
        Die();
        return;
    }
    if (engine::Animator* a = _animator.get()) a->SetTrigger(GET_HIT);
}

void EntityDamageable::GetKnockedBack(EntityDamageable* damager) {
    if (!damager) return;
    engine::Transform* self = transform();
    engine::Ref<engine::Transform> selfRef(self);
    engine::Tweens::LookAt(*self, damager->transform()->position(), 0.0f, engine::AxisConstraint::Y,
                           engine::Vector3::up())
        .OnComplete([selfRef] {
            engine::Transform* t = selfRef.get();
            if (!t) return;
            const engine::Vector3 back = t->position() - t->forward() * kKnockBackDistance;
            engine::Tweens::Move(*t, back, kKnockBackTime).SetEase(engine::Ease::Linear);
        });
}

void EntityDamageable::Heal(int healAmount) {
    // Summed wide so that a huge authored amount clamps instead of overflowing.
    const int64_t healed = static_cast<int64_t>(_currentHealthPoint) + healAmount;
    SetCurrentHealthPoint(static_cast<int>(std::clamp<int64_t>(healed, 0, MAX_HEALTH_CAP)));
    onHealthChange.Raise();
}

void EntityDamageable::Die() {
    onDie.Raise();
    if (engine::Animator* a = _animator.get()) a->SetTrigger(DIE);
}

void EntityDamageable::Equip(Equipment* equipmentToEquip, EquipmentType equipmentType) {
    switch (equipmentType) {
        case EquipmentType::Hand: handEquipment = equipmentToEquip; break;
        case EquipmentType::Head: headEquipment = equipmentToEquip; break;
        case EquipmentType::Body: bodyEquipment = equipmentToEquip; break;
        case EquipmentType::Leg: legEquipment = equipmentToEquip; break;
    }
}

void EntityDamageable::Unequip(EquipmentType equipmentType) { Equip(nullptr, equipmentType); }

}  // namespace Velquin
