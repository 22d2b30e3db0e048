/*
 * Turns a POSIX locale string into a language value, and that value into a name. FromSystem wraps
 * getenv as an Environment, FromEnvironment picks the variable that decides, and FromLocale splits
 * its text and looks the language up. Taking the environment as a function lets the choice of
 * variable run on made-up values. Whatever is not recognised ends as Unknown, so callers get no
 * separate error.
 */
#include "engine/platform/SystemLocale.h"

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Changes ASCII letters only, so the result does not depend on the C library's current locale, as
// tolower would.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The locale's parts before the codeset: language, then territory or script ("zh", "hant", "tw").
std::vector<std::string> Parts(std::string_view locale) {
    // Codeset and modifier are cut first, because a codeset may hold a dash itself: "fr_FR.UTF-8"
    // must give "fr" and "fr", not a further part "8". When neither sign occurs, find_first_of
    // returns npos and the whole text stays.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    while (!locale.empty()) {
        const size_t sep = locale.find_first_of("_-");
        parts.push_back(Lower(locale.substr(0, sep)));
        // Both separators count, so "zh-Hant_TW" gives "zh", "hant", "tw". A leading separator
        // gives an empty first part, which matches no language code.
        locale = sep == std::string_view::npos ? std::string_view{} : locale.substr(sep + 1);
    }
    return parts;
}

// Starts after the language and lets the first telling part decide, so a script outranks the
// territory behind it: "zh_Hans_HK" is simplified although "hk" alone means traditional. With no
// telling part, as in plain "zh", the general Chinese value is returned.
SystemLanguage Chinese(const std::vector<std::string>& parts) {
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

// Keys must be lower case, since FromLocale compares them with parts already lowered. Several
// codes may share a language: "iw" and "in" are the older codes of "he" and "id", and "nb", "nn"
// and "no" all give Norwegian. The codes are distinct, so their order does not affect the result.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 47> kLanguages{{
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"zh", SystemLanguage::Chinese},
}};

// Name uses the enumerator's number as the index, so the order here must follow that of
// SystemLanguage, and a language added there needs its entry at the same position. Raising the
// array's size without adding a name would leave a null pointer at the end.
constexpr std::array<const char*, 43> kNames{"Afrikaans",
                                             "Arabic",
                                             "Basque",
                                             "Belarusian",
                                             "Bulgarian",
                                             "Catalan",
                                             "Chinese",
                                             "Czech",
                                             "Danish",
                                             "Dutch",
                                             "English",
                                             "Estonian",
                                             "Faroese",
                                             "Finnish",
                                             "French",
                                             "German",
                                             "Greek",
                                             "Hebrew",
                                             "Hungarian",
                                             "Icelandic",
                                             "Indonesian",
                                             "Italian",
                                             "Japanese",
                                             "Korean",
                                             "Latvian",
                                             "Lithuanian",
                                             "Norwegian",
                                             "Polish",
                                             "Portuguese",
                                             "Romanian",
                                             "Russian",
                                             "SerboCroatian",
                                             "Slovak",
                                             "Slovenian",
                                             "Spanish",
                                             "Swedish",
                                             "Thai",
                                             "Turkish",
                                             "Ukrainian",
                                             "Vietnamese",
                                             "ChineseSimplified",
                                             "ChineseTraditional",
                                             "Unknown"};

}  // namespace

SystemLanguage SystemLocale::FromLocale(std::string_view locale) {
    const std::vector<std::string> parts = Parts(locale);
    // Empty text, or text that starts with the codeset such as ".UTF-8", has no parts, and
    // parts[0] would then be out of range.
    if (parts.empty()) return SystemLanguage::Unknown;
    const std::string& language = parts[0];
    // Chinese is settled before the table is searched, because its value depends on the script or
    // territory too.
    if (language == "zh") return Chinese(parts);
    // The whole code must match: "fil_PH" is not taken for Finnish "fi", and the "C" locale,
    // lowered to "c", finds nothing and gives Unknown.
    for (const auto& [code, value] : kLanguages)
        if (language == code) return value;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLocale::FromEnvironment(const Environment& environment) {
    // The POSIX order of precedence for the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = environment(name);
        // An empty variable counts as unset and the next one is tried. The first non-empty one
        // decides even if its language is unknown: LC_ALL=C with LANG=fr_FR gives Unknown, not
        // French.
        if (value && !value->empty()) return FromLocale(*value);
    }
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLocale::FromSystem() {
    return FromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // A std::string must not be built from a null pointer, so an unset variable is passed on
        // as nullopt.
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

const char* SystemLocale::Name(SystemLanguage language) {
    const auto index = static_cast<size_t>(language);
    // A number beyond the table gives "Unknown" instead of reading past its end.
    return index < kNames.size() ? kNames[index] : "Unknown";
}

}  // namespace engine
