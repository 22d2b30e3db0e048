/*
 * Keeps two sets of textures: pictures loaded from files, found by path, and changing pictures,
 * found by an address and compared by version. Both are created through MakeTexture and stay until
 * Clear, which the destructor also calls; the context must still be current then.
 */
#include "app/desktop/TextureCache.h"

#include <stb_image.h>

#include "engine/log/Log.h"

namespace velquin::desktop {

GLuint MakeTexture(int width, int height, const uint8_t* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed, so no padding between them may be assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    // Pictures that failed to decode are held as 0 and have nothing to delete.
    for (auto& [file, texture] : _images)
        if (texture) glDeleteTextures(1, &texture);
    for (auto& [key, entry] : _dynamic) glDeleteTextures(1, &entry.texture);
    _images.clear();
    _dynamic.clear();
}

GLuint TextureCache::Image(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = _images.find(key); it != _images.end()) return it->second;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(key.c_str(), &width, &height, &channels, 4);
    GLuint texture = 0;
    if (pixels) {
        texture = MakeTexture(width, height, pixels);
        stbi_image_free(pixels);
    } else {
        // Remembered as 0, so a broken picture is reported once, not every frame.
        engine::Log::Error("velquin: the picture " + key + " cannot be decoded: " + stbi_failure_reason());
    }
    _images.emplace(key, texture);
    return texture;
}

GLuint TextureCache::Dynamic(const void* key, int64_t version, int width, int height,
                             const std::vector<uint8_t>& rgba) {
    // Checked before the map is touched, so a short or empty picture returns 0 and leaves the
    // texture already held under the key as it was.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return 0;
    DynamicTexture& entry = _dynamic[key];
    if (entry.texture && entry.version == version) return entry.texture;
    // A change of size needs new storage and so a new texture; at the same size the pixels are
    // overwritten in place and the texture keeps its name.
    if (!entry.texture || entry.width != width || entry.height != height) {
        if (entry.texture) glDeleteTextures(1, &entry.texture);
        entry.texture = MakeTexture(width, height, rgba.data());
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    entry.version = version;
    entry.width = width;
    entry.height = height;
    return entry.texture;
}

}  // namespace velquin::desktop
