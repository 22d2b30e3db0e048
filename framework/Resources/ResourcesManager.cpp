#include "framework/Resources/ResourcesManager.h"

#include "engine/core/Engine.h"
#include "engine/resources/Registration.h"
#include "framework/Data/DataManager.h"
#include "framework/Resources/Map.h"

namespace Velquin {

// numberMaps is no document field: it is counted from the content at creation, so a value written
// in a scene could only go stale.
VQ_REGISTER_COMPONENT(ResourcesManager)

ResourcesManager* VQBehaviour::resourcesManager() const { return RESOURCESMANAGER.get(); }
void VQBehaviour::SetResourcesManager(ResourcesManager* r) { RESOURCESMANAGER = r; }

void ResourcesManager::Awake() {
    AResourcesManager::Awake();
    SetResourcesManager(this);
    numberMaps = CountMaps();
}

int ResourcesManager::CountMaps() {
    int n = 0;
    while (Store().Exists(std::string(PATH_MAP) + "Map" + std::to_string(n), engine::AssetKind::Template)) ++n;
    return n;
}

std::shared_ptr<engine::TemplateAsset> ResourcesManager::GetMap() {
    if (_mapLast) return _mapLast;
    // Without the game's store (a scene missing it) the first level's map is used, not a crash.
    int level = DataManager::DEFAULT_LEVEL;
    if (DATAMANAGER)
        level = DATAMANAGER->GetLevel();
    else
        engine::Log::Error("ResourcesManager: no DataManager in the scene; using level 1");
    int n = level - 1;
    if (n >= numberMaps) n = numberMaps - 1;
    _mapLast = _GetMap(n);
    return _mapLast;
}

std::shared_ptr<engine::TemplateAsset> ResourcesManager::_GetMap(int num) {
    // The remainder keeps the sign of num; without maps the number is used as it is.
    int index = numberMaps != 0 ? num % numberMaps : num;
    return Load<engine::TemplateAsset>(std::string(PATH_MAP) + "Map" + std::to_string(index));
}

Map* ResourcesManager::MapOf(const engine::TemplateAsset* map) { return map ? map->GetComponent<Map>() : nullptr; }

}  // namespace Velquin
