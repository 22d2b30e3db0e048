#include "sdk/LocalSdks.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "sdk/SdkHost.h"

namespace sdk {

LocalSdks& LocalSdks::Install(engine::Engine& engine) {
    LocalSdks& local = engine.GetSystem<LocalSdks>();
    // _ads stands for the whole set, so a repeated call replaces nothing.
    if (local._ads) return local;
    SdkHost& host = engine.GetSystem<SdkHost>();
    local._ads = &host.Install(std::make_unique<LocalAdMediation>());
    local._adjust = &host.Install(std::make_unique<LocalAdjustSdk>());
    local._tenjin = &host.Install(std::make_unique<LocalTenjinSdk>());
    local._social = &host.Install(std::make_unique<LocalSocialSdk>());
    local._rate = &host.Install(std::make_unique<LocalRatePopup>());
    local._haptics = &host.Install(std::make_unique<LocalHaptics>());
    local._videoPlayers = &host.Install(std::make_unique<LocalVideoPlayers>());
    local._videoPlayers->SetPacing(engine.GetSystem<engine::Platform>().httpPacing());
    // Asks the host anew at each call, so a mediation installed later is found too.
    local._tenjin->FollowAdMediation([&host] { return host.adMediation(); });
    return local;
}

}  // namespace sdk
