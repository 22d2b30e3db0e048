/*
 * Checks how a parsed document is read through Json's static functions, without touching the
 * underlying JSON library. A text goes through ParseShared, and the value it yields is then asked
 * for its kind, its array elements or its members. A question that does not fit the kind gets a
 * neutral answer: false, a size of 0, a null pointer or an empty optional. The last test covers
 * refused texts, which give a null pointer and a logged error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/log/Log.h"

// Reading documents the way code outside the adapter does: through Json's own functions only.
using namespace engine;

namespace {

struct KindCase {
    const char* text;
    bool isNull, isObject, isArray;
    size_t arraySize;
    const char* string;  // null when not a string
    // An int rather than a bool, so that a JSON false (0) stays distinct from a value that is no
    // boolean at all (-1).
    int truth;           // -1 when not true or false
};

TEST(JsonReading, EveryKindAnswersOnlyToItsOwnQuestions) {
    const KindCase cases[] = {
        {"null", true, false, false, 0, nullptr, -1},      {R"({"a":1})", false, true, false, 0, nullptr, -1},
        {"[1,2,3]", false, false, true, 3, nullptr, -1},   {"[]", false, false, true, 0, nullptr, -1},
        {R"("text")", false, false, false, 0, "text", -1}, {"true", false, false, false, 0, nullptr, 1},
        {"false", false, false, false, 0, nullptr, 0},     {"0", false, false, false, 0, nullptr, -1},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::shared_ptr<const JsonValue> value = Json::ParseShared(c.text);
        ASSERT_TRUE(value);
        EXPECT_EQ(Json::IsNull(*value), c.isNull);
        EXPECT_EQ(Json::IsObject(*value), c.isObject);
        EXPECT_EQ(Json::IsArray(*value), c.isArray);
        EXPECT_EQ(Json::ArraySize(*value), c.arraySize);
        const std::string* string = Json::String(*value);
        EXPECT_EQ(string ? *string : "<none>", c.string ? c.string : "<none>");
        const std::optional<bool> truth = Json::Bool(*value);
        EXPECT_EQ(truth ? int(*truth) : -1, c.truth);
    }
}

TEST(JsonReading, ArraysAreWalkedByIndexAndMembersFoundByTheirExactName) {
    const std::shared_ptr<const JsonValue> document = Json::ParseShared(R"({"list":["a","b"],"Name":"x"})");
    ASSERT_TRUE(document);
    // The raw pointer carries no ownership, so the shared document stays in scope for as long as
    // list is used.
    const JsonValue* list = Json::Member(*document, "list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Json::ArraySize(*list), 2u);
    EXPECT_EQ(*Json::String(Json::Element(*list, 1)), "b");
    EXPECT_EQ(Json::Member(*document, "name"), nullptr) << "no second guess on the case";
    EXPECT_EQ(Json::Member(*document, "missing"), nullptr);
    EXPECT_EQ(Json::Member(*list, "list"), nullptr) << "an array has no members";
}

TEST(JsonReading, MembersAreVisitedInDocumentOrderUntilTheVisitorStops) {
    const std::shared_ptr<const JsonValue> document = Json::ParseShared(R"({"z":1,"a":2,"m":3})");
    ASSERT_TRUE(document);
    std::vector<std::string> seen;
    // The visitor's return value steers the walk: true goes on to the next member, false ends it.
    const auto visitAll = [&](const std::string& key, const JsonValue&) {
        seen.push_back(key);
        return true;
    };
    EXPECT_TRUE(Json::ForEachMember(*document, visitAll));
    EXPECT_EQ(seen, (std::vector<std::string>{"z", "a", "m"}));

    seen.clear();
    const bool completed = Json::ForEachMember(*document, [&](const std::string& key, const JsonValue&) {
        seen.push_back(key);
        // The key is recorded before the stop is signalled, so "a" is still seen while "m" is not,
        // and ForEachMember reports the cut with false.
        return key != "a";
    });
    EXPECT_FALSE(completed);
    EXPECT_EQ(seen, (std::vector<std::string>{"z", "a"}));

    seen.clear();
    // The temporary shared pointer lives until the end of the full expression, so the dereferenced
    // value is valid during the walk.
    EXPECT_TRUE(Json::ForEachMember(*Json::ParseShared("[1,2]"), visitAll));
    EXPECT_TRUE(seen.empty()) << "an array has no members to visit";
}

TEST(JsonReading, SharedParsesRefuseWhatTheOtherParsesRefuse) {
    LogCapture log;
    EXPECT_EQ(Json::ParseShared(R"({"a":)"), nullptr);
    // The object, the object under "a" and the array under "b" make three levels against a limit
    // of 2. The next text has exactly two and passes.
    EXPECT_EQ(Json::ParseUntrustedShared(R"({"a":{"b":[1]}})", 2), nullptr);
    EXPECT_NE(Json::ParseUntrustedShared(R"({"a":{"b":1}})", 2), nullptr);
    // One error for each of the two refusals, and none from the accepted text.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

}  // namespace
