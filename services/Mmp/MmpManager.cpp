#include "services/Mmp/MmpManager.h"

#include "engine/core/GameObject.h"

namespace Velquin::GameUtils {

void MmpManager::Init() {
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps) {
        if (!mmp) continue;
        mmp->gameObject()->SetActive(true);
        mmp->Init();
    }
    OnMmpsInit.Raise();
}

void MmpManager::SendEvent(const std::string& eventName) {
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps)
        if (mmp) mmp->SendEvent(eventName);
}

}  // namespace Velquin::GameUtils
