#pragma once
// The home screen's stats panel: the player's health, attack, defense and speed, written again
// whenever any equipment slot equips or unequips.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Text;
}

namespace Velquin {

class DinosaurStatsUI : public VQBehaviour {
public:
    static engine::Ref<DinosaurStatsUI> Instance;

    engine::Ref<engine::Text> tHp;
    engine::Ref<engine::Text> tAtk;
    engine::Ref<engine::Text> tDef;
    engine::Ref<engine::Text> tSpd;

    DinosaurStatsUI() = default;
    // A copy takes the authored texts; it subscribes on its own.
    DinosaurStatsUI(const DinosaurStatsUI& other);

    // The player's values; attack, defense and speed to the nearest integer, halves to even.
    void UpdateTextStats();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    VQ_REGISTRATION_ACCESS(DinosaurStatsUI)

    engine::ScopedConnection _equipmentChange;
};

}  // namespace Velquin
