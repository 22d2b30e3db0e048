#include "app/desktop/DesktopRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/ConsentRegion.h"
#include "app/desktop/DesktopBackend.h"
#include "app/desktop/MixerAudioBackend.h"
#include "app/desktop/PngFile.h"
#include "app/velquin/GameStart.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "sdk/LocalSdks.h"

namespace velquin {
namespace {

constexpr const char* kHeadlessHint = "run without a window with: velquin --headless --frames N";
// While paused (minimised or in the background) the loop only waits for the window to come back.
constexpr int kPausedWaitMs = 100;

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The frame times of a run, for the closing log line.
struct FrameClock {
    using clock = std::chrono::steady_clock;
    double total = 0.0;
    double worst = 0.0;
    int frames = 0;
    void Add(clock::duration d) {
        const double ms = std::chrono::duration<double, std::milli>(d).count();
        total += ms;
        worst = ms > worst ? ms : worst;
        ++frames;
    }
};

bool WriteScreenshot(desktop::DesktopBackend& backend, const std::string& file) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!backend.ReadCapturedFrame(rgba, width, height)) return false;
    // The window's alpha is not part of the picture.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return desktop::WritePng(file, width, height, rgba);
}

// The ad network answers at its start whether the consent rules apply, from where the player is.
void SetConsentRegion(engine::Engine& engine) {
    sdk::LocalAdMediation& ads = sdk::LocalSdks::Install(engine).localAdMediation();
    sdk::LocalAdSettings settings = ads.settings();
    const std::string country =
        desktop::CountryFromEnvironment([](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            if (!value) return std::nullopt;
            return std::string(value);
        });
    if (!country.empty()) settings.countryCode = country;
    settings.consentDialogState = desktop::ConsentApplies(settings.countryCode)
                                      ? sdk::ConsentDialogState::Applies
                                      : sdk::ConsentDialogState::DoesNotApply;
    ads.SetSettings(settings);
}

}  // namespace

bool HasDisplay() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

int RunDesktop(const Options& options) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "velquin: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); %s\n",
                     kHeadlessHint);
        return 2;
    }
    const bool screenshot = !options.screenshotFile.empty();
    engine::Engine engine;
    desktop::DesktopBackend backend;
    desktop::WindowSettings window;
    window.size = {options.windowWidth, options.windowHeight};
    window.vsync = !screenshot;
    if (!backend.Init(engine, window)) {
        std::fprintf(stderr, "velquin: no window can be opened (%s); %s\n", backend.error().c_str(),
                     kHeadlessHint);
        return 2;
    }
    engine.GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<desktop::MixerAudioBackend>());
    SetConsentRegion(engine);
    if (!StartGame(engine, options)) return 1;
    // A person answers the rate popup here; it waits for them.
    if (auto* sdks = engine.FindSystem<sdk::LocalSdks>()) sdks->localRatePopup().SetSettings({-1.0});

    FrameClock clock;
    FrameClock drawing;
    int frame = 0;
    bool pauseAnnounced = false;
    while (!engine.hasQuit()) {
        backend.NewFrame();
        if (backend.quitRequested()) break;
        // The frame that detects a pause announces it; then the game stands still, as on a phone.
        if (backend.applicationPaused() && pauseAnnounced) {
            backend.WaitEvent(kPausedWaitMs);
            // A window left in view behind another one still shows the game as it stopped.
            if (backend.windowVisible()) backend.Render();
            continue;
        }
        pauseAnnounced = backend.applicationPaused();
        const auto start = FrameClock::clock::now();
        if (screenshot)
            engine.Step(options.dt);
        else
            engine.StepRealtime();
        const auto drawn = FrameClock::clock::now();
        const bool last = options.frames > 0 && frame + 1 >= options.frames;
        if (screenshot && last) backend.CaptureNextFrame();
        backend.Render();
        const auto end = FrameClock::clock::now();
        clock.Add(end - start);
        drawing.Add(end - drawn);
        ++frame;
        if (last) break;
    }
    int code = 0;
    if (screenshot && !WriteScreenshot(backend, options.screenshotFile)) {
        engine::Log::Error("velquin: the screenshot " + options.screenshotFile + " cannot be written");
        code = 1;
    }
    engine.Quit();
    if (clock.frames > 0) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "velquin: %d frames in the window, %.2f ms a frame on average (%.2f ms drawing), %.2f "
                      "ms at worst",
                      clock.frames, clock.total / clock.frames, drawing.total / drawing.frames, clock.worst);
        engine::Log::Info(line);
    }
    engine.GetSystem<engine::AudioSystem>().SetBackend(nullptr);
    backend.Shutdown();
    return code;
}

}  // namespace velquin
