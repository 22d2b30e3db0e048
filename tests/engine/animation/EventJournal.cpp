/*
 * Defines the shared journal pointer and registers the component and its operations, which lets
 * JSON templates and controllers name them.
 */
#include "AnimatorFixture.h"
#include "engine/resources/Registration.h"

namespace engine::test {

std::vector<std::string>* EventJournal::journal = nullptr;

VQ_REGISTER_COMPONENT(EventJournal, field(&EventJournal::value, "value"))
VQ_REGISTER_ANIMATION_EVENT(EventJournal, StartSkillEffect)
VQ_REGISTER_ANIMATION_EVENT(EventJournal, EndAnim)
VQ_REGISTER_ANIMATION_EVENT(EventJournal, Step)

}  // namespace engine::test
