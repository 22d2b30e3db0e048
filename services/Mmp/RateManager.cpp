#include "services/Mmp/RateManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "sdk/SdkHost.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(RateManager)

sdk::RatePopup& RateManager::Popup() const {
    return engine()->GetSystem<sdk::SdkHost>().ratePopup();
}

bool RateManager::IsEnabled() const {
    return Config() && Config()->RateBoxShow;
}

void RateManager::Start() {
    if (!IsEnabled()) return;
    sdk::RatePopupStoreIds& ids = Popup().storeIds();
    ids.iosAppId = Config()->appleId;
    ids.androidAppId = engine()->GetSystem<engine::Platform>().application().identifier;
}

bool RateManager::IsShow() {
    return Popup().IsShowing();
}

void RateManager::OnGameFinished(bool levelComplete) {
    if (IsEnabled() && levelComplete) Show(false);
}

void RateManager::Show(bool force) {
    if (force)
        Popup().ForceShow();
    else
        Popup().Show();
}

}  // namespace Velquin::GameUtils
