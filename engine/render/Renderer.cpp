/*
 * Keeps the material slots and turns them from shared assets into private copies the first time
 * materials() or material() is called. Setting a shared material clears that state, so the next
 * such call copies again.
 */
#include "engine/render/Renderer.h"

#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_COMPONENT(Renderer, field(&Renderer::_materials, "materials"),
                      field(&Renderer::visible, "visible"))

Renderer::~Renderer() = default;

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instanced = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials.front() = std::move(material);
    _instanced = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (_instanced) return _materials;
    // Each filled slot gets a separate copy, even when two slots hold the same material; empty
    // slots stay null.
    for (auto& slot : _materials)
        if (slot) slot = std::make_shared<Material>(*slot);
    _instanced = true;
    return _materials;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& own = materials();
    return own.empty() ? nullptr : own.front();
}

}  // namespace engine
