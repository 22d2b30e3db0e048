#pragma once
// The window's own events as a phone's application events: focus lost or minimised pauses the
// application (the engine announces it, the sound holds), focus regained and restored resumes it,
// and closing the window asks to quit.
union SDL_Event;

namespace engine {
class Engine;
}

namespace velquin::desktop {

class WindowEvents {
public:
    explicit WindowEvents(engine::Engine& engine) : _engine(engine) {}

    // False when the event is not about the window or the application.
    bool Handle(const SDL_Event& event);

    bool quitRequested() const { return _quitRequested; }
    bool applicationPaused() const { return _paused; }
    // Not minimised or hidden: what is drawn can be seen.
    bool windowVisible() const { return !_minimised; }
    // The window's size changed since the last call.
    bool TakeResized();

private:
    void Update();

    engine::Engine& _engine;
    bool _focusLost = false;
    bool _minimised = false;
    bool _paused = false;
    bool _quitRequested = false;
    bool _resized = false;
};

}  // namespace velquin::desktop
