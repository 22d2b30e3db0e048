/*
 * Turns authored stats, level and worn equipment into a fighter's live values and runs what a hit
 * does to it. TakeDamage is the hub: it works out the loss from the damager's attack and this
 * fighter's defence, stores the new health, starts the knock-back, raises the events and ends in
 * the death or the get-hit animation. During play, Update also compares the fighter with the
 * current map's ArenaBounds, remembers the last place inside and restores it once the fighter is
 * out. Tweens move the transform past the physics, so slides are measured beforehand and a return
 * ends them first.
 */
#include "combat/Entity/EntityDamageable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "combat/Entity/ArenaBounds.h"
#include "combat/Equipment/Equipment.h"
#include "combat/Fight/FightHost.h"
#include "combat/Map/Map.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "framework/Core/CameraRig.h"
#include "framework/Data/DataManager.h"
#include "merge/Audio/GameSounds.h"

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
// Left between a knocked-back fighter and what stops it.
constexpr float kSlideGap = 0.05f;
// How far a fighter may sink into the floor before the floor puts it back on top.
constexpr float kSinkTolerance = 0.1f;
// A fighter brought back without a known place inside it stands this far within the arena's edge:
// inside the ring of trees and the stones before it.
constexpr float kArenaMargin = 5.0f;

std::string ToString(const engine::Vector3& v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}
}  // namespace

void EntityDamageable::Awake() {
    VQBehaviour::Awake();
    _animator = gameObject()->GetComponentInChildren<engine::Animator>();
    // Starts at the maximum as it stands now; a later gain in level or equipment raises the
    // maximum but leaves the stored health alone.
    SetCurrentHealthPoint(maxHealthPoint());
    additionalAttackFactor = 1.0f;
    additionalDefenseFactor = 1.0f;
}

engine::Animator* EntityDamageable::entityAnimator() const {
    return _animator.get();
}

int EntityDamageable::CurrentLevel() {
    DataManager* data = DATAMANAGER.get();
    return data ? data->GetLevel() : DataManager::DEFAULT_LEVEL;
}

// The pointer to member selects which field is added up, so one loop serves health, attack,
// defence and speed.
int EntityDamageable::SumWorn(int32_t Equipment::*stat) const {
    int total = 0;
    for (const engine::Ref<Equipment>* piece :
         {&handEquipment, &headEquipment, &bodyEquipment, &legEquipment})
        if (const Equipment* e = piece->get()) total += e->*stat;
    return total;
}

int EntityDamageable::GetTotalAdditionalHealthPoint() const {
    // The level multiplies the gain as it is, without subtracting a first level, so level 1
    // already earns one step.
    return CurrentLevel() * addedMaxHealthPerLevel + SumWorn(&Equipment::healthPoint);
}

int EntityDamageable::maxHealthPoint() const {
    return std::clamp(stats.baseMaxHealthPoint + GetTotalAdditionalHealthPoint(), 1, MAX_HEALTH_CAP);
}

// The factor scales only what level and equipment add, never the base. With base 10, a gain of 3
// at level 2, 4 from equipment and a factor of 1.5, this gives (6 + 4) * 1.5 = 15 and attackPower
// gives 25.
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

// Unlike attack and defence, speed has no share from the level and no factor; a skill's boost is a
// plain addend.
float EntityDamageable::GetTotalAdditionalSpeed() const {
    return static_cast<float>(SumWorn(&Equipment::speed)) + additionalSpeed;
}

float EntityDamageable::speed() const {
    return std::clamp(stats.baseSpeed + GetTotalAdditionalSpeed(), 0.0f, MAX_SPEED_CAP);
}

void EntityDamageable::SetCurrentHealthPoint(int value) {
    _currentHealthPoint = std::clamp(value, 0, maxHealthPoint());
}

