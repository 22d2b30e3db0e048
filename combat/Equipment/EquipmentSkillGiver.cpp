#include "combat/Equipment/EquipmentSkillGiver.h"

#include <string>

#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "engine/resources/Registration.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/SkillButton.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(EquipmentSkillGiver, field(&EquipmentSkillGiver::isOffensiveSkill, "isOffensiveSkill"),
                      field(&EquipmentSkillGiver::skill, "skill",
                            engine::OnePer(Player::kTypeCount,
                                           "a skill per dinosaur type (Average, Attack, Defense)")))

SkillButton* EquipmentSkillGiver::FightButton() const {
    Game* g = GAME.get();
    MenuGame* menu = g ? g->menuGame.get() : nullptr;
    if (!menu) return nullptr;
    return (isOffensiveSkill ? menu->bAttackSkill : menu->bSupportSkill).get();
}

SkillButton* EquipmentSkillGiver::PreviewButton() const {
    Game* g = GAME.get();
    MenuGame* menu = g ? g->menuGame.get() : nullptr;
    if (!menu) return nullptr;
    return (isOffensiveSkill ? menu->previewAttackSkill : menu->previewSupportSkill).get();
}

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
    if (SkillButton* b = FightButton()) b->SetupSkill(chosen);
    if (SkillButton* b = PreviewButton()) b->SetupSkill(chosen);
}

void EquipmentSkillGiver::UnequipSkill() {
    if (SkillButton* b = FightButton()) b->RemoveSkill();
    if (SkillButton* b = PreviewButton()) b->RemoveSkill();
}

}  // namespace Velquin
