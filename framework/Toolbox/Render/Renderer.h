#pragma once
// The material slots of a drawn object. Shared materials are assets several renderers may use;
// `materials()` gives this renderer its own copies first, so changing them never touches the others.
// A small stand-in until the engine's renderer brings its own.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Toolbox/Render/Material.h"

namespace Velquin {

class Renderer : public engine::Component {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _slots; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copies of its materials, made on first use.
    const std::vector<std::shared_ptr<Material>>& materials();

private:
    std::vector<std::shared_ptr<Material>> _slots;
    bool _instanced = false;
};

}  // namespace Velquin
