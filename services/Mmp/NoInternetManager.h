#pragma once
// A popup shown while the device has no network, with a button that checks the network again at once.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "services/Hub/BaseManager.h"

namespace engine {
class Reachability;
}

namespace Velquin::GameUtils {

class NoInternetManager : public BaseManager {
public:
    // The popup.
    engine::Ref<engine::GameObject> canvas;
    // Checks again now; idle while a check is on its way.
    engine::Ref<engine::Button> bRetry;

    // Shows the popup while the network is unreachable, hides it otherwise.
    void CheckInternet();
    // Reads the network again and probes the games host; the popup goes once a check finds it back.
    void Retry();
    bool IsShown() const { return _shown; }

protected:
    void Awake() override;

private:
    void SetShown(bool shown);
    engine::Reachability& Network() const;

    bool _shown = false;
};

}  // namespace Velquin::GameUtils
