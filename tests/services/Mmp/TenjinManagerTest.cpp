/*
 * Exercises the Tenjin manager, mostly through the hub's `Init`, and reads the calls it made from
 * the local SDK. The deep link path runs from `Init`, which sends the request, through a delayed
 * answer to `DeferredDeeplinkCallback`, which fills a shared record. Tests of the parsing alone
 * call that callback directly, with no start and no waiting.
 */
#include "services/Mmp/TenjinManager.h"

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "tests/services/Mmp/MmpScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

namespace {

class TenjinTest : public ::testing::Test, public MmpRig<> {
protected:
    // The SDK answers the deep link request with `answer` after 0.1 s of real time.
    void AnswerDeeplink(sdk::TenjinSdk::DeeplinkData answer) {
        // Call this before `Init`, because that is when the request goes out.
        sdk::LocalTenjinSettings settings;
        settings.deeplinkAnswer = std::move(answer);
        settings.deeplinkDelay = 0.1;
        tenjinSdk().SetSettings(settings);
    }
    void Resume() {
        scene.engine.SetPaused(true);
        // A frame runs while paused, so the pause is a real one and does not end before any frame
        // has seen it.
        scene.engine.Step(kDt);
        scene.engine.SetPaused(false);
        scene.engine.Step(kDt);
    }
};

}  // namespace

TEST_F(TenjinTest, InitMakesTheInstanceNamesTheDeviceConnectsAsksForTheDeepLinkAndFollowsAdRevenue) {
    mmp->Init();
    EXPECT_EQ(tenjinSdk().apiKey(), kTenjinKey);
    EXPECT_EQ(tenjinSdk().customerUserId(),
              scene.engine.GetSystem<engine::Platform>().deviceUniqueIdentifier());
    EXPECT_FALSE(tenjinSdk().customerUserId().empty());
    EXPECT_EQ(tenjinSdk().connectCalls(), 1);
    EXPECT_EQ(tenjinSdk().deeplinkRequests(), 1);
    EXPECT_TRUE(tenjinSdk().subscribedToAdImpressions());
    // Goes straight to the manager rather than through the hub, so the guard against a second
    // start has to be the manager's own.
    tenjin->Init();
    EXPECT_EQ(tenjinSdk().createInstanceCalls(), 1) << "a second Init does nothing";
    EXPECT_EQ(tenjinSdk().connectCalls(), 1);
}

TEST_F(TenjinTest, EventsSentBeforeTheStartAreLost) {
    // Not queued either: after the start the list holds "late" alone.
    tenjin->SendEvent("early");
    mmp->Init();
    tenjin->SendEvent("late");
    EXPECT_EQ(tenjinSdk().sentEvents(), std::vector<std::string>{"late"});
}

TEST_F(TenjinTest, ResumingBeforeTheStartDoesNotStartTheSdkAndAfterItDoesNothingMore) {
    Resume();
    EXPECT_EQ(tenjinSdk().createInstanceCalls(), 0) << "the manager is still inactive";
    mmp->Init();
    // A resume after the start must not connect again, so both counts stay at one.
    Resume();
    EXPECT_EQ(tenjinSdk().createInstanceCalls(), 1);
    EXPECT_EQ(tenjinSdk().connectCalls(), 1);
}

