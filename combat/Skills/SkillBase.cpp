#include "combat/Skills/SkillBase.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Player/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "framework/Resources/Map.h"
#include "game/Game.h"

namespace Velquin {

// A skill reaches somewhere: no hit test passes a range of 0 or less, and a charge would not move.
VQ_REGISTER_COMPONENT(SkillBase, field(&SkillBase::skillPower, "skillPower"),
                      field(&SkillBase::range, "range", engine::Within(0.1, 100, "world units")),
                      field(&SkillBase::attackAngle, "attackAngle"), field(&SkillBase::cooldown, "cooldown"),
                      field(&SkillBase::attackAnimationType, "attackAnimationType"),
                      field(&SkillBase::playerCanMove, "playerCanMove"),
                      field(&SkillBase::playerLookAt, "playerLookAt"), field(&SkillBase::hitVFX, "hitVFX"),
                      field(&SkillBase::skillIcon, "skillIcon"))

EnemyBehaviour* SkillBase::CurrentEnemy() {
    Game* g = GAME.get();
    Map* map = g ? g->map() : nullptr;
    return map ? map->enemy.get() : nullptr;
}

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
    if (engine::Animator* a = p->animator.get()) a->SetInteger(Player::ATTACK_TYPE, attackAnimationType);
    if (playerLookAt) {
        if (EnemyBehaviour* enemy = CurrentEnemy())
            engine::Tweens::LookAt(*p->transform(), enemy->transform()->position(), 0.0f, engine::AxisConstraint::Y);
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
    if (engine::Vector3::Distance(from, to) > range) return;
    if (engine::Vector3::Angle(to - from, p->transform()->forward()) > fovAngle) return;
    enemy->TakeDamage(skillPower, p, knockBack, 0.0f);
    SpawnHitEffect(to + engine::Vector3::up());
}

void SkillBase::SpawnHitEffect(const engine::Vector3& position) const {
    if (hitVFX) Map::SpawnUnderCurrentMap(*engine(), *hitVFX, position);
}

engine::GameObject* SkillBase::SpawnEffect(const engine::Vector3& position, engine::GameObject* parent) const {
    if (!hitVFX) return nullptr;
    const engine::GameObject& effect = hitVFX->root();
    return engine()->Instantiate(effect, position, effect.transform()->rotation(), parent);
}

engine::GameObject* SkillBase::MapObject() {
    Game* g = GAME.get();
    Map* map = g ? g->map() : nullptr;
    return map ? map->gameObject() : nullptr;
}

engine::Connection SkillBase::ListenToGameState(std::function<void(GameStates)> listener) {
    Game* g = GAME.get();
    return g ? g->onStateChange.Subscribe(std::move(listener)) : engine::Connection{};
}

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
    engine::Ref<SkillBase> self(this);
    p->InvokeCallback(delay, [self, step = std::move(step)] {
        if (self.get()) step();
    }, false);
}

}  // namespace Velquin
