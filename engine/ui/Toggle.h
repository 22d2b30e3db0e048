#pragma once
// An on/off switch: a click flips it; onValueChanged reports each change.
#include "engine/core/Event.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }

protected:
    void OnPointerClick(const PointerEventData& data) override;

private:
    VQ_REGISTRATION_ACCESS(Toggle)
    bool _isOn = true;
};

}  // namespace engine
