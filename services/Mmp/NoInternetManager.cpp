#include "services/Mmp/NoInternetManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(NoInternetManager, field(&NoInternetManager::canvas, "canvas"),
                      field(&NoInternetManager::bRetry, "bRetry"))

engine::Reachability& NoInternetManager::Network() const {
    return engine()->GetSystem<engine::Platform>().reachability();
}

void NoInternetManager::Awake() {
    BaseManager::Awake();
    if (canvas) canvas->SetActive(false);
    if (bRetry) bRetry->onClick.Subscribe(*this, [this] { Retry(); });
}

void NoInternetManager::CheckInternet() {
    engine::Reachability& network = Network();
    SetShown(!network.IsReachable());
    if (bRetry) bRetry->interactable = !network.IsProbing();
}

void NoInternetManager::Retry() {
    Network().Recheck();
    CheckInternet();
}

void NoInternetManager::SetShown(bool shown) {
    if (canvas) canvas->SetActive(shown);
    if (shown == _shown) return;
    _shown = shown;
    engine::Log::Info(shown ? "[GameUtils] No internet: the no-connection card is shown"
                            : "[GameUtils] No internet: the no-connection card is hidden");
}

}  // namespace Velquin::GameUtils
