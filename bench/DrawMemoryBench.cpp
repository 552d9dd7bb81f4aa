// The memory a plot picture keeps after a large drawing: 10^5 poles (dips and
// directions in tenths of degrees, so that nearly every one is a mark of its
// own) drawn as points on a square picture of the given side, as a replot
// draws them. kept_mb is the resident memory the process holds after the
// drawings beyond what it held before the picture was made, less the picture
// itself (picture_mb).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "AppState.h"
#include "StoredPlot.h"
#include "platform/qt/QImageSurface.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

constexpr double kMegabyte = 1 << 20;

// Resident bytes of this process.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Plot 1 of n poles as the loader leaves them: arrays, codes and sorted grid rows.
void MakePoles(int32_t n) {
  bench::MakeStoredPlot(n, DataType::kLines, SymbolMode::kPoints, 4321, [](auto& next) {
    const auto dip = static_cast<unsigned>(next(901));
    const auto dir = static_cast<unsigned>(next(3600));
    char plunge[16], azimuth[16];
    std::snprintf(plunge, sizeof plunge, "%u.%u", dip / 10, dip % 10);
    std::snprintf(azimuth, sizeof azimuth, "%u.%u", dir / 10, dir % 10);
    return bench::StoredPoint{static_cast<int32_t>(dip / 10), static_cast<int32_t>(dir / 10),
                              plunge, azimuth};
  });
}

void DrawMemory(benchmark::State& state) {
  constexpr int32_t kPoints = 100'000;
  const auto side = static_cast<int>(state.range(0));
  MakePoles(kPoints);
  const double before = ResidentBytes();
  double kept = 0;
  {
    QImageSurface net(side, side);
    net.Scale(-1100, 1100, 1100, -1100);
    net.SetBackColor(0xC0C0C0);
    net.SetFillColor(0xFFFFFF);
    net.Cls();
    SetPlotPicture(1, &net);
    for (auto _ : state) DrawPointRows(1, 1, kPoints, false);
    const double picture = static_cast<double>(net.Image().sizeInBytes());
    kept = ResidentBytes() - before - picture;
    state.counters["picture_mb"] = picture / kMegabyte;
    state.counters["kept_mb"] = kept / kMegabyte;
    state.counters["layer_mb_held"] =
        static_cast<double>(QImageSurface::LayerBytesHeld()) / kMegabyte;
    SetPlotPicture(1, nullptr);
  }
  ResetAppState();
}
BENCHMARK(DrawMemory)->Arg(800)->Arg(1500)->Arg(2500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tv
