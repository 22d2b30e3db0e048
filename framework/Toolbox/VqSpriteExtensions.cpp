/*
 * Copies the texture first, then builds a new sprite around the copy, giving null if there is no
 * texture or the copy fails. The source's rect and pivot are not carried over, so a sprite cut
 * from a larger texture yields the whole texture.
 */
#include "framework/Toolbox/VqSpriteExtensions.h"

#include "engine/log/Log.h"
#include "framework/Toolbox/VqTexture2DExtensions.h"

namespace Velquin {

std::shared_ptr<engine::TextureSprite> VqSpriteExtensions::Duplicate(const engine::TextureSprite& sprite) {
    if (!sprite.texture) {
        engine::Log::Warning("Duplicate: sprite has no texture");
        return nullptr;
    }
    std::shared_ptr<engine::Texture2D> pixels = VqTexture2DExtensions::Duplicate(*sprite.texture);
    if (!pixels) return nullptr;
    auto copy = std::make_shared<engine::TextureSprite>();
    copy->rect =
        engine::Rect(0.0f, 0.0f, static_cast<float>(pixels->width()), static_cast<float>(pixels->height()));
    copy->pivot = {0.5f, 0.5f};
    // Moved last, because the rect above still needs the size from `pixels`.
    copy->texture = std::move(pixels);
    return copy;
}

}  // namespace Velquin
