#pragma once
// The fight menu with the two skill buttons, and the home screen's previews of the same skills.
// The back button's wiring comes with the whole game.
#include "engine/core/Ref.h"
#include "engine/resources/Registration.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Button;
}

namespace Velquin {

class SkillButton;

class MenuGame : public VQBehaviour {
public:
    engine::Ref<SkillButton> bAttackSkill;
    engine::Ref<SkillButton> bSupportSkill;
    engine::Ref<SkillButton> previewAttackSkill;
    engine::Ref<SkillButton> previewSupportSkill;
    engine::Ref<engine::Button> bBack;
};

}  // namespace Velquin
