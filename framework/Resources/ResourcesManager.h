#pragma once
// The game's map loader: picks the map template of the current level. Registered as
// VQBehaviour::RESOURCESMANAGER at creation.
#include <memory>
#include <string>

#include "engine/resources/TemplateAsset.h"
#include "framework/Resources/AResourcesManager.h"

namespace Velquin {

class ResourcesManager : public AResourcesManager {
public:
    static constexpr const char* PATH_MAP = "Maps/";

    // Number of map templates Map0 .. Map(numberMaps - 1), found at creation by probing the store.
    int numberMaps = 0;

    const std::shared_ptr<engine::TemplateAsset>& mapLast() const { return _mapLast; }
    void SetMapLast(std::shared_ptr<engine::TemplateAsset> map) { _mapLast = std::move(map); }

    // The template chosen for the current level (the last one past the end); null when missing.
    std::shared_ptr<engine::TemplateAsset> GetMap();

protected:
    void Awake() override;

private:
    std::shared_ptr<engine::TemplateAsset> _GetMap(int num);
    // The resource path _GetMap(num) loads.
    std::string MapPath(int num) const;
    int CountMaps();

    std::shared_ptr<engine::TemplateAsset> _mapLast;
};

}  // namespace Velquin
