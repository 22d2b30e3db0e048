#include "tests/app/MainSceneFighter.h"

// The log takes the events the shipped attack animations send to the player's model.
VQ_REGISTER_ANIMATION_EVENT(velquin::test::AnimationEventLog, StartSkillEffect)
VQ_REGISTER_ANIMATION_EVENT(velquin::test::AnimationEventLog, EndAnim)
