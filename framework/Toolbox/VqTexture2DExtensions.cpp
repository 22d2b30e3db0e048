#include "framework/Toolbox/VqTexture2DExtensions.h"

#include <algorithm>

namespace Velquin {

std::shared_ptr<Texture2D> VqTexture2DExtensions::Duplicate(const Texture2D& texture) {
    if (!texture.isReadable()) {
        texture.GetPixels32();  // logs the refusal
        return nullptr;
    }
    return DuplicateReadable(texture);
}

std::shared_ptr<Texture2D> VqTexture2DExtensions::DuplicateReadable(const Texture2D& texture) {
    auto copy = std::make_shared<Texture2D>(texture.width(), texture.height(), true);
    copy->_pixels = texture._pixels;
    return copy;
}

void VqTexture2DExtensions::ReplaceColor(Texture2D& texture, engine::Color color,
                                         engine::Color colorReplace) {
    std::vector<engine::Color32> pixels = texture.GetPixels32();
    if (!texture.isReadable()) return;
    std::replace(pixels.begin(), pixels.end(), color.ToColor32(), colorReplace.ToColor32());
    texture.SetPixels32(pixels);
}

}  // namespace Velquin
