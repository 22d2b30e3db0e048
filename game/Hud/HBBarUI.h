#pragma once
// The fight screen's level label: shows the stored level each time it is shown.
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Text;
}

namespace Velquin {

class HBBarUI : public VQBehaviour {
public:
    engine::Ref<engine::Text> tLevel;

    // The stored level, in decimal.
    void UpdateLevelText();

protected:
    void OnEnable() override;

private:
    VQ_REGISTRATION_ACCESS(HBBarUI)
};

}  // namespace Velquin
