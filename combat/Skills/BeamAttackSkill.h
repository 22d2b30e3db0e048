#pragma once
// A beam in front of the player: a short-lived damage zone just ahead of its head.
#include <memory>

#include "combat/Skills/SkillBase.h"

namespace Velquin {

class BeamAttackSkill : public SkillBase {
public:
    static constexpr float kLifeSpan = 0.5f;

    std::shared_ptr<engine::TemplateAsset> damageZone;

    void StartSkillEffect() override;

private:
    VQ_REGISTRATION_ACCESS(BeamAttackSkill)
};

}  // namespace Velquin
