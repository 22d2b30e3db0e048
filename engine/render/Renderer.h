#pragma once
// Base of everything drawn in the world: its material slots and a visible flag. Shared materials are
// assets several renderers may use; materials() gives this renderer its own copies first, so changing
// them never touches the others.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/resources/RegistrationAccess.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    ~Renderer() override;

    // Hidden renderers keep their materials and state; they are only left out of drawing.
    bool visible = true;
    // Visible, enabled and on an active object.
    bool IsDrawn() const { return visible && isActiveAndEnabled(); }

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first slot; null without one.
    std::shared_ptr<Material> sharedMaterial() const;
    // Puts `material` in the first slot (making one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copies of its materials, made on first use.
    const std::vector<std::shared_ptr<Material>>& materials();
    // The own copy of the first slot; null without one.
    std::shared_ptr<Material> material();

private:
    VQ_REGISTRATION_ACCESS(Renderer);
    std::vector<std::shared_ptr<Material>> _materials;
    bool _instanced = false;
};

}  // namespace engine
