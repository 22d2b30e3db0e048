#pragma once
// Configures and opens the rate-this-game popup.
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class RateManager : public BaseManager {
public:
    // Whether the rate popup is on screen.
    virtual bool IsShow() { return false; }
};

}  // namespace Velquin::GameUtils
