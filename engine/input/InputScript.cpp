/*
 * Turns script text into a frame-ordered list of input events, and writes single events back as
 * lines of the same format. Parse and Read pass text in pieces to a ScriptReader, which rebuilds
 * the lines and hands them to ParseLine or, for "#!" lines, to the caller's header function.
 * ParseLine picks the pointer or key parser by the second word. Good lines add to the reader's
 * events and bad ones to its error list and count. Finish must come once, after the last Feed,
 * because it moves the collected lists into the result.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <utility>

#include "engine/input/Input.h"

namespace engine {

namespace {

constexpr size_t kMaxQuotedLength = 32;

// A refused line has only the error, a good one only events (two for a key press). Both are empty
// for a blank or comment line, which is not an error.
struct LineParse {
    std::vector<ScriptedInputEvent> events;
    std::string error;
};

// The longest line form is six words ("<frame> pointer down <x> <y>" and one too many); words past
// those are never looked at, so they are not split off either.
constexpr size_t kMaxWords = 6;

// The words are views into the line, so they are valid only while its text is. A carriage return
// counts as a blank, so files with Windows line ends parse alike.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size() && words.size() < kMaxWords) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line; the test keeps that empty word out.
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
    // from_chars stops at the first character that does not fit: "12x" gives 12 with end before
    // the x, and the end test refuses it. "0" and "-3" do parse, and fall to the range test.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The top value is kept free so that a key press can release on the frame after.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    if (value < 1 || value == std::numeric_limits<int64_t>::max()) return std::nullopt;
    return value;
}

std::optional<float> ParseCoordinate(std::string_view word) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also reads "inf" and "nan" without an error, so finiteness needs its own test.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Needs at least three words, which ParseLine has checked.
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
    // kMaxWords leaves room for exactly this sixth word, so w[5] exists however many more follow.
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
    // "10 key press a" becomes a down at frame 10 and an up at 11. ParseFrame refuses the largest
    // int64_t, so the addition cannot overflow.
    return {{key(InputEventKind::KeyDown, frame), key(InputEventKind::KeyUp, frame + 1)}, {}};
}

LineParse ParseLine(std::string_view line) {
    // The comment is cut before the words are split, so its words never count as extra ones after
    // the event.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = SplitWords(line);
    if (w.empty()) return {};
    if (w.size() < 3) return {{}, "expected '<frame> pointer|key <action> ...'"};
    auto frame = ParseFrame(w[0]);
    if (!frame) return {{}, "bad frame number " + Quote(w[0]) + " (a whole number from 1)"};
    if (w[1] == "pointer") return ParsePointer(*frame, w);
    if (w[1] == "key") return ParseKey(*frame, w);
    return {{}, "unknown device " + Quote(w[1]) + " (pointer or key)"};
}

}  // namespace

// The sort must be stable to keep file order within a frame. With "5 key press a" followed by "6
// key down a", the release at frame 6 stays ahead of the new press.
InputScript::InputScript(std::vector<ScriptedInputEvent> events) : _events(std::move(events)) {
    std::stable_sort(
        _events.begin(), _events.end(),
        [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
}

namespace {

// Takes the text in pieces of any size and reads it line by line, keeping at most one line.
class ScriptReader {
public:
    explicit ScriptReader(const InputScript::HeaderReader& header) : _header(header) {}

    // False once the script is refused as a whole, when the rest need not be read.
    bool Feed(std::string_view text) {
        while (!text.empty() && _failure.empty()) {
            const size_t newline = text.find('\n');
            const std::string_view part = text.substr(0, newline);
            // The length is tested before appending, so _line never grows past the limit. With
            // 8000 characters held, a piece of 300 marks the line too long; the rest is skipped up
            // to the newline, where EndLine refuses it.
            if (!_tooLong && _line.size() + part.size() > InputScript::kMaxLineLength) {
                _tooLong = true;
                _line.clear();
            }
            if (!_tooLong) _line.append(part);
            // Stays set when the text stops without a newline, which tells Finish that a last line
            // is still open.
            _pending = true;
            if (newline == std::string_view::npos) break;
            EndLine();
            text.remove_prefix(newline + 1);
        }
        return _failure.empty();
    }

    InputScriptParseResult Finish(std::string failure = {}) {
        // Closing the last line can itself set _failure, so this comes before the failure is
        // looked at.
        if (_failure.empty() && (_pending || _lineNumber == 0)) EndLine();
        if (failure.empty()) failure = std::move(_failure);
        if (!failure.empty()) _events.clear();
        // Taken before the closing message joins the list: 25 bad lines with 20 listed leave 5.
        const int64_t unlisted = _badLines - static_cast<int64_t>(_errors.size());
        if (unlisted > 0)
            _errors.push_back(std::to_string(unlisted) + " more bad line" + (unlisted == 1 ? "" : "s") +
                              ", the last at line " + std::to_string(_lastBadLine));
        InputScriptParseResult result{InputScript(std::move(_events)), std::move(_errors), _badLines,
                                      std::move(failure)};
        return result;
    }

private:
    void EndLine() {
        ++_lineNumber;
        std::string_view line = _line;
        if (_tooLong) {
            Refuse("longer than " + std::to_string(InputScript::kMaxLineLength) + " characters");
        } else if (_header && line.starts_with("#!")) {
            // Header lines bypass SplitWords, so the carriage return has to be removed here.
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (std::string error = _header(line); !error.empty()) Refuse(error);
        } else {
            LineParse parsed = ParseLine(line);
            if (!parsed.error.empty()) Refuse(parsed.error);
            for (auto& e : parsed.events) _events.push_back(std::move(e));
            // Tested after the line's events are added, so the list can pass the limit by at most
            // two before Feed stops.
            if (_events.size() > InputScript::kMaxEvents)
                _failure = "more than " + std::to_string(InputScript::kMaxEvents) + " events";
        }
        _line.clear();
        _tooLong = false;
        _pending = false;
    }

    // Counts the line even when the list is full; Finish derives the number of unlisted lines from
    // that.
    void Refuse(const std::string& error) {
        ++_badLines;
        _lastBadLine = _lineNumber;
        if (_errors.size() < InputScript::kMaxListedErrors)
            _errors.push_back("line " + std::to_string(_lineNumber) + ": " + error);
    }

    // Held by reference, so the caller's function must outlive the reader.
    const InputScript::HeaderReader& _header;
    std::string _line;
    bool _tooLong = false;
    bool _pending = false;
    int64_t _lineNumber = 0;
    std::vector<ScriptedInputEvent> _events;
    std::vector<std::string> _errors;
    int64_t _badLines = 0;
    int64_t _lastBadLine = 0;
    std::string _failure;
};

}  // namespace

InputScriptParseResult InputScript::Parse(std::string_view text, const HeaderReader& header) {
    ScriptReader reader(header);
    // The result can be ignored, as Finish reports the same failure.
    reader.Feed(text);
    return reader.Finish();
}

InputScriptParseResult InputScript::Read(std::istream& in, const HeaderReader& header) {
    ScriptReader reader(header);
    std::string buffer(64 * 1024, '\0');
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last, short read puts the stream in a failed state yet still delivers bytes, so the
        // count decides, not the state.
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0 || !reader.Feed(std::string_view(buffer.data(), got))) break;
    }
    // Reaching the end sets the fail bit too; only bad() marks a real read error. That message
    // takes precedence over the reader's own failure.
    return reader.Finish(in.bad() ? "read error" : "");
}

namespace {

// The shortest text that reads back as the same float.
std::string ExactNumber(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

std::string InputScript::FormatLine(int64_t frame, const InputEvent& event) {
    const std::string at = std::to_string(frame);
    const std::string point = ExactNumber(event.position.x) + " " + ExactNumber(event.position.y);
    switch (event.kind) {
        case InputEventKind::PointerDown:
            return at + " pointer down " + point;
        case InputEventKind::PointerMove:
            return at + " pointer move " + point;
        case InputEventKind::PointerUp:
            return at + " pointer up " + point;
        case InputEventKind::KeyDown:
            return at + " key down " + event.key;
        case InputEventKind::KeyUp:
            return at + " key up " + event.key;
        default:
            return {};
    }
}

InputScriptParseResult InputScript::LoadFile(const std::string& path, const HeaderReader& header) {
    std::error_code error;
    // The error_code form does not throw; for a missing path it gives false, and the open below
    // reports the failure.
    if (std::filesystem::is_directory(path, error))
        return {{}, {}, 0, "input script " + path + " is a folder"};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, {}, 0, "cannot read input script " + path};
    InputScriptParseResult result = Read(file, header);
    if (!result.failure.empty()) result.failure = "input script " + path + ": " + result.failure;
    return result;
}

}  // namespace engine
