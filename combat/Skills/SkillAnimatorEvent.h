#pragma once
// On the player's animated model: receives the effect and end events of the attack animations and
// passes them to the skill whose animation is playing.
#include "engine/core/Ref.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class SkillBase;

class SkillAnimatorEvent : public VQBehaviour {
public:
    engine::Ref<SkillBase> currentSkillUsed;

    // The effect event: the current skill's effect.
    void StartSkillEffect();
    // The end event: the player may move again, and fire its next skill.
    void EndAnim();
};

}  // namespace Velquin
