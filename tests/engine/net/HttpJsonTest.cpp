#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/net/HttpJson.h"

using namespace engine;

namespace {

// The result is marked done, so success and the body alone decide the outcome; the unfinished case
// uses a default HttpResult instead.
HttpResult Answer(bool success, std::string body) {
    HttpResult result;
    result.done = true;
    result.success = success;
    result.status = success ? 200 : 500;
    result.body = std::move(body);
    return result;
}

TEST(HttpJsonTest, OnlyASuccessfulWellFormedShallowAnswerIsParsed) {
    // Brackets stay balanced, so depth is the sole reason to refuse it.
    const std::string deep =
        std::string(Json::kUntrustedMaxDepth + 1, '[') + std::string(Json::kUntrustedMaxDepth + 1, ']');
    const std::string deepest =
        std::string(Json::kUntrustedMaxDepth, '[') + std::string(Json::kUntrustedMaxDepth, ']');
    struct Case {
        const char* name;
        HttpResult result;
        bool parsed;
    };
    const Case cases[] = {
        {"object", Answer(true, R"({"data":{"game_id":7,"name":"Dino"}})"), true},
        {"at the nesting limit", Answer(true, deepest), true},
        {"beyond the nesting limit", Answer(true, deep), false},
        {"malformed", Answer(true, R"({"data":)"), false},
        {"empty body", Answer(true, ""), false},
        {"error status with a json body", Answer(false, R"({"error":"nope"})"), false},
        {"still running", HttpResult{}, false},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<const JsonValue> parsed = HttpJson::ParseAnswer(c.result);
        EXPECT_EQ(parsed != nullptr, c.parsed);
    }
    // Non-null alone would not show that the content survived, so one number is read through two
    // levels.
    const std::shared_ptr<const JsonValue> object = HttpJson::ParseAnswer(cases[0].result);
    ASSERT_TRUE(object != nullptr);
    EXPECT_EQ((*object)["data"]["game_id"], 7);
}

}  // namespace
