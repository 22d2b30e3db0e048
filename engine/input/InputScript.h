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
// played by frame, and in file order within a frame. Lines that start with "#!" are comments too,
// unless the caller reads them as a header of its own (a record's seed, say).
//
// A bad line is refused with a message naming its line number; the other lines are still read. The
// text is read as a stream, line by line, and every line is bounded before its words are split, so
// neither a huge line nor a flood of bad ones makes the reader hold much: a line longer than
// kMaxLineLength is refused unread, only the first kMaxListedErrors refusals are kept word for
// word (one closing message counts the others), and a script of more than kMaxEvents events is
// refused as a whole.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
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
    static constexpr size_t kMaxLineLength = 8192;
    static constexpr size_t kMaxListedErrors = 20;
    // About a hundred times a bot's record of thirty levels.
    static constexpr size_t kMaxEvents = 1'000'000;

    // Reads one "#!" line (given whole, without its line end) for the caller; returns why the line
    // is refused, or an empty text when it is read.
    using HeaderReader = std::function<std::string(std::string_view line)>;

    InputScript() = default;
    explicit InputScript(std::vector<ScriptedInputEvent> events);

    static InputScriptParseResult Parse(std::string_view text, const HeaderReader& header = {});
    static InputScriptParseResult Read(std::istream& in, const HeaderReader& header = {});
    // Reads and parses a file; a missing or unreadable file, or a folder, is a failure naming the
    // path.
    static InputScriptParseResult LoadFile(const std::string& path, const HeaderReader& header = {});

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
    // "line N: ..." for each of the first refused lines, then, when there were more, one message
    // that counts the others and names the last.
    std::vector<std::string> errors;
    // Every refused line, listed or not.
    int64_t badLines = 0;
    // Why the script as a whole cannot be used (unreadable, a folder, too many events); its events
    // are then dropped.
    std::string failure;
    bool ok() const { return badLines == 0 && failure.empty(); }
};

}  // namespace engine
