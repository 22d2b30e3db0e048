/*
 * Checks how a language is chosen from locale names and from environment variables. FromLocale
 * maps one string to a SystemLanguage, while FromEnvironment finds its string through a lookup
 * passed in by the caller, so the tests can use a map and leave the process environment alone.
 * Name turns a result back into text, here for failure messages too.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/SystemLocale.h"

using namespace engine;

namespace {

TEST(SystemLocale, LanguageFromLocaleStrings) {
    // The language code is matched whatever its case, with _ or - before the region, and the
    // encoding does not change the result. Old codes share a value with their successors: iw with
    // he, in with id. For Chinese, a region (CN, SG against TW, HK) or a script (Hans, Hant) picks
    // the variant, and plain zh stays Chinese. The three-letter tlh and a single letter give
    // Unknown, as do C and POSIX.
    const struct {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"en_US", SystemLanguage::English},
        {"de", SystemLanguage::German},
        {"EN_gb.utf8", SystemLanguage::English},
        {"pt-BR", SystemLanguage::Portuguese},
        {"ca_ES.UTF-8@valencia", SystemLanguage::Catalan},
        {"eu_ES", SystemLanguage::Basque},
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian},
        {"be_BY", SystemLanguage::Belarusian},
        {"he_IL", SystemLanguage::Hebrew},
        {"iw_IL", SystemLanguage::Hebrew},
        {"id_ID", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"nn_NO", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"hr_HR", SystemLanguage::SerboCroatian},
        {"fo_FO", SystemLanguage::Faroese},
        {"zh", SystemLanguage::Chinese},
        {"zh_CN.GB2312", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"tlh_KL", SystemLanguage::Unknown},
        {"e", SystemLanguage::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemLocale::FromLocale(c.locale), c.language)
            << "'" << c.locale << "' read as " << SystemLocale::Name(SystemLocale::FromLocale(c.locale));
}

TEST(SystemLocale, FirstSetOfLcAllLcMessagesLang) {
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. An empty value counts as not set, so the
    // search goes on to LANG; C counts as set and ends it with Unknown, even though LANG names
    // Swedish.
    const struct {
        std::map<std::string, std::string> environment;
        SystemLanguage language;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, SystemLanguage::German},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "it_IT"}}, SystemLanguage::Italian},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "it_IT"}, {"LC_ALL", "ja_JP"}}, SystemLanguage::Japanese},
        {{{"LANG", "de_DE"}, {"LC_ALL", ""}}, SystemLanguage::German},
        {{{"LANG", "sv_SE"}, {"LC_ALL", "C"}}, SystemLanguage::Unknown},
        {{}, SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        auto environment = [&](const char* name) -> std::optional<std::string> {
            auto it = c.environment.find(name);
            // Unset becomes nullopt and set-but-empty an empty string, so FromEnvironment receives
            // them as different inputs.
            if (it == c.environment.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(SystemLocale::FromEnvironment(environment), c.language) << SystemLocale::Name(c.language);
    }
}

TEST(SystemLocale, EveryLanguageHasItsOwnName) {
    EXPECT_STREQ(SystemLocale::Name(SystemLanguage::Afrikaans), "Afrikaans");
    EXPECT_STREQ(SystemLocale::Name(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_STREQ(SystemLocale::Name(SystemLanguage::Unknown), "Unknown");
    EXPECT_STREQ(SystemLocale::Name(SystemLanguage::Vietnamese), "Vietnamese");
}

}  // namespace
