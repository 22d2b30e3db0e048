#pragma once
// Configures and opens the rate-this-game popup.
#include "services/Hub/BaseManager.h"

namespace sdk {
class RatePopup;
}

namespace Velquin::GameUtils {

class RateManager : public BaseManager {
public:
    // Whether the rate popup is on screen.
    virtual bool IsShow();
    // Opens the popup after a won level when the configuration enables it.
    void OnGameFinished(bool levelComplete);
    // Opens the popup: always when `force`, else when the package's display conditions allow.
    void Show(bool force = false);

protected:
    // Hands the store identifiers to the popup package.
    void Start() override;

private:
    bool IsEnabled() const;
    // The installed popup package; null when none is.
    sdk::RatePopup* Popup() const;
};

}  // namespace Velquin::GameUtils
