/*
 * Puts a damage reducer and a visible effect on the player from the effect event on. End takes
 * both away, called by the timer after `shieldDuration` or by the game state turning to Home.
 */
#include "combat/Skills/ShieldSupportSkill.h"

#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(ShieldSupportSkill, base<SkillBase>(),
                      field(&ShieldSupportSkill::shieldDuration, "shieldDuration"))

void ShieldSupportSkill::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    Player* p = PLAYER.get();
    if (!p) return;
    // A use during a running shield replaces its effect; otherwise the old one would stay on the
    // player with nothing left pointing to it.
    if (engine::GameObject* old = _shieldVFXClone.get()) engine()->Destroy(old);
    _shieldVFXClone = SpawnEffect(p->transform()->position() + engine::Vector3::up(), p->gameObject());
    p->damageReducer = skillPower;
    _stateListener = ListenToGameState([this](GameStates state) {
        if (state == GameStates::Home) End();
    });
    AfterOnPlayer(shieldDuration, [this] { End(); });
}

void ShieldSupportSkill::End() {
    if (engine::GameObject* effect = _shieldVFXClone.get()) engine()->Destroy(effect);
    _shieldVFXClone = nullptr;
    if (Player* p = PLAYER.get()) {
        p->hasShield = false;
        p->damageReducer = 0.0f;
    }
    _stateListener.Disconnect();
}

}  // namespace Velquin
