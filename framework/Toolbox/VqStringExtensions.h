#pragma once
// Text reshaping for display (spaces between words of identifiers, capitals, camel case) and colours
// written in HTML notation.
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace Velquin {

class VqStringExtensions {
public:
    // A space wherever a lower-case letter meets an upper-case one: "MaxLevel" -> "Max Level".
    static std::string AddSpacesToSentence(std::string_view text);
    static std::string ToCapitalize(std::string_view text);
    // "max level" -> "maxLevel", "MaxLevel" -> "maxLevel".
    static std::string ToCamelCase(std::string_view text);
    // "MaxLevel" -> "Max level".
    static std::string EnumToString(std::string_view text);
    // "#RRGGBB" or "#RRGGBBAA"; anything else logs a warning and gives white, a neutral tint.
    static engine::Color ToColor(std::string_view text);
};

}  // namespace Velquin
