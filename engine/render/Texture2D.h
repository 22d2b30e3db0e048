#pragma once
// A picture in memory: width x height pixels, rows from the bottom. Reading the pixels needs the
// texture to be readable: a texture may live only on the GPU, and code that reads it must ask.
#include <vector>

#include <memory>

#include "engine/math/Color32.h"

namespace engine {

class Texture2D {
public:
    Texture2D(int width, int height, bool isReadable = true);

    int width() const { return _width; }
    int height() const { return _height; }
    bool isReadable() const { return _readable; }

    // All pixels, row after row; empty and logged when the texture is not readable.
    std::vector<Color32> GetPixels32() const;
    // Replaces every pixel; a list of the wrong length is refused with a logged error.
    bool SetPixels32(const std::vector<Color32>& pixels);
    // A readable copy of the pixels, readable or not, as if the texture were drawn into a temporary
    // target and read back.
    std::shared_ptr<Texture2D> ReadableCopy() const;

private:
    int _width;
    int _height;
    bool _readable;
    std::vector<Color32> _pixels;
};

}  // namespace engine
