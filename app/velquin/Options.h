#pragma once
// Command-line options of the velquin executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velquin {

struct Options {
    bool headless = false;
    bool help = false;
    int frames = -1;  // -1: until quit (headless needs a count)
    float dt = 1.0f / 60.0f;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string contentDir;
    std::vector<std::string> overlays;
    std::string scriptFile;
    std::string scene = "Scenes/Main";
    // A PNG of the window after the last frame (window runs: frames are then stepped by dt, so the
    // picture repeats).
    std::string screenshotFile;
    // Window size in pixels; 0 fits a portrait window to the display.
    int windowWidth = 0;
    int windowHeight = 0;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace velquin
