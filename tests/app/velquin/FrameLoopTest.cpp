/*
 * Checks the loop that drives the engine one frame at a time: the order of its calls, the ways a
 * run ends and what happens while the front end is in the background. A fake front end logs each
 * call with the engine's frame number, and its public flags let a test close it, hide it or queue
 * a press between frames. The tests then compare the whole log, so an extra, missing or reordered
 * call fails them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/velquin/FrameLoop.h"
#include "app/velquin/FrontEnd.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace velquin;

namespace {

// A front end that writes down what the loop asks of it, and can be sent to the background, closed
// or handed a press.
class JournalFrontEnd : public FrontEnd {
public:
    std::vector<std::string> journal;
    bool background = false;
    bool quit = false;
    bool pressNext = false;

    void PollEvents(FrontEndInput& input) override {
        journal.push_back("poll");
        // The press goes in while events are polled, before any step, and the flag is cleared
        // below so one request gives one press. No release follows, so the pointer stays down.
        if (pressNext) input.PointerDown({10, 10});
        pressNext = false;
    }
    void Present(engine::Engine& engine, const sdk::SdkScreens&, bool last) override {
        // The number is read after the step, so the first frame presented is 1, while the hook
        // before that step still sees 0.
        journal.push_back("present " + std::to_string(engine.time().frameCount()) + (last ? " last" : ""));
    }
    bool quitRequested() const override { return quit; }
    bool inBackground() const override { return background; }
    void WhilePaused(FrontEndInput&) override { journal.push_back("wait"); }
};

// Writes down every pause and resume the application announces.
class PauseJournal : public engine::Component {
public:
    // Must be set before the first pause is announced, as the handler uses it unchecked.
    std::vector<bool>* journal = nullptr;

protected:
    void OnApplicationPause(bool paused) override { journal->push_back(paused); }
};

TEST(FrameLoop, EachFramePollsStepsAndPresentsUntilTheLastWhichItMarks) {
    engine::Engine engine;
    JournalFrontEnd frontEnd;
    // A fixed step of 0.02 seconds and a limit of 3 frames; the other tests pass -1 to run without
    // a limit.
    FrameLoop loop(engine, frontEnd, {0.02f, 3});
    std::vector<std::string> steps;
    loop.beforeStep = [&] {
        frontEnd.journal.push_back("before " + std::to_string(engine.time().frameCount()));
    };
    loop.afterStep = [&] {
        frontEnd.journal.push_back("after " + std::to_string(engine.time().frameCount()));
    };
    EXPECT_TRUE(loop.RunFrame()) << "a browser calls it once per animation frame";
    // Run carries on from the frame already made by hand, so it adds two and the limit covers both
    // ways of calling.
    loop.Run();
    EXPECT_EQ(frontEnd.journal, (std::vector<std::string>{"poll", "before 0", "after 1", "present 1", "poll",
                                                          "before 1", "after 2", "present 2", "poll",
                                                          "before 2", "after 3", "present 3 last"}));
    EXPECT_EQ(loop.frames(), 3);
    EXPECT_FALSE(loop.RunFrame()) << "over stays over";
    EXPECT_NEAR(engine.time().time(), 0.06, 1e-6) << "stepped by the fixed frame time";
    EXPECT_EQ(loop.times().frames, 3);
}

TEST(FrameLoop, TheRunEndsWhenTheFrontEndQuitsTheEngineQuitsOrTheWatcherIsDone) {
    const struct {
        const char* why;
        int quitAfter;   // frames, then the front end asks to quit
        int doneAfter;   // frames, then `done` says so
        int engineQuit;  // frames, then the engine quits
    } cases[] = {{"window closed", 2, -1, -1}, {"done", -1, 4, -1}, {"engine quit", -1, -1, 1}};
    for (const auto& c : cases) {
        engine::Engine engine;
        JournalFrontEnd frontEnd;
        FrameLoop loop(engine, frontEnd, {0.02f, -1});
        // The check for a negative value is needed: frames() >= -1 holds from the start and would
        // end the other rows at once.
        loop.done = [&] { return c.doneAfter >= 0 && loop.frames() >= c.doneAfter; };
        loop.afterStep = [&] {
            // The current frame is already counted when this hook runs, so a quit at 2 ends the
            // run after exactly two frames. A -1 in the table never equals the count.
            if (loop.frames() == c.quitAfter) frontEnd.quit = true;
            if (loop.frames() == c.engineQuit) engine.Quit();
        };
        loop.Run();
        // Each row sets just one of the three limits, and this picks the one that is not -1.
        const int expected = c.quitAfter >= 0 ? c.quitAfter : c.doneAfter >= 0 ? c.doneAfter : c.engineQuit;
        EXPECT_EQ(loop.frames(), expected) << c.why;
        EXPECT_FALSE(loop.RunFrame()) << c.why;
        engine.Quit();
    }
}

TEST(FrameLoop, InTheBackgroundTheGameStandsStillAsOnAPhoneAndComesBackWithTheFrontEnd) {
    engine::Engine engine;
    std::vector<bool> announced;
    engine.CreateGameObject("Listener")->AddComponent<PauseJournal>()->journal = &announced;
    auto& audio = engine.GetSystem<engine::AudioSystem>();
    JournalFrontEnd frontEnd;
    FrameLoop loop(engine, frontEnd, {0.02f, -1});
    loop.RunFrame();
    frontEnd.background = true;
    frontEnd.journal.clear();
    for (int i = 0; i < 3; ++i) loop.RunFrame();
    EXPECT_EQ(frontEnd.journal,
              (std::vector<std::string>{"poll", "present 2", "poll", "wait", "poll", "wait"}))
        << "the frame that finds the pause steps, to announce it; then the front end waits";
    EXPECT_TRUE(engine.paused());
    EXPECT_TRUE(audio.paused()) << "the sound holds while the game is away";
    // Announced once, although two more frames passed while paused.
    EXPECT_EQ(announced, std::vector<bool>{true});
    // A press while away waits for the frames to come back.
    frontEnd.pressNext = true;
    // This frame polls the press but does not step the engine, so the press is still new when
    // stepping resumes.
    loop.RunFrame();
    frontEnd.background = false;
    frontEnd.journal.clear();
    loop.RunFrame();
    // The engine's count goes from 2 to 3, so the frames spent waiting did not advance it.
    EXPECT_EQ(frontEnd.journal, (std::vector<std::string>{"poll", "present 3"}));
    EXPECT_FALSE(engine.paused());
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    // True only in the step that first sees the press, so the press was neither lost nor used up
    // while away.
    EXPECT_TRUE(engine.GetSystem<engine::Input>().GetPointerDown());
    // Quits while the vector the listener points to still exists; at the end of the scope it is
    // destroyed before the engine.
    engine.Quit();
}

}  // namespace
