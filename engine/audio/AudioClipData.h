#pragma once
// What the audio layer needs to know of a sound: its name, the file a backend decodes, and its format.
// Clips are shared and immutable; whoever loads content makes them (the audio layer reads no assets).
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct AudioClipData {
    std::string name;
    std::filesystem::path file;  // empty for a clip no backend can decode (tests)
    int channels = 1;
    int frequency = 22050;
    float length = 0.0f;  // seconds; 0 when unknown, and then the clip plays until stopped
};

using AudioClipHandle = std::shared_ptr<const AudioClipData>;

}  // namespace engine
