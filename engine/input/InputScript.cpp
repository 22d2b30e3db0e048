/*
 * Turns script text into a list of events sorted by frame, and single events back into text. Parse
 * cuts the text into lines; ParseLine drops the comment, splits the words and passes them to
 * ParsePointer or ParseKey by device. Each line comes back as events or an error, and Parse
 * gathers both, so one bad line does not cost the others. The constructor does the sorting on
 * which playback by Input depends.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/input/Input.h"

namespace engine {

namespace {

// In bytes: a word of 32 is quoted whole, one of 33 is cut to 32 and gets dots.
constexpr size_t kMaxQuotedLength = 32;

// The result of one line. A non-empty error means the line is refused; both members empty means it
// was blank or only a comment.
struct LineParse {
    std::vector<ScriptedInputEvent> events;
    std::string error;
};

// The views point into the given line, so the text must outlive them. A carriage return counts as
// a blank, which lets files with CRLF line ends parse.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Quotes a word for an error message, shortened so a garbage line cannot flood the log.
std::string Quote(std::string_view word) {
    if (word.size() <= kMaxQuotedLength) return "'" + std::string(word) + "'";
    return "'" + std::string(word.substr(0, kMaxQuotedLength)) + "...'";
}

std::optional<int64_t> ParseFrame(std::string_view word) {
    int64_t value = 0;
    // from_chars stops at the first character that does not fit, so the test of the end refuses
    // "12x". "-3" does parse, and the range test below refuses it.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The top value is kept free so that a key press can release on the frame after.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    if (value < 1 || value == std::numeric_limits<int64_t>::max()) return std::nullopt;
    return value;
}

std::optional<float> ParseCoordinate(std::string_view word) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also reads "inf" and "nan", which isfinite refuses here. Negative and exponent
    // forms such as "-4.5" and "1e3" pass.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Needs at least three words, which ParseLine has checked. The action is tested before the word
// count, so a misspelt action is the error reported.
LineParse ParsePointer(int64_t frame, const std::vector<std::string_view>& w) {
    InputEventKind kind;
    if (w[2] == "down")
        kind = InputEventKind::PointerDown;
    else if (w[2] == "move")
        kind = InputEventKind::PointerMove;
    else if (w[2] == "up")
        kind = InputEventKind::PointerUp;
    else
        return {{}, "unknown pointer action " + Quote(w[2]) + " (down, move or up)"};
    if (w.size() < 5) return {{}, "pointer " + std::string(w[2]) + " needs <x> <y>"};
    if (w.size() > 5) return {{}, "unexpected " + Quote(w[5]) + " after the event"};
    auto x = ParseCoordinate(w[3]);
    if (!x) return {{}, "bad coordinate " + Quote(w[3])};
    auto y = ParseCoordinate(w[4]);
    if (!y) return {{}, "bad coordinate " + Quote(w[4])};
    return {{ScriptedInputEvent{frame, InputEvent{kind, Vector2(*x, *y), {}, 0}}}, {}};
}

LineParse ParseKey(int64_t frame, const std::vector<std::string_view>& w) {
    if (w[2] != "down" && w[2] != "up" && w[2] != "press")
        return {{}, "unknown key action " + Quote(w[2]) + " (down, up or press)"};
    if (w.size() < 4) return {{}, "key " + std::string(w[2]) + " needs a key name"};
    if (w.size() > 4) return {{}, "unexpected " + Quote(w[4]) + " after the event"};
    const std::string name = Input::NormalizeKeyName(w[3]);
    auto key = [&](InputEventKind kind, int64_t at) {
        return ScriptedInputEvent{at, InputEvent{kind, {}, name, 0}};
    };
    if (w[2] == "down") return {{key(InputEventKind::KeyDown, frame)}, {}};
    if (w[2] == "up") return {{key(InputEventKind::KeyUp, frame)}, {}};
    // A press at frame 10 gives a down at 10 and an up at 11, so the key reads as held for one
    // frame.
    return {{key(InputEventKind::KeyDown, frame), key(InputEventKind::KeyUp, frame + 1)}, {}};
}

LineParse ParseLine(std::string_view line) {
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = SplitWords(line);
    if (w.empty()) return {};
    // Three words are the least that lets both device parsers read w[2].
    if (w.size() < 3) return {{}, "expected '<frame> pointer|key <action> ...'"};
    auto frame = ParseFrame(w[0]);
    if (!frame) return {{}, "bad frame number " + Quote(w[0]) + " (a whole number from 1)"};
    if (w[1] == "pointer") return ParsePointer(*frame, w);
    if (w[1] == "key") return ParseKey(*frame, w);
    return {{}, "unknown device " + Quote(w[1]) + " (pointer or key)"};
}

}  // namespace

InputScript::InputScript(std::vector<ScriptedInputEvent> events) : _events(std::move(events)) {
    // The sort must be stable: a down and an up in the same frame would otherwise be able to swap.
    // It also places the up of a key press among the events of later lines.
    std::stable_sort(
        _events.begin(), _events.end(),
        [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
}

InputScriptParseResult InputScript::Parse(std::string_view text) {
    std::vector<ScriptedInputEvent> events;
    std::vector<std::string> errors;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        LineParse parsed = ParseLine(line);
        if (!parsed.error.empty()) {
            errors.push_back("line " + std::to_string(lineNumber) + ": " + parsed.error);
            continue;
        }
        for (auto& e : parsed.events) events.push_back(std::move(e));
    }
    return {InputScript(std::move(events)), std::move(errors)};
}

namespace {

// The shortest text that reads back as the same float.
std::string ExactNumber(float value) {
    // The shortest form of a float is well under 32 characters, so the buffer suffices.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

std::string InputScript::FormatLine(int64_t frame, const InputEvent& event) {
    const std::string at = std::to_string(frame);
    const std::string point = ExactNumber(event.position.x) + " " + ExactNumber(event.position.y);
    switch (event.kind) {
        case InputEventKind::PointerDown: return at + " pointer down " + point;
        case InputEventKind::PointerMove: return at + " pointer move " + point;
        case InputEventKind::PointerUp: return at + " pointer up " + point;
        case InputEventKind::KeyDown: return at + " key down " + event.key;
        case InputEventKind::KeyUp: return at + " key up " + event.key;
        default: return {};
    }
}

InputScriptParseResult InputScript::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, {"cannot read input script " + path}};
    std::ostringstream text;
    // For an empty file this inserts nothing and sets the fail bit of the string stream only;
    // str() is still empty and parses to an empty script without errors.
    text << file.rdbuf();
    return Parse(text.str());
}

}  // namespace engine
