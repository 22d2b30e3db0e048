#pragma once
// A picture a renderer can draw: an image file (PNG, not decoded here; its pixel size is read from
// the header) or, for placeholder content, a plain shape of one colour described by a small JSON
// document: {"shape": "Circle", "color": "#FF8800", "size": [64, 64]}.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2Int.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class SpriteShape { Image, Rectangle, RoundedRectangle, Circle };

class Sprite : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Sprite;

    Sprite(SpriteShape shape, Vector2Int size, Color color, std::filesystem::path imageFile = {})
        : _shape(shape), _size(size), _color(color), _imageFile(std::move(imageFile)) {}

    // The size of a PNG from its header; empty when the bytes are not a PNG.
    static std::optional<Vector2Int> PngSize(std::string_view bytes);

    SpriteShape shape() const { return _shape; }
    // In pixels.
    Vector2Int size() const { return _size; }
    // The shape's colour, or the tint of an image (white by default).
    Color color() const { return _color; }
    // The image to decode for SpriteShape::Image; empty for shapes.
    const std::filesystem::path& imageFile() const { return _imageFile; }

private:
    SpriteShape _shape;
    Vector2Int _size;
    Color _color;
    std::filesystem::path _imageFile;
};

}  // namespace engine
