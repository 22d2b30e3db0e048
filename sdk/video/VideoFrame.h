#pragma once
// One decoded picture of a video: RGBA8 pixels, rows top to bottom. index counts the frames shown since
// playback began, so a reader can tell a new frame from the one it already copied.
#include <cstdint>
#include <vector>

namespace sdk {

struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    int64_t index = -1;  // -1 before the first frame
};

}  // namespace sdk
