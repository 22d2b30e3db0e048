#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/desktop/WindowEvents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace {

using velquin::desktop::WindowEvents;

// Writes down every pause and resume the application announces.
class PauseJournal : public engine::Component {
public:
    std::vector<bool>* journal = nullptr;

protected:
    void OnApplicationPause(bool paused) override { journal->push_back(paused); }
};

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(WindowEvents, LeavingTheWindowPausesAsAPhoneLeavingTheForegroundAndComingBackResumes) {
    engine::Engine engine;
    std::vector<bool> journal;
    engine.CreateGameObject("Listener")->AddComponent<PauseJournal>()->journal = &journal;
    auto& audio = engine.GetSystem<engine::AudioSystem>();
    WindowEvents events(engine);
    engine.Step(0.016f);

    const struct {
        Uint8 event;
        bool paused;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true},    {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MINIMIZED, true},     {SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT_RESTORED, true},  // still in the background: the focus is elsewhere
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    std::vector<bool> expected;
    for (const auto& s : steps) {
        const bool before = events.applicationPaused();
        EXPECT_TRUE(events.Handle(Window(s.event)));
        EXPECT_EQ(events.applicationPaused(), s.paused) << int(s.event);
        EXPECT_EQ(engine.paused(), s.paused);
        EXPECT_EQ(audio.paused(), s.paused) << "the sound holds while the game is away";
        if (before != s.paused) expected.push_back(s.paused);
        engine.Step(0.016f);
    }
    EXPECT_EQ(journal, expected) << "each change is announced once, at the end of its frame";
    EXPECT_FALSE(events.quitRequested());
}

TEST(WindowEvents, ClosingTheWindowAsksToQuitAndOtherEventsAreLeftAlone) {
    engine::Engine engine;
    WindowEvents close(engine);
    EXPECT_TRUE(close.Handle(Window(SDL_WINDOWEVENT_CLOSE)));
    EXPECT_TRUE(close.quitRequested());

    WindowEvents quit(engine);
    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_TRUE(quit.Handle(e));
    EXPECT_TRUE(quit.quitRequested());

    WindowEvents other(engine);
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(other.Handle(e));
    EXPECT_TRUE(other.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED)));
    EXPECT_TRUE(other.TakeResized());
    EXPECT_FALSE(other.TakeResized());
    EXPECT_FALSE(other.quitRequested());
}

}  // namespace
