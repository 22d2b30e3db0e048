#include "app/desktop/DesktopInput.h"

#include <SDL.h>

#include <string>

#include "app/desktop/SdkScreens.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace velquin::desktop {

void DesktopInput::PointerDown(engine::Vector2 p) {
    if (_screens.PointerDown(_engine, p)) return;
    _engine.GetSystem<engine::Input>().QueuePointerDown(p);
}

void DesktopInput::PointerMove(engine::Vector2 p) {
    if (_screens.PointerMove(_engine, p)) return;
    _engine.GetSystem<engine::Input>().QueuePointerMove(p);
}

void DesktopInput::PointerUp(engine::Vector2 p) {
    engine::Input& input = _engine.GetSystem<engine::Input>();
    // A press the game saw ends in the game even when a screen took the release, so nothing stays
    // held under an ad that opened meanwhile.
    if (_screens.PointerUp(_engine, p) && !input.GetPointer()) return;
    input.QueuePointerUp(p);
}

int DesktopInput::FingerIndex(int64_t sdlFinger) {
    auto [it, added] = _fingers.try_emplace(sdlFinger, _nextFinger);
    if (added) ++_nextFinger;
    return it->second;
}

bool DesktopInput::Handle(const SDL_Event& event, Size window, Size drawable, const Frame& frame) {
    engine::Input& input = _engine.GetSystem<engine::Input>();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return true;
            _mouseHeld = true;
            PointerDown(IntoFrame(
                WindowToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                               window, drawable),
                frame));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || _pointerFinger >= 0) return true;
            PointerMove(IntoFrame(
                WindowToScreen({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                               window, drawable),
                frame));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseHeld)
                return true;
            _mouseHeld = false;
            PointerUp(IntoFrame(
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
                input.QueueTouchDown(FingerIndex(id), p);
                // The first finger down drives the pointer until it lifts.
                if (_pointerFinger < 0 && !_mouseHeld) {
                    _pointerFinger = id;
                    PointerDown(p);
                }
            } else if (event.type == SDL_FINGERMOTION) {
                if (!_fingers.contains(id)) return true;
                input.QueueTouchMove(FingerIndex(id), p);
                if (_pointerFinger == id) PointerMove(p);
            } else {
                if (!_fingers.contains(id)) return true;
                input.QueueTouchUp(FingerIndex(id), p);
                _fingers.erase(id);
                if (_fingers.empty()) _nextFinger = 0;
                if (_pointerFinger == id) {
                    _pointerFinger = -1;
                    PointerUp(p);
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return true;
            const std::string name = engine::Input::NormalizeKeyName(SDL_GetKeyName(event.key.keysym.sym));
            if (name.empty()) return true;
            if (event.type == SDL_KEYDOWN)
                input.QueueKeyDown(name);
            else
                input.QueueKeyUp(name);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace velquin::desktop
