#pragma once
// A sprite cut from a texture: the texture, the rectangle of it in pixels and the pivot as a fraction
// of that rectangle.
#include <memory>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureSprite {
public:
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
};

}  // namespace engine
