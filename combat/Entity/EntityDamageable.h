#pragma once
// Common base of the two fighters: authored stats, current health, worn equipment and the skills'
// run-time modifiers; takes hits with the damage formula, is knocked back, heals and dies.
// Derived stats are computed on every read from the stats, the level and what is worn.
#include <cstdint>

#include "combat/Entity/EntityStats.h"
#include "combat/Equipment/EquipmentType.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Velquin {

class ArenaBounds;
class Equipment;

class EntityDamageable : public VQBehaviour {
public:
    static constexpr int32_t MAX_HEALTH_CAP = 9999;
    static constexpr float MAX_ATTACK_CAP = 999.0f;
    static constexpr float MAX_DEFENSE_CAP = 999.0f;
    static constexpr float MAX_SPEED_CAP = 99.0f;
    // Animator parameter ids of the triggers "Die" and "GetHit".
    static const int DIE;
    static const int GET_HIT;

    engine::Event<> onHealthChange;
    // Raised by every hit that TakeDamage lets through, just before onHealthChange, with the health
    // it took (0 when a reducer cancelled it all): what hit feedback shows.
    engine::Event<int> onDamage;
    engine::Event<> onDie;

    EntityStats stats;
    float additionalAttackFactor = 1.0f;
    float additionalDefenseFactor = 1.0f;
    // Authored, and kept at creation: the speed skill adds to it for its duration.
    float additionalSpeed = 0.0f;
    int32_t addedMaxHealthPerLevel = 0;
    float addedAttackPerLevel = 0.0f;
    float addedDefensePerLevel = 0.0f;
    bool isPlayer = false;
    engine::Ref<Equipment> handEquipment;
    engine::Ref<Equipment> headEquipment;
    engine::Ref<Equipment> bodyEquipment;
    engine::Ref<Equipment> legEquipment;

    int GetTotalAdditionalHealthPoint() const;
    // Clamped to 1..9999.
    int maxHealthPoint() const;
    float GetTotalAdditionalAttack() const;
    // Clamped to 0..999.
    float attackPower() const;
    float GetTotalAdditionalDefense() const;
    // Clamped to 1..999, so the damage formula never divides by zero.
    float defense() const;
    float GetTotalAdditionalSpeed() const;
    // Clamped to 0..99.
    float speed() const;
    int currentHealthPoint() const { return _currentHealthPoint; }
    // Clamps to 0..maxHealthPoint; raises nothing.
    void SetCurrentHealthPoint(int value);
    bool isDead() const { return _currentHealthPoint <= 0; }
    engine::Animator* entityAnimator() const;

    // One hit of power factor `attackPower` from `damager`; `damageReducer` (clamped to 0..1) is
    // the share of the loss that is cancelled. Ignored while the health is below 1.
    void TakeDamage(float attackPower, EntityDamageable* damager, bool knockBack, float damageReducer);
    // Turns to face the damager (on the next tween step), then slides 2 units straight back, or
    // less where a wall, a tree or a rock stands in the way: the slide is a tween, which the
    // physics would not stop.
    void GetKnockedBack(EntityDamageable* damager);
    // Clamped to the maximum; also brings a fighter at 0 back to life.
    void Heal(int healAmount);
    virtual void Die();
    // How far the fighter's capsule can slide along the horizontal `direction`, up to `distance`,
    // before it meets a collider without a body (a wall, a tree, a rock): moves made by tweens go
    // through them otherwise.
    float FreeSlide(const engine::Vector3& direction, float distance) const;
    void Equip(Equipment* equipmentToEquip, EquipmentType equipmentType);
    void Unequip(EquipmentType equipmentType);

    // The new health after a raw loss of `rawDamage` with `damageReducer` (already clamped) cancelled,
    // before clamping: single precision, halves to the even neighbour.
    static int HealthAfterDamage(int health, float rawDamage, float damageReducer);
    // (A × p)² ÷ D in single precision.
    static float RawDamage(float damagerAttack, float powerFactor, float targetDefense);

protected:
    void Awake() override;
    // Keeps the fighter in the arena of the fight.
    void Update() override;

    engine::Ref<engine::Animator> _animator;
    int32_t _currentHealthPoint = 0;

private:
    VQ_REGISTRATION_ACCESS(EntityDamageable)

    // One stat summed over the worn pieces (hand, head, body, leg; empty ones skipped).
    int SumWorn(int32_t Equipment::*stat) const;
    static int CurrentLevel();
    // During a fight, a fighter found outside its arena goes back to where it last stood inside it.
    void KeepInArena();
    void BringBack(const ArenaBounds& arena);
    // Puts the fighter on the floor at height `floor`, stopping any fall.
    void StandOn(float floor);

    // The arena of the current map, looked up again when the map changes.
    engine::Ref<ArenaBounds> _arena;
    engine::Ref<engine::GameObject> _arenaMap;
    engine::Vector3 _lastInArena;
    bool _hasBeenInArena = false;
};

}  // namespace Velquin
