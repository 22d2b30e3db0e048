#include "services/Hub/VQManager.h"

#include "engine/core/Engine.h"

namespace Velquin::GameUtils {

engine::Ref<VQManager> VQManager::instance;

void VQManager::Awake() {
    if (instance) {
        engine()->DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    BaseManager::Awake();
    engine()->DontDestroyOnLoad(gameObject());
}

}  // namespace Velquin::GameUtils
