#pragma once
// Calendar dates written and read as the short date text of a culture ("M/d/yyyy" in en-US,
// "dd/MM/yyyy" in fr-FR...), as the hub keeps the player's first day.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

namespace Velquin::GameUtils {

class ShortDate {
public:
    // `culture` is a locale name such as "en-US", "fr_FR" or "de"; unknown ones use the invariant form.
    explicit ShortDate(std::string_view culture);

    // The culture a device set to `language` uses; the invariant form for the languages not listed.
    static ShortDate ForLanguage(engine::SystemLanguage language);

    const std::string& pattern() const { return _pattern; }
    std::string Format(std::chrono::year_month_day date) const;
    // Empty when the text is not a valid date in this culture's form.
    std::optional<std::chrono::year_month_day> Parse(std::string_view text) const;

    static std::chrono::year_month_day TodayUtc();

private:
    std::string _pattern;
};

}  // namespace Velquin::GameUtils
