#pragma once
// Opacity, colour and material changes over all of a renderer's material slots.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace Velquin {

class VqRendererExtensions {
public:
    // Alpha of the first material's colour; 0, logged, for a renderer without materials.
    static float GetOpacity(const engine::Renderer& renderer);
    // On the renderer's own copies of its materials, never on the shared assets.
    static void SetOpacity(engine::Renderer& renderer, float a);
    static void SetColor(engine::Renderer& renderer, engine::Color color);
    // Every slot now shares `material`.
    static void ChangeAllMaterial(engine::Renderer& renderer,
                                  const std::shared_ptr<engine::Material>& material);
};

}  // namespace Velquin
