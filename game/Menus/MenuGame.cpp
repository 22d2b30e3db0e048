#include "game/Menus/MenuGame.h"

#include "engine/ui/Button.h"
#include "game/Menus/SkillButton.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MenuGame, field(&MenuGame::bAttackSkill, "bAttackSkill"),
                      field(&MenuGame::bSupportSkill, "bSupportSkill"),
                      field(&MenuGame::previewAttackSkill, "previewAttackSkill"),
                      field(&MenuGame::previewSupportSkill, "previewSupportSkill"), field(&MenuGame::bBack, "bBack"))

}  // namespace Velquin
