#include "combat/Skills/AttackUpSupportSkill.h"

#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(AttackUpSupportSkill, base<SkillBase>(), field(&AttackUpSupportSkill::bonusDuration, "bonusDuration"))

void AttackUpSupportSkill::StartSkillAnimation() {
    SkillBase::StartSkillAnimation();
    Player* holder = PLAYER.get();
    if (!holder) return;
    _stateListener = ListenToGameState([this](GameStates state) { ForceStopAtGameEnd(state); });
    holder->additionalAttackFactor = skillPower;
    // A use while one runs replaces its effect rather than leaving it behind.
    if (engine::GameObject* old = _buffVFXClone.get()) engine()->Destroy(old);
    _buffVFXClone = SpawnEffect(holder->transform()->position(), holder->gameObject());
    AfterOnPlayer(bonusDuration, [this] { End(); });
}

void AttackUpSupportSkill::End() {
    if (engine::GameObject* effect = _buffVFXClone.get()) engine()->Destroy(effect);
    _buffVFXClone = nullptr;
    if (Player* p = PLAYER.get()) p->additionalAttackFactor = 1.0f;
    _stateListener.Disconnect();
}

void AttackUpSupportSkill::ForceStopAtGameEnd(GameStates state) {
    if (state == GameStates::Home) End();
}

}  // namespace Velquin
