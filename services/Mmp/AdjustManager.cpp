/*
 * Starts the attribution SDK in its production environment when both a token and an installed SDK
 * are found; otherwise it logs a warning and starts nothing.
 */
#include "services/Mmp/AdjustManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Registration.h"
#include "sdk/SdkHost.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(AdjustManager)

sdk::AdjustSdk* AdjustManager::Sdk() const {
    return engine()->GetSystem<sdk::SdkHost>().adjust();
}

void AdjustManager::Init() {
    // A missing configuration counts as an empty token, so both cases end in the same warning.
    const std::string token = Config() ? Config()->MmpAdjustAppToken : "";
    if (token.empty()) {
        engine::Log::Warning("[ADJUST] you active adjust but you forget the AppToken");
        return;
    }
    sdk::AdjustSdk* adjust = Sdk();
    if (!adjust) {
        engine::Log::Warning("[ADJUST] no attribution SDK installed");
        return;
    }
    sdk::AdjustConfig config;
    config.appToken = token;
    config.environment = sdk::AdjustEnvironment::Production;
    // Adjust honours the Suppress level only when this flag permits it, so the two settings belong
    // together.
    config.allowSuppressLogLevel = true;
    config.logLevel = sdk::AdjustLogLevel::Suppress;
    adjust->Start(config);
}

}  // namespace Velquin::GameUtils
