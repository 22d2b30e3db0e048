/*
 * Translates SDL mouse, touch and key events into pointer calls and engine input events. Mouse and
 * fingers share one pointer, so the class remembers whether the left button is held and which
 * finger drives the pointer. Positions are turned into drawable pixels and then made relative to
 * the game's frame before they are passed on.
 */
#include "app/desktop/DesktopInput.h"

#include <SDL.h>

#include <string>

#include "app/velquin/FrontEndInput.h"
#include "engine/input/Input.h"

namespace velquin::desktop {

// Gives a finger the next free number the first time it is seen. With ids 70 and 71 down they are
// 0 and 1; if 70 lifts and 72 lands, 72 becomes 2, so a number is not reused while another finger
// is down.
int DesktopInput::FingerIndex(int64_t sdlFinger) {
    auto [it, added] = _fingers.try_emplace(sdlFinger, _nextFinger);
    if (added) ++_nextFinger;
    return it->second;
}

// Returns true for each mouse button, motion, finger and key event listed here, even one it
// ignores, so the caller does not offer it to the window handler.
bool DesktopInput::Handle(const SDL_Event& event, FrontEndInput& input, Size window, Size drawable,
                          const Frame& frame) {
    using Kind = engine::InputEventKind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return true;
            _mouseHeld = true;
            input.PointerDown(IntoFrame(
                WindowToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                               window, drawable),
                frame));
            return true;
        case SDL_MOUSEMOTION:
            // While a finger drives the pointer, the mouse must not pull it away.
            if (event.motion.which == SDL_TOUCH_MOUSEID || _pointerFinger >= 0) return true;
            input.PointerMove(IntoFrame(
                WindowToScreen({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                               window, drawable),
                frame));
            return true;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not seen here is dropped, so the pointer does not go up
            // without having gone down.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseHeld)
                return true;
            _mouseHeld = false;
            input.PointerUp(IntoFrame(
                WindowToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                               window, drawable),
                frame));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const engine::Vector2 p =
                IntoFrame(TouchToScreen({event.tfinger.x, event.tfinger.y}, drawable), frame);
            const int64_t id = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) {
                input.Feed({Kind::TouchDown, p, {}, FingerIndex(id)});
                // The first finger down drives the pointer until it lifts.
                if (_pointerFinger < 0 && !_mouseHeld) {
                    _pointerFinger = id;
                    input.PointerDown(p);
                }
            } else if (event.type == SDL_FINGERMOTION) {
                // FingerIndex would register an unknown finger, so moves and lifts without a press
                // stop here.
                if (!_fingers.contains(id)) return true;
                input.Feed({Kind::TouchMove, p, {}, FingerIndex(id)});
                if (_pointerFinger == id) input.PointerMove(p);
            } else {
                if (!_fingers.contains(id)) return true;
                // The number is looked up before the erase; afterwards the same id would get a new
                // one.
                input.Feed({Kind::TouchUp, p, {}, FingerIndex(id)});
                _fingers.erase(id);
                if (_fingers.empty()) _nextFinger = 0;
                if (_pointerFinger == id) {
                    // A finger still down does not inherit the pointer; only a new press can take
                    // it.
                    _pointerFinger = -1;
                    input.PointerUp(p);
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key counts as one press, so the system's repeats are dropped.
            if (event.key.repeat) return true;
            const std::string name = engine::Input::NormalizeKeyName(SDL_GetKeyName(event.key.keysym.sym));
            if (name.empty()) return true;
            input.Feed({event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, {}, name, 0});
            return true;
        }
        default:
            return false;
    }
}

}  // namespace velquin::desktop
