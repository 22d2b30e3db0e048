/*
 * Turns a culture name into a date pattern once, at construction, then uses that pattern both to
 * write and to read dates. Format and Parse walk it in runs of equal characters: a run of y, M or
 * d stands for a number, and other characters stand for themselves. A date of four-digit year
 * written by Format therefore reads back through a ShortDate with the same pattern.
 */
#include "services/Hub/ShortDate.h"

#include <array>
#include <cctype>
#include <utility>

namespace Velquin::GameUtils {

namespace {

// Prefixes must be lower case with '-' as separator, the form NormalisedCulture produces, or they
// never match.
struct CulturePattern {
    std::string_view prefix;
    std::string_view pattern;
};

// Longest prefixes first: "en-US" before "en".
constexpr std::array kPatterns{
    CulturePattern{"en-us", "M/d/yyyy"}, CulturePattern{"en", "dd/MM/yyyy"},
    CulturePattern{"fr", "dd/MM/yyyy"},  CulturePattern{"es", "dd/MM/yyyy"},
    CulturePattern{"it", "dd/MM/yyyy"},  CulturePattern{"pt", "dd/MM/yyyy"},
    CulturePattern{"de", "dd.MM.yyyy"},  CulturePattern{"ru", "dd.MM.yyyy"},
    CulturePattern{"ja", "yyyy/MM/dd"},  CulturePattern{"zh", "yyyy/M/d"},
};
constexpr std::string_view kInvariantPattern = "MM/dd/yyyy";

// Brings the usual spellings to one form: "fr_FR.UTF-8" becomes "fr-fr". The cast to unsigned char
// is needed because std::tolower is undefined for negative values.
std::string NormalisedCulture(std::string_view culture) {
    std::string out;
    for (char c : culture) {
        if (c == '.' || c == '@') break;  // "fr_FR.UTF-8"
        out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The first match wins: "en-GB" becomes "en-gb", fails on "en-us", then matches "en" and gets
// "dd/MM/yyyy".
std::string_view PatternOf(std::string_view culture) {
    const std::string name = NormalisedCulture(culture);
    for (const CulturePattern& p : kPatterns) {
        if (name.rfind(p.prefix, 0) != 0) continue;
        // The prefix must end at a subtag boundary; "est" begins with "es" but is not taken for
        // it.
        if (name.size() == p.prefix.size() || name[p.prefix.size()] == '-') return p.pattern;
    }
    return kInvariantPattern;
}

// Width is a minimum, never a cut: 7 at width 2 gives "07", and 11 at width 1 stays "11".
std::string Padded(unsigned value, size_t width) {
    std::string text = std::to_string(value);
    while (text.size() < width) text.insert(text.begin(), '0');
    return text;
}

// Reads up to `maxDigits` digits (at least one) at `pos`.
bool ReadNumber(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits, int& out) {
    size_t start = pos;
    out = 0;
    while (pos < text.size() && pos - start < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // No overflow is possible, as callers ask for at most four digits.
        out = out * 10 + (text[pos] - '0');
        ++pos;
    }
    // `pos` has moved even on failure, which is harmless to Parse because it gives up at once.
    return pos - start >= minDigits;
}

}  // namespace

ShortDate::ShortDate(std::string_view culture) : _pattern(PatternOf(culture)) {}

ShortDate ShortDate::ForLanguage(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    // The region decides the pattern only for English; the other names listed match by their
    // language part alone.
    switch (language) {
        case SystemLanguage::English:
            return ShortDate("en-US");
        case SystemLanguage::French:
            return ShortDate("fr-FR");
        case SystemLanguage::German:
            return ShortDate("de-DE");
        case SystemLanguage::Spanish:
            return ShortDate("es-ES");
        case SystemLanguage::Italian:
            return ShortDate("it-IT");
        case SystemLanguage::Portuguese:
            return ShortDate("pt-PT");
        case SystemLanguage::Russian:
            return ShortDate("ru-RU");
        case SystemLanguage::Japanese:
            return ShortDate("ja-JP");
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return ShortDate("zh-CN");
        default:
            return ShortDate("");
    }
}

// The run length gives the minimum digits. 5 March 2024 becomes "3/5/2024" with "M/d/yyyy" and
// "05.03.2024" with "dd.MM.yyyy".
std::string ShortDate::Format(std::chrono::year_month_day date) const {
    std::string out;
    for (size_t i = 0; i < _pattern.size();) {
        const char c = _pattern[i];
        size_t run = 1;
        while (i + run < _pattern.size() && _pattern[i + run] == c) ++run;
        if (c == 'y')
            out += Padded(static_cast<unsigned>(static_cast<int>(date.year())), run);
        else if (c == 'M')
            out += Padded(static_cast<unsigned>(date.month()), run);
        else if (c == 'd')
            out += Padded(static_cast<unsigned>(date.day()), run);
        else
            out.append(run, c);
        i += run;
    }
    return out;
}

// Follows the pattern and the text side by side, with `i` in the pattern and `pos` in the text,
// and stops at the first mismatch.
std::optional<std::chrono::year_month_day> ShortDate::Parse(std::string_view text) const {
    int year = 0, month = 0, day = 0;
    size_t pos = 0;
    for (size_t i = 0; i < _pattern.size();) {
        const char c = _pattern[i];
        size_t run = 1;
        while (i + run < _pattern.size() && _pattern[i + run] == c) ++run;
        // Advanced before the branches, so the literal branch finds its characters at `i - run`.
        i += run;
        bool ok = true;
        // Day and month accept one or two digits whatever the pattern's width, as a lenient reader does.
        if (c == 'y')
            ok = ReadNumber(text, pos, 4, 4, year);
        else if (c == 'M')
            ok = ReadNumber(text, pos, 1, 2, month);
        else if (c == 'd')
            ok = ReadNumber(text, pos, 1, 2, day);
        else {
            // `pos` never exceeds the text's size here, so substr cannot throw. At the end of a
            // short text it yields an empty view, which fails the comparison.
            ok = text.substr(pos, run) == std::string_view(_pattern).substr(i - run, run);
            pos += run;
        }
        if (!ok) return std::nullopt;
    }
    // Leftover characters make the text invalid, as in "3/5/2024x".
    if (pos != text.size()) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year(year),
                                     std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day))};
    // Digits alone do not make a date: month 13, day 0 or 31 April is refused here.
    if (!date.ok()) return std::nullopt;
    return date;
}

// Rounds the clock down to whole days in UTC, so the date changes at midnight UTC and not at the
// player's local midnight.
std::chrono::year_month_day ShortDate::TodayUtc() {
    return std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

}  // namespace Velquin::GameUtils
