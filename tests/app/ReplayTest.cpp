/*
 * Has a bot play a headless game while its input is recorded to a script file, then plays that
 * file back and expects the same seed, frame count, store and fight log. The second run is given
 * only the script, so its seed and length have to come from the "#!" lines recorded at the top. A
 * separate test runs the executable for the report and chart of an autoplay run and for the exit
 * code of a bad argument.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/velquin/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

using namespace velquin;

namespace {

// The overlay is set here because RunHeadlessOnce works in-process and does not pass through
// RunVelquin, which adds it to a command line.
Options Headless() {
    Options o;
    o.headless = true;
    o.overlays = {apptest::LoopbackOverlay().string()};
    return o;
}

// A file that cannot be opened gives an empty string, so a search in it fails its expectation and
// nothing throws.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Replay, ARecordedAutoplayRunReplaysToTheSameStoreAndFightLog) {
    engine::LogCapture quiet;
    engine::test::TempDirectory folder;
    const std::string record = (folder.Path() / "run.txt").string();
    Options bot = Headless();
    bot.autoplay = true;
    bot.levels = 1;
    bot.seed = 20261224;
    bot.seedGiven = true;
    bot.recordFile = record;
    const HeadlessOutcome played = RunHeadlessOnce(bot);
    ASSERT_TRUE(played.started);
    const std::string text = ReadFile(record);
    // The newline belongs to the searched text: without it a longer number such as 202612245 would
    // match too.
    EXPECT_NE(text.find("#! seed 20261224\n"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("#! frames " + std::to_string(played.frames) + "\n"), std::string::npos);
    EXPECT_NE(text.find("#! save fresh\n"), std::string::npos);
    EXPECT_NE(text.find(" pointer down "), std::string::npos) << "the bot played through the pointer";
    // Two empty fight logs would have equal hashes, so the recorded run must have logged a state
    // change for the comparison below to mean anything.
    EXPECT_NE(played.fightEvents.find("state 1"), std::string::npos) << played.fightEvents;

    Options replay = Headless();
    replay.scriptFile = record;
    const HeadlessOutcome again = RunHeadlessOnce(replay);
    ASSERT_TRUE(again.started);
    EXPECT_EQ(again.seed, played.seed);
    EXPECT_EQ(again.frames, played.frames);
    EXPECT_EQ(again.storeHash, played.storeHash) << played.store << "\n---\n" << again.store;
    EXPECT_EQ(again.fightHash, played.fightHash) << played.fightEvents << "\n---\n" << again.fightEvents;
    EXPECT_NE(played.store.find("MergeGridMain1"), std::string::npos) << "the board is part of what is compared";

}

TEST(Executable, AutoplayWritesItsReportAndChartAndABadPolicyExitsTwo) {
    engine::test::TempDirectory folder;
    const std::string report = (folder.Path() / "balance.json").string();
    std::string out;
    EXPECT_EQ(apptest::RunVelquin("--headless --autoplay --levels 1 --seed 3 --report " + report, &out), 0) << out;
    EXPECT_NE(out.find("velquin: run 1 seed 3:"), std::string::npos) << out;
    EXPECT_NE(ReadFile(report).find("\"summary\""), std::string::npos);
    // Only the JSON path is passed in; the chart is expected beside it under the same stem,
    // balance.json giving balance.svg.
    EXPECT_NE(ReadFile(folder.Path() / "balance.svg").find("<svg"), std::string::npos);
    // RunVelquin replaces the text in out, so the message below can only come from this run.
    EXPECT_EQ(apptest::RunVelquin("--headless --autoplay --ads never", &out), 2);
    EXPECT_NE(out.find("--ads expects watch or skip"), std::string::npos) << out;
}

}  // namespace
