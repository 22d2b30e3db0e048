/*
 * Runs the dinosaur the user plays: its type, skill animations, contact hits, death and return
 * home. Awake caches components, registers the player and sets up the first type; SwitchType later
 * takes the same path through SetupType and ApplyType, with a leap out and a leap back around it.
 * Skills are not stored here but read from the fight buttons, which the equipment slots fill.
 * Attack triggers a skill's animation and EndSkillAnimation gives movement back, with
 * _skillAnimationStarted carrying the state between them.
 */
#include "combat/Player/Player.h"

#include <algorithm>
#include <string>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Fight/FightHost.h"
#include "combat/Skills/SkillAnimatorEvent.h"
#include "combat/Skills/SkillBase.h"
#include "combat/Skills/SkillHolder.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Joystick.h"
#include "framework/Data/DataManager.h"
#include "merge/Grid/HomeBoards.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"

namespace Velquin {

VQ_REGISTER_ENUM(PlayerDinosaurType, {PlayerDinosaurType::Average, "Average"},
                 {PlayerDinosaurType::Attack, "Attack"}, {PlayerDinosaurType::Defense, "Defense"})

VQ_REGISTER_COMPONENT(Player, base<EntityDamageable>(), field(&Player::canHitByContact, "canHitByContact"),
                      field(&Player::damageReducer, "damageReducer"), field(&Player::canMove, "canMove"),
                      field(&Player::currentType, "currentType"),
                      field(&Player::statsType, "statsType",
                            engine::OnePer(Player::kTypeCount,
                                           "a stat record per dinosaur type (Average, Attack, Defense)")),
                      field(&Player::typeMaterial, "typeMaterial"), field(&Player::hasShield, "hasShield"))

const int Player::ATTACK = engine::Animator::StringToHash("Attack");
const int Player::ATTACK_TYPE = engine::Animator::StringToHash("AttackType");
const int Player::JUMP = engine::Animator::StringToHash("Jump");

Player* VQBehaviour::player() const {
    return PLAYER.get();
}
void VQBehaviour::SetPlayer(Player* p) {
    PLAYER = p;
}

namespace {
// The leap of a type switch: out 2.5 units forward, back in from 2.5 units behind home, so the
// dinosaur never leaves the home camera's picture while it changes.
constexpr float kLeapOutDistance = 2.5f;
constexpr float kLeapOutPower = 2.0f;
constexpr float kLeapOutDelay = 0.4f;
constexpr float kLeapTime = 0.5f;
constexpr float kSwitchWait = 1.0f;
// Twice kLeapOutDistance: from 2.5 ahead of home, a step of 5 back gives 2.5 behind it.
constexpr float kLeapBackDistance = 5.0f;
constexpr float kLeapBackPower = 1.0f;
constexpr float kLeapBackDelay = 0.5f;
constexpr float kLoseDelay = 1.0f;

// Tests one condition against a number: Greater with threshold 1 holds for 2 but not for 1. Modes
// that do not compare numbers count as met, so they never rule a transition out.
bool IntConditionHolds(const engine::AnimatorController::Condition& c, int value) {
    const auto v = static_cast<float>(value);
    switch (c.mode) {
        case engine::AnimatorConditionMode::Greater:
            return v > c.threshold;
        case engine::AnimatorConditionMode::Less:
            return v < c.threshold;
        case engine::AnimatorConditionMode::Equals:
            return v == c.threshold;
        case engine::AnimatorConditionMode::NotEqual:
            return v != c.threshold;
        default:
            return true;
    }
}

// Whether the state is an attack animation, which hands the joystick back with its end event.
bool HasEndEvent(const engine::Animator::StateInfo& info) {
    if (!info.state) return false;
    return std::any_of(info.state->events.begin(), info.state->events.end(),
                       [](const engine::AnimationEventDef& e) { return e.function == "EndAnim"; });
}

SkillBase* SkillOf(const SkillHolder* button) {
    return button ? button->HeldSkill() : nullptr;
}
}  // namespace

void Player::Awake() {
    EntityDamageable::Awake();
    engine::GameObject* self = gameObject();
    animator = self->GetComponentInChildren<engine::Animator>();
    _rigidbody = self->GetComponent<engine::Rigidbody>();
    _renderer = self->GetComponentInChildren<engine::Renderer>();
    _capsuleCollider = self->GetComponent<engine::CapsuleCollider>();
    _skillAnimatorEvent = self->GetComponentInChildren<SkillAnimatorEvent>();
    // Has to precede SetupType: putting a piece on again there reads PLAYER, both for the current
    // type and to add the piece.
    SetPlayer(this);
    _initialPosition = transform()->position();
    _initialRotation = transform()->rotation();
    SetupType(false);
}

void Player::Start() {
    EntityDamageable::Start();
    // The first type is always playable.
    if (DataManager* data = DATAMANAGER.get()) data->SetDinosaurTypeUnlocked(PlayerDinosaurType::Average);
}

void Player::Update() {
    EntityDamageable::Update();
    const engine::Input* input = engine()->FindSystem<engine::Input>();
    if (input && input->GetKeyDown("n")) Die();
}

SkillAnimatorEvent* Player::skillAnimatorEvent() const {
    return _skillAnimatorEvent.get();
}

// Read from the button on each call, so the answer follows the equipment as it changes; null
// without a game or a button.
SkillBase* Player::currentAttackSkill() const {
    const FightHost* g = FightHost::OfRegisteredGame();
    return g ? SkillOf(g->FightSkillButton(true)) : nullptr;
}

SkillBase* Player::currentSupportSkill() const {
    const FightHost* g = FightHost::OfRegisteredGame();
    return g ? SkillOf(g->FightSkillButton(false)) : nullptr;
}

// Steps through the types in a ring: with three types, forward from 2 gives (2 + 1) % 3 = 0, and
// back from 0 gives 2.
void Player::SwitchType(bool addType) {
    const int type = static_cast<int>(currentType);
    const int next = addType ? (type + 1) % kTypeCount : (type == 0 ? kTypeCount - 1 : type - 1);
    currentType = static_cast<PlayerDinosaurType>(next);
    SetupType(true);
}

// With animation, the capsule and the play button go off at once and the type changes after
// kSwitchWait. currentType must already hold the new type, since ApplyType reads it when the
// callback runs.
void Player::SetupType(bool withAnimation) {
    float wait = 0.0f;
    if (withAnimation) {
        if (engine::CapsuleCollider* capsule = _capsuleCollider.get()) capsule->SetEnabled(false);
        if (FightHost* g = FightHost::OfRegisteredGame()) g->SetPlayInteractable(false);
        if (engine::Animator* a = animator.get()) a->SetTrigger(JUMP);
        engine::Transform* t = transform();
        engine::Tweens::Jump(*t, t->position() + t->forward() * kLeapOutDistance, kLeapOutPower, 1, kLeapTime)
            .SetDelay(kLeapOutDelay)
            .SetEase(engine::Ease::Linear);
        wait = kSwitchWait;
    }
    InvokeCallback(
        wait, [this, withAnimation] { ApplyType(withAnimation); }, false);
}

void Player::ApplyType(bool withAnimation) {
    const auto type = static_cast<size_t>(currentType);
    if (type < typeMaterial.size() && typeMaterial[type]) {
        if (engine::Renderer* r = _renderer.get()) r->SetSharedMaterial(typeMaterial[type]);
    }
    if (type < statsType.size()) {
        const EntityStats& typed = statsType[type];
        stats.baseMaxHealthPoint = typed.baseMaxHealthPoint;
        addedMaxHealthPerLevel = typed.addedHealthPerLevel;
        addedAttackPerLevel = typed.addedAttackPerLevel;
        addedDefensePerLevel = typed.addedDefensePerLevel;
        // Comes after the new base and per-level health values are in, so the refill can reach the
        // new type's maximum.
        SetCurrentHealthPoint(maxHealthPoint());
        stats.baseAttackPower = typed.baseAttackPower;
        stats.baseDefense = typed.baseDefense;
        stats.baseSpeed = typed.baseSpeed;
    } else {
        // Documents are refused at load for this (field statsType); only a player made in code gets here.
        DebugLogError("Player: field statsType: no entry for dinosaur type " + std::to_string(type) + " (" +
                          std::string(ToString(currentType)) + ")",
                      this);
    }

    // The same registered game, seen by the fight and by the boards.
    const FightHost* g = FightHost::OfRegisteredGame();
    HomeBoards* home = HomeBoards::OfRegisteredGame();
    // After a switch the buttons still hold the previous type's skills, so a held skill only tells
    // that a piece is worn. Equip wears that piece anew, and its giver picks the skill for
    // currentType. Without an attack skill the hand slot is not asked, so it does not turn the
    // play button back on.
    if (g && home) {
        // Hands the new type's skills to the buttons (and the play button back with the hand skill).
        if (currentAttackSkill())
            if (EquipmentSlot* hand = g->HandSlot()) hand->Equip();
        if (currentSupportSkill())
            if (EquipmentSlot* head = g->HeadSlot()) head->Equip();
        DataManager* data = DATAMANAGER.get();
        if (data && data->GetDinosaurTypeUnlocked(currentType)) {
            home->ShowUnlockedHomeUI(true);
        } else {
            home->ShowUnlockedHomeUI(false);
            // The second argument grows with the type: 3 for type 1, 5 for type 2.
            if (UnlockTypeMergeSlot* unlock = home->UnlockSlot())
                unlock->SetupSlot(currentType, 2 * static_cast<int>(currentType) + 1);
        }
    }

    if (!withAnimation) return;
    if (engine::Animator* a = animator.get()) a->SetTrigger(JUMP);
    engine::Transform* t = transform();
    t->SetPosition(t->position() - t->forward() * kLeapBackDistance);
    // The callback keeps a reference to the capsule and checks it on landing, since the capsule
    // may be gone by then. The leap ends 0.5 + 0.5 = 1 second after the type change, about 2
    // seconds after the switch began.
    engine::Ref<engine::CapsuleCollider> capsule = _capsuleCollider;
    engine::Tweens::Jump(*t, _initialPosition, kLeapBackPower, 1, kLeapTime)
        .SetDelay(kLeapBackDelay)
        .SetEase(engine::Ease::Linear)
        .OnComplete([capsule] {
            if (engine::CapsuleCollider* c = capsule.get()) c->SetEnabled(true);
        });
}

// A null skill plays the attack for the AttackType already on the animator. That parameter is read
// here, not written.
void Player::Attack(SkillBase* skill) {
    if (SkillAnimatorEvent* events = _skillAnimatorEvent.get()) events->currentSkillUsed = skill;
    engine::Animator* a = animator.get();
    if (!a) return;
    const int attackType = skill ? skill->attackAnimationType : a->GetInteger(ATTACK_TYPE);
    // A trigger that no transition takes would stay set, and IsSkillAnimationRunning would then
    // keep answering true and block further skills.
    if (!HasAttackAnimation(attackType)) {
        DebugLogError("Player : no attack animation for \"AttackType\" " + std::to_string(attackType), this);
        return;
    }
    a->SetTrigger(ATTACK);
    _skillAnimationStarted = true;
}

// Looks for a transition that needs the Attack trigger and whose AttackType conditions accept the
// number. With Attack and AttackType Equals 2, 2 passes and 1 fails; with Attack alone, any number
// passes. Other parameters and the animator's present state are ignored, so true means that an
// attack exists, not that it can begin now.
bool Player::HasAttackAnimation(int attackType) const {
    const engine::Animator* a = animator.get();
    const engine::AnimatorController* c = a ? a->controller().get() : nullptr;
    if (!c || !c->linked()) return false;
    const int trigger = c->FindParameter(ATTACK);
    const int type = c->FindParameter(ATTACK_TYPE);
    const auto takes = [&](const engine::AnimatorController::Transition& t) {
        bool usesTrigger = false;
        for (const engine::AnimatorController::Condition& cond : t.conditions) {
            if (cond.parameter == trigger) usesTrigger = true;
            if (cond.parameter == type && !IntConditionHolds(cond, attackType)) return false;
        }
        return usesTrigger;
    };
    if (std::any_of(c->anyStateTransitions().begin(), c->anyStateTransitions().end(), takes)) return true;
    for (size_t state = 0; state < c->states.size(); ++state) {
        const auto& from = c->transitionsFrom(static_cast<int>(state));
        if (std::any_of(from.begin(), from.end(), takes)) return true;
    }
    return false;
}

// Follows an attack through its stages: the trigger still waiting, the blend in, where the attack
// is the next state, and the attack as current state. An attack cut off without its end event does
// not block for good: the answer turns false once neither state has an EndAnim event, even with
// _skillAnimationStarted still set.
bool Player::IsSkillAnimationRunning() const {
    const engine::Animator* a = animator.get();
    if (!_skillAnimationStarted || !a) return false;
    if (a->GetBool(ATTACK)) return true;
    return HasEndEvent(a->GetCurrentAnimatorStateInfo()) || HasEndEvent(a->GetNextAnimatorStateInfo());
}

bool Player::CanStartSkill() const {
    // The charge's run goes on after its animation's end event.
    return !isDead() && !canHitByContact && !IsSkillAnimationRunning();
}

// Clearing the flag ends the attack for CanStartSkill even while the animator still plays the rest
// of that state.
void Player::EndSkillAnimation() {
    canMove = true;
    _skillAnimationStarted = false;
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
    HitByContact(collision, true);
}

// A charge fired while already touching the enemy meets it in a contact that began before the run;
// a tree touched before the run is left behind, not run into.
void Player::OnCollisionStay(const engine::Collision& collision) {
    HitByContact(collision, false);
}

// Acts only while canHitByContact is set, so ordinary touching does no damage. Stay calls repeat
// while the contact lasts, so a single hit per run depends on ForceStopSkill ending that phase.
void Player::HitByContact(const engine::Collision& collision, bool entering) {
    if (!canHitByContact) return;
    engine::GameObject* other = collision.gameObject.get();
    SkillBase* skill = currentAttackSkill();
    if (!other || !skill) return;
    if (other->CompareTag("Enemy")) {
        if (auto* enemy = other->GetComponentInParent<EntityDamageable>())
            enemy->TakeDamage(skill->skillPower, this, true, 0.0f);
        // Outside the inner test, so an Enemy object without an EntityDamageable still stops the
        // run.
        skill->ForceStopSkill();
    } else if (entering && other->CompareTag("Tree")) {
        skill->ForceStopSkill();
    }
}

void Player::Die() {
    EntityDamageable::Die();
    FightHost* g = FightHost::OfRegisteredGame();
    if (engine::GameObject* stick = g ? g->JoystickObject() : nullptr) stick->SetActive(false);
    canMove = false;
    FreezePlayer();
    // The number is taken now and handed to Lose a second later: if fight 3 was left and fight 4
    // opened meanwhile, Lose(3) does not end fight 4.
    const int fight = g ? g->fightNumber() : 0;
    InvokeCallback(
        kLoseDelay,
        [fight] {
            if (FightHost* current = FightHost::OfRegisteredGame()) current->Lose(fight);
        },
        false);
}

void Player::FreezePlayer() {
    FightHost* g = FightHost::OfRegisteredGame();
    if (engine::Joystick* stick = g ? g->FightJoystick() : nullptr) stick->Reset();
    if (engine::Rigidbody* body = _rigidbody.get()) body->SetVelocity(engine::Vector3::zero());
}

void Player::ResetPlayer() {
    // Nothing of the fight may act on at home: a charge's run or a knock-back would carry the
    // dinosaur away again, and a killed run never reaches the end that restores its pace.
    engine::Tweens::KillTweensOf(*transform());
    canHitByContact = false;
    _skillAnimationStarted = false;
    if (engine::Animator* a = animator.get()) {
        a->Rebind();
        a->speed = 1.0f;
    }
    if (engine::Rigidbody* body = _rigidbody.get()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    // Comes after the tweens are killed and the velocities zeroed, since either could move the
    // dinosaur off this spot again.
    transform()->SetPosition(_initialPosition);
    transform()->SetRotation(_initialRotation);
    SetCurrentHealthPoint(maxHealthPoint());
    canMove = false;
}

}  // namespace Velquin
