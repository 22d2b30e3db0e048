#pragma once
// Per-frame state of the primary pointer, the touches and the keyboard, fed by queued events.
//
// A front end (or a test, or a script) queues raw events at any time; they are latched once at the
// start of each frame (the engine's input step), so every component sees the same state for the
// whole frame. Screen positions are in pixels with the origin at the bottom-left corner of the
// screen, y going up, as the cameras and the interface expect.
//
// Within one frame the events are applied in the order they were queued. A release queued in the
// frame of its press waits for the next frame, so a tap reads as a press (held for that frame) and
// then a release. A press while already pressed, or a release while not pressed, only moves the
// pointer.
// A touch changes phase at most once per frame: a finger lifted in the frame it touched down is
// reported as Began this frame and Ended the next. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class Input final : public EngineSystem {
public:
    // --- feeding
    void QueuePointerDown(Vector2 position);
    void QueuePointerMove(Vector2 position);
    void QueuePointerUp(Vector2 position);
    // Key names are case-insensitive ("space", "escape", "a", ...); an empty name is ignored.
    void QueueKeyDown(std::string_view name);
    void QueueKeyUp(std::string_view name);
    void QueueTouchDown(int fingerId, Vector2 position);
    void QueueTouchMove(int fingerId, Vector2 position);
    void QueueTouchUp(int fingerId, Vector2 position);
    void Queue(InputEvent event);
    // Plays a parsed script: each event is queued at the start of the frame whose number
    // (Time::frameCount) it names; events for frames already past are queued at the next frame.
    // Replaces any script still playing.
    void PlayScript(InputScript script);
    // True while scripted events remain to be played.
    bool isPlayingScript() const { return _scriptNext < _script.events().size(); }

    // --- the primary pointer (mouse button 0 or the first finger, as the front end decides)
    bool GetPointerDown() const { return _pointerDown; }
    bool GetPointer() const { return _pointerHeld; }
    bool GetPointerUp() const { return _pointerUp; }
    Vector2 pointerPosition() const { return _pointerPosition; }
    Vector2 pointerDelta() const { return _pointerDelta; }
    // The pointer events latched this frame, in order (the interface event system replays them).
    const std::vector<InputEvent>& pointerEvents() const { return _pointerEvents; }

    // --- touches
    int touchCount() const { return static_cast<int>(_touches.size()); }
    // The touch at `index` (0 .. touchCount-1); a default touch when out of range.
    Touch GetTouch(int index) const;

    // --- keyboard
    bool GetKeyDown(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

    // Latches the queued events for the current frame; later calls in the same frame do nothing, so
    // a system that runs before this one in the input step can latch first.
    void LatchFrame();

    static std::string NormalizeKeyName(std::string_view name);

protected:
    int order() const override { return SystemOrder::kInput; }
    void OnInput() override { LatchFrame(); }

private:
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    const KeyState* FindKey(std::string_view name) const;
    void QueueScriptEvents(int64_t frame);
    void ApplyPointer(const InputEvent& e);
    void ApplyKey(const InputEvent& e);
    // False when the event must wait for the next frame.
    bool ApplyTouch(const InputEvent& e);
    void BeginTouchFrame();
    Touch* FindTouch(int fingerId);

    std::vector<InputEvent> _queue;
    InputScript _script;
    size_t _scriptNext = 0;
    int64_t _latchedFrame = -1;

    bool _pointerDown = false;
    bool _pointerHeld = false;
    bool _pointerUp = false;
    Vector2 _pointerPosition;
    Vector2 _pointerDelta;
    std::vector<InputEvent> _pointerEvents;

    std::vector<Touch> _touches;
    std::unordered_map<std::string, KeyState> _keys;
};

}  // namespace engine
