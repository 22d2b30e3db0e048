#pragma once
// A popup shown while the device has no network.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class NoInternetManager : public BaseManager {
public:
    // The popup.
    engine::Ref<engine::GameObject> canvas;

    // Shows the popup while the network is unreachable, hides it otherwise.
    void CheckInternet();

protected:
    void Awake() override;

private:
    void SetShown(bool shown);
};

}  // namespace Velquin::GameUtils
