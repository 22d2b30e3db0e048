#pragma once
// Where the player is, for the local ad network's consent answer: a desktop has no network location,
// so the territory of its POSIX locale (LC_ALL, then LC_MESSAGES, then LANG: "fr_FR.UTF-8" -> FR)
// stands in. Players in the European Economic Area, the United Kingdom and Switzerland get the
// consent screen; elsewhere the privacy button opens the privacy page.
#include <string>
#include <string_view>

#include "engine/platform/SystemLocale.h"

namespace velquin::desktop {

// The upper-case two-letter territory of a locale name; empty when it names none ("C", "en").
std::string CountryOfLocale(std::string_view locale);
// The territory of the first locale variable set, or empty.
std::string CountryFromEnvironment(const engine::SystemLocale::Environment& environment);
bool ConsentApplies(std::string_view country);

}  // namespace velquin::desktop
