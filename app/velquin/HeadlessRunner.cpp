/*
 * Runs the game without a window, once or as a series of autoplay runs, and turns the result into
 * text, hashes and an exit code. RunHeadlessOnce settles the options, plays one engine through the
 * frame loop with its watchers attached, then checks the relaunch points after that engine is
 * gone. PlayAutoplaySeries repeats this with consecutive seeds, in this process or in child
 * processes, and gathers everything through one function. RunHeadless picks between the two and
 * prints what they return.
 */
#include "app/velquin/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/velquin/AutoplayBot.h"
#include "app/velquin/AutoplayRunCodec.h"
#include "app/velquin/FightLog.h"
#include "app/velquin/FrameLoop.h"
#include "app/velquin/HeadlessFrontEnd.h"
#include "app/velquin/InvariantMonitor.h"
#include "app/velquin/RecordHeader.h"
#include "app/velquin/RunHash.h"
#include "app/velquin/RunProcesses.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/DocumentCache.h"

namespace velquin {
namespace {

// A stuck game cannot hold the bot forever: this much game time per level at most.
constexpr double kSecondsPerLevelCap = 3600.0;

// The options a replay of the run needs to say what it was, for the record's header.
std::string DescribeOptions(const Options& o) {
    // Builds the text like a command line and names the scene only when it is not the default one.
    // The seed, frame time and length are not here because the header has fields of its own for
    // them.
    std::string out;
    if (o.autoplay) {
        out += "--autoplay --levels " + std::to_string(o.levels);
        out += o.adPolicy == Options::AdPolicy::Watch ? " --ads watch" : " --ads skip";
    }
    if (!o.scriptFile.empty()) out += (out.empty() ? "" : " ") + std::string("--script ") + o.scriptFile;
    if (o.scene != "Scenes/Main") out += " --scene " + o.scene;
    for (const std::string& overlay : o.overlays) out += " --overlay " + overlay;
    if (!o.contentDir.empty()) out += " --content " + o.contentDir;
    return out;
}

bool WriteRecord(const std::string& path, const RecordHeader& header, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header.Format();
    for (const std::string& line : lines) out << line << '\n';
    // Closing flushes what is still buffered, so a write that fails only at that point is also
    // seen by the test below.
    out.close();
    if (out) return true;
    engine::Log::Error("velquin: cannot write the record " + path);
    return false;
}

}  // namespace

// Plays on an engine the caller owns, for the number of frames the caller gives: the script's
// header may set the seed and frame time, but not the length.
bool PlayHeadless(engine::Engine& engine, const Options& given, int64_t frames) {
    Options o = given;
    engine::InputScript script;
    if (!o.scriptFile.empty() && !LoadRunScript(o, script, false)) return false;
    o.scriptFile.clear();
    if (!StartGame(engine, o)) return false;
    HeadlessFrontEnd frontEnd;
    FrameLoop loop(engine, frontEnd, {o.dt, frames});
    loop.input().PlayScript(std::move(script));
    loop.Run();
    return true;
}

// The order matters throughout: script and options first, then the engine, its watchers, the run,
// the results, and last the relaunches. An early return leaves the outcome marked with how far it
// got.
HeadlessOutcome RunHeadlessOnce(const Options& given, int runIndex) {
    HeadlessOutcome outcome;
    Options o = given;
    engine::InputScript script;
    if (!o.scriptFile.empty() && !LoadRunScript(o, script)) {
        outcome.badInput = true;
        return outcome;
    }
    // Without a folder named, an autoplay run keeps its save in memory and so does not start from
    // an earlier run's progress.
    if (o.autoplay && o.dataDir.empty()) o.memoryStore = true;
    // The monitor's relaunches start an engine per home visit on the same content.
    if ((o.autoplay || o.check) && !o.documents) o.documents = std::make_shared<engine::DocumentCache>();
    // A second copy for starting engines, used for this run and again for the relaunches. It names
    // no script, since the script is already loaded and plays through the loop's input.
    Options start = o;
    start.scriptFile.clear();

    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<RelaunchPoint> relaunches;
    // The run's engine and everything watching it go before the relaunches start engines of their own.
    {
        engine::Engine engine;
        // Drawn here and not left to StartGame, which does not hand back the seed it picks. Both
        // copies get it, so the monitor, the record and the relaunches work with the seed that was
        // played.
        if (!o.seedGiven) {
            o.seed = engine::Random::EntropySeed();
            o.seedGiven = true;
            start.seed = o.seed;
            start.seedGiven = true;
        }
        if (!StartGame(engine, start)) return outcome;
        outcome.started = true;
        outcome.seed = o.seed;

        HeadlessFrontEnd frontEnd;
        FrameLoopSettings settings;
        settings.dt = o.dt;
        settings.frames = o.frames;
        // A limit given by the user wins. Otherwise 3 levels get at most 3 * 3600 = 10800 seconds
        // of game time, turned into frames of length dt.
        if (o.autoplay && !o.framesGiven) settings.frames = FramesFor(kSecondsPerLevelCap * o.levels, o.dt);
        FrameLoop loop(engine, frontEnd, settings);
        // The loop's input plays the script, so that an ad on screen takes its presses as it took
        // the recorded run's.
        loop.input().PlayScript(std::move(script));
        // Must come before the loop runs, because only events fed from now on are kept.
        if (!o.recordFile.empty()) loop.input().StartRecording();
        FightLog log(engine, runIndex);
        log.Attach();
        std::unique_ptr<InvariantMonitor> monitor;
        if (o.autoplay || o.check) {
            monitor = std::make_unique<InvariantMonitor>(engine, runIndex, o.seed);
            monitor->Attach();
        }
        std::unique_ptr<AutoplayBot> bot;
        if (o.autoplay) {
            AutoplayBot::Settings botSettings;
            botSettings.levels = o.levels;
            botSettings.watchRewarded = o.adPolicy == Options::AdPolicy::Watch;
            // The bot gets the loop's input, so its presses take the same path as a script's and
            // land in the record.
            bot = std::make_unique<AutoplayBot>(engine, loop.input(), log, botSettings);
            loop.beforeStep = [&bot] { bot->BeforeFrame(); };
            loop.done = [&bot] { return bot->done(); };
        }
        // The monitor looks at the finished frame before the bot does. Both pointers are captured
        // by reference, so they must stay in scope while the loop runs.
        loop.afterStep = [&monitor, &bot] {
            if (monitor) monitor->AfterFrame();
            if (bot) bot->AfterFrame();
        };
        loop.Run();
        const int64_t frame = loop.frames();
        outcome.frames = frame;
        outcome.run.run = runIndex;
        outcome.run.seed = o.seed;
        outcome.run.frames = frame;
        outcome.run.gameSeconds = engine.time().time();
        outcome.run.levelsWon = log.levelsWon();
        // The bot may finish exactly on the last frame, so it is asked first; "frame limit" is
        // given only if it was not done.
        outcome.run.stop = bot ? (bot->done() ? bot->stopReason() : "frame limit") : "frames played";
        outcome.fights = log.fights();
        if (monitor) {
            outcome.checked = true;
            outcome.violations = monitor->violations();
            // Moved to the outer variable because the monitor ends with this block, and the
            // relaunches are checked after it.
            relaunches = monitor->TakeRelaunchPoints();
        }
        // The store and the fight events are read after quitting but before the engine is
        // destroyed, so the hashes describe the state the game leaves behind.
        engine.Quit();
        outcome.store = ComparableStore(engine);
        outcome.fightEvents = log.events();
        outcome.storeHash = FightLog::Hash(outcome.store);
        outcome.fightHash = FightLog::Hash(outcome.fightEvents);

        if (!o.recordFile.empty()) {
            RecordHeader header;
            header.seed = o.seed;
            header.dt = o.dt;
            // The frames really stepped, not the limit: a run the bot ended at frame 500 of 9000
            // is recorded, and replayed, as 500.
            header.frames = frame;
            header.freshSave = o.memoryStore;
            header.options = DescribeOptions(o);
            outcome.recordWritten = WriteRecord(o.recordFile, header, loop.input().recordedLines());
        }
    }
    for (Violation& v : InvariantMonitor::CheckRelaunches(relaunches, start, runIndex, o.seed))
        outcome.violations.push_back(std::move(v));
    // The clock covers start-up and the relaunch checks as well as the frames, so the speed shown
    // is that of the whole run.
    outcome.run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return outcome;
}

namespace {

// The attribute lets the compiler check the arguments against the format string: the format is
// parameter 1, the values start at 2.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // One character more than measured, for the terminator that vsnprintf writes and pop_back
    // removes: 5 characters of text need a buffer of 6. A failed measurement counts as 0 and gives
    // an empty string.
    std::string text(static_cast<size_t>(std::max(size, 0)) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.pop_back();
    return text;
}

std::string OutcomeText(const HeadlessOutcome& r) {
    return Format("velquin: run %d seed %" PRIu64 ": %" PRId64
                  " frames, %.0f s of game time in %.2f s (%.0fx), %d level(s) won, %zu fight(s), stop: %s\n",
                  r.run.run, r.seed, r.frames, r.run.gameSeconds, r.run.wallSeconds,
                  r.run.wallSeconds > 0.0 ? r.run.gameSeconds / r.run.wallSeconds : 0.0, r.run.levelsWon,
                  r.fights.size(), r.run.stop.c_str()) +
           HashLine(r.storeHash, r.fightHash);
}

// One line per breach, in the form scripts/soak gathers.
std::string ViolationsText(const HeadlessOutcome& r) {
    std::string text;
    for (const Violation& v : r.violations) text += "velquin: violation: " + v.Line() + "\n";
    return text;
}

void PrintViolationTotal(std::FILE* out, size_t total) {
    std::fprintf(out, "velquin: %zu violation(s)\n", total);
}

// Run `run` of an autoplay series: its seed follows the first run's.
AutoplayRun PlayAutoplayRun(const Options& options, uint64_t firstSeed, int run) {
    Options o = options;
    // With a first seed of 100, run 3 plays seed 102, so one run of a series can be repeated alone
    // from its seed.
    o.seed = firstSeed + static_cast<uint64_t>(run - 1);
    o.seedGiven = true;
    HeadlessOutcome r = RunHeadlessOnce(o, run);
    AutoplayRun played;
    played.started = r.started;
    played.recordWritten = r.recordWritten;
    if (!r.started) return played;
    r.run.seed = o.seed;
    played.text = OutcomeText(r) + ViolationsText(r);
    played.run = r.run;
    played.fights = std::move(r.fights);
    played.violations = r.violations.size();
    return played;
}

}  // namespace

AutoplaySeries PlayAutoplaySeries(const Options& options, std::FILE* out, std::FILE* err) {
    AutoplaySeries series;
    series.report.adPolicy = options.adPolicy == Options::AdPolicy::Watch ? "watch" : "skip";
    // Drawn once for the whole series, before any child starts, so each run's seed depends only on
    // its number.
    const uint64_t firstSeed = options.seedGiven ? options.seed : engine::Random::EntropySeed();
    Options shared = options;
    // Runs one after another in this process read the same content too.
    if (!shared.documents) shared.documents = std::make_shared<engine::DocumentCache>();
    // As one run after another: the first run that cannot start ends the series.
    bool stopped = false;
    // Both ways of playing hand their runs to this function, so totals and report are built alike.
    // Once a run could not start, later ones are dropped.
    const auto take = [&](AutoplayRun& played) {
        if (stopped) return;
        if (!played.started) {
            stopped = true;
            series.notStarted = true;
            return;
        }
        // One failed record keeps this false for the rest of the series.
        series.recordWritten = series.recordWritten && played.recordWritten;
        std::fputs(played.text.c_str(), out);
        series.violations += played.violations;
        series.report.runs.push_back(played.run);
        series.report.fights.insert(series.report.fights.end(), played.fights.begin(), played.fights.end());
    };
    if (options.jobs <= 1 || options.runs <= 1) {
        for (int run = 1; run <= options.runs && !stopped; ++run) {
            AutoplayRun played = PlayAutoplayRun(shared, firstSeed, run);
            take(played);
        }
        return series;
    }
    // The first function plays a run and encodes it; the second gets what the child sent back and
    // decodes it, so an AutoplayRun field missing from the codec would be lost only here.
    RunInProcesses(
        options.runs, options.jobs,
        [&](int run) { return AutoplayRunCodec::Encode(PlayAutoplayRun(shared, firstSeed, run)); },
        [&](int run, ChildRun& child) {
            if (stopped) return;
            std::fwrite(child.out.data(), 1, child.out.size(), out);
            std::fwrite(child.err.data(), 1, child.err.size(), err);
            // Stays empty both when the child did not finish and when its data does not decode, so
            // one branch handles the two.
            std::optional<AutoplayRun> played;
            if (child.finished) played = AutoplayRunCodec::Decode(child.data);
            if (!played) {
                // A run that dies takes only itself: the others are still reported, the exit code says it.
                std::fprintf(out, "velquin: run %d seed %" PRIu64 " did not finish (%s)\n", run,
                             firstSeed + static_cast<uint64_t>(run - 1),
                             child.finished ? "its result does not read" : child.ending.c_str());
                ++series.unfinished;
                return;
            }
            take(*played);
        });
    return series;
}

// Returns 2 for a single run whose script cannot be used, 1 when a run did not start or finish or
// a file was not written, else 0. Violations are printed and do not change the code.
int RunHeadless(const Options& options) {
    if (!options.autoplay) {
        const HeadlessOutcome r = RunHeadlessOnce(options);
        if (r.badInput) return 2;
        if (!r.started) return 1;
        engine::Log::Info("velquin: ran " + std::to_string(r.frames) + " frames headless");
        std::fputs(HashLine(r.storeHash, r.fightHash).c_str(), stdout);
        if (r.checked) {
            std::fputs(ViolationsText(r).c_str(), stdout);
            PrintViolationTotal(stdout, r.violations.size());
        }
        return r.recordWritten ? 0 : 1;
    }
    AutoplaySeries series = PlayAutoplaySeries(options, stdout, stderr);
    if (series.notStarted) return 1;
    std::fputs(series.report.ToTable().c_str(), stdout);
    PrintViolationTotal(stdout, series.violations);
    // The table and the total are already printed by now, so a report that cannot be written costs
    // only the exit code.
    if (!options.reportFile.empty() && !series.report.Write(options.reportFile)) return 1;
    return series.unfinished == 0 && series.recordWritten ? 0 : 1;
}

}  // namespace velquin
