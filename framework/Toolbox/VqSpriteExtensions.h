#pragma once
// Copies of sprites that own their pixels.
#include <memory>

#include "engine/render/TextureSprite.h"

namespace Velquin {

class VqSpriteExtensions {
public:
    // A sprite over a pixel copy of the whole texture, pivot at the centre; empty when the sprite has
    // no texture or its texture is not readable.
    static std::shared_ptr<engine::TextureSprite> Duplicate(const engine::TextureSprite& sprite);
};

}  // namespace Velquin
