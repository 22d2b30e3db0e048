/*
 * Reads a PNG's pixel size from its first 24 bytes without decoding the image, and registers the
 * shape names.
 */
#include "engine/resources/Sprite.h"

#include <cstdint>

#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_ENUM(SpriteShape, {SpriteShape::Image, "Image"}, {SpriteShape::Rectangle, "Rectangle"},
                 {SpriteShape::RoundedRectangle, "RoundedRectangle"}, {SpriteShape::Circle, "Circle"})

std::optional<Vector2Int> Sprite::PngSize(std::string_view bytes) {
    // Signature, then the IHDR chunk: length, "IHDR", width and height as big-endian 32-bit values.
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes are the 8-byte signature, chunk length, type, width and height, 4 bytes each.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // Bytes 00 00 01 00 give 256. The cast stops a signed char from sign-extending 0x80 and
        // above.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    uint32_t width = be32(16);
    uint32_t height = be32(20);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return Vector2Int(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace engine
