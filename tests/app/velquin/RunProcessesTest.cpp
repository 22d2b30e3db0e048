/*
 * Checks that runs spread over several processes give the same results as runs made one after
 * another. The first test drives RunInProcesses with small lambdas, one of which aborts. The
 * second sends an AutoplayRun through the codec's bytes and back. The last plays the game with and
 * without --jobs 3 and compares output, log, report and chart, with only the wall time taken out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/velquin/AutoplayRunCodec.h"
#include "app/velquin/RunProcesses.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

using namespace velquin;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a run prints, less the wall time, which no two runs share.
std::string WithoutWallTime(const std::string& text) {
    // Cuts a piece such as " in 1.25 s (40x)" and leaves the rest of the line as it was.
    return std::regex_replace(text, std::regex(R"( in [0-9.]+ s \([0-9]+x\))"), "");
}

}  // namespace

TEST(RunProcesses, HandsBackEveryRunInOrderWithItsOutputAndADeathAsUnfinished) {
    std::vector<std::string> journal;
    RunInProcesses(
        5, 3,
        [](int run) -> std::string {
            std::printf("out of %d\n", run);
            // The C library does not buffer stderr, so this line survives the abort of run 4
            // without a flush; stdout needs the one below.
            std::fprintf(stderr, "err of %d\n", run);
            // What is still buffered when a process dies is lost, as in any process.
            if (run == 4) std::fflush(stdout);
            // The first runs take longest, so later ones end first and must wait their turn.
            usleep(static_cast<useconds_t>((5 - run) * 20000));
            // Abort raises SIGABRT, number 6 on Linux, hence "signal 6". The function never
            // returns its string, so the data of run 4 is empty while both outputs remain.
            if (run == 4) std::abort();
            return "data of " + std::to_string(run);
        },
        [&](int run, ChildRun& child) {
            journal.push_back(std::to_string(run) + (child.finished ? " finished " : " died ") +
                              child.ending + " | " + child.data + " | " + child.out + " | " + child.err);
        });
    const std::vector<std::string> expected = {
        "1 finished exit 0 | data of 1 | out of 1\n | err of 1\n",
        "2 finished exit 0 | data of 2 | out of 2\n | err of 2\n",
        "3 finished exit 0 | data of 3 | out of 3\n | err of 3\n",
        "4 died signal 6 |  | out of 4\n | err of 4\n",
        "5 finished exit 0 | data of 5 | out of 5\n | err of 5\n",
    };
    EXPECT_EQ(journal, expected);
}

TEST(AutoplayRunCodec, GivesBackTheRunBitForBitAndRefusesABrokenBlock) {
    AutoplayRun run;
    run.started = true;
    run.recordWritten = false;
    // Values that a careless encoding would change: a seed too large for a double to hold exactly,
    // and 0.1 + 0.2, which is 0.30000000000000004 and would come back as 0.3 from a short decimal
    // form.
    run.run = {3, 0xFFFF'FFFF'FFFF'FFF0ull, 2, "no progress", 123456, 1234.5678901234567, 0.1 + 0.2};
    FightRecord fight;
    fight.run = 3;
    fight.level = 2;
    fight.attempt = 4;
    fight.map = "Map1(Clone)";
    fight.dinosaurType = "Tank";
    fight.equipment = {{"Hand", "Attack", 5}, {"Leg", "Speed", 0}};
    fight.result = "lose";
    fight.durationSeconds = 1.0 / 3.0;
    // A negative number, so that a codec treating the field as unsigned would be noticed.
    fight.damageDealt = -1;
    fight.damageTaken = 99;
    fight.attackSkillsUsed = 7;
    fight.supportSkillsUsed = 8;
    fight.rewards = {{"Defense", 3}};
    fight.interstitialsShown = 1;
    fight.rewardedShown = 2;
    fight.rewardedWatched = 1;
    // The second fight is all defaults, so empty strings and empty lists pass through the codec
    // too.
    run.fights = {fight, FightRecord{}};
    run.violations = 17;
    // Line breaks inside the text must not be taken for the end of a field.
    run.text = "velquin: run 3 seed 1\nwith a second line\n";

    const std::string bytes = AutoplayRunCodec::Encode(run);
    const std::optional<AutoplayRun> back = AutoplayRunCodec::Decode(bytes);
    ASSERT_TRUE(back);
    // Encoding again compares every encoded field at once. A field that Encode skipped would go
    // unnoticed here, which is why the checks below compare with the original values.
    EXPECT_EQ(AutoplayRunCodec::Encode(*back), bytes);
    EXPECT_EQ(back->run.gameSeconds, run.run.gameSeconds);
    EXPECT_EQ(back->run.wallSeconds, run.run.wallSeconds);
    EXPECT_EQ(back->run.seed, run.run.seed);
    ASSERT_EQ(back->fights.size(), 2u);
    EXPECT_EQ(back->fights[0].durationSeconds, fight.durationSeconds);
    EXPECT_EQ(back->fights[0].equipment.size(), 2u);
    EXPECT_EQ(back->fights[0].equipment[1].family, "Speed");
    EXPECT_EQ(back->fights[0].rewards[0].tier, 3);
    EXPECT_EQ(back->fights[0].damageDealt, -1);
    EXPECT_FALSE(back->recordWritten);
    EXPECT_EQ(back->violations, 17u);
    EXPECT_EQ(back->text, run.text);

    // In order: nothing at all, the last byte missing, one byte too many, and a wrong first byte.
    // Decode must use up its input exactly and return nullopt otherwise.
    for (const std::string& broken :
         {std::string(), bytes.substr(0, bytes.size() - 1), bytes + "x", "x" + bytes.substr(1)})
        EXPECT_FALSE(AutoplayRunCodec::Decode(broken)) << broken.size() << " bytes";
}

// The shipped game played by the bot, three short runs: at once in three processes they print, log
// and report what they print, log and report one after another.
TEST(RunProcesses, RunsAtOnceReportAsRunsOneAfterAnother) {
    engine::test::TempDirectory dir;
    struct Played {
        std::string out, err, reportText;
        nlohmann::json report;
        std::string chart;
    };
    // Runs the game with output files named after `name`, so the two calls do not overwrite each
    // other. The shell sends stdout to a file, which leaves stderr for RunCommand to collect.
    const auto play = [&](const std::string& name, const std::string& extra) {
        Played p;
        const std::filesystem::path base = dir.Path() / name;
        const std::string command =
            velquin::test::VelquinCommand("--headless --autoplay --levels 1 --runs 3 --seed 11 --report " +
                                          base.string() + ".json" + extra + " > " + base.string() + ".out");
        EXPECT_EQ(velquin::test::RunCommand(command, &p.err), 0) << p.err;
        p.out = ReadFile(base.string() + ".out");
        p.reportText = ReadFile(base.string() + ".json");
        // The last argument turns exceptions off: broken or missing JSON gives a discarded value,
        // which the is_object check below catches.
        p.report = nlohmann::json::parse(p.reportText, nullptr, false);
        p.chart = ReadFile(base.string() + ".svg");
        return p;
    };
    const Played sequential = play("one", "");
    const Played parallel = play("three", " --jobs 3");
    // Seeds count up from the one given: runs 1, 2 and 3 use 11, 12 and 13.
    EXPECT_NE(sequential.out.find("velquin: run 3 seed 13: "), std::string::npos) << sequential.out;
    EXPECT_EQ(WithoutWallTime(parallel.out), WithoutWallTime(sequential.out));
    EXPECT_EQ(parallel.err, sequential.err);
    ASSERT_TRUE(sequential.report.is_object());
    EXPECT_EQ(sequential.report["runs"].size(), 3u);
    // The report holds no wall time: the same file, byte for byte.
    EXPECT_EQ(parallel.reportText, sequential.reportText);
    // Two missing charts would both read as empty and compare equal, so one is first shown to have
    // content.
    EXPECT_FALSE(sequential.chart.empty());
    EXPECT_EQ(parallel.chart, sequential.chart);
}
