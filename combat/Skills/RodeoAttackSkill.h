#pragma once
// A stomp: the ground shakes and a zone of `range` around the player hits the enemy.
#include <memory>

#include "combat/Skills/SkillBase.h"

namespace Velquin {

class RodeoAttackSkill : public SkillBase {
public:
    static constexpr float kLifeSpan = 0.4f;

    std::shared_ptr<engine::TemplateAsset> damageZoneTriggerPrefab;

    void StartSkillEffect() override;

private:
    VQ_REGISTRATION_ACCESS(RodeoAttackSkill)
};

}  // namespace Velquin
