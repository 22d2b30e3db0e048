#include "combat/Skills/DefenseDownSupportSkill.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(DefenseDownSupportSkill, base<SkillBase>(), field(&DefenseDownSupportSkill::bonusDuration, "bonusDuration"))

void DefenseDownSupportSkill::StartSkillAnimation() {
    SkillBase::StartSkillAnimation();
    EnemyBehaviour* holder = CurrentEnemy();
    if (!holder) return;
    _enemy = holder;
    _stateListener = ListenToGameState([this](GameStates state) { ForceStopAtGameEnd(state); });
    holder->additionalDefenseFactor = -skillPower;
    // A use while one runs replaces its effect rather than leaving it behind.
    if (engine::GameObject* old = _buffVFXClone.get()) engine()->Destroy(old);
    _buffVFXClone = SpawnEffect(holder->transform()->position(), holder->gameObject());
    AfterOnPlayer(bonusDuration, [this] { End(); });
}

void DefenseDownSupportSkill::End() {
    if (engine::GameObject* effect = _buffVFXClone.get()) engine()->Destroy(effect);
    _buffVFXClone = nullptr;
    if (EnemyBehaviour* enemy = _enemy.get()) enemy->additionalDefenseFactor = 1.0f;
    _stateListener.Disconnect();
}

void DefenseDownSupportSkill::ForceStopAtGameEnd(GameStates state) {
    if (state == GameStates::Home) End();
}

}  // namespace Velquin
