#pragma once
// The shipped main scene loaded in-process as a first launch finds it, one frame in, with a finger:
// pointer presses, drags and taps in screen pixels, reaching the widgets as in the executable.
// MainSceneLaunch is one launch, on the save of a data folder when given, for tests that relaunch.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/storage/PersistentStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "tests/app/RunVelquin.h"

namespace velquin::test {

class MainSceneLaunch {
public:
    static constexpr float kFrame = 0.02f;

    // On the store of `data` (as the executable's --data-dir) when given, else on an empty store;
    // `overlay`: a content folder over the shipped one.
    explicit MainSceneLaunch(const std::filesystem::path& data = {},
                             const std::filesystem::path& overlay = {}) {
        if (!data.empty()) engine.GetSystem<engine::PersistentStore>().Open(data / "store.sqlite3");
        engine.GetSystem<engine::Input>();
        engine.GetSystem<engine::EventSystem>();
        if (!LoadMainScene(engine, overlay)) ADD_FAILURE() << "no main scene";
        engine.Step(kFrame);
        game = Velquin::VQBehaviour::GAME.get();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Where the rig's camera shows a point of the world.
    engine::Vector2 OnScreen(const engine::Transform& t) const {
        const engine::Vector3 p = Velquin::VQBehaviour::CAM->vqCamera->WorldToScreenPoint(t.position());
        return {p.x, p.y};
    }
    // The centre of a widget of the overlay canvas.
    static engine::Vector2 Centre(const engine::Component& widget) {
        return widget.gameObject()->GetComponent<engine::RectLayout>()->GetScreenRect().center();
    }
    // Presses on `from`, slides there in ten frames and releases on `to`.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        engine::Input& input = engine.GetSystem<engine::Input>();
        input.QueuePointerDown(from);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            input.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 10.0f));
            Frames(1);
        }
        input.QueuePointerUp(to);
        Frames(2);
    }
    void Tap(engine::Vector2 at) {
        engine::Input& input = engine.GetSystem<engine::Input>();
        input.QueuePointerDown(at);
        Frames(1);
        input.QueuePointerUp(at);
        Frames(1);
    }

    engine::Engine engine;
    Velquin::Game* game = nullptr;
};

// The log is captured before the launch starts.
struct CapturedLog {
    engine::LogCapture log;
};

class MainScenePlay : public ::testing::Test, protected CapturedLog, public MainSceneLaunch {
protected:
    explicit MainScenePlay(const std::filesystem::path& overlay = {}) : MainSceneLaunch({}, overlay) {}
    void ExpectNoError() const {
        for (const auto& e : log.entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
    }
};

}  // namespace velquin::test
