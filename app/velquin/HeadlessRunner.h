#pragma once
// Runs the game without a window: a fixed frame time and a seed, so a run is repeatable. Input
// comes from a --script file or from the autoplay bot, through the frame loop's input; --record
// writes it out, with a header, as a script that replays the run.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/velquin/AutoplayReport.h"
#include "app/velquin/GameStart.h"
#include "app/velquin/InvariantMonitor.h"
#include "app/velquin/Options.h"

namespace engine {
class Engine;
}

namespace velquin {

// The end of one headless run, to report it and to tell two runs apart.
struct HeadlessOutcome {
    bool started = false;
    // The --script file or its header could not be used (a bad option, as the command line's).
    bool badInput = false;
    // False when the --record file could not be written.
    bool recordWritten = true;
    uint64_t seed = 0;
    int64_t frames = 0;
    // The store after the run (less the entries that vary between runs of one input) and the log
    // of the fights' events.
    std::string store;
    std::string fightEvents;
    uint64_t storeHash = 0;
    uint64_t fightHash = 0;
    RunRecord run;
    std::vector<FightRecord> fights;
    // Whether the invariant monitor watched the run, and what it found.
    bool checked = false;
    std::vector<Violation> violations;
};

// Starts the game on `engine` as a headless run does and plays `frames` frames through the frame
// loop, the options' script included; false, logged, when it cannot start. For tests that look at
// the engine afterwards.
bool PlayHeadless(engine::Engine& engine, const Options& options, int64_t frames);

// One run with the options as given (autoplay or not); `runIndex` numbers it in a report.
HeadlessOutcome RunHeadlessOnce(const Options& options, int runIndex = 1);

// A series of autoplay runs (options.runs of them, seeded from options.seed on), options.jobs at a
// time, each in a process of its own when more than one: the text the runs print goes to `out` in
// run order, and their logs to `err` (logs of runs in this process go straight to the log).
struct AutoplaySeries {
    AutoplayReport report;
    uint64_t violations = 0;
    // A run could not start: the series ended there, as a sequential one does.
    bool notStarted = false;
    // Runs whose process died or left nothing readable; reported on `out`, the others still count.
    int unfinished = 0;
    bool recordWritten = true;
};
AutoplaySeries PlayAutoplaySeries(const Options& options, std::FILE* out, std::FILE* err);

// The executable's headless path; returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace velquin
