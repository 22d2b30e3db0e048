#pragma once
// PNG pictures on disk through stb: written from the window's pixels, read back by tests and tools.
#include <cstdint>
#include <string>
#include <vector>

namespace velquin::desktop {

// RGBA rows top first; false when the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);
// RGBA rows top first; false when the file is missing or not a picture.
bool ReadPng(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace velquin::desktop
