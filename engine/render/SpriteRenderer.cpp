/*
 * Registers the sprite's fields, and works out its drawn size and the matrix that places its quad.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_COMPONENT(SpriteRenderer, base<Renderer>(), field(&SpriteRenderer::sprite, "sprite"),
                      field(&SpriteRenderer::color, "color"), field(&SpriteRenderer::size, "size"),
                      field(&SpriteRenderer::flipX, "flipX"), field(&SpriteRenderer::flipY, "flipY"))

SpriteRenderer::~SpriteRenderer() = default;

Vector2 SpriteRenderer::DrawnSize() const {
    if (size.x != 0.0f || size.y != 0.0f) return size;
    if (!sprite) return Vector2::zero();
    // A sprite of 200 x 50 pixels is 2 x 0.5 units.
    return Vector2(static_cast<float>(sprite->size().x), static_cast<float>(sprite->size().y)) /
           kPixelsPerUnit;
}

Matrix4x4 SpriteRenderer::QuadToWorld() const {
    const Vector2 drawn = DrawnSize();
    // A flip is a negative scale, which mirrors the quad about the object's origin without moving
    // it.
    const Vector3 scale(flipX ? -drawn.x : drawn.x, flipY ? -drawn.y : drawn.y, 1.0f);
    return transform()->localToWorldMatrix() * Matrix4x4::Scale(scale);
}

}  // namespace engine
