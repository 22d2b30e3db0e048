/*
 * Records each event first, then offers pointer events to the SDK screens. What no screen takes is
 * queued for the engine's input. Script events come in through the same Feed, so a played script
 * can itself be recorded.
 */
#include "app/velquin/FrontEndInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace velquin {

int64_t FrontEndInput::NextFrame() const {
    return _engine.time().frameCount() + 1;
}

void FrontEndInput::Feed(const engine::InputEvent& event) {
    // The line is kept before a screen can take the event, so presses on an ad are in the record
    // too.
    if (_recording) {
        std::string line = engine::InputScript::FormatLine(NextFrame(), event);
        if (!line.empty()) _recorded.push_back(std::move(line));
    }
    engine::Input& input = _engine.GetSystem<engine::Input>();
    switch (event.kind) {
        case engine::InputEventKind::PointerDown:
            if (_screens.PointerDown(_engine, event.position)) return;
            break;
        case engine::InputEventKind::PointerMove:
            if (_screens.PointerMove(_engine, event.position)) return;
            break;
        case engine::InputEventKind::PointerUp:
            // A press the game saw ends in the game even when a screen took the release, so nothing
            // stays held under an ad that opened meanwhile.
            if (_screens.PointerUp(_engine, event.position) && !input.GetPointer()) return;
            break;
        default:
            break;
    }
    input.Queue(event);
}

void FrontEndInput::PlayScript(engine::InputScript script) {
    _script = std::move(script);
    _scriptNext = 0;
}

int64_t FrontEndInput::scriptLastFrame() const {
    return _script.events().empty() ? 0 : _script.events().back().frame;
}

void FrontEndInput::BeforeFrame() {
    const auto& events = _script.events();
    const int64_t frame = NextFrame();
    // Needs the events sorted by frame: with frame 5 coming, events at 3 and 5 are fed and one at
    // 9 waits.
    while (_scriptNext < events.size() && events[_scriptNext].frame <= frame)
        Feed(events[_scriptNext++].event);
}

}  // namespace velquin
