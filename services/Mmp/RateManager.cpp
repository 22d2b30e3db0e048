/*
 * Passes the store identifiers to the popup package before play and opens the popup on request or
 * after a won level. The package is fetched anew on each use, and its absence is tolerated
 * throughout.
 */
#include "services/Mmp/RateManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "sdk/SdkHost.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(RateManager)

sdk::RatePopup* RateManager::Popup() const {
    return engine()->GetSystem<sdk::SdkHost>().ratePopup();
}

bool RateManager::IsEnabled() const {
    return Config() && Config()->RateBoxShow;
}

void RateManager::Start() {
    sdk::RatePopup* popup = Popup();
    // IsEnabled() also proves that a configuration exists, which is why it is read below without
    // another check.
    if (!IsEnabled() || !popup) return;
    sdk::RatePopupStoreIds& ids = popup->storeIds();
    ids.iosAppId = Config()->appleId;
    ids.androidAppId = engine()->GetSystem<engine::Platform>().application().identifier;
}

bool RateManager::IsShow() {
    const sdk::RatePopup* popup = Popup();
    return popup && popup->IsShowing();
}

void RateManager::OnGameFinished(bool levelComplete) {
    if (IsEnabled() && levelComplete) Show(false);
}

// Does not look at the configuration, so a direct call opens the popup even where RateBoxShow is
// off.
void RateManager::Show(bool force) {
    sdk::RatePopup* popup = Popup();
    if (!popup)
        engine::Log::Warning("[Rate] no rate popup installed");
    else if (force)
        popup->ForceShow();
    else
        popup->Show();
}

}  // namespace Velquin::GameUtils
