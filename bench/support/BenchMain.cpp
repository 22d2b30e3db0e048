// The benchmarks' main: Google Benchmark's own, except that a benchmark whose set-up failed (it
// called SkipWithError) makes the run exit non-zero, so a broken set-up cannot pass for a figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Passes everything to the display reporter chosen by the command line and notes failed runs.
class FailureCountingReporter final : public benchmark::BenchmarkReporter {
public:
    explicit FailureCountingReporter(benchmark::BenchmarkReporter& display) : _display(display) {}

    bool ReportContext(const Context& context) override { return _display.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) _failed.push_back(run.benchmark_name() + ": " + run.error_message);
        _display.ReportRuns(runs);
    }
    void Finalize() override { _display.Finalize(); }

    const std::vector<std::string>& failed() const { return _failed; }

private:
    benchmark::BenchmarkReporter& _display;
    std::vector<std::string> _failed;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Owned by the library.
    FailureCountingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& failure : reporter.failed())
        std::fprintf(stderr, "set-up failed: %s\n", failure.c_str());
    return reporter.failed().empty() ? 0 : 1;
}
