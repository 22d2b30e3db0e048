/*
 * Holds one skill and keeps the icon, the button and the cooldown slider in step with it.
 * SetupSkill and RemoveSkill change the skill; a click goes through OnClick to the skill and then
 * to StartCooldown, which locks the button until its tween completes. OnEnable resets the slider
 * and the lock. A preview passes through the same code, but every path that would unlock the
 * button tests isPreview first.
 */
#include "game/Menus/SkillButton.h"

#include "combat/Skills/SkillBase.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(SkillButton, base<BouncingButton>(), field(&SkillButton::currentSkill, "currentSkill"),
                      field(&SkillButton::iSkill, "iSkill"), field(&SkillButton::emptySprite, "emptySprite"),
                      field(&SkillButton::isPreview, "isPreview"), field(&SkillButton::_s, "_s"),
                      field(&SkillButton::_b, "_b"))

SkillButton::SkillButton(const SkillButton& other)
    : BouncingButton(other),
      currentSkill(other.currentSkill),
      iSkill(other.iSkill),
      emptySprite(other.emptySprite),
      isPreview(other.isPreview),
      _s(other._s),
      _b(other._b) {}

void SkillButton::Start() {
    // The base subscribes the bounce to the Button on this object; the skill click below uses the
    // authored _b reference.
    BouncingButton::Start();
    if (engine::Button* b = _b.get()) _click = b->onClick.Subscribe(*this, [this] { OnClick(); });
}

void SkillButton::OnEnable() {
    VQBehaviour::OnEnable();
    if (engine::Slider* s = _s.get()) {
        // A cooldown tween still running would keep writing the slider after the reset to 0.
        engine::Tweens::KillTweensOf(*s, false);
        s->SetValue(0.0f);
    }
    SetInteractable(!isPreview && currentSkill);
}

void SkillButton::ShowIcon(const std::shared_ptr<engine::Sprite>& icon) const {
    // An empty path clears the picture, so a removed skill's icon does not linger when no empty
    // sprite is set.
    if (engine::Image* image = iSkill.get()) image->sprite = icon ? icon->path() : "";
}

void SkillButton::SetInteractable(bool interactable) const {
    if (engine::Button* b = _b.get()) b->interactable = interactable;
}

SkillBase* SkillButton::HeldSkill() const {
    return currentSkill.get();
}

void SkillButton::SetupSkill(SkillBase* skill) {
    if (!skill) {
        RemoveSkill();
        return;
    }
    currentSkill = skill;
    ShowIcon(skill->skillIcon);
    SetInteractable(!isPreview);
}

void SkillButton::RemoveSkill() {
    currentSkill = nullptr;
    ShowIcon(emptySprite);
    SetInteractable(false);
}

void SkillButton::OnClick() {
    SkillBase* skill = currentSkill.get();
    if (!skill || !skill->CanUseSkill()) return;
    skill->UseSkill();
    StartCooldown();
}

void SkillButton::StartCooldown() {
    SkillBase* skill = currentSkill.get();
    engine::Slider* s = _s.get();
    SetInteractable(false);
    // With no slider there is no tween whose completion could unlock the button, so it is unlocked
    // here.
    if (!s) {
        SetInteractable(!isPreview);
        return;
    }
    // The fill starts full and falls linearly: with a maximum of 1 and a cooldown of 4 s, it
    // stands at 0.75 after 1 s.
    s->SetValue(s->maxValue());
    const float cooldown = skill ? skill->cooldown : 0.0f;
    // The tween callbacks hold Refs, as the button or slider may be destroyed during the cooldown.
    engine::Ref<SkillButton> self(this);
    engine::Tweens::To(
        *s, [sr = engine::Ref<engine::Slider>(s)] { return sr ? sr->value() : 0.0f; },
        [sr = engine::Ref<engine::Slider>(s)](float v) {
            if (engine::Slider* slider = sr.get()) slider->SetValue(v);
        },
        0.0f, cooldown)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (SkillButton* button = self.get()) button->SetInteractable(!button->isPreview);
        });
}

}  // namespace Velquin
