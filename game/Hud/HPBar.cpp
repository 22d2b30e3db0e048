/*
 * Shows a fighter's health as a bar with an optional label. Follow picks the owner and listens to
 * its health: once in Awake for the player, at each showing for the enemy, because the game
 * replaces the map between fights. SetupHPBar fills the bar at once, and later health events slide
 * it through UpdateHPBar.
 */
#include "game/Hud/HPBar.h"

#include <string>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Entity/EntityDamageable.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Game.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(HPBar, field(&HPBar::_sHp, "_sHp"), field(&HPBar::isEnemyHPBar, "isEnemyHPBar"),
                      field(&HPBar::_tHp, "_tHp"))

namespace {
constexpr float kSlideTime = 0.2f;
}

HPBar::HPBar(const HPBar& other)
    : VQBehaviour(other), isEnemyHPBar(other.isEnemyHPBar), _sHp(other._sHp), _tHp(other._tHp) {}

EntityDamageable* HPBar::owner() const {
    return _owner.get();
}

engine::Slider* HPBar::slider() const {
    return _sHp.get();
}

void HPBar::SetSlider(engine::Slider* bar) {
    _sHp = bar;
}

void HPBar::Awake() {
    VQBehaviour::Awake();
    if (!isEnemyHPBar) Follow(PLAYER.get());
}

void HPBar::OnEnable() {
    VQBehaviour::OnEnable();
    SetupHPBar();
}

void HPBar::OnDestroy() {
    VQBehaviour::OnDestroy();
    _ownerHealth.Disconnect();
}

void HPBar::Follow(EntityDamageable* owner) {
    // Dropped first, so a null owner leaves the bar listening to nobody.
    _ownerHealth.Disconnect();
    _owner = owner;
    if (owner) _ownerHealth = owner->onHealthChange.Subscribe(*this, [this] { UpdateHPBar(); });
}

void HPBar::SetupHPBar() {
    if (isEnemyHPBar) {
        Game* g = GAME.get();
        Map* map = g ? g->map() : nullptr;
        Follow(map ? map->enemy.get() : nullptr);
    }
    engine::Slider* bar = _sHp.get();
    EntityDamageable* fighter = _owner.get();
    if (!bar || !fighter) return;
    // A slide left over from the last fight would overwrite the fresh bar.
    engine::Tweens::KillTweensOf(*bar);
    const float full = static_cast<float>(fighter->maxHealthPoint());
    // The range goes before the value: moving from 100 to 150, the new maximum is in place when
    // 150 is written.
    bar->SetMaxValue(full);
    bar->SetValue(full);
    ShowNumbers(fighter->maxHealthPoint(), fighter->maxHealthPoint());
}

void HPBar::ShowNumbers(int current, int max) {
    const std::string label = std::to_string(current) + " / " + std::to_string(max);
    if (engine::Text* text = _tHp.get()) text->text = label;
}

void HPBar::UpdateHPBar() {
    engine::Slider* bar = _sHp.get();
    EntityDamageable* fighter = _owner.get();
    if (!bar || !fighter) return;
    // Two hits within 0.2 s would otherwise leave two slides writing to the same bar.
    engine::Tweens::KillTweensOf(*bar, true);
    // The label changes at once: after a drop from 80 to 50 it says 50 while the bar is still
    // sliding.
    ShowNumbers(fighter->currentHealthPoint(), fighter->maxHealthPoint());
    // The callbacks outlive this call, so they hold a Ref and test it at each step instead of
    // keeping the raw pointer.
    engine::Ref<engine::Slider> ref(bar);
    engine::Tweens::To(
        *bar, [ref] { return ref ? ref->value() : 0.0f; },
        [ref](float v) {
            if (engine::Slider* s = ref.get()) s->SetValue(v);
        },
        static_cast<float>(fighter->currentHealthPoint()), kSlideTime)
        .SetEase(engine::Ease::Linear);
}

}  // namespace Velquin
