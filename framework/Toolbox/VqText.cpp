/*
 * Walks UTF-8 text one character at a time, either swapping the case of its letters or rebuilding
 * it as UTF-16 units. Both paths take their step from CharLength, which looks only at the lead
 * byte and the space left. The case functions therefore copy malformed bytes as they are, while
 * ToUtf16 tests the continuation bytes itself. Case mapping keeps the byte count, and no state
 * survives a call.
 */
#include "framework/Toolbox/VqText.h"

#include <cstdint>

namespace Velquin {
namespace {

// Latin-1 letters are two bytes, 0xC3 then 0x80..0xBF; upper case 0x80..0x9E, lower 0xA0..0xBE,
// except the multiplication and division signs.
constexpr unsigned char kLatin1Lead = 0xC3;

// 0x9F stays out of the range: it is the sharp s, a lower-case letter with no capital in this
// block.
bool IsLatin1Upper(unsigned char second) {
    return second >= 0x80 && second <= 0x9E && second != 0x97;
}
// The range stops before 0xBF, the y with diaeresis, because its capital U+0178 is not under lead
// byte 0xC3.
bool IsLatin1Lower(unsigned char second) {
    return second >= 0xA0 && second <= 0xBE && second != 0xB7;
}

// Length in bytes of the character at text[i].
size_t CharLength(std::string_view text, size_t i) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the comparisons below
    // without this cast.
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A character cut off by the end of the text counts as one byte, so callers can read i +
    // length - 1 without leaving the view, and their loops still advance.
    return i + length <= text.size() ? length : 1;
}

char MapAscii(char c, bool upper) {
    if (upper && c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    return c;
}

// The second byte of a Latin-1 letter in the other case, or the byte itself.
unsigned char MapLatin1(unsigned char second, bool upper) {
    // The cases lie 0x20 apart in the second byte: 0xC3 0xA9 (é) becomes 0xC3 0x89 (É).
    if (upper && IsLatin1Lower(second)) return static_cast<unsigned char>(second - 0x20);
    if (!upper && IsLatin1Upper(second)) return static_cast<unsigned char>(second + 0x20);
    return second;
}

template <bool Upper>
void MapChar(std::string_view text, size_t i, size_t length, std::string& out) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (length == 1) {
        out.push_back(MapAscii(text[i], Upper));
    } else if (length == 2 && lead == kLatin1Lead) {
        out.push_back(text[i]);
        out.push_back(static_cast<char>(MapLatin1(static_cast<unsigned char>(text[i + 1]), Upper)));
    } else {
        out.append(text.substr(i, length));
    }
}

template <bool Upper>
std::string MapAll(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLength(text, i);
        MapChar<Upper>(text, i, length, out);
        i += length;
    }
    return out;
}

template <bool Upper>
std::string MapFirst(std::string_view text) {
    if (text.empty()) return {};
    std::string out;
    const size_t length = CharLength(text, 0);
    MapChar<Upper>(text, 0, length, out);
    // The rest is copied as bytes, so it must start after the whole first character, not after one
    // byte.
    out.append(text.substr(length));
    return out;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::string VqText::ToLower(std::string_view text) {
    return MapAll<false>(text);
}
std::string VqText::ToUpper(std::string_view text) {
    return MapAll<true>(text);
}
std::string VqText::UpperFirst(std::string_view text) {
    return MapFirst<true>(text);
}
std::string VqText::LowerFirst(std::string_view text) {
    return MapFirst<false>(text);
}

std::u16string VqText::ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: one byte gives at most one unit, and a four-byte character gives two.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = CharLength(text, i);
        // A wrong follower shortens the step to the lead byte, so the follower is read again on
        // its own: 0xC3 0x41 gives U+FFFD, then 'A'.
        for (size_t k = 1; k < length; ++k)
            if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) length = 1;
        if (length == 1) {
            out.push_back(lead < 0x80 ? lead : u'\uFFFD');
            ++i;
            continue;
        }
        // Indexed by length, which is 2 to 4 here; the first two entries only fill the places of 0
        // and 1.
        static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
        uint32_t code = lead & kLeadMask[length];
        // Each continuation byte adds six bits: 0xE2 0x82 0xAC goes 0x2, 0x82, 0x20AC (the euro
        // sign).
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // Beyond 16 bits the code splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // giving 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

}  // namespace Velquin
