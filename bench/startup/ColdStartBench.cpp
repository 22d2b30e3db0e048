// Start-up of the executable as a player meets it: `velquin --headless --frames 1` as a process of its
// own, on a fresh data folder (a first launch) and again on the folder a first launch left (a later
// launch). Wall time per start, and the child's own processor time (user + system), which a loaded
// machine disturbs less. VQ_VELQUIN=PATH starts another build of the executable, to compare two.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

extern char** environ;

namespace {

const char* Executable() {
    const char* chosen = std::getenv("VQ_VELQUIN");
    return chosen && *chosen ? chosen : VQ_VELQUIN_EXE;
}

// Runs the executable once on the data folder; false when it could not start or did not exit 0.
bool RunVelquin(const std::string& dataDir, double& cpuSeconds) {
    std::vector<std::string> args = {Executable(), "--headless", "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Arg 0: a first launch on a fresh folder; 1: a later launch on the folder a first launch left.
void BM_ColdStart(benchmark::State& state) {
    const bool fresh = state.range(0) == 0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<engine::test::TempDirectory>("vq-start");
        const std::string dir = folder->Path().string();
        double unused = 0.0;
        const bool ready = fresh || RunVelquin(dir, unused);
        state.ResumeTiming();
        const bool ran = ready && RunVelquin(dir, cpuSeconds);
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
        if (!ran) {
            state.SkipWithError((std::string("velquin did not start and exit 0: ") + Executable()).c_str());
            return;
        }
    }
    state.counters["cpu_ms"] = 1e3 * cpuSeconds / static_cast<double>(state.iterations());
    state.SetLabel(fresh ? "fresh save" : "existing save");
}

BENCHMARK(BM_ColdStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
