/*
 * Reshapes text byte by byte, with only ASCII letters marking word borders. AddSpacesToSentence
 * finds those borders, and ToCamelCase and EnumToString work on its output, leaving the case
 * changes to VqText.
 */
#include "framework/Toolbox/VqStringExtensions.h"

#include "engine/log/Log.h"
#include "framework/Toolbox/VqText.h"

namespace Velquin {
namespace {

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

}  // namespace

std::string VqStringExtensions::AddSpacesToSentence(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // A run of capitals is not split, and a digit between words hides the border: "HPMax" and
        // "Level2Up" come out unchanged.
        if (i + 1 < text.size() && IsLower(text[i]) && IsUpper(text[i + 1])) out.push_back(' ');
    }
    return out;
}

std::string VqStringExtensions::ToCapitalize(std::string_view text) {
    return VqText::UpperFirst(text);
}

std::string VqStringExtensions::ToCamelCase(std::string_view text) {
    const std::string spaced = AddSpacesToSentence(text);
    std::string joined;
    size_t from = 0;
    // Runs one step past the end so that the last word is added too. For "max level" the words at
    // 0 to 2 and 4 to 8 join to "MaxLevel", whose first letter is then lowered.
    for (size_t i = 0; i <= spaced.size(); ++i) {
        if (i < spaced.size() && spaced[i] != ' ') continue;
        joined += VqText::UpperFirst(std::string_view(spaced).substr(from, i - from));
        from = i + 1;
    }
    return VqText::LowerFirst(joined);
}

std::string VqStringExtensions::EnumToString(std::string_view text) {
    // Spaces go in before lower-casing, which would erase the capitals that mark the borders.
    return VqText::UpperFirst(VqText::ToLower(AddSpacesToSentence(text)));
}

engine::Color VqStringExtensions::ToColor(std::string_view text) {
    engine::Color color = engine::Color::white();
    if (!engine::Color::FromHex(text, color))
        engine::Log::Warning("Not an html colour: " + std::string(text));
    return color;
}

}  // namespace Velquin
