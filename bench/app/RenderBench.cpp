// The render of one frame in the desktop window: the home screen and the fight, drawn by whatever
// OpenGL the display offers. scripts/bench runs it under the virtual display with Mesa's software
// renderer when there is no display; 60 frames a second leave 16.7 ms a frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/desktop/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/ui/EventSystem.h"
#include "game/ExecutionOrderTable.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The main scene in a window of the README pictures' size, on a fresh save.
class Window {
public:
    Window() {
        // The game logs its start-up; the figures are what is wanted here.
        engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        });
        if (!backend.Init(engine, {{540, 1163}, false})) {
            error = "no window: " + backend.error();
            return;
        }
        Velquin::ApplyExecutionOrder(engine.executionOrder());
        engine.GetSystem<engine::Input>();
        engine.GetSystem<engine::EventSystem>();
        auto& store = engine.GetSystem<engine::ResourceStore>();
        store.SetContentRoot(engine::ResourceStore::FindDefaultContentRoot());
        auto scene = store.Load<engine::SceneAsset>("Scenes/Main");
        if (!scene) {
            error = "no main scene";
            return;
        }
        scene->Load(engine);
        Frames(120);
    }
    ~Window() {
        engine.Quit();
        backend.Shutdown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            backend.NewFrame();
            engine.Step(kFrame);
        }
    }
    // One frame drawn and shown, waiting until the renderer has finished it.
    void Draw() {
        backend.Render();
        glFinish();
    }

    engine::Engine engine;
    velquin::desktop::DesktopBackend backend;
    std::string error;
};

void BM_RenderHomeFrame(benchmark::State& state) {
    Window window;
    if (!window.error.empty()) {
        state.SkipWithError(window.error.c_str());
        return;
    }
    for (auto _ : state) window.Draw();
}
BENCHMARK(BM_RenderHomeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
