#pragma once
// The shipped main scene loaded in-process as a first launch finds it, one frame in, with the
// autoplay bot at the controls through the headless front end: the ground of the bot's tests.
#include <cstdint>
#include <functional>

#include "app/velquin/AutoplayBot.h"
#include "app/velquin/FightLog.h"
#include "app/velquin/FrontEndInput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/Frames.h"

namespace velquin::test {

struct BotOnMainScene {
    static constexpr float kFrame = 1.0f / 60.0f;

    // The seed draws the A/B sample at first launch: 7 falls in "ResourceFamilies", 2 outside it.
    explicit BotOnMainScene(uint64_t seed) {
        engine.random().Seed(seed);
        engine.GetSystem<engine::Input>();
        engine.GetSystem<engine::EventSystem>();
        if (!LoadMainScene(engine)) ADD_FAILURE() << "no main scene";
        engine.Step(kFrame);
        game = Velquin::VQBehaviour::GAME.get();
        log.Attach();
    }
    ~BotOnMainScene() { engine.Quit(); }

    // One frame: with the bot, its input goes in before and it looks after; `watch` runs right after
    // the frame, before the bot looks, as the headless runner's monitor does.
    void Frame(bool withBot = true, const std::function<void()>& watch = {}) {
        if (withBot) {
            frontEnd.BeforeFrame();
            bot.BeforeFrame();
        }
        engine.Step(kFrame);
        if (watch) watch();
        if (withBot) bot.AfterFrame();
    }
    // Frames with the bot until `done` holds or `seconds` have passed; false on time-out.
    template <class Done>
    bool PlayUntil(Done done, float seconds) {
        for (int f = 0, frames = engine::test::FramesFor(seconds, kFrame); f < frames; ++f) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    engine::LogCapture quiet;
    engine::Engine engine;
    Velquin::Game* game = nullptr;
    velquin::FrontEndInput frontEnd{engine};
    velquin::FightLog log{engine, 1};
    velquin::AutoplayBot bot{engine, frontEnd, log, {}};
};

}  // namespace velquin::test
