#pragma once
// Throws a fireball `range` units ahead; the player may move again as soon as it is thrown.
#include <memory>

#include "combat/Skills/SkillBase.h"

namespace Velquin {

class FireBallAttackSkill : public SkillBase {
public:
    std::shared_ptr<engine::TemplateAsset> fireBallPrefab;

    void StartSkillEffect() override;

private:
    VQ_REGISTRATION_ACCESS(FireBallAttackSkill)
};

}  // namespace Velquin
