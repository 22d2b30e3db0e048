#pragma once
// Runs velquin in a window under a virtual X display (xvfb-run, Mesa's software OpenGL) and reads
// back the screenshot it writes, with the engine's screen coordinates (origin bottom-left).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/PngFile.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "sdk/LocalSdks.h"
#include "tests/app/RunVelquin.h"

namespace velquin::test {

constexpr int kShotWidth = 480;
constexpr int kShotHeight = 1034;

// The sanitizer's settings for a process that opens a window, without leak reports: the system's
// OpenGL drivers and D-Bus keep allocations until the process ends, from libraries unloaded by then.
inline std::string WithoutLeakReports() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0 ";
}

inline bool HaveXvfbRun() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at a screen point, origin bottom-left.
    engine::Color32 At(engine::Vector2 p) const {
        const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Each channel within `tolerance` of the colour's.
inline bool Near(engine::Color32 a, engine::Color expected, int tolerance = 4) {
    const engine::Color32 e = expected.ToColor32();
    auto close = [&](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)) <= tolerance; };
    return close(a.r, e.r) && close(a.g, e.g) && close(a.b, e.b);
}

inline std::string Describe(engine::Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Runs the velquin executable `velquin` in a `width` x `height` window with `args` for `frames`
// frames and reads its screenshot; output gets what it printed. `environment` adds variables of the
// run ("LC_ALL=fr_FR.UTF-8").
inline bool ShootWith(const std::string& velquin, int width, int height, const std::filesystem::path& file,
                      int frames, const std::string& args, Picture& picture, std::string* output,
                      const std::string& environment = "") {
    const std::string command =
        "xvfb-run -a -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 " + environment + " " +
        WithoutLeakReports() + velquin + " --window " + std::to_string(width) + "x" + std::to_string(height) +
        " --frames " + std::to_string(frames) + " --screenshot " + file.string() + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    char buf[4096];
    std::string out;
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    if (output) *output = command + "\n" + out;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    return velquin::desktop::ReadPng(file.string(), picture.width, picture.height, picture.rgba);
}

// ShootWith the build's velquin.
inline bool ShootAt(int width, int height, const std::filesystem::path& file, int frames,
                    const std::string& args, Picture& picture, std::string* output,
                    const std::string& environment = "") {
    return ShootWith(std::string(VQ_BINARY_DIR) + "/app/velquin", width, height, file, frames, args, picture,
                     output, environment);
}

// ShootAt the usual kShotWidth x kShotHeight window.
inline bool Shoot(const std::filesystem::path& file, int frames, const std::string& args, Picture& picture,
                  std::string* output, const std::string& environment = "") {
    return ShootAt(kShotWidth, kShotHeight, file, frames, args, picture, output, environment);
}

// The ad network of a player in the United Kingdom, where the consent rules apply, for an in-process
// run beside a window run under kEuropeanLocale.
inline constexpr const char* kEuropeanLocale = "LC_ALL=en_GB.UTF-8";
inline void PlayInEurope(engine::Engine& engine) {
    sdk::LocalAdMediation& ads = sdk::LocalSdks::Install(engine).localAdMediation();
    sdk::LocalAdSettings settings = ads.settings();
    settings.countryCode = "GB";
    settings.consentDialogState = sdk::ConsentDialogState::Applies;
    ads.SetSettings(settings);
}

}  // namespace velquin::test

// Skips a test that opens a window where the virtual display cannot be run.
#define REQUIRE_VIRTUAL_DISPLAY()                                        \
    if (!velquin::test::HaveXvfbRun())                                   \
    GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs " \
                    "it)"
