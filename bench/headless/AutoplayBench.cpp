// The autoplay bot's speed: whole runs from a fresh save at the phone's frame time (1/60 s) with the
// engine's fixed step, on one core, and a series of runs played at once, one process each (--jobs).
// Counters: game seconds played per wall second, and the process's peak resident memory. The runs'
// requests go to a closed local port (the tests' overlay), so no engine's end waits on a lookup of
// the games host: what is measured is the game.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "app/velquin/HeadlessRunner.h"
#include "engine/log/Log.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The tests' overlay in the source tree above the benchmark; empty when it is not there.
std::filesystem::path LoopbackOverlay() {
    std::error_code error;
    for (std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
         !error && !dir.empty(); dir = dir.parent_path()) {
        const std::filesystem::path overlay = dir / "tests/app/data/LoopbackOverlay";
        if (std::filesystem::is_directory(overlay)) return overlay;
        if (dir == dir.root_path()) break;
    }
    return {};
}

velquin::Options AutoplayOptions(int levels) {
    velquin::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.seed = 1;
    options.seedGiven = true;
    const std::filesystem::path overlay = LoopbackOverlay();
    if (!overlay.empty()) options.overlays.push_back(overlay.string());
    return options;
}

void BM_AutoplayRun(benchmark::State& state) {
    engine::LogCapture quiet;
    const velquin::Options options = AutoplayOptions(static_cast<int>(state.range(0)));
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

// `--runs 20 --levels 30 --jobs N`: the wall time of the whole series, its report merged in seed order.
void BM_AutoplayRunsAtOnce(benchmark::State& state) {
    engine::LogCapture quiet;
    velquin::Options options = AutoplayOptions(30);
    options.runs = 20;
    options.jobs = static_cast<int>(state.range(0));
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!sink) {
        state.SkipWithError("no /dev/null");
        return;
    }
    double gameSeconds = 0.0;
    int levelsWon = 0;
    for (auto _ : state) {
        const velquin::AutoplaySeries series = velquin::PlayAutoplaySeries(options, sink, sink);
        if (series.notStarted || series.unfinished > 0 || series.report.runs.size() != 20u) {
            state.SkipWithError("a run did not start or finish");
            break;
        }
        for (const velquin::RunRecord& run : series.report.runs) {
            gameSeconds += run.gameSeconds;
            levelsWon += run.levelsWon;
        }
    }
    std::fclose(sink);
    const double runs = static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSeconds / runs;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["levels_won"] = levelsWon / runs;
}

BENCHMARK(BM_AutoplayRunsAtOnce)->Arg(1)->Arg(15)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
