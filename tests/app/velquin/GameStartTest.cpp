/*
 * Compares a headless start of the game with one meant for a window. The first part looks at the
 * scene right after StartGame, where only the scenery fading may differ; the second plays the same
 * script and seed to the end both ways and expects equal frames, fight events and saved data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/velquin/GameStart.h"
#include "app/velquin/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/Camera/FightFraming.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using namespace velquin;

namespace {

// Only the headless flag and the save directory vary between calls; script, seed and overlay stay
// fixed, so a difference in outcome can come only from the flag.
Options RoadOptions(bool headless, const fs::path& data) {
    Options o;
    o.headless = headless;
    o.overlays = {test::LoopbackOverlay().string()};
    o.scriptFile = (fs::path(VQ_SOURCE_DIR) / "tests/app/data/FirstLaunchRoad.txt").string();
    o.seed = 11;
    o.seedGiven = true;
    o.dataDir = data.string();
    return o;
}

TEST(GameStart, AHeadlessStartLeavesTheSceneryFadingOutAndPlaysAFightAsAWindowedStartDoes) {
    engine::LogCapture quiet;
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "for a window");
        engine::test::TempDirectory data;
        engine::Engine engine;
        ASSERT_TRUE(StartGame(engine, RoadOptions(headless, data.Path())));
        const auto framings = engine.FindObjectsOfType<Velquin::FightFraming>(true);
        ASSERT_EQ(framings.size(), 1u);
        EXPECT_EQ(framings[0]->fadeScenery, !headless);
        engine.Quit();
    }
    // The road's fight, with the scenery fading and without: the same game to the last event.
    engine::test::TempDirectory a, b;
    // Both runs go through the headless runner, and each has its own fresh directory so that
    // neither starts from the other's save.
    const HeadlessOutcome faded = RunHeadlessOnce(RoadOptions(false, a.Path()));
    const HeadlessOutcome plain = RunHeadlessOnce(RoadOptions(true, b.Path()));
    ASSERT_TRUE(faded.started && plain.started);
    // Guards the comparisons below, since two runs that never reached a won fight could also be
    // equal.
    ASSERT_NE(plain.fightEvents.find("state 4"), std::string::npos) << "the road wins its fight\n"
                                                                    << plain.fightEvents;
    EXPECT_EQ(plain.frames, faded.frames);
    EXPECT_EQ(plain.fightEvents, faded.fightEvents);
    EXPECT_EQ(plain.store, faded.store);
}

}  // namespace
