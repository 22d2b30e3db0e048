/*
 * Feeds hand-made SDL events to WindowEvents, without opening a window, and checks the state it
 * keeps: paused, visible, quit requested and resized. Focus and visibility are tracked apart, and
 * the game counts as running only when the window has both.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop/WindowEvents.h"

namespace {

using velquin::desktop::WindowEvents;

// The rest of the event stays zero, including the window id and the size data.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The frame loop pauses the game while the window is in the background (FrameLoopTest).
TEST(WindowEvents, LeavingTheWindowIsAPhoneLeavingTheForegroundAndComingBackResumes) {
    WindowEvents events;
    // The rows share one WindowEvents, so their order matters: the restored row stays paused only
    // because focus was lost two rows earlier.
    const struct {
        Uint8 event;
        bool paused;
        bool visible;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, true},    {SDL_WINDOWEVENT_FOCUS_GAINED, false, true},
        {SDL_WINDOWEVENT_MINIMIZED, true, false},    {SDL_WINDOWEVENT_FOCUS_LOST, true, false},
        {SDL_WINDOWEVENT_RESTORED, true, true},  // still in the background: the focus is elsewhere
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, true}, {SDL_WINDOWEVENT_HIDDEN, true, false},
        {SDL_WINDOWEVENT_SHOWN, false, true},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(events.Handle(Window(s.event)));
        // The cast prints the event as a number; a Uint8 would print as a character.
        EXPECT_EQ(events.applicationPaused(), s.paused) << int(s.event);
        EXPECT_EQ(events.windowVisible(), s.visible) << int(s.event);
    }
    EXPECT_FALSE(events.quitRequested());
}

TEST(WindowEvents, ClosingTheWindowAsksToQuitAndOtherEventsAreLeftAlone) {
    WindowEvents close;
    EXPECT_TRUE(close.Handle(Window(SDL_WINDOWEVENT_CLOSE)));
    EXPECT_TRUE(close.quitRequested());

    WindowEvents quit;
    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_TRUE(quit.Handle(e));
    EXPECT_TRUE(quit.quitRequested());

    WindowEvents other;
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(other.Handle(e));
    EXPECT_TRUE(other.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED)));
    // Reading the resize flag clears it, so the second call gives false.
    EXPECT_TRUE(other.TakeResized());
    EXPECT_FALSE(other.TakeResized());
    EXPECT_FALSE(other.quitRequested());
}

}  // namespace
