/*
 * Drives Platform through a real Engine and checks that its answers hold across frames and
 * restarts. An advertising identifier request registers a callback, and a later Engine::Step
 * delivers the answer once the configured delay has passed. The fixture keeps one temporary folder
 * while engines are replaced, so an identifier that returns after a restart must come from disk.
 * The plain tests cover application details, reachability, language and the device identifier.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

struct Answer {
    std::string id;
    bool tracking = false;
    std::string error;
};

class AdvertisingIdentifierTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it and the folder outlasts its user.
    engine::test::TempDirectory folder;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    Platform& platform() { return engine->GetSystem<Platform>(); }
    // Replaces the engine, so references obtained from platform() earlier dangle afterwards. The
    // folder is all that the new engine is given.
    void Restart() {
        engine = std::make_unique<Engine>();
        platform().Configure(PlatformSettings{folder.Path(), {}});
    }
    // The callback writes to a local, so the waiting time must exceed the service's delay. The
    // default of 1.0 second becomes 20 steps of 0.05.
    std::vector<Answer> AskAndWait(double seconds = 1.0) {
        std::vector<Answer> answers;
        platform().advertisingIdentifier().Request(
            [&](const std::string& id, bool tracking, const std::string& e) {
                answers.push_back(Answer{id, tracking, e});
            });
        EXPECT_TRUE(answers.empty()) << "never inside the request";
        for (int i = 0; i < static_cast<int>(seconds / 0.05); ++i) engine->Step(0.05f);
        return answers;
    }
    void SetUp() override { Restart(); }
};

TEST_F(AdvertisingIdentifierTest, ArrivesFromAFrameAfterItsDelayAndIsKeptAcrossRestarts) {
    platform().advertisingIdentifier().SetSettings({0.3, true, false});
    std::vector<Answer> answers;
    platform().advertisingIdentifier().Request(
        [&](const std::string& id, bool tracking, const std::string& e) {
            answers.push_back(Answer{id, tracking, e});
        });
    // Five steps make 0.25 s, short of the 0.3 s delay; the two after them reach 0.35 s. Those run
    // with a time scale of zero, so a delay counted in scaled time would not end.
    for (int i = 0; i < 5; ++i) engine->Step(0.05f);
    EXPECT_TRUE(answers.empty());
    engine->time().SetTimeScale(0.0f);  // real time, as the platform's own service
    for (int i = 0; i < 2; ++i) engine->Step(0.05f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].tracking);
    EXPECT_TRUE(answers[0].error.empty());
    EXPECT_TRUE(std::regex_match(
        answers[0].id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << answers[0].id;

    Restart();
    const auto again = AskAndWait();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].id, answers[0].id);
}

TEST_F(AdvertisingIdentifierTest, LimitedTrackingOrNoServiceGivesNoIdentifier) {
    const struct {
        bool available;
        bool limit;
        bool hasError;
    } cases[] = {{true, true, false}, {false, false, true}};
    // Limited tracking is a normal answer with an empty identifier and no error; a missing service
    // reports an error as well.
    for (const auto& c : cases) {
        platform().advertisingIdentifier().SetSettings({0.1, c.available, c.limit});
        const auto answers = AskAndWait();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].id, "");
        EXPECT_FALSE(answers[0].tracking);
        EXPECT_EQ(!answers[0].error.empty(), c.hasError);
    }
}

TEST(Platform, DescribesTheApplicationAndForwardsNetworkReachability) {
    Engine engine;
    Platform& platform = engine.GetSystem<Platform>();
    ApplicationInfo app;
    app.identifier = "com.example.velquin";
    app.version = "1.2.3";
    app.installerName = "local";
    platform.Configure(PlatformSettings{{}, app});
    EXPECT_EQ(platform.application().identifier, "com.example.velquin");
    EXPECT_EQ(platform.buildKind(), IsTestBuild() ? BuildKind::Developer : BuildKind::Release);
    EXPECT_GT(platform.deviceInfo().processorCount, 0);
    EXPECT_TRUE(platform.reachability().IsReachable());
    platform.reachability().SetForcedOff(true);
    EXPECT_FALSE(engine.GetSystem<Platform>().reachability().IsReachable());
    platform.SetSystemLanguage(SystemLanguage::French);
    EXPECT_EQ(platform.systemLanguage(), SystemLanguage::French);
}

TEST(Platform, WithoutADataDirectoryTheDeviceIdentifierLastsForTheRun) {
    Engine engine;
    Platform& platform = engine.GetSystem<Platform>();
    // Configure is not called here, so there is no folder to read back from: the second call must
    // find the value kept in memory.
    const std::string id = platform.deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(platform.deviceUniqueIdentifier(), id);
}

}  // namespace
