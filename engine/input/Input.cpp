/*
 * Turns queued raw input into state that stays fixed for a whole frame. The Queue functions append
 * to one list; LatchFrame, once per frame number, adds the script events that are due, clears the
 * last frame's edges and hands the events to ApplyPointer, ApplyKey or ApplyTouch. A release or
 * touch event that comes too early stays in the list for the next frame. The Get functions read
 * only the latched result, so an event queued after the latch shows one frame later.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

void Input::QueuePointerDown(Vector2 position) {
    Queue({InputEventKind::PointerDown, position, {}, 0});
}
void Input::QueuePointerMove(Vector2 position) {
    Queue({InputEventKind::PointerMove, position, {}, 0});
}
void Input::QueuePointerUp(Vector2 position) {
    Queue({InputEventKind::PointerUp, position, {}, 0});
}
void Input::QueueKeyDown(std::string_view name) {
    Queue({InputEventKind::KeyDown, {}, std::string(name), 0});
}
void Input::QueueKeyUp(std::string_view name) {
    Queue({InputEventKind::KeyUp, {}, std::string(name), 0});
}
void Input::QueueTouchDown(int fingerId, Vector2 position) {
    Queue({InputEventKind::TouchDown, position, {}, fingerId});
}
void Input::QueueTouchMove(int fingerId, Vector2 position) {
    Queue({InputEventKind::TouchMove, position, {}, fingerId});
}
void Input::QueueTouchUp(int fingerId, Vector2 position) {
    Queue({InputEventKind::TouchUp, position, {}, fingerId});
}

void Input::Queue(InputEvent event) {
    const bool isKey = event.kind == InputEventKind::KeyDown || event.kind == InputEventKind::KeyUp;
    if (isKey) {
        // FindKey normalizes in the same way, so " Space" and "space" reach one entry in _keys. A
        // name of blanks alone becomes empty and is dropped.
        event.key = NormalizeKeyName(event.key);
        if (event.key.empty()) return;
    }
    _queue.push_back(std::move(event));
}

void Input::PlayScript(InputScript script) {
    _script = std::move(script);
    // Events of the old script that are already in the queue are still applied.
    _scriptNext = 0;
}

// Trims blanks at both ends, then lowers each byte. isspace and tolower are undefined for negative
// values, which a plain char may hold for non-ASCII bytes, hence the casts.
std::string Input::NormalizeKeyName(std::string_view name) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Input::QueueScriptEvents(int64_t frame) {
    const auto& events = _script.events();
    // Relies on the script being sorted by frame: with events at 3, 10 and 12, a first call for
    // frame 10 queues two and leaves the cursor at 2.
    while (_scriptNext < events.size() && events[_scriptNext].frame <= frame) {
        Queue(events[_scriptNext].event);
        ++_scriptNext;
    }
}

void Input::LatchFrame() {
    const int64_t frame = engine().time().frameCount();
    if (frame == _latchedFrame) return;
    _latchedFrame = frame;
    // Must come before the loop over the queue, or an event scripted for this frame would apply
    // one frame late.
    QueueScriptEvents(frame);

    const Vector2 previousPosition = _pointerPosition;
    _pointerDown = false;
    _pointerUp = false;
    _pointerEvents.clear();
    for (auto& [name, key] : _keys) {
        key.down = false;
        key.up = false;
    }
    BeginTouchFrame();

    std::vector<InputEvent> waiting;
    // Once one event of a finger waits, the later ones of that finger wait too, to keep their order.
    std::unordered_set<int> waitingFingers;
    // A release queued in the frame of its press waits for the next frame, so that a quick tap reads as
    // a press (held for one frame) and then a release to everything that polls press, hold or release.
    bool pointerWaits = false;
    for (InputEvent& e : _queue) {
        switch (e.kind) {
            case InputEventKind::PointerDown:
            case InputEventKind::PointerMove:
            case InputEventKind::PointerUp:
                // Press, release, press queued together: the first press applies now and the other
                // two next frame, once _pointerDown is cleared. After the first waiting release
                // all pointer events wait, moves included, to keep their order.
                if (!pointerWaits && e.kind == InputEventKind::PointerUp && _pointerDown) pointerWaits = true;
                if (pointerWaits) {
                    waiting.push_back(std::move(e));
                    break;
                }
                ApplyPointer(e);
                break;
            case InputEventKind::KeyDown:
            case InputEventKind::KeyUp:
                ApplyKey(e);
                break;
            default:
                if (waitingFingers.contains(e.fingerId) || !ApplyTouch(e)) {
                    waitingFingers.insert(e.fingerId);
                    waiting.push_back(std::move(e));
                }
                break;
        }
    }
    _queue = std::move(waiting);
    _pointerDelta = _pointerPosition - previousPosition;
}

void Input::ApplyPointer(const InputEvent& e) {
    // The position is taken even from a redundant press or release, but such an event sets no edge
    // and stays out of _pointerEvents, where presses and releases therefore alternate.
    _pointerPosition = e.position;
    if (e.kind == InputEventKind::PointerDown) {
        if (_pointerHeld) return;
        _pointerHeld = true;
        _pointerDown = true;
    } else if (e.kind == InputEventKind::PointerUp) {
        if (!_pointerHeld) return;
        _pointerHeld = false;
        _pointerUp = true;
    }
    _pointerEvents.push_back(e);
}

void Input::ApplyKey(const InputEvent& e) {
    KeyState& key = _keys[e.key];
    if (e.kind == InputEventKind::KeyDown) {
        if (key.held) return;
        key.held = true;
        key.down = true;
        return;
    }
    if (!key.held) return;
    key.held = false;
    key.up = true;
}

void Input::BeginTouchFrame() {
    // Removal waits until the frame after the lift, so that Ended can be read for one whole frame.
    std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::ApplyTouch(const InputEvent& e) {
    Touch* touch = FindTouch(e.fingerId);
    if (e.kind == InputEventKind::TouchDown) {
        if (!touch) {
            _touches.push_back(Touch{e.fingerId, e.position, Vector2::zero(), TouchPhase::Began});
            return true;
        }
        // A finger that lifted this frame touches down again next frame.
        return touch->phase != TouchPhase::Ended;
    }
    // An event for an unknown finger is used up without effect. Returning false would hold back
    // that finger's later events, its next touch down included.
    if (!touch) return true;
    if (touch->phase == TouchPhase::Ended) return false;
    // Down and up queued in frame 7: Began in 7, Ended in 8 and gone in 9.
    if (e.kind == InputEventKind::TouchUp && touch->phase == TouchPhase::Began) return false;
    // Adds up, so several moves in one frame give their total. A move in the frame of the touch
    // down keeps the phase Began.
    touch->deltaPosition += e.position - touch->position;
    touch->position = e.position;
    if (e.kind == InputEventKind::TouchUp)
        touch->phase = TouchPhase::Ended;
    else if (touch->phase != TouchPhase::Began)
        touch->phase = TouchPhase::Moved;
    return true;
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return _touches[static_cast<size_t>(index)];
}

const Input::KeyState* Input::FindKey(std::string_view name) const {
    auto it = _keys.find(NormalizeKeyName(name));
    return it == _keys.end() ? nullptr : &it->second;
}

bool Input::GetKeyDown(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && k->down;
}
bool Input::GetKey(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && k->held;
}
bool Input::GetKeyUp(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && k->up;
}

}  // namespace engine
