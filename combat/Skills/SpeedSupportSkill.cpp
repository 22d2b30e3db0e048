#include "combat/Skills/SpeedSupportSkill.h"

#include "combat/Player/Player.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(SpeedSupportSkill, base<SkillBase>(), field(&SpeedSupportSkill::bonusSpeed, "bonusSpeed"),
                      field(&SpeedSupportSkill::bonusDuration, "bonusDuration"))

void SpeedSupportSkill::StartSkillAnimation() {
    SkillBase::StartSkillAnimation();
    Player* holder = PLAYER.get();
    if (!holder) return;
    _stateListener = ListenToGameState([this](GameStates state) { ForceStopAtGameEnd(state); });
    holder->additionalSpeed = bonusSpeed;
    if (engine::Animator* a = holder->animator.get()) a->speed = 2.0f;
    // A use while one runs replaces its effect rather than leaving it behind.
    if (engine::GameObject* old = _buffVFXClone.get()) engine()->Destroy(old);
    _buffVFXClone = SpawnEffect(holder->transform()->position(), holder->gameObject());
    AfterOnPlayer(bonusDuration, [this] { End(); });
}

void SpeedSupportSkill::End() {
    if (engine::GameObject* effect = _buffVFXClone.get()) engine()->Destroy(effect);
    _buffVFXClone = nullptr;
    if (Player* p = PLAYER.get()) {
        p->additionalSpeed = 0.0f;
        if (engine::Animator* a = p->animator.get()) a->speed = 1.0f;
    }
    _stateListener.Disconnect();
}

void SpeedSupportSkill::ForceStopAtGameEnd(GameStates state) {
    if (state == GameStates::Home) End();
}

}  // namespace Velquin
