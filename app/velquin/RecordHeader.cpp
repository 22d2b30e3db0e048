/*
 * Turns a recorded run's settings into "#!" lines and reads them back. Format writes a line for
 * each field that is set, and Reader gives the script parser a callback that sends each line
 * through ReadLine to Take, which fills the same fields. A refusal is returned as text and also
 * remembered in _refused, while _given holds the keys accepted so far. Neither is cleared here, so
 * a header object serves one script.
 */
#include "app/velquin/RecordHeader.h"

#include <array>
#include <charconv>
#include <cmath>

#include "app/velquin/Options.h"

namespace velquin {
namespace {

constexpr std::string_view kMark = "#! ";
constexpr std::string_view kOptionsKey = "options";
constexpr std::array<std::string_view, 5> kKeys = {"seed", "dt", "frames", "save", kOptionsKey};
// A value quoted in a message is cut to this, so a garbage line cannot flood the log.
constexpr size_t kMaxQuotedLength = 32;

// The whole text must be the number: "12x", " 12", "+12", an empty text and a value too big for T
// all give nothing.
template <class T>
std::optional<T> Number(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Without a precision, to_chars writes the shortest text that reads back as the same float: 1/60
// becomes 0.016666668, where std::to_string would give 0.016667 and the replay would step
// differently.
std::string ExactFloat(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

std::string Quote(std::string_view text) {
    if (text.size() <= kMaxQuotedLength) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kMaxQuotedLength)) + "...'";
}

// The options as one line that the script reader takes whole: line ends become spaces, and a
// command line too long for one script line is cut (at a character's start) and marked so.
std::string OptionsLine(std::string options) {
    for (char& c : options)
        if (c == '\n' || c == '\r') c = ' ';
    // "#! options " takes 11 characters of the line: 3 for the mark, 7 for the key and 1 for the
    // space.
    const size_t room = engine::InputScript::kMaxLineLength - kMark.size() - kOptionsKey.size() - 1;
    if (options.size() <= room) return options;
    constexpr std::string_view kCut = " ...";
    // options[end] is the first byte dropped. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut moves back, so a character straddling it goes whole.
    size_t end = room - kCut.size();
    while (end > 0 && (static_cast<unsigned char>(options[end]) & 0xC0) == 0x80) --end;
    options.resize(end);
    return options + std::string(kCut);
}

}  // namespace

std::string RecordHeader::Format() const {
    std::string out = "# velquin input record; replay it with: velquin --headless --script FILE\n";
    const std::string mark(kMark);
    if (seed) out += mark + "seed " + std::to_string(*seed) + "\n";
    if (dt) out += mark + "dt " + ExactFloat(*dt) + "\n";
    if (frames) out += mark + "frames " + std::to_string(*frames) + "\n";
    out += mark + "save " + (freshSave ? "fresh" : "folder") + "\n";
    if (!options.empty()) out += mark + std::string(kOptionsKey) + " " + OptionsLine(options) + "\n";
    return out;
}

std::string RecordHeader::ReadLine(std::string_view line) {
    std::string error = Take(line);
    if (!error.empty()) _refused = true;
    return error;
}

std::string RecordHeader::Take(std::string_view line) {
    if (!line.starts_with(kMark)) return "a header line reads '#! <key> <value>'";
    line.remove_prefix(kMark.size());
    const size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    // The key's place in kKeys is also its bit in _given: "frames", at index 2, is bit 4. A key
    // added there needs a branch below, or the last else stores its value as the options.
    size_t index = 0;
    while (index < kKeys.size() && kKeys[index] != key) ++index;
    if (index == kKeys.size())
        return "unknown header key " + Quote(key) + " (seed, dt, frames, save or options)";
    const unsigned bit = 1u << index;
    if (_given & bit) return "a second " + std::string(key) + " line";
    if (key == "seed") {
        seed = Number<uint64_t>(value);
        if (!seed) return "bad seed " + Quote(value) + " (an unsigned whole number)";
    } else if (key == "dt") {
        dt = Number<float>(value);
        if (!dt || !std::isfinite(*dt) || !IsFrameTime(*dt)) {
            dt.reset();
            return "bad dt " + Quote(value) + " (seconds from 0.001 to 1)";
        }
    } else if (key == "frames") {
        frames = Number<int64_t>(value);
        if (!frames || *frames < 1) {
            frames.reset();
            return "bad frames " + Quote(value) + " (a whole number from 1)";
        }
    } else if (key == "save") {
        if (value != "fresh" && value != "folder") return "bad save " + Quote(value) + " (fresh or folder)";
        freshSave = value == "fresh";
    } else {
        options = std::string(value);
    }
    // Marked only once the value is accepted, so a good line after a bad one is not called a
    // second; _refused still stays set.
    _given |= bit;
    return {};
}

engine::InputScript::HeaderReader RecordHeader::Reader() {
    return [this](std::string_view line) { return ReadLine(line); };
}

}  // namespace velquin
