/*
 * Checks that a recorded run can be played again exactly, and that bad scripts and unwritable
 * outputs end a run with a clear message. Some tests call the headless runner in-process and
 * compare the hashes of its outcome; the Executable tests start the program and look at its exit
 * code and output. RecordHeader sits between the two: its Format writes the "#!" lines and its
 * Reader takes them back while InputScript parses the events. In the cases here, exit code 2 goes
 * with bad arguments or scripts, and 1 with a record or report that cannot be written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/velquin/HeadlessRunner.h"
#include "app/velquin/RecordHeader.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "tests/app/RunVelquin.h"
#include "tests/support/TempDirectory.h"

using namespace velquin;

namespace {

// The options the in-process runs share. Recording and replay both start from them, so the two
// differ only in what each test sets.
Options Headless() {
    Options o;
    o.headless = true;
    o.overlays = {velquin::test::LoopbackOverlay().string()};
    return o;
}

// A file that cannot be opened reads as empty text, so the searches on the result fail instead of
// throwing.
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
    // Seed, frame count and save state must stand in the record, because the replay below is given
    // nothing but the script file.
    EXPECT_NE(text.find("#! seed 20261224\n"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("#! frames " + std::to_string(played.frames) + "\n"), std::string::npos);
    EXPECT_NE(text.find("#! save fresh\n"), std::string::npos);
    EXPECT_NE(text.find(" pointer down "), std::string::npos) << "the bot played through the pointer";
    // Without this, two runs that never reached a fight could agree on an empty fight log and
    // still pass.
    EXPECT_NE(played.fightEvents.find("state 1"), std::string::npos) << played.fightEvents;

    Options replay = Headless();
    // No seed, frame count or autoplay flag is set here: the header supplies the first two, and
    // the recorded pointer events take the bot's place.
    replay.scriptFile = record;
    const HeadlessOutcome again = RunHeadlessOnce(replay);
    ASSERT_TRUE(again.started);
    EXPECT_EQ(again.seed, played.seed);
    EXPECT_EQ(again.frames, played.frames);
    // The hashes decide, and the full texts are printed only on a mismatch, to show where the runs
    // parted.
    EXPECT_EQ(again.storeHash, played.storeHash) << played.store << "\n---\n" << again.store;
    EXPECT_EQ(again.fightHash, played.fightHash) << played.fightEvents << "\n---\n" << again.fightEvents;
    EXPECT_NE(played.store.find("MergeGridMain1"), std::string::npos)
        << "the board is part of what is compared";
}

TEST(Executable, AutoplayWritesItsReportAndChartAndABadPolicyExitsTwo) {
    engine::test::TempDirectory folder;
    const std::string report = (folder.Path() / "balance.json").string();
    std::string out;
    EXPECT_EQ(velquin::test::RunVelquin("--headless --autoplay --levels 1 --seed 3 --report " + report, &out),
              0)
        << out;
    EXPECT_NE(out.find("velquin: run 1 seed 3:"), std::string::npos) << out;
    EXPECT_NE(ReadFile(report).find("\"summary\""), std::string::npos);
    // Only --report is passed; the chart lands beside the report under the same stem, so
    // balance.json brings balance.svg.
    EXPECT_NE(ReadFile(folder.Path() / "balance.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(velquin::test::RunVelquin("--headless --autoplay --ads never", &out), 2);
    EXPECT_NE(out.find("--ads expects watch or skip"), std::string::npos) << out;
}

TEST(RecordHeader, ReadsBackWhatItWrote) {
    RecordHeader h;
    // The largest 64-bit value: a reader going through a signed integer or a double would not give
    // it back.
    h.seed = 18446744073709551615ull;
    // 1/60 has no exact short decimal form. The check below uses EXPECT_EQ, not a tolerance, so
    // Format must write enough digits to restore the same float.
    h.dt = 1.0f / 60.0f;
    h.frames = 5'000'000'000;  // more than an int holds: a long autoplay run
    h.freshSave = true;
    h.options = "--autoplay --levels 3 --ads skip";
    RecordHeader back;
    // The Reader fills `back` during Parse, so its fields mean something only after this call. Of
    // the two lines added to the header, one is an event and one a plain comment, which leaves one
    // event.
    const auto parsed =
        engine::InputScript::Parse(h.Format() + "12 pointer down 1 2\n# a comment\n", back.Reader());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty error list.
    EXPECT_TRUE(parsed.ok()) << parsed.errors.front();
    EXPECT_FALSE(back.refused());
    EXPECT_EQ(back.seed, h.seed);
    EXPECT_EQ(back.dt, h.dt);
    EXPECT_EQ(back.frames, h.frames);
    EXPECT_TRUE(back.freshSave);
    EXPECT_EQ(back.options, h.options);
    EXPECT_EQ(parsed.script.events().size(), 1u);

    RecordHeader none;
    // "# seed 9" lacks the exclamation mark, so it is an ordinary comment and must set nothing.
    EXPECT_TRUE(engine::InputScript::Parse("1 pointer down 3 4\n# seed 9\n", none.Reader()).ok());
    EXPECT_FALSE(none.seed || none.dt || none.frames || none.freshSave || none.refused());
}

TEST(RecordHeader, AnOptionsLineTooLongOrOfSeveralLinesStillReadsBackAsOneLine) {
    RecordHeader h;
    h.seed = 4;
    // Two troubles in one value: a line break, which would split the header line, and a length
    // three times the longest line the parser takes. Format turns the break into a space and cuts
    // the tail, marking the cut with " ...".
    h.options = "--script a\nb.txt --overlay " + std::string(3 * engine::InputScript::kMaxLineLength, 'o');
    RecordHeader back;
    const std::string text = h.Format();
    const auto parsed = engine::InputScript::Parse(text, back.Reader());
    EXPECT_TRUE(parsed.ok()) << parsed.errors.front();
    EXPECT_EQ(back.seed, 4u);
    EXPECT_EQ(back.options.rfind("--script a b.txt --overlay ooo", 0), 0u) << back.options.substr(0, 60);
    EXPECT_TRUE(back.options.ends_with("o ..."));
    // No dt and no frames were set, so their lines are left out; the save line is written even
    // with freshSave untouched.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "the comment, seed, save and options lines";
}

TEST(RecordHeader, ABadHeaderLineIsRefusedWithItsLine) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"#! seed garbage", "line 2: bad seed 'garbage' (an unsigned whole number)"},
        {"#! seed -1", "line 2: bad seed '-1' (an unsigned whole number)"},
        {"#! seed", "line 2: bad seed '' (an unsigned whole number)"},
        {"#! seed 99999999999999999999",
         "line 2: bad seed '99999999999999999999' (an unsigned whole number)"},
        {"#! dt 1e-30", "line 2: bad dt '1e-30' (seconds from 0.001 to 1)"},
        {"#! dt nan", "line 2: bad dt 'nan' (seconds from 0.001 to 1)"},
        {"#! dt 2", "line 2: bad dt '2' (seconds from 0.001 to 1)"},
        {"#! frames 0", "line 2: bad frames '0' (a whole number from 1)"},
        {"#! frames 12x", "line 2: bad frames '12x' (a whole number from 1)"},
        {"#! save maybe", "line 2: bad save 'maybe' (fresh or folder)"},
        {"#! sed 7", "line 2: unknown header key 'sed' (seed, dt, frames, save or options)"},
        {"#!seed 7", "line 2: a header line reads '#! <key> <value>'"},
        {"#! options --levels 2", "line 2: a second options line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordHeader header;
        const auto parsed = engine::InputScript::Parse(
            std::string("#! options --autoplay\n") + c.line + "\n3 key press a\n", header.Reader());
        EXPECT_TRUE(header.refused());
        ASSERT_EQ(parsed.errors.size(), 1u);
        EXPECT_EQ(parsed.errors[0], c.error);
        EXPECT_EQ(header.options, "--autoplay") << "the good line stays read";
    }
}

// What the runner's script reading logs, for a file in a fresh folder.
struct ScriptRun {
    // Must stay declared before `file`, whose initializer uses it: members are initialized in the
    // order of declaration.
    engine::test::TempDirectory folder;
    std::string file = (folder.Path() / "run.txt").string();
    std::string out;
    // Writes the text over any earlier script, runs the program on it and returns the exit code;
    // what the program printed is left in `out`.
    int Run(const std::string& text, const std::string& args = "--headless") {
        engine::test::WriteBytes(file, text);
        return velquin::test::RunVelquin(args + " --script " + file, &out);
    }
};

TEST(Executable, AScriptThatCannotBeReplayedExitsTwoNamingItsFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"#! seed garbage\n5 key press space\n", "run.txt: line 1: bad seed 'garbage'"},
        {"#! seed 3\n#! dt 1e-30\n5 key press space\n", "run.txt: line 2: bad dt '1e-30'"},
        {"#! frames -9\n5 key press space\n", "run.txt: line 1: bad frames '-9'"},
        {"5 key hold space\n6 mouse up\n", "run.txt: line 2: unknown device 'mouse'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptRun run;
        EXPECT_EQ(run.Run(c.text), 2) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // The seed line is logged at the start of play, so its absence shows that the script was
        // judged before that.
        EXPECT_EQ(run.out.find("random seed"), std::string::npos) << "the run does not start";
    }

    // Run() is not called on this one, so its folder exists but run.txt does not. The folder
    // itself serves as the first bad path and the absent file as the second.
    ScriptRun run;
    EXPECT_EQ(velquin::test::RunVelquin("--headless --script " + run.folder.Path().string(), &run.out), 2)
        << run.out;
    EXPECT_NE(run.out.find("velquin: --script: " + run.folder.Path().string() + " is a folder"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(velquin::test::RunVelquin("--frames 5 --script " + run.file, &run.out), 2)
        << "a window run as well";
    EXPECT_NE(run.out.find("velquin: --script: there is no file " + run.file), std::string::npos) << run.out;
}

TEST(Executable, AHugeLineAndAFloodOfBadLinesAreReadInBoundsAndLoggedInBrief) {
    // A 64 MB line of short words, then a hundred thousand bad lines around good ones: the good
    // events play, twenty errors are listed and one line counts the others.
    ScriptRun run;
    std::string text = "2 key press space\n";
    // The added text is 13 characters long, hence the step. The loop stops once the line has
    // reached 64 MB, and the whole of it counts as one bad line.
    for (size_t size = 0; size < (size_t{64} << 20); size += 13) text += "1 key down a ";
    text += "\n";
    for (int i = 0; i < 100000; ++i) text += "3 pointer sideways 1 1\n";
    text += "4 key press escape\n";
    // Exit code 0: the bad lines are reported and skipped, and play goes on. Six frames are enough
    // to reach the good events at frames 2 and 4.
    EXPECT_EQ(run.Run(text, "--headless --frames 6 --seed 1 --data-dir " + run.folder.Path().string()), 0)
        << run.out.substr(0, 4000);
    EXPECT_NE(run.out.find("run.txt: line 2: longer than 8192 characters"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("run.txt: line 21: unknown pointer action 'sideways'"), std::string::npos)
        << run.out.substr(0, 4000);
    EXPECT_EQ(run.out.find("line 22:"), std::string::npos);
    EXPECT_NE(run.out.find("run.txt: 99981 more bad lines, the last at line 100002"), std::string::npos);
    EXPECT_NE(run.out.find("ran 6 frames headless"), std::string::npos);
    EXPECT_LT(run.out.size(), 64u * 1024) << "the log stays short";
}

TEST(Executable, ARecordOrReportThatCannotBeWrittenExitsOneBeforeThePlay) {
    engine::test::TempDirectory folder;
    const std::string dir = folder.Path().string();
    // A folder bearing the chart's name blocks the chart while the report's own path, chart.json,
    // stays free. The last case needs this.
    std::filesystem::create_directory(folder.Path() / "chart.svg");
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--record " + dir + "/missing/run.txt", "velquin: --record: there is no folder " + dir + "/missing"},
        {"--record " + dir, "velquin: --record: " + dir + " is a folder"},
        {"--record /proc/velquin-run.txt", "velquin: --record: cannot write /proc/velquin-run.txt ("},
        {"--report " + dir + "/missing/r.json", "velquin: --report: there is no folder " + dir + "/missing"},
        {"--report " + dir + "/chart.json", "velquin: --report: " + dir + "/chart.svg is a folder"},
    };
    // The /proc case relies on Linux refusing new files there, even to root. Its expected text
    // stops at the opening parenthesis, so the words of the system's reason are not compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out;
        EXPECT_EQ(velquin::test::RunVelquin("--headless --autoplay --levels 1 --seed 3 " + c.args, &out), 1)
            << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(out.find("random seed"), std::string::npos) << "nothing is played for nothing";
    }
    // In the last case the report could have been created before the chart was found blocked;
    // neither the check nor the refused run may leave it.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "chart.json")) << "the check leaves no file behind";
}

TEST(Replay, ARecordThatFailsAtTheEndIsLoggedAndExitsOne) {
    // The runner without the executable's check up front: the write itself meets the missing folder.
    engine::LogCapture log;
    engine::test::TempDirectory folder;
    Options o = Headless();
    o.frames = 5;
    o.framesGiven = true;
    o.memoryStore = true;
    o.recordFile = (folder.Path() / "gone" / "run.txt").string();
    // The five frames are played first, and the record fails only when it is written, so the error
    // shows up in the log and in the exit code.
    EXPECT_EQ(RunHeadless(o), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "velquin: cannot write the record " + o.recordFile));
    // The same options with an existing folder succeed, which pins the failure above on the path
    // alone.
    o.recordFile = (folder.Path() / "run.txt").string();
    EXPECT_EQ(RunHeadless(o), 0);
    EXPECT_NE(ReadFile(o.recordFile).find("#! frames 5\n"), std::string::npos);
}

}  // namespace
