#pragma once
// Case mapping and code-unit counting of UTF-8 texts for the toolbox's text helpers. Case maps the
// ASCII and Latin-1 letters (the languages the game ships); other characters pass through unchanged.
#include <string>
#include <string_view>

namespace Velquin {

class VqText {
public:
    static std::string ToLower(std::string_view text);
    static std::string ToUpper(std::string_view text);
    // The first character upper- / lower-cased, the rest untouched.
    static std::string UpperFirst(std::string_view text);
    static std::string LowerFirst(std::string_view text);
    // The text as UTF-16 code units, the units text lengths and comparisons count in (a character
    // past U+FFFF counts as two); a byte that is not valid UTF-8 counts as one unit.
    static std::u16string ToUtf16(std::string_view text);
};

}  // namespace Velquin
