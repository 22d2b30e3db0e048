/*
 * Writes the stored level into a label on every enable, so a level that changed while the label
 * was hidden appears the next time.
 */
#include "game/Hud/HBBarUI.h"

#include <string>

#include "engine/resources/Registration.h"
#include "engine/ui/Text.h"
#include "framework/Data/DataManager.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(HBBarUI, field(&HBBarUI::tLevel, "tLevel"))

void HBBarUI::OnEnable() {
    VQBehaviour::OnEnable();
    UpdateLevelText();
}

void HBBarUI::UpdateLevelText() {
    engine::Text* label = tLevel.get();
    DataManager* data = DATAMANAGER.get();
    // If the label or the data manager is missing, the old text stays.
    if (label && data) label->text = std::to_string(data->GetLevel());
}

}  // namespace Velquin
