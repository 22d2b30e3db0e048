#pragma once
// A fighter's health bar: the player's follows the player for the whole scene; the enemy's takes
// the current map's enemy each time it is shown. The bar slides to each new health value, and its
// label (when it has one) says the health as "current / max".
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Velquin {

class EntityDamageable;

class HPBar : public VQBehaviour {
public:
    bool isEnemyHPBar = false;

    HPBar() = default;
    // A copy takes the authored settings; it finds and follows its own owner.
    HPBar(const HPBar& other);

    EntityDamageable* owner() const;
    engine::Slider* slider() const;
    // The bar is normally authored in the scene.
    void SetSlider(engine::Slider* bar);

    // Takes the enemy of the current map (enemy's bar only) and shows the owner at full health.
    void SetupHPBar();
    // Slides the bar to the owner's current health.
    void UpdateHPBar();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    VQ_REGISTRATION_ACCESS(HPBar)

    void Follow(EntityDamageable* owner);

    void ShowNumbers(int current, int max);

    engine::Ref<engine::Slider> _sHp;
    engine::Ref<engine::Text> _tHp;
    engine::Ref<EntityDamageable> _owner;
    engine::ScopedConnection _ownerHealth;
};

}  // namespace Velquin
