#pragma once
// Sets `ballsNumber` balls circling the player, evenly spaced, for `duration` seconds.
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/Skills/RotativeBall.h"
#include "combat/Skills/SkillBase.h"
#include "engine/core/Event.h"

namespace Velquin {

class OffensiveBallsAttackSkill : public SkillBase {
public:
    int32_t ballsNumber = 3;
    std::shared_ptr<engine::TemplateAsset> ballPrefab;
    float duration = 4.0f;

    void StartSkillEffect() override;
    // Removes the balls that are left.
    void End();
    void ForceStopAtGameEnd(GameStates state);
    const std::vector<engine::Ref<RotativeBall>>& balls() const { return _ballsClone; }

private:
    VQ_REGISTRATION_ACCESS(OffensiveBallsAttackSkill)

    std::vector<engine::Ref<RotativeBall>> _ballsClone;
    engine::ScopedConnection _stateListener;
};

}  // namespace Velquin
