/*
 * Checks the player's settings and counters twice over: through the data manager's accessors and
 * as raw values in the key-value store beneath it. Each test works on its own ServiceScene, so
 * defaults and counts start afresh. Milestone events go to the scene's attribution hub, where the
 * tests collect them in the order they were sent.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "tests/services/Hub/ServiceScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

namespace {

int64_t NowSeconds() {
    // Cut down to whole seconds. Together with the time that passes between two readings this can
    // shift a result by a second, hence the tolerance of 2 in the checks.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct SettingsStore : ::testing::Test {
    ServiceScene scene;
    // Bound to an object inside the scene, so it must stay declared after it: members are
    // initialized in order of declaration.
    VQDataManager& data = *scene.data;
    // Milestone events the attribution hub received since the last call.
    std::vector<std::string> TakeEvents() { return std::exchange(scene.attribution->events, {}); }
};

}  // namespace

TEST_F(SettingsStore, AFreshInstallReadsItsDefaultsAndStampsTheInstallTime) {
    EXPECT_TRUE(data.GetVibration());
    EXPECT_TRUE(data.GetSoundEffect());
    EXPECT_TRUE(data.GetSoundMusic());
    EXPECT_EQ(data.GetLanguage(), "EN");
    // The "EN" above is only a fallback: reading it does not count as having a language set.
    EXPECT_FALSE(data.HasLanguage());
    EXPECT_TRUE(data.GetGdprAds());
    EXPECT_TRUE(data.GetGdprAnalytics());
    EXPECT_EQ(data.GetAdvertisingId(), "");
    EXPECT_EQ(data.GetInterstitialsNb() + data.GetRewardedsNb() + data.GetLevelPlayed() + data.GetLevelWon(),
              0);
    // The default of -1 would fail the check below, so the stamp must really have been stored when
    // the scene was built.
    const int64_t stamp = scene.store().GetInt("TIMESTAMP1", -1);
    EXPECT_NEAR(static_cast<double>(stamp), static_cast<double>(NowSeconds()), 2.0);
    EXPECT_NEAR(data.GetDiffTimestamp(), 0, 2);
}

TEST(SettingsStoreRun, ALaterRunKeepsTheInstallTime) {
    // Uses a plain TEST, because the fixture would build its scene before a seed could be set. The
    // seeded time of 1000 plays the part of an earlier run, and the stored value must survive
    // start-up.
    SceneSetup setup;
    setup.seed = [](engine::KeyValueStore& store) { store.SetInt("TIMESTAMP1", 1000); };
    ServiceScene scene(std::move(setup));
    EXPECT_EQ(scene.store().GetInt("TIMESTAMP1"), 1000);
    EXPECT_NEAR(scene.data->GetDiffTimestamp(), NowSeconds() - 1000, 2);
}

TEST_F(SettingsStore, SwitchesAreOnExactlyWhenTheyHoldOne) {
    struct Switch {
        const char* key;
        std::function<bool()> get;
        std::function<void(bool)> set;
        std::function<void()> toggle;
    };
    const Switch switches[] = {
        {"VIBRATION1", [&] { return data.GetVibration(); }, [&](bool on) { data.SetVibration(on); },
         [&] { data.ToggleVibration(); }},
        {"SOUNDEFFECT1", [&] { return data.GetSoundEffect(); }, [&](bool on) { data.SetSoundEffect(on); },
         [&] { data.ToggleSoundEffect(); }},
        {"SOUNDMUSIC1", [&] { return data.GetSoundMusic(); }, [&](bool on) { data.SetSoundMusic(on); },
         [&] { data.ToggleSoundMusic(); }},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.key);
        // Starting from the default of on, the first toggle stores 0 and the second stores 1. The
        // raw 2 written next reads as off, so a toggle from there stores 1 instead of 0.
        s.toggle();
        EXPECT_EQ(scene.store().GetInt(s.key, -1), 0);
        s.toggle();
        EXPECT_EQ(scene.store().GetInt(s.key, -1), 1);
        EXPECT_TRUE(s.get());
        scene.store().SetInt(s.key, 2);
        EXPECT_FALSE(s.get()) << "a value other than 1 reads as off";
        s.toggle();
        EXPECT_EQ(scene.store().GetInt(s.key, -1), 1);
        s.set(false);
        EXPECT_EQ(scene.store().GetInt(s.key, -1), 0);
    }
}

TEST_F(SettingsStore, ValuesAreStoredUnderTheirVersionedKeys) {
    data.SetLanguage("fr");
    data.SetGdprAds(false);
    data.SetGdprAnalytics(false);
    data.SetAdvertisingId("ad-id");
    // The default is in upper case, but a lower-case code is kept unchanged.
    EXPECT_EQ(scene.store().GetString("LANGUAGE1"), "fr") << "stored as it comes";
    EXPECT_TRUE(data.HasLanguage());
    // Reading with a default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(scene.store().GetInt("GDPR_ADS1", -1), 0);
    EXPECT_EQ(scene.store().GetInt("GDPR_ANALYTICS1", -1), 0);
    EXPECT_EQ(scene.store().GetString("ADVERTISING_ID1"), "ad-id");
    EXPECT_FALSE(data.GetGdprAds());
    EXPECT_FALSE(data.GetGdprAnalytics());
}

TEST_F(SettingsStore, CountersReportEachMilestoneOnceInOrder) {
    // The number of runs goes past the last milestone of each counter (25 past 20, 10 past 7, 55
    // past 50), so an extra or repeated event would make the lists differ.
    struct Counter {
        const char* name;
        std::function<void()> increment;
        const char* key;
        int runs;
        std::vector<std::string> expected;
    };
    const Counter counters[] = {
        {"interstitials",
         [&] { data.IncrementInterstitialsNb(); },
         "INTERSTITIALS_NB1",
         25,
         {"10_interstitials_watched", "15_interstitials_watched", "20_interstitials_watched"}},
        {"rewardeds",
         [&] { data.IncrementRewardedsNb(); },
         "REWARDEDS_NB1",
         10,
         {"2_rewardeds_watched", "5_rewardeds_watched", "7_rewardeds_watched"}},
        {"lost levels",
         [&] { data.IncrementLevelPlayed(false); },
         "LEVEL_PLAYED1",
         55,
         {"1_level_played", "5_level_played", "10_level_played", "20_level_played", "50_level_played"}},
    };
    for (const Counter& c : counters) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.runs; ++i) c.increment();
        EXPECT_EQ(scene.store().GetInt(c.key), c.runs);
        // Compares the whole list, order included, and empties it for the next counter.
        EXPECT_EQ(TakeEvents(), c.expected);
    }
    EXPECT_EQ(data.GetLevelWon(), 0) << "lost levels count no wins";
}

TEST_F(SettingsStore, WonLevelsReportBothCountersMilestones) {
    std::vector<std::string> wins;
    for (int i = 1; i <= 55; ++i) {
        data.IncrementLevelPlayed(true);
        // A win raises the played counter too, so its "_level_played" events arrive in the same
        // list and are filtered out here. At the fifth win, for example, both counters are at a
        // milestone value.
        for (const std::string& e : TakeEvents())
            if (e.ends_with("_level_reached")) wins.push_back(e);
    }
    EXPECT_EQ(wins, (std::vector<std::string>{"3_level_reached", "5_level_reached", "7_level_reached",
                                              "10_level_reached", "15_level_reached", "20_level_reached",
                                              "25_level_reached", "30_level_reached", "40_level_reached",
                                              "50_level_reached"}));
    EXPECT_EQ(scene.store().GetInt("LEVEL_WON1"), 55);
    EXPECT_EQ(scene.store().GetInt("LEVEL_PLAYED1"), 55);
}

TEST_F(SettingsStore, TheFirstWonLevelSendsOnlyThePlayedMilestone) {
    data.IncrementLevelPlayed(true);
    // Both counters are now at 1, but the won-level milestones start at 3, so only the played one
    // is sent.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"1_level_played"});
}
