#pragma once
// The consent screen: collects the player's analytics and advertising consents.
#include <functional>
#include <utility>

#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class GdprManager : public BaseManager {
public:
    // Opens the screen; `action` runs when it closes by any accept button.
    void Show(std::function<void()> action) { _action = std::move(action); }

protected:
    // What to do when the screen closes.
    std::function<void()> _action;
};

}  // namespace Velquin::GameUtils
