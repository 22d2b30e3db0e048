#pragma once
// A shield that cancels its power's share of the enemy's pattern damage for a while.
#include "combat/Skills/SkillBase.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Velquin {

class ShieldSupportSkill : public SkillBase {
public:
    float shieldDuration = 5.0f;

    void StartSkillEffect() override;
    // Destroys the effect and takes the shield off; harmless when nothing runs.
    void End();

private:
    VQ_REGISTRATION_ACCESS(ShieldSupportSkill)

    engine::Ref<engine::GameObject> _shieldVFXClone;
    // The shield ends with the fight, so the next one starts without it.
    engine::ScopedConnection _stateListener;
};

}  // namespace Velquin
