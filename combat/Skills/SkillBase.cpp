/*
 * Runs a skill from the button press to the hit. UseSkill hands the skill to the player and writes
 * its attack type to the animator; the effect comes later, when the clip's event calls
 * StartSkillEffect, where a subclass can use the hit, effect and buff helpers. Player, enemy, map
 * and game are looked up afresh at each use and may be absent, in which case the step that needs
 * them is skipped. While content is decoded, the attack type is checked against the player's
 * controller.
 */
#include "combat/Skills/SkillBase.h"

#include <set>
#include <string>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Fight/FightHost.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"

namespace Velquin {

namespace {

// Every skill's animation plays in the player's dinosaur's controller.
constexpr const char* kPlayerController = "Animators/PlayerDinosaur";

// The "AttackType" values for which a transition leads somewhere, from the default state, from any
// state, or from a state reached that way.
std::set<int> AttackTypesWithAState(const engine::AnimatorController& controller) {
    std::set<std::string> reached;
    if (!controller.defaultState.empty())
        reached.insert(controller.defaultState);
    else if (!controller.states.empty())
        reached.insert(controller.states.front().name);
    std::set<int> values;
    // Transitions may be listed in any order, so passes repeat until one reaches no new state.
    // With B to C listed before Default to B, the first pass skips B to C and reaches B, the
    // second reaches C, and the third adds nothing and ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const engine::AnimatorTransitionDef& t : controller.transitions) {
            if (t.from != engine::AnimatorTransitionDef::kAnyState && !reached.count(t.from)) continue;
            for (const engine::AnimatorConditionDef& c : t.conditions)
                if (c.parameter == "AttackType" && c.mode == engine::AnimatorConditionMode::Equals)
                    values.insert(static_cast<int>(c.threshold));
            // The insert stands on the left of || so that it runs even once grew is true.
            grew = reached.insert(t.to).second || grew;
        }
    }
    return values;
}

// A value no state answers leaves the skill's animation, its effect and its end unplayed: the
// dinosaur would stand frozen. Content without the player's controller has nothing to check against.
bool CheckAttackAnimationType(const engine::JsonValue& json, engine::DecodeContext& context) {
    const auto controller = std::dynamic_pointer_cast<engine::AnimatorController>(
        context.LoadAsset(kPlayerController, engine::AssetKind::Data));
    if (!controller) return true;
    int value = 0;
    if (!engine::FieldCodec::DecodePlain(json, context, value)) return false;
    const std::set<int> allowed = AttackTypesWithAState(*controller);
    if (allowed.count(value)) return true;
    std::string list;
    for (int v : allowed) list += (list.empty() ? "" : ", ") + std::to_string(v);
    return context.Fail("expected one of " + (list.empty() ? std::string("no value") : list) +
                        " (the AttackType values " + kPlayerController + " has a state for), not " +
                        std::to_string(value));
}

}  // namespace

// A skill reaches somewhere: no hit test passes a range of 0 or less, and a charge would not move.
VQ_REGISTER_COMPONENT(SkillBase, field(&SkillBase::skillPower, "skillPower"),
                      field(&SkillBase::range, "range", engine::Within(0.1, 100, "world units")),
                      field(&SkillBase::attackAngle, "attackAngle"), field(&SkillBase::cooldown, "cooldown"),
                      field(&SkillBase::attackAnimationType, "attackAnimationType",
                            &CheckAttackAnimationType),
                      field(&SkillBase::playerCanMove, "playerCanMove"),
                      field(&SkillBase::playerLookAt, "playerLookAt"), field(&SkillBase::hitVFX, "hitVFX"),
                      field(&SkillBase::skillIcon, "skillIcon"))

EnemyBehaviour* SkillBase::CurrentEnemy() {
    Map* map = Map::Current();
    return map ? map->enemy.get() : nullptr;
}

// Does not ask CanUseSkill itself; the caller has to. The animation step is virtual, so a subclass
// can add work that takes effect at the press rather than at the animation's event.
void SkillBase::UseSkill() {
    if (Player* p = PLAYER.get()) p->Attack(this);
    StartSkillAnimation();
}

