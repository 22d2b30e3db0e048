#pragma once
// A skill button of the fight (or its preview on the home screen): fires its skill on a click and
// runs the skill's cooldown on its fill; a preview shows the icon and is never interactable.
#include <memory>

#include "combat/Skills/SkillHolder.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/resources/Sprite.h"
#include "game/Menus/BouncingButton.h"

namespace engine {
class Button;
class Image;
class Slider;
}  // namespace engine

namespace Velquin {

class SkillBase;

class SkillButton : public BouncingButton, public SkillHolder {
public:
    engine::Ref<SkillBase> currentSkill;
    engine::Ref<engine::Image> iSkill;
    std::shared_ptr<engine::Sprite> emptySprite;
    bool isPreview = false;

    SkillButton() = default;
    // A copy wires its own button anew before its first frame.
    SkillButton(const SkillButton& other);

    SkillBase* HeldSkill() const override;
    // Holds `skill` and shows its icon (an empty skill empties the button).
    void SetupSkill(SkillBase* skill) override;
    void RemoveSkill() override;
    // Not interactable until the fill has run down over the skill's cooldown.
    void StartCooldown();
    // The click path: fires the skill, then starts the cooldown; a skill that may not start now
    // (another one's animation is under way) is left alone with its cooldown.
    void OnClick();

protected:
    void Start() override;
    // Every fight starts with its cooldowns cleared.
    void OnEnable() override;

private:
    VQ_REGISTRATION_ACCESS(SkillButton)

    void ShowIcon(const std::shared_ptr<engine::Sprite>& icon) const;
    void SetInteractable(bool interactable) const;

    engine::Ref<engine::Slider> _s;
    engine::Ref<engine::Button> _b;
    engine::ScopedConnection _click;
};

}  // namespace Velquin