// The hit counts twice, so doubling the attack quadruples the damage while doubling the defence
// halves it. Attack 20 with factor 1.5 is a hit of 30: it costs 30 against defence 30 and 15
// against defence 60. The caller must pass a defence above zero.
float EntityDamageable::RawDamage(float damagerAttack, float powerFactor, float targetDefense) {
    const float hit = damagerAttack * powerFactor;
    return hit * (hit / targetDefense);
}

int EntityDamageable::HealthAfterDamage(int health, float rawDamage, float damageReducer) {
    // Health 100, raw 30 and reducer 0.25 give 7.5 - 30 + 100 = 77.5, which rounds to the even 78.
    // The lower limit below is tested with a negated comparison so that a NaN, which fails every
    // comparison, also takes that exit instead of reaching the integer conversion.
    const float next = (damageReducer * rawDamage - rawDamage) + static_cast<float>(health);
    // Far beyond any health: saturate instead of overflowing the conversion.
    if (!(next > -1.0e9f)) return -1000000000;
    if (next > 1.0e9f) return 1000000000;
    return static_cast<int>(std::nearbyint(next));
}

void EntityDamageable::TakeDamage(float attackPower, EntityDamageable* damager, bool knockBack,
                                  float damageReducer) {
    // A fighter already at 0 takes no further hits, so later blows cannot trigger its death again
    // unless it was healed in between.
    if (_currentHealthPoint < 1) return;
    if (!damager) {
        DebugLogError("TakeDamage needs a damager", this);
        return;
    }
    const float reducer = std::clamp(damageReducer, 0.0f, 1.0f);
    // The parameter `attackPower` is the factor of this one blow and hides the method of the same
    // name; the damager's stat is read through its pointer.
    const float raw = RawDamage(damager->attackPower(), attackPower, defense());
    const int before = _currentHealthPoint;
    SetCurrentHealthPoint(HealthAfterDamage(_currentHealthPoint, raw, reducer));
    if (CameraRig* cam = CameraRig::OfRegisteredCam()) cam->CamShake(kHitShakeIntensity, kHitShakeTime);
    GameSounds::PlayHit(isPlayer);
    // Started before the death check, so a fatal blow throws the fighter back as well.
    if (knockBack) GetKnockedBack(damager);
    // Reports the health really lost after clamping: a raw loss of 30 at 10 health raises 10.
    // Handlers of both events already see the new health.
    onDamage.Raise(std::max(0, before - _currentHealthPoint));
    onHealthChange.Raise();
    // The health is read again after the events, so a handler that healed the fighter averts the
    // death. The return keeps the get-hit trigger from being set along with the death trigger.
    if (_currentHealthPoint <= 0) {
        Die();
        return;
    }
    if (engine::Animator* a = _animator.get()) a->SetTrigger(GET_HIT);
}

// Works in two stages because the slide needs the direction the turn produces: a zero-length
// look-at towards the damager, then, on its completion, a move along the reversed forward axis.
// The turn is limited to the Y axis, whatever the height difference. The callback holds a
// reference and not a bare pointer, as the fighter may be destroyed before it runs.
void EntityDamageable::GetKnockedBack(EntityDamageable* damager) {
    if (!damager) return;
    engine::Transform* self = transform();
    engine::Ref<EntityDamageable> selfRef(this);
    engine::Tweens::LookAt(*self, damager->transform()->position(), 0.0f, engine::AxisConstraint::Y,
                           engine::Vector3::up())
        .OnComplete([selfRef] {
            EntityDamageable* entity = selfRef.get();
            if (!entity) return;
            engine::Transform* t = entity->transform();
            const engine::Vector3 back = -t->forward();
            const float slide = entity->FreeSlide(back, kKnockBackDistance);
            // The time is fixed, so a slide shortened by an obstacle is slower, not briefer: 2
            // units run at 10 units per second, 1 unit at 5.
            engine::Tweens::Move(*t, t->position() + back * slide, kKnockBackTime)
                .SetEase(engine::Ease::Linear);
        });
}

