#include "app/desktop/DesktopRunner.h"

#include <cinttypes>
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
#include "app/velquin/FightLog.h"
#include "app/velquin/FrameLoop.h"
#include "app/velquin/GameStart.h"
#include "app/velquin/RunHash.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "sdk/LocalSdks.h"

namespace velquin {
namespace {

constexpr const char* kHeadlessHint = "run without a window with: velquin --headless --frames N";

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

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

int RunDesktop(const Options& given) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "velquin: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); %s\n",
                     kHeadlessHint);
        return 2;
    }
    // A script is read with its record's header (seed, frame time, kind of save) as a headless
    // replay reads it; its length stays open, so the player can go on once it has played.
    Options options = given;
    engine::InputScript script;
    const bool scripted = !options.scriptFile.empty();
    if (scripted && !LoadRunScript(options, script, false)) return 2;
    options.scriptFile.clear();
    const bool screenshot = !options.screenshotFile.empty();

    engine::Engine engine;
    desktop::DesktopBackend backend;
    desktop::WindowSettings window;
    window.size = {options.windowWidth, options.windowHeight};
    window.vsync = !screenshot;
    window.captureLastFrame = screenshot;
    if (!backend.Init(engine, window)) {
        std::fprintf(stderr, "velquin: no window can be opened (%s); %s\n", backend.error().c_str(),
                     kHeadlessHint);
        return 2;
    }
    engine.GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<desktop::MixerAudioBackend>());
    SetConsentRegion(engine);
    if (!StartGame(engine, options)) return 1;
    // A person answers the rate popup here and it waits for them; a script answers as it did when
    // it was recorded, so the popup closes by itself as in a headless run.
    if (auto* sdks = engine.FindSystem<sdk::LocalSdks>(); sdks && !scripted)
        sdks->localRatePopup().SetSettings({-1.0});

    // A screenshot and a script step by the frame time, so that they repeat; a person plays on the
    // wall clock.
    FrameLoopSettings settings;
    settings.dt = screenshot || scripted ? options.dt : 0.0f;
    settings.frames = options.frames > 0 ? options.frames : -1;
    FrameLoop loop(engine, backend, settings);
    loop.input().PlayScript(std::move(script));
    FightLog log(engine, 1);
    log.Attach();
    loop.Run();

    int code = 0;
    if (screenshot && !WriteScreenshot(backend, options.screenshotFile)) {
        engine::Log::Error("velquin: the screenshot " + options.screenshotFile + " cannot be written");
        code = 1;
    }
    engine.Quit();
    const FrameTimes& times = loop.times();
    if (times.frames > 0) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "velquin: %" PRId64
                      " frames in the window, %.2f ms a frame on average (%.2f ms drawing), %.2f ms at worst",
                      times.frames, times.total / static_cast<double>(times.frames),
                      times.drawing / static_cast<double>(times.frames), times.worst);
        engine::Log::Info(line);
    }
    // The same line as a headless run's, to compare a run in the window with one without.
    std::fputs(HashLine(FightLog::Hash(ComparableStore(engine)), FightLog::Hash(log.events())).c_str(),
               stdout);
    engine.GetSystem<engine::AudioSystem>().SetBackend(nullptr);
    backend.Shutdown();
    return code;
}

}  // namespace velquin
