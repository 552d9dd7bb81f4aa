// A page of ten plots laid out and printed to a PDF file as the print page
// prints it after Add All: ten nets of 40 to 250 planes on A4 upright, each
// with its statistics (advanced or plain), legend, count, a fabric name and a
// description of 30 words; and the same page with every text hidden, the
// nets alone. The layout of the texts is what the first costs beyond the
// second. The page is the program's own printer writing a PDF at 600 dpi.
#include <benchmark/benchmark.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "OpenedPlot.h"
#include "RasterSurface.h"
#include "StoredPlot.h"
#include "platform/qt/QtPrinter.h"
#include "platform/testing/FakePlatform.h"
#include "printing/PlotPrinting.h"
#include "printing/PrintPageModel.h"
#include "replot/Replot.h"
#include "shell/ControlState.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

constexpr int kPlots = 10;
constexpr int32_t kRows[kPlots] = {253, 40, 94, 33, 120, 60, 75, 50, 80, 140};
constexpr std::size_t kFabricView = 1, kDescriptionView = 2, kLegendView = 3, kCountView = 4,
                      kStatisticsView = 5;
constexpr int16_t kStatisticsButton = 5;

// The ten plots, drawn once so that their statistics are taken, with the
// texts of the case shown or hidden.
class TenPlots {
 public:
  TenPlots(bool advanced, bool texts) {
    InstallCoreHooks(App().hooks);
    PlotStore& plots = App().plots;
    plots.PrepareSlots(kPlots);
    const char* words[] = {"Quarry",  "north",  "face,",      "bench", "bedding", "planes",
                           "dipping", "gently", "south-east", "below", "the",     "sandstone"};
    for (int k = 0; k < kPlots; ++k) {
      const int32_t plot = plots.AddSlot();
      plots.gCurrentPlot = plot;
      bench::FillStoredPlot(plot, kRows[k], DataType::kPlanes, SymbolMode::kPoints,
                            static_cast<uint32_t>(100 + k), [](auto& next) {
                              const auto dip = static_cast<int32_t>(next(91));
                              const auto dir = static_cast<int32_t>(next(360));
                              return bench::StoredPoint{dip, dir, std::to_string(90 - dip),
                                                        std::to_string((dir + 180) % 360)};
                            });
      PlotRecord& r = plots.gPlotData(plot);
      r.StatsBoxMode = advanced ? kTrue16 : kFalse16;
      for (const std::size_t view :
           {kFabricView, kDescriptionView, kLegendView, kCountView, kStatisticsView})
        r.ViewOptions[view] = texts ? kTrue16 : kFalse16;
      const std::string n = std::to_string(plot);
      r.FabricText = "Cleavage" + n + ", Kirkby" + n + " Moor" + n + " Formation" + n;
      r.DescText = "Plot" + n;
      for (int i = 1; i < 30; ++i) r.DescText += " " + std::string(words[i % 12]) + n;
      pictures_.push_back(std::make_unique<RasterSurface>(400, 400));
      legends_.push_back(std::make_unique<RasterSurface>(120, 400));
      RasterSurface& net = *pictures_.back();
      net.Scale(-1100, 1100, 1100, -1100);
      legends_.back()->Scale(0, 0, 660, -2200);
      SetPlotPicture(plot, &net);
      SetLegendPicture(plot, legends_.back().get());
      ReplotActivePlot(true);
    }
    App().shell.toolbar.Button(ToolbarGroup::Display, kStatisticsButton).pressed = texts;
  }
  ~TenPlots() {
    for (int32_t plot = 1; plot <= kPlots; ++plot) {
      SetPlotPicture(plot, nullptr);
      SetLegendPicture(plot, nullptr);
    }
  }
  TenPlots(const TenPlots&) = delete;
  TenPlots& operator=(const TenPlots&) = delete;

 private:
  std::vector<std::unique_ptr<RasterSurface>> pictures_, legends_;
};

// Prints the page once: Add All's places for the ten plots on A4 upright,
// margins of 12 and 15 mm, to a PDF file; the texts that found no clear room.
std::size_t PrintTenPlots(const QString& pdf) {
  QtPrinter printer(nullptr, pdf);
  QPrinter& device = printer.Device();
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageOrientation(QPageLayout::Portrait);
  device.setPageMargins(QMarginsF(12, 15, 12, 15), QPageLayout::Millimeter);
  const double w = std::round(printer.PrintableWidth());
  const double h = std::round(printer.PrintableHeight());
  const CircleLayout layout = DefaultCircleLayout(kPlots, w, h, static_cast<float>(h / w),
                                                  static_cast<int32_t>(std::lround(w / 2)),
                                                  static_cast<int32_t>(std::lround(h / 2)));
  std::vector<PlacedPlot> placed;
  for (int k = 0; k < kPlots; ++k) {
    const auto& at = layout.places[static_cast<std::size_t>(k)];
    placed.push_back({k + 1, at[0] + layout.size / 2, at[1] + layout.size / 2,
                      static_cast<int32_t>(std::lround(layout.size * 10.0 / 11))});
  }
  Surface* page = printer.Page();
  if (!page) return 0;
  page->SetFont(App().settings.gFonts[4]);
  App().stereonet.printerPage = page;
  const std::vector<UnclearTexts> unclear = PrintPlotsOnPage(*page, placed);
  App().stereonet.printerPage = nullptr;
  printer.EndDoc();
  return unclear.size();
}

void PrintPage(benchmark::State& state, bool advanced, bool texts) {
  const bench::Application application;
  const FakePlatform platform;
  const TenPlots plots(advanced, texts);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("page.pdf");
  std::size_t unclear = 0;
  for (auto _ : state) {
    unclear = PrintTenPlots(pdf);
    QFile::remove(pdf);
  }
  state.counters["unclear_plots"] = static_cast<double>(unclear);
}

void TenAdvancedStatistics(benchmark::State& state) { PrintPage(state, true, true); }
void TenAdvancedStatisticsNetsOnly(benchmark::State& state) { PrintPage(state, true, false); }
void TenPlainStatistics(benchmark::State& state) { PrintPage(state, false, true); }
void TenPlainStatisticsNetsOnly(benchmark::State& state) { PrintPage(state, false, false); }

BENCHMARK(TenAdvancedStatistics)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TenAdvancedStatisticsNetsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TenPlainStatistics)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TenPlainStatisticsNetsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tv
