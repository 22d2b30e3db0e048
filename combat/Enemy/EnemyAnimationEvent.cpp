/*
 * Registers the component and its two empty handlers, so that animation events naming them find a
 * receiver.
 */
#include "combat/Enemy/EnemyAnimationEvent.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(EnemyAnimationEvent)
VQ_REGISTER_ANIMATION_EVENT(EnemyAnimationEvent, StartSkillEffect)
VQ_REGISTER_ANIMATION_EVENT(EnemyAnimationEvent, EndAnim)

}  // namespace Velquin
