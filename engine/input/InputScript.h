#pragma once
// A script of timed input events, for headless runs and tests, and its parser.
//
// Text format, one event per line:
//   <frame> pointer down <x> <y>
//   <frame> pointer move <x> <y>
//   <frame> pointer up <x> <y>
//   <frame> key down <name>
//   <frame> key up <name>
//   <frame> key press <name>      (down at <frame>, up at <frame> + 1)
// <frame> is the engine frame number at which the event applies (the first frame of a run is 1);
// <x> <y> are screen pixels, origin bottom-left; <name> is a key name such as space, escape or a
// (case-insensitive). Words are separated by spaces or tabs. Blank lines are skipped, and a '#'
// starts a comment that runs to the end of the line. Lines need not be in frame order: events are
// played by frame, and in file order within a frame.
//
// A bad line is refused with a message naming its line number; the other lines are still read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct ScriptedInputEvent {
    int64_t frame = 1;
    InputEvent event;
};

struct InputScriptParseResult;

class InputScript {
public:
    InputScript() = default;
    explicit InputScript(std::vector<ScriptedInputEvent> events);

    static InputScriptParseResult Parse(std::string_view text);
    // Reads and parses a file; an unreadable file gives one error naming the path.
    static InputScriptParseResult LoadFile(const std::string& path);

    // One line of the text format for a pointer or key event (no newline), with coordinates written
    // so that they read back exactly; empty for touch events, which the format does not carry.
    static std::string FormatLine(int64_t frame, const InputEvent& event);

    // Sorted by frame, file order kept within a frame.
    const std::vector<ScriptedInputEvent>& events() const { return _events; }

private:
    std::vector<ScriptedInputEvent> _events;
};

struct InputScriptParseResult {
    InputScript script;
    // "line N: ..." for each refused line.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

}  // namespace engine
