#include "services/Settings/SwitchStateLabel.h"

#include "engine/resources/Registration.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(SwitchStateLabel, field(&SwitchStateLabel::iBack, "iBack"),
                      field(&SwitchStateLabel::tState, "tState"))

SwitchStateLabel::~SwitchStateLabel() = default;

void SwitchStateLabel::Show(bool on, const std::string& text) {
    if (engine::Image* back = iBack.get()) back->color = on ? COLOR_ON : COLOR_OFF;
    if (engine::Text* label = tState.get()) label->text = text;
}

}  // namespace Velquin::GameUtils
