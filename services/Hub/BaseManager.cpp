/*
 * Looks up the hub and the cross-promotion box once for all managers and keeps them in static
 * references, so that later managers skip the search.
 */
#include "services/Hub/BaseManager.h"

#include "engine/core/Engine.h"
#include "services/CrossPromo/Ads.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

engine::Ref<VQManager> BaseManager::VQMANAGER;
engine::Ref<Ads> BaseManager::CROSSPROMO;

bool BaseManager::IsInit() {
    return VQMANAGER && CROSSPROMO;
}

VQManager* BaseManager::vqManager() const {
    return VQMANAGER.get();
}
Ads* BaseManager::crossPromo() const {
    return CROSSPROMO.get();
}
VQConfig* BaseManager::Config() const {
    return Manager<VQConfig>();
}

void BaseManager::Awake() {
    if (IsInit()) return;
    for (engine::GameObject* root : engine()->Roots()) {
        // The first match is kept. A link still empty after the last root is searched again by the
        // next manager's Awake.
        if (!VQMANAGER) VQMANAGER = root->GetComponentInChildren<VQManager>(true);
        if (!CROSSPROMO) CROSSPROMO = root->GetComponentInChildren<Ads>(true);
        if (IsInit()) return;
    }
}

}  // namespace Velquin::GameUtils
