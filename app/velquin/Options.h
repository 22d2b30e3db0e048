#pragma once
// Command-line options of the velquin executable.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class DocumentCache;
}

namespace velquin {

// The frame times a run may step by: from a thousand frames a second to one frame a second.
constexpr float kMinFrameTime = 0.001f;
constexpr float kMaxFrameTime = 1.0f;
inline bool IsFrameTime(float seconds) {
    return seconds >= kMinFrameTime && seconds <= kMaxFrameTime;
}
// The frames that cover `seconds` of game time at `dt`, bounded so that a frame count never
// overflows, however long or fine the asked run.
int64_t FramesFor(double seconds, float dt);

struct Options {
    bool headless = false;
    bool help = false;
    int64_t frames = -1;  // -1: until quit (headless needs a count)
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

    // The bot plays instead of a script (headless only).
    bool autoplay = false;
    // Levels to win before the bot stops (it stops earlier when it cannot progress).
    int levels = 30;
    // Runs of the bot, seeded K, K+1, ...; each from a fresh save.
    int runs = 1;
    // Runs played at once, each in a process of its own; what is printed and reported is the same
    // as with one at a time.
    int jobs = 1;
    // The bot's JSON report; its chart is written beside it with the extension .svg.
    std::string reportFile;
    enum class AdPolicy { Watch, Skip };
    // Whether the bot watches the rewarded ads it is offered or skips them.
    AdPolicy adPolicy = AdPolicy::Watch;
    // Watches the run's invariants and reports each breach (always on with --autoplay).
    bool check = false;
    // Records the run's input as a script, with the seed and options in its header.
    std::string recordFile;
    // Set when --frames was given (autoplay and replays take their length from elsewhere otherwise).
    bool framesGiven = false;
    bool dtGiven = false;
    // Set by the runner, not the command line: the save lives in memory for the run, a fresh one
    // that leaves nothing behind (autoplay without --data-dir, and its replays).
    bool memoryStore = false;
    // Set by the runner: the parsed content the engines of one process share (a run, the relaunch
    // checks after it and the runs after it read the same files).
    std::shared_ptr<engine::DocumentCache> documents;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace velquin
