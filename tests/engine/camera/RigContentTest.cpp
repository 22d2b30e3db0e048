/*
 * Checks that a camera rig written as JSON is parsed, built into engine objects and then drives
 * the real camera with the authored values. Text goes through Parse to a document, which
 * BuildSceneRoots turns into objects in the test's engine; only then can Get look components up by
 * object name. The refusal test stops at the parser, which must return no document and an error
 * that tells where the fault lies.
 */
#include <gtest/gtest.h>

#include <string>

#include "RigFixture.h"
#include "engine/json/Json.h"
#include "engine/resources/DocumentBuilder.h"
#include "engine/resources/DocumentParser.h"
#include "engine/resources/ResourceStore.h"

using namespace engine::test;

namespace {

using engine::Vector3;

// A rig authored in a scene: the real camera with a brain that cuts after a 1 s linear blend and
// places on the fixed step, a board camera, and a player camera with a follow body, a look-at and a
// noise muted until a shake.
constexpr const char* kRigScene = R"({"roots": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [
     {"type": "Camera", "fields": {"fieldOfView": 50}},
     {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "Linear", "time": 1},
                                        "ignoreTimeScale": true, "updateMethod": "FixedUpdate"}}]},
  {"name": "Player", "id": "player", "transform": {"position": [10, 0, 0]}},
  {"name": "VcamBoard", "transform": {"position": [0, 0, 0]}, "components": [
     {"type": "VirtualCamera", "fields": {"priority": 10, "fieldOfView": 40}}]},
  {"name": "VcamPlayer", "components": [
     {"type": "VirtualCamera", "fields": {"priority": 5, "fieldOfView": 70, "follow": "player", "lookAt": "player"}},
     {"type": "FollowBody", "fields": {"offset": [0, 6, -8], "damping": [0.5, 1, 2]}},
     {"type": "CameraNoise", "fields": {"amplitudeGain": 0, "frequencyGain": 3, "seed": 4,
        "profile": {"positionAmplitude": [0.1, 0.2, 0.3], "positionFrequency": [1, 2, 3],
                    "rotationAmplitude": [4, 5, 6], "rotationFrequency": [7, 8, 9]}}}]}
]})";

class RigContentTest : public ::testing::Test {
protected:
    engine::Engine engine;

    // `text` is the whole scene; the path only labels it, and the refusal test looks for that
    // label in `error`. On refusal the result is null and `error` holds the message, so callers
    // check the pointer before building.
    std::shared_ptr<engine::DocumentDef> Parse(const std::string& text, std::string& error) {
        auto json = engine::Json::Parse(text);
        EXPECT_TRUE(json.has_value());
        return engine::DocumentParser::ParseScene(*json, "Scenes/Rig.json",
                                                  engine.GetSystem<engine::ResourceStore>(), error);
    }
    // Gives null both for a missing object and for a missing component, so the first test asserts
    // the pointers before it reads fields through them.
    template <class T>
    T* Get(const char* object) {
        engine::GameObject* g = engine.Find(object);
        return g ? g->GetComponent<T>() : nullptr;
    }
};

