// The autoplay bot's speed: whole runs from a fresh save at the phone's frame time (1/60 s) with the
// engine's fixed step, on one core. Counters: game seconds played per wall second, and the
// process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>

#include "app/velquin/HeadlessRunner.h"
#include "engine/log/Log.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_AutoplayRun(benchmark::State& state) {
    engine::LogCapture quiet;
    velquin::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = static_cast<int>(state.range(0));
    options.seed = 1;
    options.seedGiven = true;
    double gameSeconds = 0.0, wallSeconds = 0.0;
    int levelsWon = 0, fights = 0;
    for (auto _ : state) {
        const velquin::HeadlessOutcome outcome = velquin::RunHeadlessOnce(options);
        if (!outcome.started) {
            state.SkipWithError("the game did not start");
            return;
        }
        gameSeconds += outcome.run.gameSeconds;
        wallSeconds += outcome.run.wallSeconds;
        levelsWon += outcome.run.levelsWon;
        fights += static_cast<int>(outcome.fights.size());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s"] = gameSeconds / runs;
    state.counters["levels_won"] = levelsWon / runs;
    state.counters["fights"] = fights / runs;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

BENCHMARK(BM_AutoplayRun)->Arg(3)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
