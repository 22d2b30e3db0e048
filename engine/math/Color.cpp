/*
 * Converts colours between float channels, bytes and hex text. The float FromHex parses through
 * the Color32 one, so both accept the same strings, and ToHex output needs a '#' in front before
 * FromHex will take it.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {
namespace {

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits at text[at]; -1 if either is not a hex digit.
int HexByte(std::string_view text, size_t at) {
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    if (high < 0 || low < 0) return -1;
    return high * 16 + low;
}

}  // namespace

Color32 Color::ToColor32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

bool Color::FromHex(std::string_view text, Color32& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts opaque because the seven-character form fills only three channels; nine
    // characters give a count of 4 and overwrite it.
    int channels[4] = {0, 0, 0, 255};
    const size_t count = (text.size() - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        channels[i] = HexByte(text, 1 + i * 2);
        if (channels[i] < 0) return false;
    }
    out = Color32(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                  static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
    return true;
}

bool Color::FromHex(std::string_view text, Color& out) {
    Color32 parsed;
    if (!FromHex(text, parsed)) return false;
    out = Color(parsed);
    return true;
}

std::string Color::ToHex(Color32 c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t channel : {c.r, c.g, c.b, c.a}) {
        text.push_back(kDigits[channel >> 4]);
        text.push_back(kDigits[channel & 0xF]);
    }
    return text;
}

}  // namespace engine
