#pragma once
// A sprite cut from a texture: the texture, the rectangle of it in pixels and the pivot as a fraction
// of that rectangle. A small stand-in until the engine's sprites carry pixels.
#include <memory>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "framework/Toolbox/Render/Texture2D.h"

namespace Velquin {

class TextureSprite {
public:
    std::shared_ptr<Texture2D> texture;
    engine::Rect rect;
    engine::Vector2 pivot{0.5f, 0.5f};
};

}  // namespace Velquin
