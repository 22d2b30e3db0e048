/*
 * Writes the player's stats into four text labels. Start subscribes to equipment changes and then
 * writes once itself, so the panel does not depend on a first event; the game also asks for a
 * refresh on opening home and on showing the unlocked layout.
 */
#include "game/Hud/DinosaurStatsUI.h"

#include <cmath>
#include <string>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Player/Player.h"
#include "engine/resources/Registration.h"
#include "engine/ui/Text.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(DinosaurStatsUI, field(&DinosaurStatsUI::tHp, "tHp"),
                      field(&DinosaurStatsUI::tAtk, "tAtk"), field(&DinosaurStatsUI::tDef, "tDef"),
                      field(&DinosaurStatsUI::tSpd, "tSpd"))

engine::Ref<DinosaurStatsUI> DinosaurStatsUI::Instance;

namespace {
void WriteStat(const engine::Ref<engine::Text>& label, long value) {
    if (engine::Text* text = label.get()) text->text = std::to_string(value);
}
}  // namespace

// The subscription is left out because its callback captures the original's this; the copy makes
// its own in Start.
DinosaurStatsUI::DinosaurStatsUI(const DinosaurStatsUI& other)
    : VQBehaviour(other), tHp(other.tHp), tAtk(other.tAtk), tDef(other.tDef), tSpd(other.tSpd) {}

void DinosaurStatsUI::Awake() {
    VQBehaviour::Awake();
    Instance = this;
}

void DinosaurStatsUI::Start() {
    VQBehaviour::Start();
    _equipmentChange = EquipmentSlot::onEquipmentChange.Subscribe(*this, [this] { UpdateTextStats(); });
    UpdateTextStats();
}

void DinosaurStatsUI::OnDestroy() {
    VQBehaviour::OnDestroy();
    _equipmentChange.Disconnect();
}

void DinosaurStatsUI::UpdateTextStats() {
    Player* p = PLAYER.get();
    // Without a player the labels keep the text they have.
    if (!p) return;
    WriteStat(tHp, p->maxHealthPoint());
    // Halves go to the even neighbour: 2.5 shows 2, 3.5 shows 4.
    WriteStat(tAtk, std::lrint(p->attackPower()));
    WriteStat(tDef, std::lrint(p->defense()));
    WriteStat(tSpd, std::lrint(p->speed()));
}

}  // namespace Velquin
