/*
 * Checks how the Facebook manager starts its SDK, activates the app and stops game time while the
 * SDK covers the game. Adding the manager to the scene already makes the start request, and the
 * answer comes later, so tests run the scene for 0.5 s before judging the result. The local SDK
 * counts the calls and can fail or hide the game on demand.
 */
#include "services/Social/FBManager.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/services/Hub/ManagerScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

namespace {

struct SocialRig {
    explicit SocialRig(const std::string& appId, sdk::LocalSocialSettings social = {})
        : scene(
              [&](ManagerScene& s) {
                  // Must come before the manager is added, because adding it starts the SDK with
                  // the settings then in force.
                  s.sdks().localSocial().SetSettings(social);
                  s.Add<FBManager>("Facebook");
              },
              Config(appId)) {}
    static std::shared_ptr<VQConfig> Config(const std::string& appId) {
        auto config = OfferedConfig();
        config->FbAppId = appId;
        return config;
    }
    sdk::LocalSocialSdk& sdk() { return scene.sdks().localSocial(); }

    // Declared before `scene` so that messages logged while the manager is being created are
    // captured as well.
    engine::LogCapture log;
    ManagerScene scene;
};

}  // namespace

TEST(FBManager, WithAnAppIdTheSdkStartsAndTheAppIsActivatedOnceItIsUp) {
    SocialRig rig("1234567890");
    EXPECT_EQ(rig.sdk().initCalls(), 1);
    EXPECT_EQ(rig.sdk().activations(), 0) << "the SDK answers later";
    rig.scene.Run(0.5f);
    EXPECT_EQ(rig.sdk().activations(), 1);
    EXPECT_EQ(rig.sdk().droppedActivations(), 0);
}

TEST(FBManager, WithoutAnAppIdItWarnsAndLeavesTheSdkAlone) {
    SocialRig rig("");
    rig.scene.Run(0.5f);
    EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Warning, "[GameUtils][CONFIG][Facebook] not init"));
    EXPECT_EQ(rig.sdk().initCalls(), 0);
    // With a visibility callback registered, this would bring the time scale down to zero.
    rig.sdk().SetGameShown(false);
    rig.scene.Run(0.1f);
    EXPECT_FLOAT_EQ(rig.scene.engine.time().timeScale(), 1.0f) << "no visibility callback was given";
}

TEST(FBManager, ASdkThatFailsToStartIsLoggedAndNotActivated) {
    sdk::LocalSocialSettings failing;
    failing.initSucceeds = false;
    SocialRig rig("1234567890", failing);
    rig.scene.Run(0.5f);
    EXPECT_TRUE(rig.log.Contains("Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(rig.sdk().activations(), 0);
    // Neither count moves, so the manager did not even try to activate.
    EXPECT_EQ(rig.sdk().droppedActivations(), 0);
}

TEST(FBManager, GameTimeStopsWhileTheSdkCoversTheGame) {
    SocialRig rig("1234567890");
    rig.scene.Run(0.5f);
    rig.sdk().SetGameShown(false);
    rig.scene.Run(0.1f);
    EXPECT_FLOAT_EQ(rig.scene.engine.time().timeScale(), 0.0f);
    const double frozenAt = rig.scene.engine.time().time();
    // Frames keep running, but at a time scale of zero they add nothing, which is why an exact
    // comparison works.
    rig.scene.Run(0.5f);
    EXPECT_DOUBLE_EQ(rig.scene.engine.time().time(), frozenAt);
    rig.sdk().SetGameShown(true);
    rig.scene.Run(0.1f);
    EXPECT_FLOAT_EQ(rig.scene.engine.time().timeScale(), 1.0f);
}

TEST(FBManager, AManagerMadeOnceTheSdkIsUpActivatesAtOnce) {
    SocialRig rig("1234567890");
    rig.scene.Run(0.5f);
    // No time runs after this line: the new manager finds the SDK up, skips a second start and
    // raises the activations from one to two at once.
    rig.scene.engine.CreateGameObject("LateFacebook", rig.scene.root)->AddComponent<FBManager>();
    EXPECT_EQ(rig.sdk().initCalls(), 1);
    EXPECT_EQ(rig.sdk().activations(), 2);
}

TEST(FBManager, AnSdkAnswerAfterTheManagerIsGoneIsIgnored) {
    SocialRig rig("1234567890");
    // Done while the start is still unanswered. Both the start answer and the later visibility
    // change must then leave the app and the time scale alone.
    rig.scene.engine.Destroy(rig.scene.hub->fbManager()->gameObject());
    rig.scene.Run(0.5f);
    rig.sdk().SetGameShown(false);
    rig.scene.Run(0.1f);
    EXPECT_EQ(rig.sdk().activations(), 0);
    EXPECT_FLOAT_EQ(rig.scene.engine.time().timeScale(), 1.0f);
}
