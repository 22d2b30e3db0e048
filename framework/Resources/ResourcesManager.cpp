#include "framework/Resources/ResourcesManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Registration.h"
#include "framework/Data/DataManager.h"

namespace Velquin {

// numberMaps is no document field: it is counted from the content at creation, so a value written
// in a scene could only go stale.
VQ_REGISTER_COMPONENT(ResourcesManager)

ResourcesManager* VQBehaviour::resourcesManager() const {
    return RESOURCESMANAGER.get();
}
void VQBehaviour::SetResourcesManager(ResourcesManager* r) {
    RESOURCESMANAGER = r;
}

void ResourcesManager::Awake() {
    AResourcesManager::Awake();
    SetResourcesManager(this);
    numberMaps = CountMaps();
    if (numberMaps == 0)
        engine::Log::Error(std::string(PATH_MAP) +
                           "Map0.json: not found; numberMaps counts Map0, Map1, ... under " + PATH_MAP +
                           " and is 0, so no level has a fight");
}

int ResourcesManager::CountMaps() {
    int n = 0;
    while (Store().Exists(std::string(PATH_MAP) + "Map" + std::to_string(n), engine::AssetKind::Template))
        ++n;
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
    // A refused map has had its reason logged by the store; this says which level it leaves without a fight.
    if (!_mapLast && numberMaps > 0)
        engine::Log::Error("ResourcesManager: level " + std::to_string(level) + " has no map: " + MapPath(n) +
                           ".json could not be loaded");
    return _mapLast;
}

std::string ResourcesManager::MapPath(int num) const {
    // The remainder keeps the sign of num; without maps the number is used as it is.
    int index = numberMaps != 0 ? num % numberMaps : num;
    return std::string(PATH_MAP) + "Map" + std::to_string(index);
}

std::shared_ptr<engine::TemplateAsset> ResourcesManager::_GetMap(int num) {
    return Load<engine::TemplateAsset>(MapPath(num));
}

}  // namespace Velquin
