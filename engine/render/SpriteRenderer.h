#pragma once
// A picture standing in the world (a tutorial hand, a marker): a sprite drawn on a flat rectangle in
// the object's own x-y plane, facing -z, tinted by `color` (fades tween its alpha). Its material
// slots are unused: the sprite and the tint are its look.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    // Sprites without a size of their own are this many pixels to a world unit.
    static constexpr float kPixelsPerUnit = 100.0f;

    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    // Width and height in world units; zero takes the sprite's pixel size / kPixelsPerUnit.
    Vector2 size = Vector2::zero();
    bool flipX = false;
    bool flipY = false;

    // The drawn width and height in the object's own units (zero without a sprite or a size).
    Vector2 DrawnSize() const;
    // Maps the unit quad (-0.5..0.5 in x and y) into the world, flips included.
    Matrix4x4 QuadToWorld() const;
};

}  // namespace engine