bool SkillBase::CanUseSkill() const {
    const Player* p = PLAYER.get();
    return p && p->CanStartSkill();
}

void SkillBase::StartSkillAnimation() {
    Player* p = PLAYER.get();
    if (!p) return;
    // This stores the value; the animator acts on it at its next update, if a transition tests for
    // it.
    if (engine::Animator* a = p->animator.get()) a->SetInteger(Player::ATTACK_TYPE, attackAnimationType);
    if (playerLookAt) {
        if (EnemyBehaviour* enemy = CurrentEnemy())
            engine::Tweens::LookAt(*p->transform(), enemy->transform()->position(), 0.0f,
                                   engine::AxisConstraint::Y);
    }
    p->canMove = playerCanMove;
}

void SkillBase::ForceStopSkill() {
    if (Player* p = PLAYER.get()) p->canMove = true;
}

void SkillBase::TryDamageTarget(bool knockBack, float fovAngle) {
    Player* p = PLAYER.get();
    EnemyBehaviour* enemy = CurrentEnemy();
    if (!p || !enemy) return;
    const engine::Vector3 from = p->transform()->position();
    const engine::Vector3 to = enemy->transform()->position();
    // Both limits are inclusive and use the two objects' positions: with range 2 an enemy at
    // distance 2 is hit and one at 2.1 is not; with fovAngle 90 an angle of exactly 90 still
    // counts.
    if (engine::Vector3::Distance(from, to) > range) return;
    if (engine::Vector3::Angle(to - from, p->transform()->forward()) > fovAngle) return;
    enemy->TakeDamage(skillPower, p, knockBack, 0.0f);
    // The position was copied before TakeDamage, so the effect appears where the enemy stood when
    // hit.
    SpawnHitEffect(to + engine::Vector3::up());
}

void SkillBase::SpawnHitEffect(const engine::Vector3& position) const {
    if (hitVFX) Map::SpawnUnderCurrentMap(*engine(), *hitVFX, position);
}

engine::GameObject* SkillBase::SpawnEffect(const engine::Vector3& position,
                                           engine::GameObject* parent) const {
    if (!hitVFX) return nullptr;
    const engine::GameObject& effect = hitVFX->root();
    return engine()->Instantiate(effect, position, effect.transform()->rotation(), parent);
}

engine::GameObject* SkillBase::MapObject() {
    Map* map = Map::Current();
    return map ? map->gameObject() : nullptr;
}

engine::Connection SkillBase::ListenToGameState(std::function<void(GameStates)> listener) {
    FightHost* g = FightHost::OfRegisteredGame();
    return g ? g->onStateChange.Subscribe(std::move(listener)) : engine::Connection{};
}

// The listener takes its copy of end first, because the last line moves end away. Both the delayed
// callback and the change to Home can call it, so end has to bear being called more than once.
void SkillBase::StartBuff(engine::GameObject* holder, float duration, std::function<void()> end) {
    _buffStateListener = ListenToGameState([end](GameStates state) {
        if (state == GameStates::Home) end();
    });
    if (engine::GameObject* old = _buffVFXClone.get()) engine()->Destroy(old);
    _buffVFXClone = SpawnEffect(holder->transform()->position(), holder);
    AfterOnPlayer(duration, std::move(end));
}

void SkillBase::StopBuff() {
    if (engine::GameObject* effect = _buffVFXClone.get()) engine()->Destroy(effect);
    _buffVFXClone = nullptr;
    _buffStateListener.Disconnect();
}

void SkillBase::AfterOnPlayer(float delay, std::function<void()> step) {
    Player* p = PLAYER.get();
    if (!p) return;
    // The callback is the player's and may come after this skill is gone. A step may hold a raw
    // this, as SpeedSupportSkill's does, so the reference is tested right before the call. Without
    // a player nothing is scheduled and the step does not run.
    engine::Ref<SkillBase> self(this);
    p->InvokeCallback(
        delay,
        [self, step = std::move(step)] {
            if (self.get()) step();
        },
        false);
}

}  // namespace Velquin
