#pragma once
// The fight menu with the two skill buttons, and the home screen's previews of the same skills.
// Back leaves the fight through the interstitial flow, reporting neither a win nor a loss.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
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

    MenuGame() = default;
    // A copy takes the authored buttons; it wires its back button on its own.
    MenuGame(const MenuGame& other);

    // The back button's action.
    void OnBack();

protected:
    void Start() override;

private:
    VQ_REGISTRATION_ACCESS(MenuGame)

    engine::ScopedConnection _backClick;
};

}  // namespace Velquin
