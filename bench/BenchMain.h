// The entry point of every benchmark program: Google Benchmark's own, except
// that a benchmark that could not run (it ended with SkipWithError: a tool or
// a device missing, a battle that did not start, pictures that differ) makes
// the program end with status 1 after naming it, so a run that measured
// nothing is never taken for a good one. Each benchmark executable includes
// this header once, from its one source file, and ends with
// GAME_BENCHMARK_MAIN() or calls runBenchmarks from its own main.
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

namespace benchmain {

// The display reporter the command line chose (--benchmark_format), with a
// note of every run that reported an error.
class ErrorNotingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit ErrorNotingReporter(benchmark::BenchmarkReporter* display) : m_display(display) {}

  bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) continue;
      const std::string line = run.benchmark_name() + ": " + run.error_message;
      if (m_failed.empty() || m_failed.back() != line) m_failed.push_back(line);
    }
    m_display->ReportRuns(runs);
  }
  void Finalize() override { m_display->Finalize(); }

  const std::vector<std::string>& failed() const { return m_failed; }

 private:
  benchmark::BenchmarkReporter* m_display;  // the library's own; not owned
  std::vector<std::string> m_failed;
};

}  // namespace benchmain

// Runs the benchmarks the command line selects; 0 when each one ran, 1 when
// one could not run (or the command line was not understood).
inline int runBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmain::ErrorNotingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failed().empty()) return 0;
  std::cerr << reporter.failed().size() << " benchmark(s) could not run:\n";
  for (const std::string& line : reporter.failed()) std::cerr << "  " << line << "\n";
  return 1;
}

#define GAME_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
