/*
 * Holds a pixel buffer sized width times height, refusing reads when it is not readable and writes
 * of another length.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

// Negative sizes become 0. The buffer is sized from the clamped members, which works because they
// are declared before _pixels.
Texture2D::Texture2D(int width, int height, bool isReadable)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _readable(isReadable),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height)) {}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (_readable) return _pixels;
    Log::Error("Texture is not readable");
    return {};
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != _pixels.size()) {
        Log::Error("SetPixels32: pixel count does not match the texture size");
        return false;
    }
    _pixels = pixels;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::ReadableCopy() const {
    auto copy = std::make_shared<Texture2D>(_width, _height, true);
    // Reads _pixels directly, since GetPixels32() would return nothing for an unreadable texture.
    copy->_pixels = _pixels;
    return copy;
}

}  // namespace engine