TEST_F(TenjinTest, TheDeepLinkAnswerFillsTheSharedRecord) {
    // The last key matches no member of the record and must be passed over without disturbing the
    // others.
    AnswerDeeplink({{"ad_network", "local-net"},
                    {"campaign_id", "c-42"},
                    {"campaign_name", "spring"},
                    {"site_id", "s-1"},
                    {"referrer", "ref"},
                    {"deferred_deeplink_url", "velquin://level/3"},
                    {"advertising_id", "ad-id"},
                    {"clicked_tenjin_link", "true"},
                    {"is_first_session", "false"},
                    {"unknown", "ignored"}});
    // Taken before `Init`, so the checks below fail if the manager swaps in a new record instead
    // of filling this one.
    const std::shared_ptr<TenjinData> record = tenjin->tenjinData;
    mmp->Init();
    EXPECT_FALSE(record->is_init) << "the answer comes later, on the main thread";
    // Long enough for the 0.1 s answer to arrive.
    scene.Run(0.2f);
    EXPECT_TRUE(record->is_init);
    EXPECT_EQ(record->ad_network.ValueOr(""), "local-net");
    EXPECT_EQ(record->campaign_id.ValueOr(""), "c-42");
    EXPECT_EQ(record->campaign_name.ValueOr(""), "spring");
    EXPECT_EQ(record->site_id.ValueOr(""), "s-1");
    EXPECT_EQ(record->referrer.ValueOr(""), "ref");
    EXPECT_EQ(record->deferred_deeplink_url.ValueOr(""), "velquin://level/3");
    EXPECT_EQ(record->advertising_id.ValueOr(""), "ad-id");
    EXPECT_TRUE(record->clicked_tenjin_link);
    EXPECT_FALSE(record->is_first_session);
}

TEST_F(TenjinTest, AbsentKeysLeaveTheirMembersAsTheyWere) {
    // Values set beforehand tell "left alone" apart from "cleared"; `referrer` is never set and
    // must stay without a value.
    tenjin->tenjinData->campaign_id = "kept";
    tenjin->tenjinData->is_first_session = true;
    tenjin->DeferredDeeplinkCallback({{"ad_network", "n"}});
    EXPECT_TRUE(tenjin->tenjinData->is_init);
    EXPECT_EQ(tenjin->tenjinData->campaign_id.ValueOr(""), "kept");
    EXPECT_FALSE(tenjin->tenjinData->referrer.HasValue());
    EXPECT_TRUE(tenjin->tenjinData->is_first_session);
}

TEST_F(TenjinTest, OnlyTheWordTrueInAnyCaseReadsAsTrue) {
    // Case is ignored but spaces are not: "true " with its trailing space reads as false. The same
    // record serves all rows, so "yes" coming after "tRuE" also shows that a flag is written back
    // to false, not merely left unset.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"True", true}, {"TRUE", true}, {"tRuE", true},
        {"yes", false}, {"1", false},   {"", false},    {"true ", false},
    };
    for (const auto& [text, expected] : cases) {
        tenjin->DeferredDeeplinkCallback({{"clicked_tenjin_link", text}, {"is_first_session", text}});
        EXPECT_EQ(tenjin->tenjinData->clicked_tenjin_link, expected) << '"' << text << '"';
        EXPECT_EQ(tenjin->tenjinData->is_first_session, expected) << '"' << text << '"';
    }
}

TEST_F(TenjinTest, AnAnswerArrivingAfterTheManagerIsGoneIsIgnored) {
    AnswerDeeplink({{"campaign_id", "late"}});
    // This copy of the pointer keeps the record alive once the manager is destroyed.
    const std::shared_ptr<TenjinData> record = tenjin->tenjinData;
    mmp->Init();
    // Falls between the request and its answer; the 0.3 s run then covers the moment at which the
    // answer would come.
    scene.engine.Destroy(tenjin->gameObject());
    scene.Run(0.3f);
    EXPECT_FALSE(record->is_init);
}

TEST(TenjinManager, WithoutAnApiKeyNothingStartsAndEventsAreDroppedQuietly) {
    auto config = AttributionConfig();
    // The Tenjin switch stays on, so the missing key alone is what holds the start back.
    config->TenjinApiKey.clear();
    MmpRig rig(config);
    rig.mmp->Init();
    rig.tenjin->SendEvent("1_level_played");
    rig.tenjin->SetConsent(true);
    EXPECT_FALSE(rig.tenjinSdk().HasInstance());
    EXPECT_EQ(rig.tenjinSdk().droppedCalls(), 0) << "nothing was asked of an SDK without an instance";
    EXPECT_EQ(rig.tenjinSdk().deeplinkRequests(), 0);
}
