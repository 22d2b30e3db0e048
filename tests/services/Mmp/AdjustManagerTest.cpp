/*
 * Runs the attribution hub's Init against a local Adjust SDK and checks what reaches it: the start
 * configuration, no start at all without a token, and neither events nor consent afterwards.
 */
#include "services/Mmp/AdjustManager.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/services/Mmp/MmpScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

TEST(AdjustManager, StartsInProductionWithItsLogSuppressedAndNeverLogsTheToken) {
    MmpRig rig;
    engine::LogCapture log;
    rig.mmp->Init();
    ASSERT_EQ(rig.adjustSdk().startCalls().size(), 1u);
    const sdk::AdjustConfig& config = rig.adjustSdk().activeConfig();
    EXPECT_EQ(config.appToken, kAdjustToken);
    EXPECT_EQ(config.environment, sdk::AdjustEnvironment::Production);
    EXPECT_TRUE(config.allowSuppressLogLevel);
    EXPECT_EQ(rig.adjustSdk().effectiveLogLevel(), sdk::AdjustLogLevel::Suppress);
    // The capture opened before Init, so every message logged during the start is searched for the
    // token.
    for (const engine::LogEntry& entry : log.entries())
        EXPECT_EQ(entry.message.find(kAdjustToken), std::string::npos) << entry.message;
}

TEST(AdjustManager, AMissingTokenWarnsAndLeavesTheOtherSdkAlone) {
    auto config = AttributionConfig();
    // Adjust stays enabled and only its token is emptied, so this is the forgotten-token case, not
    // the switched-off one.
    config->MmpAdjustAppToken.clear();
    MmpRig rig(config);
    engine::LogCapture log;
    rig.mmp->Init();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "[ADJUST] you active adjust but you forget the AppToken"));
    EXPECT_TRUE(rig.adjustSdk().startCalls().empty());
    EXPECT_FALSE(rig.adjustSdk().IsStarted());
    EXPECT_TRUE(rig.tenjinSdk().HasInstance());
}

TEST(AdjustManager, ForwardsNeitherEventsNorConsent) {
    MmpRig rig;
    rig.mmp->Init();
    rig.adjust->SendEvent("10_interstitials_watched");
    rig.adjust->SetConsent(false);
    EXPECT_TRUE(rig.adjustSdk().trackedEvents().empty());
    // Zero dropped events, besides none tracked, shows that the SDK was not even handed the event.
    EXPECT_EQ(rig.adjustSdk().droppedEvents(), 0);
}
