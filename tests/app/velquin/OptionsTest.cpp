/*
 * Tests the command line at two levels. The Options tests call ParseOptions in-process and check
 * either the parsed fields or the message of a refusal, while the Executable tests run the built
 * program and check its exit status and output. A refused line leaves options empty and puts the
 * reason in error. The program exits with 0 after a good run or --help, and with 2 when it can't
 * use its options or finds no display.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "app/velquin/Options.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

using namespace velquin;

TEST(Options, ParsesEveryOption) {
    // --overlay may be given more than once, and the values are kept in the order given.
    ParseResult r = ParseOptions({"--headless", "--frames", "600", "--dt", "0.02", "--seed", "42",
                                  "--data-dir", "/tmp/d", "--content", "c", "--overlay", "o1", "--overlay",
                                  "o2", "--script", "s.txt", "--scene", "Scenes/Test"});
    ASSERT_TRUE(r.options) << r.error;
    const Options& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.overlays, (std::vector<std::string>{"o1", "o2"}));
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.scene, "Scenes/Test");
}

TEST(Options, BadOptionsAreRefusedWithAClearMessage) {
    // The message is matched as a substring, so the text around it can change freely. The --dt
    // rows cover more than the plain range: nan compares false with both bounds, and 1e-50 is too
    // small for a float to hold.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--frames"}, "--frames needs"},
        {{"--headless", "--frames", "0"}, "at least 1"},
        {{"--headless", "--frames", "12x"}, "whole number"},
        {{"--headless", "--frames", "5", "--dt", "-1"}, "--dt expects"},
        {{"--headless", "--frames", "5", "--dt", "nan"}, "--dt expects"},
        {{"--headless", "--frames", "5", "--dt", "1e-30"},
         "--dt expects seconds from 0.001 to 1, got '1e-30'"},
        {{"--headless", "--frames", "5", "--dt", "0.0009"}, "--dt expects"},
        {{"--headless", "--frames", "5", "--dt", "1e-50"}, "--dt expects"},
        {{"--headless", "--frames", "5", "--dt", "1.001"}, "--dt expects"},
        {{"--headless", "--frames", "5", "--dt", "inf"}, "--dt expects"},
        {{"--headless", "--frames", "5", "--seed", "-3"}, "--seed expects"},
        {{"--headless"}, "--headless needs --frames"},
        {{"--data-dir"}, "--data-dir needs"},
    };
    for (const Case& c : cases) {
        ParseResult r = ParseOptions(c.args);
        EXPECT_FALSE(r.options) << c.message;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(Options, FrameTimesAtTheBoundsAreTakenAndFrameCountsNeverOverflow) {
    // Both bounds are inclusive: 0.001 and 1 are accepted here, while 0.0009 and 1.001 are refused
    // above.
    for (const char* dt : {"0.001", "1", "0.0166667"}) {
        ParseResult r = ParseOptions({"--headless", "--frames", "5", "--dt", dt});
        ASSERT_TRUE(r.options) << dt << ": " << r.error;
        EXPECT_FLOAT_EQ(r.options->dt, std::stof(dt));
    }
    // Five billion doesn't fit in 32 bits, so the count has to be parsed and stored as a 64-bit
    // number.
    ParseResult longRun = ParseOptions({"--headless", "--frames", "5000000000"});
    ASSERT_TRUE(longRun.options) << longRun.error;
    EXPECT_EQ(longRun.options->frames, 5'000'000'000);

    // The float nearest 1/60 is slightly too large, so 3600 s divided by it gives about 215999.99,
    // and cutting off the fraction would lose a frame. 0x1p-10f is exactly 1/1024, so 3,600,000 s
    // gives 3,686,400,000 frames. Dividing 1e300 by 1e-30 or by zero gives infinity, which must be
    // capped at 2^62 before it becomes an integer, and zero seconds at zero dt must give 0
    // although 0/0 is not a number.
    struct Case {
        double seconds;
        float dt;
        int64_t frames;
    } cases[] = {
        {3600.0, 1.0f / 60.0f, 216000},
        {3600.0 * 1000, 0x1p-10f, 3'686'400'000},  // past what an int holds
        {1e300, 1e-30f, int64_t{1} << 62},         // capped, not wrapped
        {1e300, 0.0f, int64_t{1} << 62},
        {0.0, 0.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramesFor(c.seconds, c.dt), c.frames) << c.seconds << " s at " << c.dt;
}

TEST(Executable, HeadlessRunExitsZeroHelpListsOptionsBadOptionExitsTwo) {
    std::string out;
    engine::test::TempDirectory data;
    EXPECT_EQ(velquin::test::RunVelquin(
                  "--headless --frames 600 --dt 0.02 --seed 7 --data-dir " + data.Path().string(), &out),
              0)
        << out;
    EXPECT_EQ(velquin::test::RunVelquin("--help", &out), 0);
    for (const char* opt :
         {"--headless", "--frames", "--dt", "--seed", "--data-dir", "--content", "--overlay", "--script"})
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
    EXPECT_EQ(velquin::test::RunVelquin("--frames", &out), 2);
    EXPECT_NE(out.find("Try 'velquin --help'"), std::string::npos);
    // Autoplay needs no --frames, but its frame time is held to the same bounds, and the message
    // quotes the value as it was typed.
    EXPECT_EQ(velquin::test::RunVelquin("--headless --autoplay --dt 1e-30", &out), 2);
    EXPECT_NE(out.find("--dt expects seconds from 0.001 to 1, got '1e-30'"), std::string::npos) << out;
}

TEST(Options, ScreenshotAndWindowSize) {
    // A screenshot run is a window run with a frame count, so --headless is left out here and
    // refused in the table below.
    ParseResult r = ParseOptions({"--screenshot", "home.png", "--frames", "30", "--window", "480x1034"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->screenshotFile, "home.png");
    EXPECT_EQ(r.options->windowWidth, 480);
    EXPECT_EQ(r.options->windowHeight, 1034);
    // Window sizes fail for different reasons: no height, a size too small, a negative side and a
    // side too large.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--screenshot", "a.png"}, "--screenshot needs --frames"},
        {{"--screenshot", "a.png", "--frames", "3", "--headless"}, "leave out --headless"},
        {{"--screenshot"}, "--screenshot needs a file"},
        {{"--window", "480"}, "--window expects"},
        {{"--window", "10x10"}, "--window expects"},
        {{"--window", "480x-3"}, "--window expects"},
        {{"--window", "99999x480"}, "--window expects"},
    };
    for (const Case& c : cases) {
        ParseResult bad = ParseOptions(c.args);
        EXPECT_FALSE(bad.options) << c.message;
        EXPECT_NE(bad.error.find(c.message), std::string::npos) << bad.error;
    }
}

TEST(Executable, WithoutADisplayTheWindowRunSaysSoAndPointsToHeadless) {
    std::string out;
    const std::string velquin = std::string(VQ_BINARY_DIR) + "/app/velquin";
    // Both display variables are removed so that the program finds neither X11 nor Wayland even on
    // a desktop machine. popen reads only standard output, hence 2>&1 to catch error messages too.
    FILE* p = popen(("env -u DISPLAY -u WAYLAND_DISPLAY " + velquin + " --frames 5 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    // The output is read until the pipe ends before pclose waits for the program; a program
    // blocked on a full pipe would never exit.
    char buf[4096];
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose returns a wait status, not an exit code. WIFEXITED must hold before WEXITSTATUS means
    // anything, so a run killed by a signal fails at the assertion.
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

TEST(Options, AutoplayReportAndRecord) {
    ParseResult r = ParseOptions({"--headless", "--autoplay", "--levels", "5", "--runs", "20", "--seed", "3",
                                  "--report", "out/balance.json", "--ads", "skip"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_EQ(r.options->levels, 5);
    EXPECT_EQ(r.options->runs, 20);
    EXPECT_EQ(r.options->jobs, 1) << "one run after another unless asked";
    EXPECT_EQ(r.options->reportFile, "out/balance.json");
    EXPECT_EQ(r.options->adPolicy, Options::AdPolicy::Skip);
    // -1 marks that no frame count was given.
    EXPECT_EQ(r.options->frames, -1) << "autoplay runs until its levels are played";
    // Only the options left out are of interest here: 30 levels, one run and ads watched.
    ParseResult defaults = ParseOptions({"--headless", "--autoplay", "--record", "run.txt"});
    ASSERT_TRUE(defaults.options) << defaults.error;
    EXPECT_EQ(defaults.options->levels, 30);
    EXPECT_EQ(defaults.options->runs, 1);
    EXPECT_EQ(defaults.options->adPolicy, Options::AdPolicy::Watch);
    EXPECT_EQ(defaults.options->recordFile, "run.txt");
    // A script stands in for --frames, whereas --headless with neither a script, autoplay nor a
    // frame count is refused.
    EXPECT_TRUE(ParseOptions({"--headless", "--script", "run.txt"}).options)
        << "a replay takes its length from it";

    // Three kinds of refusal: a missing or out-of-range value, an option that means something only
    // with --autoplay, and a pair that can't go together. Recording and a fixed save directory
    // each allow a single run, so both are refused with --runs 2.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--headless", "--autoplay", "--levels", "0"}, "--levels expects"},
        {{"--headless", "--autoplay", "--levels", "x"}, "--levels expects"},
        {{"--headless", "--autoplay", "--runs", "-2"}, "--runs expects"},
        {{"--headless", "--autoplay", "--runs"}, "--runs needs"},
        {{"--headless", "--autoplay", "--ads", "maybe"}, "--ads expects watch or skip"},
        {{"--headless", "--autoplay", "--report"}, "--report needs"},
        {{"--headless", "--frames", "9", "--levels", "3"}, "go with --autoplay"},
        {{"--headless", "--frames", "9", "--report", "r.json"}, "go with --autoplay"},
        {{"--headless", "--frames", "9", "--jobs", "2"}, "go with --autoplay"},
        {{"--headless", "--autoplay", "--jobs", "0"}, "--jobs expects"},
        {{"--headless", "--autoplay", "--jobs", "1001"}, "--jobs expects"},
        {{"--headless", "--autoplay", "--jobs"}, "--jobs needs"},
        {{"--autoplay"}, "--autoplay needs --headless"},
        {{"--headless", "--autoplay", "--script", "s.txt"}, "leave out --script"},
        {{"--headless", "--autoplay", "--runs", "2", "--record", "r.txt"}, "--record records one run"},
        {{"--headless", "--autoplay", "--runs", "2", "--data-dir", "d"}, "fresh save"},
        {{"--frames", "5", "--record", "r.txt"}, "--record needs --headless"},
    };
    for (const Case& c : cases) {
        ParseResult bad = ParseOptions(c.args);
        EXPECT_FALSE(bad.options) << c.message;
        EXPECT_NE(bad.error.find(c.message), std::string::npos) << bad.error;
    }
}
