#pragma once
// A leap onto the enemy in the cone in front of the player, knocking it back.
#include "combat/Skills/SkillBase.h"

namespace Velquin {

class JumpAttack : public SkillBase {
public:
    void StartSkillEffect() override;

private:
    VQ_REGISTRATION_ACCESS(JumpAttack)
};

}  // namespace Velquin
