/*
 * Copies textures and swaps one 8-bit colour for another in place, going through the pixel array
 * and writing it back whole.
 */
#include "framework/Toolbox/VqTexture2DExtensions.h"

#include <algorithm>

namespace Velquin {

std::shared_ptr<engine::Texture2D> VqTexture2DExtensions::Duplicate(const engine::Texture2D& texture) {
    if (!texture.isReadable()) {
        texture.GetPixels32();  // logs the refusal
        return nullptr;
    }
    return DuplicateReadable(texture);
}

std::shared_ptr<engine::Texture2D> VqTexture2DExtensions::DuplicateReadable(
    const engine::Texture2D& texture) {
    return texture.ReadableCopy();
}

void VqTexture2DExtensions::ReplaceColor(engine::Texture2D& texture, engine::Color color,
                                         engine::Color colorReplace) {
    std::vector<engine::Color32> pixels = texture.GetPixels32();
    // The read above comes first so that an unreadable texture logs its refusal, as in Duplicate;
    // returning here keeps that result from being written back.
    if (!texture.isReadable()) return;
    std::replace(pixels.begin(), pixels.end(), color.ToColor32(), colorReplace.ToColor32());
    texture.SetPixels32(pixels);
}

}  // namespace Velquin
