// A fresh process that saves or opens one binary plot file, for timing from
// outside (the first read of a run pays for page faults and first-touch
// allocations that a benchmark's repeated reads do not):
//   tarvelin_plot_file_driver write PATH N [THREADS]  saves the benchmarks' plot of N points
//   tarvelin_plot_file_driver read PATH [THREADS]     reads it into an empty plot
//   tarvelin_plot_file_driver start          the same set-up, reading nothing
//   tarvelin_plot_file_driver open PATH      the whole program (offscreen) started
//                                            with the file, until it is drawn
// Each prints the milliseconds of its own steps and the page faults they took.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <filesystem>

#include "../PlotFileFixture.h"
#include "AppState.h"
#include "data/PlotFile.h"
#include "shell/ui/ProgramRun.h"

namespace {

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tarvelin_plot_file_driver write PATH N [THREADS] | read PATH [THREADS] | "
               "start | open PATH\n");
  return 2;
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The program as a user starts it with a file, on an offscreen screen.
int OpenInProgram(const char* path) {
  const auto start = Clock::now();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static char name[] = "tarvelin";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  QApplication app(argc, argv);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "tarvelin_plot_file_driver";
  std::filesystem::create_directories(folder);
  tv::ProgramRun run((folder / "Tarvelin 9.ini").string());
  if (!run.Wire().empty()) return 1;
  const double startup = Since(start);
  const long faults = MinorFaults();
  const auto opening = Clock::now();
  run.Main(path);
  const double opened = Since(opening);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  std::printf("start-up %.1f ms, open %.1f ms, then drawn %.1f ms, %ld page faults, %d points\n",
              startup, opened, Since(opening), MinorFaults() - faults,
              tv::App().plots.CurrentRecord() ? tv::App().plots.CurrentRecord()->NumRows : 0);
  std::fflush(stdout);
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if (mode == "open" && argc == 3) return OpenInProgram(argv[2]);
  int threads = 0;
  if (mode == "write" && (argc == 4 || argc == 5)) {
    tv::bench::MakePlotFilePlots(static_cast<int32_t>(std::atol(argv[3])));
    if (argc == 5) threads = std::atoi(argv[4]);
  } else if ((mode == "read" && (argc == 3 || argc == 4)) || (mode == "start" && argc == 2)) {
    tv::bench::MakePlotFilePlots(0);
    if (argc == 4) threads = std::atoi(argv[3]);
  } else {
    return Usage();
  }
  tv::App().plots.fileThreads = threads;  // 0: one per core, as in the program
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
