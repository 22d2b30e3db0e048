/*
 * Checks JSON text itself, both written and read. Documents are built or parsed and dumped again
 * to show that member order and number forms survive, and JsonWriter is driven directly for
 * escaping, long output and non-finite numbers. The later tests feed in malformed, NUL-carrying
 * and deeply nested texts, which must come back as an empty optional with an error in the log and
 * no exception. Nesting is measured by a scan that has to tell brackets in strings from real ones.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "engine/json/JsonWriter.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

TEST(JsonText, MembersKeepInsertionOrderAndOutputIsCompact) {
    JsonValue document;
    document["zeta"] = 1;
    document["alpha"] = JsonValue::array({true, nullptr, "x"});
    // The JSON library turns a list made only of pairs that start with a string into an object, so
    // this is an object with members b and a, not an array of arrays.
    document["mid"] = {{"b", 2}, {"a", 1.5}};
    EXPECT_EQ(Json::Dump(document), R"({"zeta":1,"alpha":[true,null,"x"],"mid":{"b":2,"a":1.5}})");
}

TEST(JsonText, ParsedDocumentsDumpInTheirOriginalMemberOrder) {
    // 18446744073709551615 is the largest uint64_t, beyond both int64_t and the exact range of a
    // double. The 1.0 must keep its point rather than turn into 1.
    const std::string text = R"({"b":{"y":[1,-2,18446744073709551615],"x":"s"},"a":false,"c":1.0})";
    const auto document = Json::Parse(text);
    ASSERT_TRUE(document);
    EXPECT_EQ(Json::Dump(*document), text);
    EXPECT_EQ(Json::Dump(*Json::Parse(" { \"k\" :\n [ 1 , 2 ] } ")), R"({"k":[1,2]})");
}

struct EscapeCase {
    // A std::string and not a C string, because one case holds a NUL byte and needs its full
    // length of 6.
    std::string value;
    std::string text;
};

TEST(JsonText, StringsAreEscapedAndAlwaysReadableAgain) {
    const EscapeCase cases[] = {
        {"plain", R"("plain")"},
        {"quote\" back\\ slash/", R"("quote\" back\\ slash/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("nul\0in", 6), R"("nul\u0000in")"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA6\x96", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA6\x96\""},
        {"\xE2\x80\xA8\xE2\x80\xA9\xC2\x85", R"("\u2028\u2029\u0085")"},
        {"bad \xFF byte", "\"bad \xEF\xBF\xBD byte\""},
        {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const EscapeCase& c : cases) {
        JsonWriter writer;
        writer.String(c.value);
        EXPECT_EQ(writer.Text(), c.text);
        // Replacing the bad bytes is what makes this hold, since the parser refuses invalid UTF-8.
        EXPECT_TRUE(Json::Parse(writer.Text())) << writer.Text();
    }
}

// A document far larger than the writer's first room, with plain runs, escapes and nesting mixed,
// comes out as the JSON library itself writes it; reading the text half-way does not disturb what
// follows.
TEST(JsonText, ALargeDocumentIsWrittenWholeWhileItsTextIsReadOnTheWay) {
    JsonValue document = JsonValue::array();
    for (int i = 0; i < 3000; ++i) {
        JsonValue cell = JsonValue::object();
        // Lengths from 0 to 89 shift where each string falls in the writer's storage, and every
        // seventh one ends in a quote and a newline that need escaping.
        cell["name" + std::to_string(i)] =
            std::string(static_cast<size_t>(i % 90), 'a') + (i % 7 == 0 ? "\"\n" : "");
        cell["list"] = JsonValue::array({i, -i, i % 2 == 0});
        document.push_back(cell);
    }
    JsonWriter writer;
    writer.BeginArray();
    std::string seenHalfWay;
    for (size_t i = 0; i < document.size(); ++i) {
        writer.Value(document[i]);
        // Read while the array is still open, so this copy is an unfinished text. It must be an
        // exact prefix of the final one, as checked below.
        if (i == document.size() / 2) seenHalfWay = writer.Text();
    }
    writer.EndArray();
    // The library's own dump serves as the reference; the document holds only ASCII text, integers
    // and booleans.
    const std::string expected = document.dump();
    EXPECT_EQ(writer.Text(), expected);
    EXPECT_EQ(expected.compare(0, seenHalfWay.size(), seenHalfWay), 0);
    EXPECT_EQ(writer.TakeText(), expected);
    writer.Int(7);
    EXPECT_EQ(writer.Text(), "7") << "a taken text leaves the writer empty";
}

TEST(JsonText, NonFiniteFloatsAreWrittenAsStrings) {
    JsonWriter writer;
    writer.BeginArray();
    writer.Float(std::numeric_limits<float>::quiet_NaN());
    writer.Float(std::numeric_limits<float>::infinity());
    writer.Double(-std::numeric_limits<double>::infinity());
    writer.EndArray();
    EXPECT_EQ(writer.Text(), R"(["NaN","Infinity","-Infinity"])");
}

TEST(JsonText, MalformedTextIsReportedAndLoggedWithoutThrowing) {
    // The last case holds the byte 0xFF, which never occurs in UTF-8. The reader refuses it,
    // whereas the writer would replace it.
    const char* cases[] = {
        "",
        "   ",
        "{",
        "[1,]",
        R"({"a":})",
        "nul",
        R"({"a":1} trailing)",
        R"({'a':1})",
        "[1 2]",
        "\"open",
        "{\"a\":\"\xFF\"}",
    };
    for (const char* text : cases) {
        LogCapture log;
        std::optional<JsonValue> document;
        EXPECT_NO_THROW(document = Json::Parse(text));
        EXPECT_FALSE(document) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "JSON parse failed at byte")) << text;
    }
}

// The whole length is read: a NUL byte does not end the text early.
TEST(JsonText, TextWithANulByteAnywhereIsRefused) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of each literal; as plain C strings they would end at the
    // NUL and some would look valid.
    const std::string cases[] = {
        "{\"a\":1}\0garbage"s,  // garbage hidden behind a NUL
        "{\"a\":1}\0"s,         // a C string's terminator taken along
        "{\"a\":1} \0 "s,       // between whitespace
        "\0{\"a\":1}"s,         // before the document
        "{\"a\":\"x\0y\"}"s,    // raw inside a string
        "[1,\0 2]"s,            // between members
    };
    for (const std::string& text : cases) {
        for (const bool untrusted : {false, true}) {
            LogCapture log;
            const std::optional<JsonValue> document =
                untrusted ? Json::ParseUntrusted(text) : Json::Parse(text);
            EXPECT_FALSE(document) << text.size() << " bytes, untrusted " << untrusted;
            EXPECT_TRUE(log.Contains(LogLevel::Error, "JSON parse failed at byte")) << text.size();
        }
    }
    EXPECT_TRUE(Json::Parse(R"({"a":"x\u0000y"})"))
        << "an escaped NUL inside a string is text like any other";
}

// Builds balanced empty arrays, for example [[[]]] for a depth of 3.
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonText, UntrustedTextDeeperThanTheLimitIsRefused) {
    LogCapture log;
    // The limit is inclusive: 32 levels pass without a logged error and 33 are refused.
    EXPECT_TRUE(Json::ParseUntrusted(Nested(Json::kUntrustedMaxDepth)));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    EXPECT_FALSE(Json::ParseUntrusted(Nested(Json::kUntrustedMaxDepth + 1)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "JSON document refused: nested deeper than 32 levels"));

    EXPECT_FALSE(Json::ParseUntrusted(R"({"a":{"b":[1]}})", 2));
    EXPECT_TRUE(Json::ParseUntrusted(R"({"a":{"b":1}})", 2));
}

TEST(JsonText, BracketsInsideStringsDoNotCountTowardsTheDepth) {
    const std::string text = R"({"a":"[[[[{{{{\"[[[[","b":["\\",["]]]]"]]})";
    EXPECT_EQ(Json::NestingDepth(text, 100), 3u);
    EXPECT_TRUE(Json::ParseUntrusted(text, 3));
    EXPECT_FALSE(Json::ParseUntrusted(text, 2));
}

TEST(JsonText, TheDepthScanEndsAStringOnlyAtAQuoteAfterAnEvenRunOfBackslashes) {
    struct Case {
        const char* text;
        size_t depth;
    };
    // The scan also gets text that is not valid JSON. Surplus closing brackets, as in []]][, must
    // not make the count wrap or grow, and a string that never ends hides the brackets in it, so
    // ["[[[ has a depth of 1.
    const Case cases[] = {
        {R"(42)", 0},
        {R"([[]])", 2},
        {R"([]]][)", 1},
        {R"(["a\\"])", 1},
        {R"(["\\\"[",[1]])", 2},
        {R"(["\\\\",[[1]]])", 3},
        {R"(["[[[)", 1},
        {R"({"k":"}}}","v":{"w":[""]}})", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Json::NestingDepth(c.text, 100), c.depth) << c.text;
}

// A hostile document far beyond any limit must be refused by the scan, not by exhausting memory or stack.
TEST(JsonText, HugelyNestedDocumentsAreRefusedEvenWhenTrusted) {
    LogCapture log;
    // Two million open brackets: a recursive parser would need a stack frame for each.
    const std::string hostile = std::string(2'000'000, '[');
    EXPECT_FALSE(Json::ParseUntrusted(hostile));
    EXPECT_FALSE(Json::Parse(hostile));
    // The trusted limit is inclusive as well: one level more is refused.
    EXPECT_TRUE(Json::Parse(Nested(Json::kTrustedMaxDepth)));
    EXPECT_FALSE(Json::Parse(Nested(Json::kTrustedMaxDepth + 1)));
}

}  // namespace
