// The render of one frame in the desktop window: the home screen and the fight, drawn by whatever
// OpenGL the display offers, at the README pictures' size (540 x 1163) and a phone's (1080 x 2340).
// scripts/bench runs it under the virtual display with Mesa's software renderer when there is no
// display; 60 frames a second leave 16.7 ms a frame.
#include <benchmark/benchmark.h>
#include "app/desktop/Gl.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "app/desktop/DesktopBackend.h"
#include "app/velquin/FrontEndInput.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "game/Camera/Cam.h"
#include "game/ExecutionOrderTable.h"
#include "game/Game.h"
#include "game/Menus/MenuHome.h"
#include "game/Tutorial/Tutorial.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The main scene in a window of the given size, on a fresh save.
class Window {
public:
    Window(int width, int height) {
        // The game logs its start-up; the figures are what is wanted here.
        engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        });
        if (!backend.Init(engine, {{width, height}, false})) {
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
            backend.NewFrame(frontEndInput);
            engine.Step(kFrame);
        }
    }
    // A first fight: the tutorial's item dragged into the hand slot, the play button tapped, and
    // two seconds for the camera to come down behind the dinosaur. False when it did not start.
    bool StartFight() {
        using namespace Velquin;
        Game* game = VQBehaviour::GAME.get();
        if (!game || !Tutorial::Instance || !Tutorial::Instance->woodResource || !VQBehaviour::CAM)
            return false;
        engine::Camera* camera = VQBehaviour::CAM->vqCamera.get();
        const engine::Vector3 from = camera->WorldToScreenPoint(Tutorial::Instance->woodResource->position());
        const engine::Vector3 to = camera->WorldToScreenPoint(game->handSlot->transform()->position());
        engine::Input& input = engine.GetSystem<engine::Input>();
        input.QueuePointerDown({from.x, from.y});
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            const float u = static_cast<float>(i) / 10.0f;
            input.QueuePointerMove({from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u});
            Frames(1);
        }
        input.QueuePointerUp({to.x, to.y});
        Frames(2);
        const engine::Vector2 play =
            game->menuHome->bPlay->gameObject()->GetComponent<engine::RectLayout>()->GetScreenRect().center();
        input.QueuePointerDown(play);
        Frames(1);
        input.QueuePointerUp(play);
        Frames(120);
        return game->state() == Game::States::Playing;
    }
    // One frame drawn and shown, waiting until the renderer has finished it.
    void Draw() {
        backend.Render(frontEndInput.screens());
        glFinish();
    }

    engine::Engine engine;
    velquin::desktop::DesktopBackend backend;
    // The window's events go the one input path; the benchmark's own presses go straight in.
    velquin::FrontEndInput frontEndInput{engine};
    std::string error;
};

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Draws frames for the benchmark. Besides the wall time, the processor time of all the process's
// threads a frame (a software renderer draws on many): on a loaded machine the wall time mostly
// measures how long the renderer's threads wait for a core, this the work they do. And the pixels
// drawn, to tell a window the display shrank from the size asked for.
void DrawFrames(benchmark::State& state, Window& window) {
    const double start = ProcessSeconds();
    for (auto _ : state) window.Draw();
    state.counters["cpu_all_ms"] =
        benchmark::Counter(1e3 * (ProcessSeconds() - start), benchmark::Counter::kAvgIterations);
    const velquin::desktop::Size drawn = window.backend.drawableSize();
    state.counters["pixels"] = static_cast<double>(drawn.width) * drawn.height;
}

void BM_RenderHomeFrame(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!window.error.empty()) {
        state.SkipWithError(window.error.c_str());
        return;
    }
    DrawFrames(state, window);
}
BENCHMARK(BM_RenderHomeFrame)
    ->Args({540, 1163})
    ->Args({1080, 2340})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_RenderFightFrame(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!window.error.empty() || !window.StartFight()) {
        state.SkipWithError(window.error.empty() ? "the fight did not start" : window.error.c_str());
        return;
    }
    DrawFrames(state, window);
}
BENCHMARK(BM_RenderFightFrame)
    ->Args({540, 1163})
    ->Args({1080, 2340})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
