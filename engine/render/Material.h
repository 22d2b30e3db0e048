#pragma once
// How a surface looks: a base colour, whether it is drawn blended by that colour's alpha, and the
// light it gives off by itself. Materials are content assets shared by every renderer that names
// them; a renderer that changes its own look works on a copy (Renderer::materials()).
//
// Document: {"type": "Material", "fields": {"color": "#E87B7B", "translucent": false,
//            "emission": "#000000"}}
#include <string>

#include "engine/math/Color.h"
#include "engine/resources/DataAsset.h"

namespace engine {

class Material : public DataAsset {
public:
    Material() = default;
    // A material made at run time, named for logs and tools.
    Material(std::string name, Color color);
    Material(const Material&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~Material() override;

    Color color = Color::white();
    // Drawn blended by the colour's alpha; opaque materials ignore the alpha.
    bool translucent = false;
    // Added to the lit colour whatever the light (glowing parts, effects); black gives off nothing.
    Color emission = Color::black();

    // Drawn blended: translucent and not fully opaque.
    bool IsBlended() const { return translucent && color.a < 1.0f; }
};

}  // namespace engine
