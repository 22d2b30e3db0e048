#pragma once
// Copies of sprites that own their pixels.
#include <memory>

#include "framework/Toolbox/Render/TextureSprite.h"

namespace Velquin {

class VqSpriteExtensions {
public:
    // A sprite over a pixel copy of the whole texture, pivot at the centre; empty when the sprite has
    // no texture or its texture is not readable.
    static std::shared_ptr<TextureSprite> Duplicate(const TextureSprite& sprite);
};

}  // namespace Velquin
