/*
 * Checks the report on autoplay runs as JSON, as an SVG chart and as a text table, and the writing
 * of the first two to disk. One helper fills a fight record with fixed figures, and another
 * strings six of them into a history of two runs small enough to work out by hand. The JSON and
 * chart tests compare against totals of that history, so a changed duration, result or order there
 * shifts their expected numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/velquin/AutoplayReport.h"
#include "tests/support/TempDirectory.h"

using namespace velquin;

namespace {

// The fields not taken from an argument are the same in every fight, so a test can compare them
// with literals whichever record it picks. Maps count from 0 and levels from 1: level 2 is fought
// on "Map1".
FightRecord Fight(int run, int level, int attempt, const char* result, double seconds) {
    FightRecord f;
    f.run = run;
    f.level = level;
    f.attempt = attempt;
    f.result = result;
    f.durationSeconds = seconds;
    f.map = "Map" + std::to_string(level - 1);
    f.dinosaurType = "Average";
    f.equipment = {{"Hand", "Attack", 2}, {"Head", "Defense", 1}};
    f.damageDealt = 40;
    f.damageTaken = 12;
    f.attackSkillsUsed = 5;
    f.supportSkillsUsed = 2;
    f.rewards = {{"Attack", 0}, {"Resource", 0}};
    f.interstitialsShown = 1;
    f.rewardedShown = 1;
    f.rewardedWatched = 1;
    return f;
}

// Two runs: both win level 1; at level 2 the first wins on its second try, the second loses once
// and stops mid-fight.
AutoplayReport TwoRuns() {
    AutoplayReport r;
    r.runs = {{1, 7, 2, "levels played", 6000, 100.0, 0.1}, {2, 8, 1, "frame limit", 4000, 60.0, 0.05}};
    // The order matters, as the JSON test takes index 2, the 40 second win, for its sample record.
    // If the 3 second unfinished fight were counted, level 2's mean would fall from 40 to 30.75.
    r.fights = {Fight(1, 1, 1, "win", 20), Fight(1, 2, 1, "lose", 30), Fight(1, 2, 2, "win", 40),
                Fight(2, 1, 1, "win", 24), Fight(2, 2, 1, "lose", 50), Fight(2, 2, 2, "unfinished", 3)};
    return r;
}

TEST(AutoplayReport, HoldsEveryFightsRecordAndASummaryByLevel) {
    // On a const nlohmann json, operator[] cannot add a missing key, and reading one is undefined,
    // so a key renamed in the report may abort the test instead of failing an expectation.
    const nlohmann::json j = nlohmann::json::parse(TwoRuns().ToJson());
    EXPECT_EQ(j["adPolicy"], "watch");
    ASSERT_EQ(j["fights"].size(), 6u);
    const auto& f = j["fights"][2];
    EXPECT_EQ(f["run"], 1);
    EXPECT_EQ(f["level"], 2);
    EXPECT_EQ(f["attempt"], 2);
    EXPECT_EQ(f["map"], "Map1");
    EXPECT_EQ(f["dinosaurType"], "Average");
    // A braced list of pairs that each start with a string becomes a JSON object, and objects
    // compare equal whatever the order of their keys.
    EXPECT_EQ(f["equipment"][0], (nlohmann::json{{"slot", "Hand"}, {"family", "Attack"}, {"tier", 2}}));
    EXPECT_EQ(f["result"], "win");
    EXPECT_DOUBLE_EQ(f["durationSeconds"].get<double>(), 40.0);
    EXPECT_EQ(f["damageDealt"], 40);
    EXPECT_EQ(f["damageTaken"], 12);
    EXPECT_EQ(f["skillsUsed"], (nlohmann::json{{"attack", 5}, {"support", 2}}));
    EXPECT_EQ(f["rewards"].size(), 2u);
    EXPECT_EQ(f["adsShown"], (nlohmann::json{{"interstitial", 1}, {"rewarded", 1}, {"rewardedWatched", 1}}));
    EXPECT_EQ(j["runs"][1]["seed"], 8);
    EXPECT_EQ(j["runs"][1]["stop"], "frame limit");

    const auto& s = j["summary"];
    EXPECT_EQ(s["runs"], 2);
    EXPECT_EQ(s["fights"], 5) << "the unfinished fight is left out";
    EXPECT_EQ(s["wins"], 3);
    // 3 wins in 5 finished fights; counting the unfinished one would give 0.5.
    EXPECT_DOUBLE_EQ(s["winRate"].get<double>(), 0.6);
    // Run 1 wins levels 1 and 2, run 2 only level 1: (2 + 1) / 2.
    EXPECT_DOUBLE_EQ(s["meanLevelsWon"].get<double>(), 1.5);
    // Nothing of the wall time, so two runs under different load write the same file.
    EXPECT_FALSE(s.contains("speed"));
    EXPECT_FALSE(s.contains("wallSeconds"));
    EXPECT_FALSE(j["runs"][0].contains("wallSeconds"));
    ASSERT_EQ(s["levels"].size(), 2u);
    const auto& two = s["levels"][1];
    EXPECT_EQ(two["level"], 2);
    EXPECT_EQ(two["fights"], 3);
    EXPECT_EQ(two["wins"], 1);
    EXPECT_EQ(two["runsReached"], 2);
    // Run 1 won level 2 on attempt 2 and run 2 lost its attempt 1, so neither is a first-try win.
    EXPECT_EQ(two["firstTryWins"], 0);
    EXPECT_DOUBLE_EQ(two["meanDurationSeconds"].get<double>(), 40.0);
    EXPECT_DOUBLE_EQ(two["minDurationSeconds"].get<double>(), 30.0);
    EXPECT_DOUBLE_EQ(two["maxDurationSeconds"].get<double>(), 50.0);
    EXPECT_EQ(s["levels"][0]["firstTryWins"], 2);
    // A first try left unfinished is still the first try.
    AutoplayReport left;
    left.fights = {Fight(1, 4, 1, "unfinished", 300), Fight(1, 4, 2, "win", 30)};
    ASSERT_EQ(left.Levels().size(), 1u);
    EXPECT_EQ(left.Levels()[0].runsReached, 1);
    // The win is attempt 2, so dropping the unfinished attempt 1 from the fight count must not
    // promote it.
    EXPECT_EQ(left.Levels()[0].firstTryWins, 0);
    EXPECT_EQ(left.Levels()[0].fights, 1);
}

TEST(AutoplayReport, TheChartHasABarAndAPointPerLevelAndTheTableALine) {
    const AutoplayReport report = TwoRuns();
    const std::string svg = report.ToSvg();
    ASSERT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("won</title></rect>"), 2u);
    EXPECT_EQ(count("<circle"), 2u);
    EXPECT_NE(svg.find("level 2: 1 of 3 won"), std::string::npos);
    EXPECT_NE(svg.find("level 2: 40.0 s mean"), std::string::npos);
    EXPECT_EQ(count("<"), count(">")) << "every tag closed on its line";
    const std::string table = report.ToTable();
    EXPECT_NE(table.find("    1       2     2      100%     2/2"), std::string::npos) << table;
    // 1 win in 3 finished fights is shown as 33%, and 0/2 is first-try wins over the runs that
    // reached the level.
    EXPECT_NE(table.find("    2       3     1       33%     0/2"), std::string::npos) << table;
    EXPECT_EQ(AutoplayReport().ToSvg().find("NaN"), std::string::npos) << "an empty report still draws";
}

TEST(AutoplayReport, WritesTheJsonAndTheChartBesideIt) {
    engine::test::TempDirectory folder;
    const std::string path = (folder.Path() / "balance.json").string();
    // Only the JSON path is given; the chart's path is derived from it by swapping .json for .svg.
    ASSERT_TRUE(TwoRuns().Write(path));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "balance.svg"));
    std::ifstream json(path);
    std::stringstream text;
    text << json.rdbuf();
    EXPECT_TRUE(nlohmann::json::accept(text.str()));
    EXPECT_EQ(AutoplayReport::ChartPath("out/report"), "out/report.svg");
    EXPECT_EQ(AutoplayReport::ChartPath("chart.svg"), "chart.svg.svg") << "the report is not overwritten";
    // A missing folder is not created, and the failure comes back as the return value.
    EXPECT_FALSE(TwoRuns().Write((folder.Path() / "missing" / "r.json").string()));
}

}  // namespace
