#pragma once
// The window's own events as a phone's application events: focus lost or minimised puts the
// application in the background (the frame loop pauses the game and the sound meanwhile), focus
// regained and restored brings it back, and closing the window asks to quit.
union SDL_Event;

namespace velquin::desktop {

class WindowEvents {
public:
    // False when the event is not about the window or the application.
    bool Handle(const SDL_Event& event);

    bool quitRequested() const { return _quitRequested; }
    bool applicationPaused() const { return _focusLost || _minimised; }
    // Not minimised or hidden: what is drawn can be seen.
    bool windowVisible() const { return !_minimised; }
    // The window's size changed since the last call.
    bool TakeResized();

private:
    bool _focusLost = false;
    bool _minimised = false;
    bool _quitRequested = false;
    bool _resized = false;
};

}  // namespace velquin::desktop
