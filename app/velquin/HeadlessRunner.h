#pragma once
// Runs the game without a window: a fixed frame time and a seed, so a run is repeatable. Input
// comes from a --script file or from the autoplay bot, through the headless front end; --record
// writes it out, with a header, as a script that replays the run.
#include <cstdint>
#include <string>
#include <vector>

#include "app/velquin/AutoplayReport.h"
#include "app/velquin/GameStart.h"
#include "app/velquin/InvariantMonitor.h"
#include "app/velquin/Options.h"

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

// One run with the options as given (autoplay or not); `runIndex` numbers it in a report.
HeadlessOutcome RunHeadlessOnce(const Options& options, int runIndex = 1);

// The executable's headless path; returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace velquin
