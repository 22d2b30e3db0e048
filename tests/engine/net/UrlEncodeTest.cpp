#include <gtest/gtest.h>

#include "engine/net/QueryString.h"
#include "engine/net/UrlEncode.h"

using namespace engine;

namespace {

TEST(UrlEncodeTest, KeepsUnreservedCharactersAndEscapesEveryOtherByte) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Multi-byte characters are escaped per UTF-8 byte, so one accented letter gives two escapes.
    // The string with a zero byte needs its explicit length of 3, or it would end at that byte.
    const Case cases[] = {
        {"", ""},
        {"ABCXYZabcxyz0189-._~", "ABCXYZabcxyz0189-._~"},
        {"1.35.0", "1.35.0"},
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", "3f2504e0-4f89-11d3-9a0c-0305e82c3301"},
        {"a b", "a%20b"},
        {"&=?/#+%", "%26%3D%3F%2F%23%2B%25"},
        {"é", "%C3%A9"},
        {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
        {"\r\n", "%0D%0A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(UrlEncode(c.text), c.encoded);
    }
}

TEST(QueryStringTest, JoinsEncodedPairsInTheOrderAdded) {
    QueryString query;
    EXPECT_TRUE(query.Empty());
    // An empty query must not leave a dangling question mark.
    EXPECT_EQ(query.AppendTo("http://h/p"), "http://h/p");

    query.Add("game_key", "k&x=1").Add("device_platform", 2).Add("a b", "");

    EXPECT_EQ(query.Text(), "game_key=k%26x%3D1&device_platform=2&a%20b=");
    EXPECT_EQ(query.AppendTo("http://h/p"), "http://h/p?game_key=k%26x%3D1&device_platform=2&a%20b=");
    // This URL already has a query, so the pairs continue it with an ampersand.
    EXPECT_EQ(query.AppendTo("http://h/p?v=1"), "http://h/p?v=1&game_key=k%26x%3D1&device_platform=2&a%20b=");
}

}  // namespace
