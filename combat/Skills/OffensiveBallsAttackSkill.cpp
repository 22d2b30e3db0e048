/*
 * Spawns a ring of balls as children of the player, so that they travel with it. Each ball gets
 * its own start angle and destroys itself after `duration`. The list of Refs exists for the early
 * end: on the return home, End destroys those still alive.
 */
#include "combat/Skills/OffensiveBallsAttackSkill.h"

#include <numbers>

#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(OffensiveBallsAttackSkill, base<SkillBase>(),
                      field(&OffensiveBallsAttackSkill::ballsNumber, "ballsNumber"),
                      field(&OffensiveBallsAttackSkill::ballPrefab, "ballPrefab"),
                      field(&OffensiveBallsAttackSkill::duration, "duration"))

void OffensiveBallsAttackSkill::StartSkillEffect() {
    SkillBase::StartSkillEffect();
    Player* p = PLAYER.get();
    if (!p) return;
    _stateListener = ListenToGameState([this](GameStates state) { ForceStopAtGameEnd(state); });
    // Balls of earlier uses that have expired are no longer worth keeping.
    std::erase_if(_ballsClone, [](const engine::Ref<RotativeBall>& ball) { return !ball.get(); });
    // Also guards the division below against a count of zero.
    if (!ballPrefab || ballsNumber <= 0) return;
    const engine::Vector3 at = p->transform()->position() + engine::Vector3::up();
    // The full circle in radians shared out evenly: 3 balls start at 0, about 2.09 and about 4.19.
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(ballsNumber);
    for (int32_t i = 0; i < ballsNumber; ++i) {
        engine::GameObject* clone =
            engine()->Instantiate(ballPrefab->root(), at, engine::Quaternion::identity(), p->gameObject());
        auto* ball = clone ? clone->GetComponent<RotativeBall>() : nullptr;
        if (!ball) continue;
        // Added to what the list still holds, so balls of an earlier use that are still alive go
        // on circling beside the new ones.
        _ballsClone.emplace_back(ball);
        ball->SetupBall(range, duration, step * static_cast<float>(i));
    }
}

void OffensiveBallsAttackSkill::End() {
    for (const engine::Ref<RotativeBall>& ball : _ballsClone) {
        // A ball whose lifespan has run out resolves to null here and is passed over.
        if (RotativeBall* b = ball.get()) engine()->Destroy(b->gameObject());
    }
    _ballsClone.clear();
    _stateListener.Disconnect();
}

void OffensiveBallsAttackSkill::ForceStopAtGameEnd(GameStates state) {
    if (state == GameStates::Home) End();
}

}  // namespace Velquin
