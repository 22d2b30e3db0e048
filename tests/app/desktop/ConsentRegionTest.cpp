/*
 * Checks how a country is read from locale names and environment variables, and for which
 * countries the consent rules apply.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/desktop/ConsentRegion.h"

using namespace velquin::desktop;

TEST(ConsentRegion, TheLocalesTerritoryIsTheCountry) {
    // Encoding and modifier are dropped and the letters raised: en_gb.utf8 gives GB. A numeric
    // region such as 419 gives no country.
    const struct {
        const char* locale;
        const char* country;
    } cases[] = {
        {"fr_FR.UTF-8", "FR"}, {"de_AT", "AT"}, {"sr_RS@latin", "RS"}, {"en_gb.utf8", "GB"}, {"C", ""},
        {"POSIX", ""},         {"en", ""},      {"en_.UTF-8", ""},     {"es_419", ""},       {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CountryOfLocale(c.locale), c.country) << c.locale;
}

TEST(ConsentRegion, TheFirstLocaleVariableSetDecidesAndTheRulesApplyInEurope) {
    std::map<std::string, std::string> env{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}};
    // Holds `env` by reference, so each later change to the map is seen by the next call.
    auto lookup = [&](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    EXPECT_EQ(CountryFromEnvironment(lookup), "DE");
    // LC_ALL comes first, and its lack of a country does not fall through to the DE of
    // LC_MESSAGES.
    env["LC_ALL"] = "C";
    EXPECT_EQ(CountryFromEnvironment(lookup), "") << "a set LC_ALL without a territory names none";
    env.clear();
    EXPECT_EQ(CountryFromEnvironment(lookup), "");

    for (const char* country : {"FR", "DE", "GB", "NO", "CH", "IE"})
        EXPECT_TRUE(ConsentApplies(country)) << country;
    // Lower-case "fr" is refused: codes must be in capitals, as CountryOfLocale gives them.
    for (const char* country : {"US", "CA", "JP", "BR", "", "fr"})
        EXPECT_FALSE(ConsentApplies(country)) << country;
}
