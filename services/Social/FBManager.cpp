/*
 * Awake turns the manager on only when an application id is configured and a social SDK is
 * present. It then runs InitCallback at once if the SDK is already initialized, or hands it to the
 * SDK's Init to be called later. Both callbacks check the _isEnable flag first, so they do nothing
 * on a manager that was never turned on.
 */
#include "services/Social/FBManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/resources/Registration.h"
#include "sdk/SdkHost.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(FBManager)

sdk::SocialSdk* FBManager::Sdk() const {
    return engine()->GetSystem<sdk::SdkHost>().social();
}

void FBManager::Awake() {
    BaseManager::Awake();
    if (!Config() || Config()->FbAppId.empty()) {
        VQConfig::LogWarning("[Facebook] not init");
        return;
    }
    sdk::SocialSdk* social = Sdk();
    if (!social) {
        VQConfig::LogWarning("[Facebook] no social SDK installed");
        return;
    }
    // Set before InitCallback or Init runs, because InitCallback returns without reporting
    // activation while this is false.
    _isEnable = true;
    if (social->IsInitialized()) {
        InitCallback();
        return;
    }
    // The SDK calls back later; this manager may be gone by then.
    engine::Ref<FBManager> self(this);
    social->Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool isGameShown) {
            if (self) self->OnVisibilityChanged(isGameShown);
        });
}

void FBManager::InitCallback() {
    sdk::SocialSdk* social = Sdk();
    if (!_isEnable || !social) return;
    if (social->IsInitialized()) {
        social->ActivateApp();
        return;
    }
    engine::Log::Error("Failed to Initialize the Facebook SDK");
}

void FBManager::OnVisibilityChanged(bool isGameShown) {
    // Showing the game sets the scale to 1, whatever it was before hiding.
    if (_isEnable) engine()->time().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace Velquin::GameUtils
