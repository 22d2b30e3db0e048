#pragma once
// A blow of the head in the cone in front of the player, knocking the enemy back.
#include "combat/Skills/SkillBase.h"

namespace Velquin {

class HeadbuttAttackSkill : public SkillBase {
public:
    void StartSkillEffect() override;

private:
    VQ_REGISTRATION_ACCESS(HeadbuttAttackSkill)
};

}  // namespace Velquin
