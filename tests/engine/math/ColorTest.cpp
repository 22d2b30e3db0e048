/*
 * Checks colour parsing, conversion and arithmetic, along with the bounds of Rect. Hex text is
 * read into byte or float channels, and a text that is refused must leave the output as it was.
 * Float colours are clamped and rounded when turned into Color32, while the operators work on all
 * four channels, alpha included. The Rect test fixes which edges count as inside.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include "engine/math/Rect.h"

using namespace engine;

namespace {

struct HexCase {
    const char* text;
    bool ok;
    Color32 expected;
};

TEST(ColorTest, FromHexParsesSixAndEightDigitForms) {
    const Color32 untouched{1, 2, 3, 4};
    // Six digits give an alpha of 255, eight supply their own, and letter case does not matter.
    // The # is required, and "#FF 000" fails despite its correct length because a space is no hex
    // digit.
    const HexCase cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff800080", true, {255, 128, 0, 128}},
        {"#00000000", true, {0, 0, 0, 0}},
        {"#aBcDeF", true, {171, 205, 239, 255}},
        {"FF8000", false, untouched},
        {"#FF800", false, untouched},
        {"#FF80000", false, untouched},
        {"#GG8000", false, untouched},
        {"#FF 000", false, untouched},
        {"#", false, untouched},
        {"", false, untouched},
        {"#FF8000FF00", false, untouched},
    };
    for (const HexCase& c : cases) {
        Color32 out = untouched;
        EXPECT_EQ(Color::FromHex(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(ColorTest, FromHexGivesFloatChannels) {
    Color out = Color::black();
    ASSERT_TRUE(Color::FromHex("#FF000080", out));
    EXPECT_EQ(out, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_FALSE(Color::FromHex("#XYZ", out));
    EXPECT_EQ(out, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    // The result has no leading #, so it cannot go straight back into FromHex.
    EXPECT_EQ(Color::ToHex({255, 128, 0, 10}), "FF80000A");
}

TEST(ColorTest, Color32ConversionClampsAndRoundsToNearest) {
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).ToColor32(), Color32(255, 0, 128, 255));
    // Scaled by 255, 0.1 and 0.3 land on about 25.5 and 76.5 and come out as 26 and 76: halves go
    // to the even neighbour.
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f, 0.4f).ToColor32(), Color32(26, 51, 76, 102));
    const Color32 c{12, 34, 56, 78};
    EXPECT_EQ(Color(c).ToColor32(), c);
}

TEST(ColorTest, LerpClampsAndOperatorsWorkPerChannel) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    EXPECT_EQ(Color::red() * Color::gray(), Color(0.5f, 0.0f, 0.0f, 1.0f));
    // Alpha is subtracted too, which leaves an opaque pair with an alpha of 0.
    EXPECT_EQ(Color::white() - Color::red(), Color(0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Color::clear() + Color::blue() * 0.5f, Color(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(Color::grey(), Color::gray());
    // yellow() must differ from full red plus full green, so tidying the constant to (1, 1, 0)
    // breaks this.
    EXPECT_NE(Color::yellow(), Color(1.0f, 1.0f, 0.0f, 1.0f));
}

TEST(RectTest, ContainsIncludesTheMinEdgesOnly) {
    const Rect r{10.0f, 20.0f, 30.0f, 40.0f};
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25.0f, 40.0f));
    EXPECT_TRUE(r.Contains({10.0f, 20.0f}));
    EXPECT_TRUE(r.Contains({39.99f, 59.99f}));
    EXPECT_FALSE(r.Contains({40.0f, 30.0f}));
    EXPECT_FALSE(r.Contains({20.0f, 60.0f}));
    EXPECT_FALSE(r.Contains({9.99f, 30.0f}));
    // A negative size extends left and down from the origin: x runs from 40 to 10 and y from 60 to
    // 20, so the point lies inside.
    EXPECT_TRUE(Rect(40.0f, 60.0f, -30.0f, -40.0f).Contains({20.0f, 30.0f}));
}

}  // namespace
