/*
 * Registers StartSkillEffect as an animation event and passes each call on to the callback, if one
 * is set.
 */
#include "app/velquin/SkillEffectProbe.h"

#include "engine/animation/AnimationEvents.h"

namespace velquin {

VQ_REGISTER_ANIMATION_EVENT(SkillEffectProbe, StartSkillEffect)

SkillEffectProbe::SkillEffectProbe() = default;

void SkillEffectProbe::StartSkillEffect() {
    if (onSkillEffect) onSkillEffect();
}

}  // namespace velquin
