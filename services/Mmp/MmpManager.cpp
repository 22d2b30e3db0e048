/*
 * Collects the switched-on attribution managers at creation and walks that list for the start,
 * events and consent. Init must therefore follow the creation step, as the list is empty before
 * it.
 */
#include "services/Mmp/MmpManager.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/AdjustManager.h"
#include "services/Mmp/TenjinManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(MmpManager, field(&MmpManager::adjustManager, "adjustManager"),
                      field(&MmpManager::tenjinManager, "tenjinManager"))

void MmpManager::Awake() {
    BaseManager::Awake();
    const VQConfig* config = Config();
    if (!config) return;
    // A switched-on manager missing from the scene is left out rather than kept as an empty entry.
    if (config->MmpAdjust && adjustManager) _mmps.emplace_back(adjustManager);
    if (config->MmpTenjin && tenjinManager) _mmps.emplace_back(tenjinManager);
}

void MmpManager::Init() {
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps) {
        // The object behind an entry may have been destroyed since it was collected.
        if (!mmp) continue;
        // Activation precedes the start; TenjinManager, for one, ignores a resume while it is
        // inactive.
        mmp->gameObject()->SetActive(true);
        mmp->Init();
    }
    // Raised even when no manager is enabled, so listeners are not left waiting.
    OnMmpsInit.Raise();
}

void MmpManager::SendEvent(const std::string& eventName) {
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps)
        if (mmp) mmp->SendEvent(eventName);
}

void MmpManager::SetConsent(bool consent) {
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps)
        if (mmp) mmp->SetConsent(consent);
}

}  // namespace Velquin::GameUtils
