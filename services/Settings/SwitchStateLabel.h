#pragma once
// The state written on a switch of the settings panel: a pill saying on or off in the player's
// language, saturated when on and grey when off, so the state reads without comparing shades.
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "services/Hub/BaseManager.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Velquin::GameUtils {

class SwitchStateLabel : public BaseManager {
public:
    static constexpr engine::Color COLOR_ON{0.18f, 0.80f, 0.44f, 1.0f};
    static constexpr engine::Color COLOR_OFF{0.60f, 0.63f, 0.65f, 1.0f};
    // The translation keys of the two states.
    static constexpr const char* KEY_ON = "ON";
    static constexpr const char* KEY_OFF = "OFF";

    engine::Ref<engine::Image> iBack;
    engine::Ref<engine::Text> tState;

    SwitchStateLabel() = default;
    SwitchStateLabel(const SwitchStateLabel&) = default;
    ~SwitchStateLabel() override;

    // Writes `text` (the translated state) and colours the pill.
    void Show(bool on, const std::string& text);
};

}  // namespace Velquin::GameUtils
