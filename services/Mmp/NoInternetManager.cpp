/*
 * Hides the popup at creation, then sets it from the platform's network state whenever
 * CheckInternet is called.
 */
#include "services/Mmp/NoInternetManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(NoInternetManager, field(&NoInternetManager::canvas, "canvas"))

void NoInternetManager::Awake() {
    BaseManager::Awake();
    SetShown(false);
}

void NoInternetManager::CheckInternet() {
    // Nothing here polls the network, so the popup keeps this state until the next call.
    SetShown(!engine()->GetSystem<engine::Platform>().reachability().IsReachable());
}

void NoInternetManager::SetShown(bool shown) {
    if (canvas) canvas->SetActive(shown);
}

}  // namespace Velquin::GameUtils