TEST_F(RigContentTest, TheRigIsAuthoredWithItsFields) {
    std::string error;
    auto doc = Parse(kRigScene, error);
    ASSERT_NE(doc, nullptr) << error;
    engine::DocumentBuilder::BuildSceneRoots(engine, *doc);

    auto* brain = Get<engine::CameraBrain>("Main Camera");
    ASSERT_NE(brain, nullptr);
    // The comparisons are exact because the fields are only read from text, not computed: 0.1 in
    // the scene must become the same float as 0.1f.
    EXPECT_EQ(brain->defaultBlend.style, engine::BlendStyle::Linear);
    EXPECT_EQ(brain->defaultBlend.time, 1.0f);
    EXPECT_TRUE(brain->ignoreTimeScale);
    EXPECT_EQ(brain->updateMethod, engine::RigUpdateMethod::FixedUpdate);

    auto* board = Get<engine::VirtualCamera>("VcamBoard");
    auto* player = Get<engine::VirtualCamera>("VcamPlayer");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(board->priority(), 10);
    EXPECT_EQ(board->fieldOfView, 40.0f);
    EXPECT_EQ(board->follow.get(), nullptr);
    EXPECT_EQ(player->priority(), 5);
    EXPECT_EQ(player->fieldOfView, 70.0f);
    // The scene refers to the id "player", while Find takes the object's name "Player"; the
    // reference must have been resolved to that object's transform.
    EXPECT_EQ(player->follow.get(), engine.Find("Player")->transform());
    EXPECT_EQ(player->lookAt.get(), engine.Find("Player")->transform());

    engine::FollowBody* body = player->body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->offset, Vector3(0.0f, 6.0f, -8.0f));
    EXPECT_EQ(body->damping, Vector3(0.5f, 1.0f, 2.0f));

    engine::CameraNoise* noise = player->noise();
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_EQ(noise->frequencyGain, 3.0f);
    EXPECT_EQ(noise->seed, 4u);
    EXPECT_EQ(noise->profile.positionAmplitude, Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(noise->profile.positionFrequency, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(noise->profile.rotationAmplitude, Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(noise->profile.rotationFrequency, Vector3(7.0f, 8.0f, 9.0f));
}

// The authored values act: the board camera shows first, then a priority change blends linearly
// over the authored second, on real time (the game clock is stopped), onto the player camera
// behind its target.
TEST_F(RigContentTest, TheAuthoredRigDrivesTheCameraWithItsOwnBlend) {
    std::string error;
    auto doc = Parse(kRigScene, error);
    ASSERT_NE(doc, nullptr) << error;
    engine::DocumentBuilder::BuildSceneRoots(engine, *doc);
    engine::Transform* real = engine.Find("Main Camera")->transform();
    auto* brain = Get<engine::CameraBrain>("Main Camera");
    auto* player = Get<engine::VirtualCamera>("VcamPlayer");

    // Priority 10 beats 5, and the first choice cuts, so one frame is enough; the lens changes
    // from the authored 50 to the board's 40.
    engine.Step(0.1f);
    EXPECT_EQ(brain->activeVirtualCamera(), Get<engine::VirtualCamera>("VcamBoard"));
    ExpectNear(real->position(), Vector3::zero());
    EXPECT_EQ(real->gameObject()->GetComponent<engine::Camera>()->fieldOfView, 40.0f);

    // The follow body has placed the player camera behind its target by now.
    const Vector3 behind(10.0f, 6.0f, -8.0f);
    ExpectNear(player->state().position, behind);
    // With the scale at 0 the follow body stands still, so `behind` remains the end point while
    // ignoreTimeScale lets the blend run on.
    engine.time().SetTimeScale(0.0f);
    engine.Step(0.1f);
    player->SetPriority(20);
    engine.Step(0.1f);  // the switch: the blend starts where the camera is
    // Five frames after the switch are 0.5 s of the 1 s linear blend, so the camera is halfway
    // from the origin to `behind`, at (5, 3, -4).
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    ASSERT_TRUE(brain->isBlending());
    ExpectNear(real->position(), behind * 0.5f, 1e-3f);
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(real->position(), behind, 1e-3f);
    EXPECT_EQ(real->gameObject()->GetComponent<engine::Camera>()->fieldOfView, 70.0f);
}

TEST_F(RigContentTest, ABrokenRigFieldIsRefusedWithTheFileAndField) {
    // The wrong values are of three kinds: a wrong JSON type, a vector with two numbers instead of
    // three, and an unknown enum name. For nested objects `field` is the inner key, such as style
    // inside defaultBlend.
    const struct {
        const char* component;
        const char* fields;
        const char* field;
    } cases[] = {
        {"VirtualCamera", R"({"priority": "high"})", "priority"},
        {"VirtualCamera", R"({"fieldOfView": [60]})", "fieldOfView"},
        {"FollowBody", R"({"damping": [1, 1]})", "damping"},
        {"CameraNoise", R"({"amplitudeGain": "loud"})", "amplitudeGain"},
        {"CameraNoise", R"({"profile": {"positionAmplitude": "wide"}})", "positionAmplitude"},
        {"CameraBrain", R"({"updateMethod": "Sometimes"})", "updateMethod"},
        {"CameraBrain", R"({"defaultBlend": {"style": "Wobble", "time": 2}})", "style"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " " + c.fields);
        std::string error;
        auto doc = Parse(std::string(R"({"roots": [{"name": "Rig", "components": [{"type": ")") +
                             c.component + R"(", "fields": )" + c.fields + "}]}]}",
                         error);
        EXPECT_EQ(doc, nullptr);
        // Both searches look for substrings, so the wording may change as long as the file and the
        // field stay in the message.
        EXPECT_NE(error.find("Scenes/Rig.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

}  // namespace
