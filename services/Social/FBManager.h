#pragma once
// Starts the social SDK when the configuration holds its application id, reports app activation, and
// freezes game time while the SDK covers the game.
#include "services/Hub/BaseManager.h"

namespace sdk {
class SocialSdk;
}

namespace Velquin::GameUtils {

class FBManager : public BaseManager {
protected:
    void Awake() override;

private:
    void InitCallback();
    void OnVisibilityChanged(bool isGameShown);
    sdk::SocialSdk* Sdk() const;

    bool _isEnable = false;
};

}  // namespace Velquin::GameUtils
