#pragma once
// OpenGL textures of the pictures the frame needs: PNG files decoded once with stb_image, and
// pictures that change (a video's frames), re-uploaded only when they are new. Rows are stored top
// first, so a picture's top edge is at v = 0.
#include "app/desktop/Gl.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace velquin::desktop {

class TextureCache {
public:
    ~TextureCache();

    // The texture of a PNG file; 0 (logged once) when it cannot be decoded.
    GLuint Image(const std::filesystem::path& file);
    // The texture kept under `key`, refreshed when `version` differs from the last upload.
    GLuint Dynamic(const void* key, int64_t version, int width, int height, const std::vector<uint8_t>& rgba);
    void Clear();

private:
    struct DynamicTexture {
        GLuint texture = 0;
        int64_t version = -1;
        int width = 0;
        int height = 0;
    };
    std::unordered_map<std::string, GLuint> _images;
    std::unordered_map<const void*, DynamicTexture> _dynamic;
};

// Makes an RGBA8 texture with linear filtering and clamped edges.
GLuint MakeTexture(int width, int height, const uint8_t* rgba);

}  // namespace velquin::desktop
