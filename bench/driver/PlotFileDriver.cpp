// A fresh process that saves or opens one binary plot file, for timing from
// outside (the first read of a run pays for page faults and first-touch
// allocations that a benchmark's repeated reads do not):
//   tarvelin_plot_file_driver write PATH N   saves the benchmarks' plot of N points
//   tarvelin_plot_file_driver read PATH      reads it into an empty plot
//   tarvelin_plot_file_driver start          the same set-up, reading nothing
// Each prints the milliseconds of its own step and the page faults it took.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/PlotFile.h"
#include "../PlotFileFixture.h"
#include "AppState.h"

namespace {

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

int Usage() {
  std::fprintf(stderr, "usage: tarvelin_plot_file_driver write PATH N | read PATH | start\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if (mode == "write" && argc == 4) {
    tv::bench::MakePlotFilePlots(static_cast<int32_t>(std::atol(argv[3])));
  } else if ((mode == "read" && argc == 3) || (mode == "start" && argc == 2)) {
    tv::bench::MakePlotFilePlots(0);
  } else {
    return Usage();
  }
  const long faults = MinorFaults();
  const auto start = Clock::now();
  bool ok = true;
  if (mode == "write") {
    ok = tv::WritePlotFile(argv[2], 1);
  } else if (mode == "read") {
    std::string version;
    ok = tv::ReadPlotFile(argv[2], 2, version);
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("%s %.1f ms, %ld page faults, %d points\n", mode.c_str(), ms, MinorFaults() - faults,
              mode == "read" ? tv::App().plots.gPlotData(2).NumRows : 0);
  std::fflush(stdout);
  // The plot is not taken down: a program that has just opened a file goes on.
  _exit(ok ? 0 : 1);
}
