/*
 * Forwards two animation events by name: the effect event goes to the skill in currentSkillUsed
 * and the end event to the player; either is dropped when its target reference is empty.
 */
#include "combat/Skills/SkillAnimatorEvent.h"

#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(SkillAnimatorEvent)
// The attack animations call these by name.
VQ_REGISTER_ANIMATION_EVENT(SkillAnimatorEvent, StartSkillEffect)
VQ_REGISTER_ANIMATION_EVENT(SkillAnimatorEvent, EndAnim)

void SkillAnimatorEvent::StartSkillEffect() {
    if (SkillBase* skill = currentSkillUsed.get()) skill->StartSkillEffect();
}

void SkillAnimatorEvent::EndAnim() {
    if (Player* p = PLAYER.get()) p->EndSkillAnimation();
}

}  // namespace Velquin
