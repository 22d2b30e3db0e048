#pragma once
// Copies of textures and colour replacement in their pixels.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace Velquin {

class VqTexture2DExtensions {
public:
    // A new readable texture of the same size and pixels; empty, logged, when `texture` is not readable.
    static std::shared_ptr<engine::Texture2D> Duplicate(const engine::Texture2D& texture);
    // A readable copy of any texture, read back as if drawn into a temporary target.
    static std::shared_ptr<engine::Texture2D> DuplicateReadable(const engine::Texture2D& texture);
    // Every pixel equal to `color` (in 8-bit channels) becomes `colorReplace`; a texture that is not
    // readable is left alone and logged.
    static void ReplaceColor(engine::Texture2D& texture, engine::Color color, engine::Color colorReplace);
};

}  // namespace Velquin
