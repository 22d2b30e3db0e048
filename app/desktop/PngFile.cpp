/*
 * Moves RGBA pictures between byte vectors and files through stb, four bytes a pixel with no
 * padding between rows.
 */
#include "app/desktop/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace velquin::desktop {

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widened before multiplying, so the byte count does not overflow int. A longer buffer is
    // accepted and its surplus ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool ReadPng(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba) {
    int channels = 0;
    // The 4 makes stb convert any picture to RGBA; `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) return false;
    rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace velquin::desktop
