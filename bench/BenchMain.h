#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench_support {

/// Passes every result on to the reporter that prints it and keeps the names of the benchmarks that could
/// not run (no window, nothing played), which Google Benchmark reports but does not count as a failure.
class FailureTally : public benchmark::BenchmarkReporter {
  public:
    explicit FailureTally(benchmark::BenchmarkReporter& shown) : shown_(shown) {}
    bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failed_.push_back(run.benchmark_name() + ": " + run.error_message);
        shown_.ReportRuns(runs);
    }
    void Finalize() override { shown_.Finalize(); }
    const std::vector<std::string>& failed() const { return failed_; }

  private:
    benchmark::BenchmarkReporter& shown_;
    std::vector<std::string> failed_;
};

/// A benchmark program's main: runs the benchmarks the command line selects and exits 1 when any of them
/// could not run, or none matched, so that `make bench` stops instead of passing over a missing figure.
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* shown = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::ConsoleReporter console;
    FailureTally tally(shown ? *shown : console);
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&tally);
    benchmark::Shutdown();
    for (const std::string& failure : tally.failed())
        std::fprintf(stderr, "could not run %s\n", failure.c_str());
    if (ran == 0) std::fprintf(stderr, "no benchmark ran\n");
    return tally.failed().empty() && ran > 0 ? 0 : 1;
}

}  // namespace bench_support