float EntityDamageable::FreeSlide(const engine::Vector3& direction, float distance) const {
    engine::PhysicsWorld* physics = engine()->FindSystem<engine::PhysicsWorld>();
    const auto* capsule = gameObject()->GetComponent<engine::CapsuleCollider>();
    engine::Vector3 along(direction.x, 0.0f, direction.z);
    // Without physics, a capsule or a horizontal direction there is nothing to measure with, and
    // the full distance is granted.
    if (!physics || !capsule || along.magnitude() < 1e-4f) return distance;
    along = along.normalized();
    const engine::Vector3 across = engine::Vector3::Cross(engine::Vector3::up(), along).normalized();

    // The capsule in world units: its centre, its axis, its radius and half the length of its core.
    const engine::Transform* t = transform();
    const engine::Vector3 scale = t->lossyScale();
    const int axis = static_cast<int>(capsule->direction());
    const float axisScale = std::fabs(scale[axis]);
    // The wider of the two side scales is used, so an unevenly scaled fighter is measured at its
    // thickest.
    const float sideScale = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    const float radius = capsule->radius() * sideScale;
    const float core = std::max(0.0f, capsule->height() * axisScale * 0.5f - radius);
    engine::Vector3 local = engine::Vector3::zero();
    local[axis] = 1.0f;
    const engine::Vector3 axisDir = t->TransformDirection(local);
    const engine::Vector3 centre = t->TransformPoint(capsule->center());
    // How far the capsule extends from its centre along the slide. With radius 0.5 and core 0.5,
    // an upright capsule reaches 0.5, and one lying along the slide reaches 1.
    const float reach = core * std::fabs(engine::Vector3::Dot(axisDir, along)) + radius;
    const float halfWidth = core * std::fabs(engine::Vector3::Dot(axisDir, across)) + radius;

    // A fan of rays along the slide, over the capsule's width and height; bodies move out of the
    // way or are fighters, so only colliders without one stop it.
    float free = distance;
    // Nine level rays start at the capsule's centre line. The outer ones stay at 0.9 of the half
    // width, so a surface the capsule only brushes along its side does not stop it.
    for (const float side : {-0.9f, 0.0f, 0.9f}) {
        for (const float up : {-0.5f, 0.0f, 0.5f}) {
            const engine::Vector3 from =
                centre + across * (side * halfWidth) + engine::Vector3::up() * (up * radius);
            // The rays start inside the capsule, so their length includes its reach. All hits are
            // needed, not just the nearest, because a skipped body may stand in front of a wall.
            const auto hits = physics->RaycastAll(engine::Ray(from, along), reach + distance + kSlideGap,
                                                  engine::LayerMask::kDefaultRaycastLayers,
                                                  engine::QueryTriggerInteraction::Ignore);
            for (const engine::RaycastHit& hit : hits) {
                const engine::Collider* other = hit.collider.get();
                if (!other || other->attachedRigidbody()) continue;
                // Converts a distance from the centre into room for the capsule's front: a hit at
                // 1.8 with reach 0.5 leaves 1.25 after the gap.
                free = std::min(free, hit.distance - reach - kSlideGap);
            }
        }
    }
    // A fighter already touching an obstacle yields a negative value here, which becomes 0 so that
    // it is not moved the other way.
    return std::clamp(free, 0.0f, distance);
}

void EntityDamageable::Update() {
    VQBehaviour::Update();
    KeepInArena();
}

