/*
 * Picks a two-letter country out of the environment's locale variables and tests it against a
 * fixed list; an empty country means unknown and matches nothing.
 */
#include "app/desktop/ConsentRegion.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace velquin::desktop {
namespace {

// The EEA's members, the United Kingdom and Switzerland.
constexpr std::array<std::string_view, 32> kConsentCountries{
    "AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU",
    "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};

}  // namespace

std::string CountryOfLocale(std::string_view locale) {
    const size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return {};
    const std::string_view rest = locale.substr(underscore + 1);
    // The codeset and modifier are cut off, so "de_AT@euro" leaves "AT"; with neither present,
    // find_first_of gives npos and substr keeps the whole rest.
    const std::string_view territory = rest.substr(0, rest.find_first_of(".@"));
    if (territory.size() != 2 || !std::all_of(territory.begin(), territory.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        }))
        return {};
    std::string country(territory);
    for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return country;
}

std::string CountryFromEnvironment(const engine::SystemLocale::Environment& environment) {
    // The same precedence as the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = environment(name);
        // The first variable that is not empty decides, even when it names no territory: LC_ALL=C
        // with LANG=de_DE gives an empty result, not DE.
        if (value && !value->empty()) return CountryOfLocale(*value);
    }
    return {};
}

// The match is exact, so the code must be upper case, as CountryOfLocale returns it.
bool ConsentApplies(std::string_view country) {
    return std::find(kConsentCountries.begin(), kConsentCountries.end(), country) != kConsentCountries.end();
}

}  // namespace velquin::desktop
