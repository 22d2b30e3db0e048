/*
 * Makes the registered icon fields reachable through the static Instance. It is set in Awake, so
 * it is empty until then, and a later holder replaces an earlier one.
 */
#include "framework/Resources/IconResourceManager.h"

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(IconResourceManager, field(&IconResourceManager::resourceIcons, "resourceIcons"),
                      field(&IconResourceManager::attackIcon, "attackIcon"),
                      field(&IconResourceManager::defenseIcon, "defenseIcon"))

engine::Ref<IconResourceManager> IconResourceManager::Instance;

void IconResourceManager::Awake() {
    VQBehaviour::Awake();
    Instance = this;
}

}  // namespace Velquin
