/*
 * Puts one skill, picked by the player's current type, on the fight button and on its home
 * preview, or empties both. The buttons are looked up through the game host on each call, so a
 * missing one is simply passed over. EquipmentSlot makes the calls as pieces are worn and taken
 * off.
 */
#include "combat/Equipment/EquipmentSkillGiver.h"

#include <string>

#include "combat/Fight/FightHost.h"
#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "combat/Skills/SkillHolder.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(EquipmentSkillGiver, field(&EquipmentSkillGiver::isOffensiveSkill, "isOffensiveSkill"),
                      field(&EquipmentSkillGiver::skill, "skill",
                            engine::OnePer(Player::kTypeCount,
                                           "a skill per dinosaur type (Average, Attack, Defense)")))

SkillHolder* EquipmentSkillGiver::FightButton() const {
    const FightHost* g = FightHost::OfRegisteredGame();
    return g ? g->FightSkillButton(isOffensiveSkill) : nullptr;
}

SkillHolder* EquipmentSkillGiver::PreviewButton() const {
    const FightHost* g = FightHost::OfRegisteredGame();
    return g ? g->PreviewSkillButton(isOffensiveSkill) : nullptr;
}

// Without a registered player the type falls back to 0. With two entries and type 2 the size test
// fails, and both buttons keep what they held.
void EquipmentSkillGiver::EquipSkill() {
    Player* p = PLAYER.get();
    const int type = p ? static_cast<int>(p->currentType) : 0;
    if (type < 0 || static_cast<size_t>(type) >= skill.size()) {
        // Documents are refused at load for this (field skill); only a giver made in code gets here.
        DebugLogError("EquipmentSkillGiver: field skill: no entry for dinosaur type " + std::to_string(type) +
                          " (" + std::string(ToString(static_cast<PlayerDinosaurType>(type))) + ")",
                      this);
        return;
    }
    SkillBase* chosen = skill[static_cast<size_t>(type)].get();
    if (SkillHolder* b = FightButton()) b->SetupSkill(chosen);
    if (SkillHolder* b = PreviewButton()) b->SetupSkill(chosen);
}

// Empties the buttons without asking whose skill they hold, so it has to run before the next
// piece's EquipSkill.
void EquipmentSkillGiver::UnequipSkill() {
    if (SkillHolder* b = FightButton()) b->RemoveSkill();
    if (SkillHolder* b = PreviewButton()) b->RemoveSkill();
}

}  // namespace Velquin
