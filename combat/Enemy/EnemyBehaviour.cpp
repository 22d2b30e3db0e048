/*
 * Builds an enemy for the current level, then drives its attack cycle. Awake collects the
 * patterns, draws a skin and sets the stats; a change to the Playing state calls
 * StartAttackAction, which waits and lets SelectNextPattern choose. The chosen pattern plays at
 * once, or after Update has walked the enemy into range through GetCloserToTarget. Its
 * onEndPattern leads back to StartAttackAction, where the deaths of both fighters are checked.
 * _currentPatternIndex, _getCloser and canLookAtTarget carry the state between these steps, and
 * the pattern itself also writes canLookAtTarget.
 */
#include "combat/Enemy/EnemyBehaviour.h"

#include "combat/Enemy/EnemyPattern.h"
#include "combat/Fight/FightHost.h"
#include "combat/Player/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "framework/Data/DataManager.h"

namespace Velquin {

namespace {
constexpr float kLookAtTime = 0.1f;
constexpr float kWalkSpeedX = 0.1f;
constexpr float kWinDelay = 1.0f;
// Up to this level the health grows by 15 a level; from the next one by 25, so it doubles there.
constexpr int kLastGentleLevel = 5;
constexpr int kGentleHealthPerLevel = 15;
constexpr int kHardHealthPerLevel = 25;
constexpr float kBaseSpeed = 3.0f;
// An authored health bonus a level may lower the scaling down to this, so that the first level's
// enemy outlasts the opening bite of a new dinosaur (about 9 health); below it the enemy would fall
// to the first hit, or have no health at all.
constexpr int kMinHealthPerLevel = 10;
}  // namespace

// The lower bound works out to 10 - 15 = -5, taken from the gentle rate because that is the
// smaller of the two.
VQ_REGISTER_COMPONENT(EnemyBehaviour, base<EntityDamageable>(),
                      field(&EnemyBehaviour::addedMaxHealthPerLevel, "addedMaxHealthPerLevel",
                            engine::Within(kMinHealthPerLevel - kGentleHealthPerLevel, 9999,
                                           "the enemy keeps at least 10 health a level")),
                      field(&EnemyBehaviour::canLookAtTarget, "canLookAtTarget"),
                      field(&EnemyBehaviour::delayBetweenTwoPatterns, "delayBetweenTwoPatterns"),
                      field(&EnemyBehaviour::nextPatternIsRandom, "nextPatternIsRandom"),
                      field(&EnemyBehaviour::materials, "materials"),
                      field(&EnemyBehaviour::renderer, "renderer"))

const int EnemyBehaviour::SPEED_X = engine::Animator::StringToHash("SpeedX");
const int EnemyBehaviour::ATTACK_TYPE = engine::Animator::StringToHash("AttackType");
const int EnemyBehaviour::ATTACK = engine::Animator::StringToHash("Attack");

void EnemyBehaviour::Awake() {
    EntityDamageable::Awake();
    engine::GameObject* self = gameObject();
    animator = self->GetComponentInChildren<engine::Animator>();
    // The order found here is the order of play when nextPatternIsRandom is off.
    for (EnemyPattern* pattern : self->GetComponentsInChildren<EnemyPattern>())
        _patterns.emplace_back(pattern);
    // An enemy without skins keeps the look of its model.
    if (!materials.empty()) {
        const int skin = engine()->random().Range(0, static_cast<int>(materials.size()));
        const std::shared_ptr<engine::Material>& drawn = materials[static_cast<size_t>(skin)];
        if (engine::Renderer* r = renderer.get()) {
            // The whole hide wears the drawn skin: every part authored in the body's skin follows it,
            // so the enemy reads as one creature of one colour.
            const std::shared_ptr<engine::Material> authored = r->sharedMaterial();
            // Parts match by sharing the same material object, not by looking alike; the body's
            // own is read before the swap, or nothing would match.
            if (authored && authored != drawn)
                for (engine::Renderer* part : self->GetComponentsInChildren<engine::Renderer>(true))
                    if (part->sharedMaterial() == authored) part->SetSharedMaterial(drawn);
            r->SetSharedMaterial(drawn);
        }
    }
    AutoSetupStats();
}

void EnemyBehaviour::AutoSetupStats() {
    DataManager* data = DATAMANAGER.get();
    const int level = data ? data->GetLevel() : DataManager::DEFAULT_LEVEL;
    // The steeper rate applies to the whole level, not only to the levels past the fifth: level 5
    // gives 5 * 15 = 75 health and level 6 gives 6 * 25 = 150.
    stats.baseMaxHealthPoint =
        level * (level <= kLastGentleLevel ? kGentleHealthPerLevel : kHardHealthPerLevel);
    SetCurrentHealthPoint(maxHealthPoint());
    // Attack and defence both start at 1 on level 1 and grow in a straight line: level 5 gives an
    // attack power of 3 and a defence of 2.
    stats.baseAttackPower = 1.0f + 0.5f * static_cast<float>(level - 1);
    stats.baseDefense = 1.0f + 0.25f * static_cast<float>(level - 1);
    stats.baseSpeed = kBaseSpeed;
}

void EnemyBehaviour::Start() {
    EntityDamageable::Start();
    if (GameStateEvents* g = GameStateEvents::OfRegisteredGame())
        _onStateChange = g->onStateChange.Subscribe(*this, [this](GameStates state) { OnStartFight(state); });
}

void EnemyBehaviour::OnDestroy() {
    EntityDamageable::OnDestroy();
    _onStateChange.Disconnect();
    _onEndPattern.Disconnect();
}

void EnemyBehaviour::OnStartFight(GameStates gameState) {
    if (gameState == GameStates::Playing) StartAttackAction();
}

EnemyPattern* EnemyBehaviour::currentPattern() const {
    if (_currentPatternIndex < 0 || _currentPatternIndex >= static_cast<int>(_patterns.size()))
        return nullptr;
    return _patterns[static_cast<size_t>(_currentPatternIndex)].get();
}

void EnemyBehaviour::StartAttackAction() {
    // The pattern that just ended must not call back into the cycle; at -1 none has been chosen
    // yet.
    if (_currentPatternIndex != -1) _onEndPattern.Disconnect();
    // Deaths are only looked at here, between patterns: a pattern under way finishes its steps.
    const Player* p = PLAYER.get();
    if (!p || p->isDead() || isDead()) return;
    // PlayPattern may have stopped the turning for the attack; the enemy follows the player again
    // through the pause.
    canLookAtTarget = true;
    InvokeCallback(
        delayBetweenTwoPatterns, [this] { SelectNextPattern(); }, false);
}

void EnemyBehaviour::SelectNextPattern() {
    if (isDead()) return;
    const int count = static_cast<int>(_patterns.size());
    if (count == 0) {
        DebugLogError("EnemyBehaviour : no attack pattern among the enemy's children", this);
        return;
    }
    // In order, the first step from -1 gives 0, and three patterns then run 0, 1, 2, 0.
    _currentPatternIndex =
        nextPatternIsRandom ? engine()->random().Range(0, count) : (_currentPatternIndex + 1) % count;
    EnemyPattern* pattern = currentPattern();
    if (!pattern) {
        DebugLogError("EnemyBehaviour : the chosen attack pattern was destroyed", this);
        return;
    }
    // Subscribed before the pattern can play, so its end finds the cycle listening.
    _onEndPattern = pattern->onEndPattern.Subscribe(*this, [this] { StartAttackAction(); });
    if (pattern->shouldBeCloseEnoughToStartPattern)
        _getCloser = true;
    else
        pattern->PlayPattern();
}

void EnemyBehaviour::LookAtPlayer() {
    const Player* p = PLAYER.get();
    if (!p) return;
    _lookAt.Kill();
    _lookAt = engine::Tweens::LookAt(*transform(), p->transform()->position(), kLookAtTime)
                  .SetEase(engine::Ease::Linear);
}

void EnemyBehaviour::Update() {
    EntityDamageable::Update();
    if (canLookAtTarget) LookAtPlayer();
    if (_getCloser && !isDead()) GetCloserToTarget();
}

void EnemyBehaviour::GetCloserToTarget() {
    const Player* p = PLAYER.get();
    EnemyPattern* pattern = currentPattern();
    if (!p || !pattern) {
        _getCloser = false;
        return;
    }
    engine::Animator* a = animator.get();
    engine::Transform* self = transform();
    if (engine::Vector3::Distance(self->position(), p->transform()->position()) > pattern->attackRange) {
        if (a) a->SetFloat(SPEED_X, kWalkSpeedX);
        LookAtPlayer();
        // The step follows the current heading, which LookAtPlayer is still turning, so the path
        // can curve; at speed 3 a frame of 0.02 s covers 0.06.
        self->SetPosition(self->position() + self->forward() * (speed() * engine()->time().deltaTime()));
        return;
    }
    // Cleared before playing, or the next Update would play the pattern again.
    _getCloser = false;
    if (a) a->SetFloat(SPEED_X, 0.0f);
    pattern->PlayPattern();
}

void EnemyBehaviour::SetAttackAnimation(int n) {
    // Without an animator the attack still runs, as the patterns do not wait for the clips to time
    // their hits.
    engine::Animator* a = animator.get();
    if (!a) return;
    a->SetTrigger(ATTACK);
    a->SetInteger(ATTACK_TYPE, n);
}

void EnemyBehaviour::Die() {
    EntityDamageable::Die();
    FightHost* g = FightHost::OfRegisteredGame();
    // The number is taken at the death, so Win is told which fight was won even if another has
    // begun within the second.
    const int fight = g ? g->fightNumber() : 0;
    InvokeCallback(
        kWinDelay,
        [fight] {
            if (FightHost* current = FightHost::OfRegisteredGame()) current->Win(fight);
        },
        false);
}

}  // namespace Velquin
