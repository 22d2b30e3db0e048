#pragma once
// What the game asks of the rate-this-game popup package: its store identifiers, whether a popup is
// on screen, and opening the popup either subject to the package's display conditions or always.
#include <string>

#include "sdk/common/Sdk.h"

namespace sdk {

struct RatePopupStoreIds {
    std::string androidAppId;  // store identifier on this platform's store
    std::string iosAppId;      // store identifier on the other mobile platform's store
};

class RatePopup : public Sdk {
public:
    virtual RatePopupStoreIds& storeIds() = 0;
    virtual bool IsShowing() const = 0;
    // Opens the popup when the display conditions allow it.
    virtual void Show() = 0;
    // Opens the popup whatever the conditions.
    virtual void ForceShow() = 0;
};

}  // namespace sdk
