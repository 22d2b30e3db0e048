#pragma once
// The home menu: play goes through the interstitial flow into the fight, settings opens the
// settings panel, and while it is shown it checks the network after every frame (not while a
// full-screen ad is up). bPlay is interactable while a hand piece with a skill is worn.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace engine {
class Button;
}

namespace Velquin {

class MenuHome : public VQBehaviour {
public:
    engine::Ref<engine::Button> bPlay;
    engine::Ref<engine::Button> bSetting;

    MenuHome() = default;
    // A copy takes the authored buttons; it wires them on its own.
    MenuHome(const MenuHome& other);

    // The buttons' actions.
    void OnPlay();
    void OnSetting();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    VQ_REGISTRATION_ACCESS(MenuHome)

    engine::ScopedConnection _playClick;
    engine::ScopedConnection _settingClick;
};

}  // namespace Velquin
