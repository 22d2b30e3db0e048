/*
 * Turns a RecordHeader into "#!" lines and reads them back. Format writes a line for each value
 * that is set, plus a save line in every case, and Read passes the number texts through Number.
 * Both methods spell out the keys, so a new key must be added to both.
 */
#include "app/velquin/RecordHeader.h"

#include <charconv>
#include <cmath>

namespace velquin {
namespace {

constexpr std::string_view kMark = "#! ";

// The whole text must be one number: "60" gives 60, while "60x", " 60" and an empty text give
// nothing.
template <class T>
std::optional<T> Number(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Without a precision, to_chars writes the shortest text that from_chars reads back as the same
// float: 0.1f becomes "0.1".
std::string ExactFloat(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

std::string RecordHeader::Format() const {
    std::string out = "# velquin input record; replay it with: velquin --headless --script FILE\n";
    if (seed) out += std::string(kMark) + "seed " + std::to_string(*seed) + "\n";
    if (dt) out += std::string(kMark) + "dt " + ExactFloat(*dt) + "\n";
    if (frames) out += std::string(kMark) + "frames " + std::to_string(*frames) + "\n";
    out += std::string(kMark) + "save " + (freshSave ? "fresh" : "folder") + "\n";
    if (!options.empty()) out += std::string(kMark) + "options " + options + "\n";
    return out;
}

RecordHeader RecordHeader::Read(std::string_view text) {
    RecordHeader header;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.starts_with(kMark)) continue;
        line.remove_prefix(kMark.size());
        const size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        // A key with no space after it gets an empty value; later spaces stay in the value, as
        // options needs.
        const std::string_view value = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        if (key == "seed") {
            header.seed = Number<uint64_t>(value);
        } else if (key == "dt") {
            const auto dt = Number<float>(value);
            // from_chars accepts "nan" and "inf" too. A dt outside this range leaves an earlier
            // one in place, whereas a bad seed line clears the seed.
            if (dt && std::isfinite(*dt) && *dt > 0.0f && *dt <= 1.0f) header.dt = dt;
        } else if (key == "frames") {
            const auto frames = Number<int>(value);
            if (frames && *frames >= 1) header.frames = frames;
        } else if (key == "save") {
            header.freshSave = value == "fresh";
        } else if (key == "options") {
            header.options = std::string(value);
        }
    }
    return header;
}

}  // namespace velquin
