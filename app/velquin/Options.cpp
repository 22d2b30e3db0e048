#include "app/velquin/Options.h"

#include <charconv>
#include <cmath>

namespace velquin {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseFloat(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    constexpr int kMin = 64, kMax = 8192;
    if (w < kMin || h < kMin || w > kMax || h > kMax) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

std::string UsageText() {
    return "Usage: velquin [options]\n"
           "\n"
           "Runs the game in a desktop window, or without one with --headless.\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window (for tests and tools)\n"
           "  --frames N         run N frames, then quit (headless: required, N >= 1)\n"
           "  --dt S             frame time in seconds for headless frames (0 < S <= 1, default 1/60)\n"
           "  --seed K           seed of the engine's random generator (unsigned integer;\n"
           "                     default: drawn from the system's entropy, logged for replays)\n"
           "  --data-dir DIR     folder of the saved game (default: $XDG_DATA_HOME/velquin,\n"
           "                     else ~/.local/share/velquin)\n"
           "  --content DIR      content root replacing the shipped content/Resources\n"
           "  --overlay DIR      content folder whose files take precedence (repeatable)\n"
           "  --script FILE      timed pointer and key events for headless runs\n"
           "  --scene PATH       scene to load (default Scenes/Main)\n"
           "  --screenshot FILE  write a PNG of the window after the last frame (with --frames;\n"
           "                     the frames are then stepped by --dt, so the picture repeats)\n"
           "  --window WxH       window size in pixels (default: fitted to the display)\n"
           "  --help             show this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return {std::nullopt, "--frames needs a number of frames"};
            if (!ParseNumber(v, o.frames) || o.frames < 1)
                return {std::nullopt, "--frames expects a whole number of at least 1, got '" + v + "'"};
        } else if (a == "--dt") {
            if (!value(v)) return {std::nullopt, "--dt needs a frame time in seconds"};
            if (!ParseFloat(v, o.dt) || o.dt <= 0.0f || o.dt > 1.0f)
                return {std::nullopt, "--dt expects seconds above 0 and at most 1, got '" + v + "'"};
        } else if (a == "--seed") {
            if (!value(v)) return {std::nullopt, "--seed needs a number"};
            if (!ParseNumber(v, o.seed))
                return {std::nullopt, "--seed expects an unsigned integer, got '" + v + "'"};
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return {std::nullopt, "--data-dir needs a folder"};
        } else if (a == "--content") {
            if (!value(o.contentDir) || o.contentDir.empty())
                return {std::nullopt, "--content needs a folder"};
        } else if (a == "--overlay") {
            if (!value(v) || v.empty()) return {std::nullopt, "--overlay needs a folder"};
            o.overlays.push_back(v);
        } else if (a == "--script") {
            if (!value(o.scriptFile) || o.scriptFile.empty()) return {std::nullopt, "--script needs a file"};
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return {std::nullopt, "--scene needs a scene path"};
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile) || o.screenshotFile.empty())
                return {std::nullopt, "--screenshot needs a file"};
        } else if (a == "--window") {
            if (!value(v) || !ParseWindowSize(v, o.windowWidth, o.windowHeight))
                return {std::nullopt, "--window expects a size such as 480x1034 (each 64 to 8192)"};
        } else {
            return {std::nullopt, "unknown option '" + a + "'"};
        }
    }
    if (o.help) return {o, ""};
    if (o.headless && o.frames < 0) return {std::nullopt, "--headless needs --frames N"};
    if (!o.screenshotFile.empty() && o.frames < 0) return {std::nullopt, "--screenshot needs --frames N"};
    if (!o.screenshotFile.empty() && o.headless)
        return {std::nullopt, "--screenshot draws the window: leave out --headless"};
    return {o, ""};
}

}  // namespace velquin
