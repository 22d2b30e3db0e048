/*
 * Checks the fuzzy word comparison and the string reshaping helpers with tables of inputs and
 * expected results. The comparison normalises both texts, measures their edit distance and turns
 * it into a percentage, and the word-by-word check repeats that on pieces of a text. Only the
 * score is returned, so the normalised forms are read from the captured log.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "framework/Toolbox/ExtensionMethods.h"
#include "framework/Toolbox/VqStringExtensions.h"

using namespace engine;
using namespace Velquin;

namespace {
// The order of the texts matters: the distance is divided by the normalised length of txt2.
struct Similarity {
    const char* txt1;
    const char* txt2;
    int percent;
};
struct Reshape {
    const char* text;
    const char* result;
};
}  // namespace

TEST(PourcentageWordSame, ScoresTheEditDistanceAgainstTheSecondTextsLength) {
    LogCapture log;
    // The score is rounded up to a whole percent. "kitten" and "sitting" are 3 edits apart over 7
    // letters, 57.14, which gives 58; 8 edits over the 2 letters of "xy" give -300. "other"
    // matches "or" because "the" is removed even inside a word.
    const Similarity cases[] = {
        {"The Cat", "cat", 100},
        {"book", "back", 50},
        {"abc", "abcdefg", 43},
        {"kitten", "sitting", 58},
        {"abcdefgh", "xy", -300},  // distance beyond the second length goes negative
        {"abc", "", 0},
        {"", "abc", 0},
        {"the", "cat", 0},  // normalised to nothing
        {"other", "or", 100},
        {"Rock & Roll", "rock-roll", 100},
        {"caf\u00e9", "cafe", 75},            // one character differs, not two bytes
        {"\u00c9CLAIR", "\u00e9clair", 100},  // case folds Latin-1 letters too
    };
    for (const Similarity& c : cases)
        EXPECT_EQ(ExtensionMethods::PourcentageWordSame(c.txt1, c.txt2), c.percent)
            << c.txt1 << " / " << c.txt2;
}

TEST(PourcentageWordSame, LogsBothNormalisedTextsAtErrorLevel) {
    // "t-he" keeps its "the" because that word is searched for before the hyphen is dropped, and
    // the removal is not run again.
    const Reshape cases[] = {
        {"\"Hi\"-There", "hire"},  // "the" goes before "-", quotes become spaces, spaces go last
        {"ththee", "the"},         // one pass: what a removal joins up stays
        {"t-he", "the"},          {"T h e", "the"}, {"A & B", "ab"},
    };
    for (const Reshape& c : cases) {
        // A new capture for each row keeps an earlier row's message from satisfying this one.
        LogCapture log;
        ExtensionMethods::PourcentageWordSame(c.text, "Zed");
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("text 1 : ") + c.result + " // text 2 : zed"))
            << c.text;
    }
}

TEST(CheckWordPerWords, TriesTheWholeTextThenEachWordAndKeepsTheLastScore) {
    LogCapture log;
    struct Case {
        const char* txt2;
        const char* wordToCut;
        float accepted;
        // "big dog" scores 50 because 3 edits are divided by the 6 letters left of it. In
        // "cat,dot" the words score 0, then 67, and the last is returned. A score equal to
        // accepted is enough.
        int result;
    } const cases[] = {
        {"cat", "cat", 80.0f, 100},
        {"dog", "big dog", 80.0f, 100},  // the whole scores 50, the second word 100
        {"dog", "cat,dot", 80.0f, 67},   // no word reaches 80: the last word's score
        {"dog", "dot, ", 90.0f, 0},      // the last piece is empty
        {"dog", "big dog", 50.0f, 50},   // the whole text is enough
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtensionMethods::CheckWordPerWords(c.txt2, c.wordToCut, c.accepted), c.result)
            << c.wordToCut;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Same : 50"));
}

TEST(VqStringExtensions, AddSpacesToSentenceSplitsLowerUpperPairs) {
    // A space goes in only where a lower-case letter is directly followed by a capital, so the run
    // in "HTMLParser" and the digit in "B1c" cause no split.
    const Reshape cases[] = {
        {"MaxLevel", "Max Level"},
        {"maxLevelUp", "max Level Up"},
        {"HTMLParser", "HTMLParser"},
        {"aB1cD", "a B1c D"},
        {"", ""},
        {"already spaced", "already spaced"},
    };
    for (const Reshape& c : cases) EXPECT_EQ(VqStringExtensions::AddSpacesToSentence(c.text), c.result);
}

TEST(VqStringExtensions, CapitalCamelAndEnumForms) {
    // The accented letter takes two bytes in UTF-8, so the first character has to be changed as a
    // whole, not the first byte.
    const Reshape capitalize[] = {{"", ""}, {"hello", "Hello"}, {"\u00e9lan", "\u00c9lan"}, {"1abc", "1abc"}};
    for (const Reshape& c : capitalize) EXPECT_EQ(VqStringExtensions::ToCapitalize(c.text), c.result);

    // Only the very first letter is lowered and capitals inside a word survive, hence "aBCDef".
    // Repeated spaces add nothing.
    const Reshape camel[] = {
        {"", ""},
        {"Max Level", "maxLevel"},
        {"MaxLevel", "maxLevel"},
        {"hello big  world", "helloBigWorld"},
        {"  ", ""},
        {"x", "x"},
        {"ABC def", "aBCDef"},
    };
    for (const Reshape& c : camel) EXPECT_EQ(VqStringExtensions::ToCamelCase(c.text), c.result) << c.text;

    // Spaces go in before the case changes: "HTTPRequest Failed" is then lowered except for its
    // first letter.
    const Reshape enums[] = {
        {"MaxLevel", "Max level"}, {"HTTPRequestFailed", "Httprequest failed"}, {"", ""}};
    for (const Reshape& c : enums) EXPECT_EQ(VqStringExtensions::EnumToString(c.text), c.result);
}

TEST(VqStringExtensions, ToColorReadsHtmlHexAndFallsBackToWhite) {
    // The last two digits are the alpha: hex 80 is 128, hence 128/255.
    EXPECT_EQ(VqStringExtensions::ToColor("#FF000080"), Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(VqStringExtensions::ToColor("#00ff00"), Color::green());
    LogCapture log;
    EXPECT_EQ(VqStringExtensions::ToColor("#12"), Color::white());
    EXPECT_EQ(VqStringExtensions::ToColor(""), Color::white());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}
