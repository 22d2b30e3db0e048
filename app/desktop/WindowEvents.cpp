/*
 * Folds SDL events into four flags that callers poll; a resize is forgotten once read, while a
 * quit request stays set.
 */
#include "app/desktop/WindowEvents.h"

#include <SDL.h>

namespace velquin::desktop {

// Several size events between two calls give a single true.
bool WindowEvents::TakeResized() {
    const bool resized = _resized;
    _resized = false;
    return resized;
}

bool WindowEvents::Handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        _quitRequested = true;
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _quitRequested = true;
            break;
        // Focus and visibility have separate flags, so a window restored without focus still
        // counts as paused.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _focusLost = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            _minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _minimised = false;
            break;
        // SDL can send both events for one resize; setting the flag twice is harmless.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            _resized = true;
            break;
        default:
            break;
    }
    return true;
}

}  // namespace velquin::desktop