void EntityDamageable::KeepInArena() {
    const FightHost* g = FightHost::OfRegisteredGame();
    const Map* map = g ? g->map() : nullptr;
    if (!map || g->state() != GameStates::Playing) return;
    // The map is remembered even if it has no arena, so the search runs once per map and not every
    // frame. A place remembered on the former map means nothing on the new one, hence the reset.
    if (_arenaMap.get() != map->gameObject()) {
        _arenaMap = map->gameObject();
        _arena = map->gameObject()->GetComponentInChildren<ArenaBounds>();
        _hasBeenInArena = false;
    }
    const ArenaBounds* arena = _arena.get();
    if (!arena) return;
    const engine::Vector3 at = transform()->position();
    // With the floor at 0 and a fall depth of 1, a fighter at -0.05 is left alone, one at -0.5 is
    // lifted by StandOn and one at -1.2 is brought back. The place is recorded only after this
    // test, so it is always one inside.
    if (!arena->Contains(at)) {
        BringBack(*arena);
        return;
    }
    _lastInArena = at;
    _hasBeenInArena = true;
    // The floor catches a fighter pushed down into it (the other fighter's body pressing on it
    // from above): back on top, without the fall it had begun.
    if (at.y < arena->floorHeight() - kSinkTolerance) StandOn(arena->floorHeight());
}

void EntityDamageable::StandOn(float floor) {
    engine::Transform* t = transform();
    engine::Vector3 at = t->position();
    at.y = floor;
    t->SetPosition(at);
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>(); body && !body->isKinematic()) {
        engine::Vector3 v = body->velocity();
        // Removes only downward speed, without which the body would sink again at once; sideways
        // and upward motion stay. Kinematic bodies are left out.
        v.y = std::max(v.y, 0.0f);
        body->SetVelocity(v);
    }
}

void EntityDamageable::BringBack(const ArenaBounds& arena) {
    engine::Transform* t = transform();
    const engine::Vector3 at = t->position();
    engine::Vector3 back = _hasBeenInArena ? _lastInArena : arena.ClosestInside(at, kArenaMargin);
    // The remembered place may lie slightly below the floor, since Contains accepts points down to
    // the fall depth.
    back.y = std::max(back.y, arena.floorHeight());
    DebugLogWarning(gameObject()->name() + " left its arena at " + ToString(at) + " and is brought back to " +
                        ToString(back),
                    this);
    // What carried it out ends as if it had run its course (a charge still ends its pattern), and
    // whatever that chains on is stopped: it would start from out there.
    engine::Tweens::KillTweensOf(*t, true);
    engine::Tweens::KillTweensOf(*t, false);
    // Placed only after the tweens have ended, because completing a move puts the fighter at that
    // move's end and would undo an earlier placement.
    t->SetPosition(back);
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>(); body && !body->isKinematic())
        body->SetVelocity(engine::Vector3::zero());
}

void EntityDamageable::Heal(int healAmount) {
    // Summed wide so that a huge authored amount clamps instead of overflowing.
    const int64_t healed = static_cast<int64_t>(_currentHealthPoint) + healAmount;
    // Clamped twice: here to the general cap, so the value fits an int, then by the setter to this
    // fighter's own maximum. A negative amount can bring the health to 0 without calling Die.
    SetCurrentHealthPoint(static_cast<int>(std::clamp<int64_t>(healed, 0, MAX_HEALTH_CAP)));
    onHealthChange.Raise();
}

void EntityDamageable::Die() {
    // Handlers run before the animation trigger is set.
    onDie.Raise();
    if (engine::Animator* a = _animator.get()) a->SetTrigger(DIE);
}

// Swaps the reference and nothing else: the stats are computed on read, so the piece counts from
// the next read, while stored health stays and no event is raised. Null empties the slot, which is
// how Unequip works.
void EntityDamageable::Equip(Equipment* equipmentToEquip, EquipmentType equipmentType) {
    switch (equipmentType) {
        case EquipmentType::Hand:
            handEquipment = equipmentToEquip;
            break;
        case EquipmentType::Head:
            headEquipment = equipmentToEquip;
            break;
        case EquipmentType::Body:
            bodyEquipment = equipmentToEquip;
            break;
        case EquipmentType::Leg:
            legEquipment = equipmentToEquip;
            break;
    }
}

void EntityDamageable::Unequip(EquipmentType equipmentType) {
    Equip(nullptr, equipmentType);
}

}  // namespace Velquin
