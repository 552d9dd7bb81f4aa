#pragma once
// Plots for the saving and reading tests: a plot with something in every field
// a plot file carries, and a "probe" plot whose items all have their smallest
// size, so that item positions are known constants.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AppState.h"
#include "analysis/SmallCircleEntries.h"
#include "analysis/SmallCircles.h"
#include "data/PlotFile.h"
#include "data/PlotSlots.h"
#include "editing/AnnotationEntries.h"
#include "editing/Annotations.h"
#include "platform/testing/FakePlatform.h"
#include "shell/Wiring.h"

namespace tv::testing {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder {
  explicit TempFolder(const std::string& name)
      : path(fs::temp_directory_path() / ("tarvelin-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

// A fresh program with doubles for the platform, the core hooks and room for
// ten plots; the process's folder is put back afterwards (dialogs change it).
class PlotsTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallFakes();
    InstallCoreHooks(App().hooks);
    App().plots.PrepareSlots(10);
  }
  void TearDown() override {
    std::error_code ec;
    fs::current_path(startFolder_, ec);
  }

  // A new plot with the defaults of the run; it becomes the current plot.
  int32_t NewPlot() {
    NewPlotWindow();
    return App().plots.gCurrentPlot;
  }

 private:
  fs::path startFolder_ = fs::current_path();
};

// Points and grid rows of a plot: `rows` main points then overlays of the given
// row counts, every value distinct.
inline void FillPoints(int32_t plot, int32_t rows, std::initializer_list<int16_t> overlays) {
  PlotStore& store = App().plots;
  PlotRecord& r = store.gPlotData(plot);
  int32_t all = rows;
  for (int16_t m : overlays) all += m;
  int16_t flag = r.SecondaryDataType != SecondaryDataType::kNone ? kTrue16 : kFalse16;
  const int32_t saved = store.gCurrentPlot;
  store.gCurrentPlot = plot;
  EnsurePointArrays(flag, all);
  EnsureAuxPointArrays(0);
  EnsureAuxPointArrays(1);
  EnsureAuxPointArrays(2);
  store.gCurrentPlot = saved;
  r.NumRows = rows;
  r.NumAllRows = all;
  r.Overlays(0, 0) = static_cast<int16_t>(overlays.size());
  int k = 0;
  for (int16_t m : overlays) {
    ++k;
    r.Overlays(k, 0) = m;
    r.Overlays(k, 1) = static_cast<int16_t>(k + 1);
  }
  DataGrid& grid = store.grdData(plot);
  grid.SetRows(all + 1);
  for (int32_t i = 1; i <= all; ++i) {
    PointArrays& p = store.Points(plot);
    p.gDataDip(i) = i == 3 ? -9999 : (i * 7) % 90;
    p.gDataAz(i) = (i * 37) % 360;
    p.gPointDensityClass(i) = i % 5;
    p.gPointGridRow(i) = all + 1 - i;
    p.gPointSymbol(i) = i == 2 ? "" : "0701" + std::to_string(10 + i % 80);
    if (p.secCapacity() >= i) {
      p.gSecDip(i) = (i * 11) % 90;
      p.gSecAz(i) = (i * 13) % 360;
    }
    if (i <= rows) {
      if (p.appLineCapacity() >= i) {
        p.gAppLineDip(i) = (i * 3) % 90;
        p.gAppLineAz(i) = (i * 17) % 360;
      }
      if (p.appNumCapacity() >= i)
        p.gAppNumValue(i) = i == 4 ? -9999.0f : 0.25f * static_cast<float>(i);
      if (p.appTextCapacity() >= i) p.gAppNonNumValue(i) = i % 2 ? "schist" : "gneiss \xE9";
    }
    grid.SetTextMatrix(i, 0, std::to_string(i));
    grid.SetTextMatrix(i, 1, std::to_string(i * 10 - 500));
    grid.SetTextMatrix(i, 2, std::to_string(300 - i));
    grid.SetTextMatrix(i, 3, i == 5 ? "a long cell text of many characters" : "0.5236");
    grid.SetTextMatrix(i, 4, "1.047198");
  }
}

// Something in every field a plot file carries, and in some it does not.
inline void FillRichPlot(int32_t plot) {
  PlotStore& store = App().plots;
  PlotRecord& r = store.gPlotData(plot);
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kPlane;
  r.UseSecondary = kTrue16;
  r.SecondaryOverlay = 2;
  r.AnnotationsShown = kTrue16;
  r.LineAppended = kTrue16;
  r.NumericAppended = kTrue16;
  r.NonNumericAppended = kTrue16;
  r.AxisLabel = "P & T";
  r.FabricText = "S1 fabric";
  r.DescText = "Outcrop 12, north wall \xB0";
  r.PlotType = PlotType::kEqualAngle;
  r.DataType = DataType::kPlanes;
  r.SymbolMode = SymbolMode::kContours;
  r.SlipArrowMode = 1;
  FillPoints(plot, 10, {5, 3});
  r.NumData = 9;
  r.Overlays(0, 1) = 4;

  r.MaxPointDensity = 12.5f;
  r.DensityUnit = 0.37f;
  r.GridDataCount = 9;
  r.GridDivisions = 20;
  r.NumContourLevels = 4;
  for (int a = 0; a < 23; ++a)
    for (int b = 0; b < 23; ++b) r.GridCounts(a, b) = static_cast<int16_t>(a * 23 + b);
  r.GridCounts(30, 30) = 77;  // beyond the grid in use: not in the file
  for (int k = 0; k < 9; ++k)
    r.ContourLevels[static_cast<std::size_t>(k)] = static_cast<int16_t>(k * 3);
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      r.EigenStats(a, b) = 0.1f * static_cast<float>(a + 4 * b + 1);
      r.ShapeStats(a, b) = 0.3f * static_cast<float>(a - b);
    }
  r.ResultantStats = {0.5f, 1.25f, 0.125f};
  r.MeanPlunge = 0.75f;
  r.MeanAzimuth = 2.5f;
  r.UniformityStat = 31.4159;
  r.StatsBoxMode = kTrue16;

  const Tagged kinds[] = {Tagged(true), Tagged("30-120"),   Tagged(0.5235987755982988),
                          Tagged(2.0f), Tagged(int16_t{5}), Tagged(int32_t{70000}),
                          Tagged()};
  for (int row = 0; row < kGirdleRows; ++row)
    for (int c = 0; c < kGirdleCells; ++c) r.Girdles(c, row) = kinds[(row + c) % 7];

  r.RoseHalf = 2;
  r.RoseCode = 12;
  r.RoseAreaWeighted = kTrue16;
  r.ShowScaleNumbers = kFalse16;
  r.ShowMeanArrow = kTrue16;
  r.ShowMeanArc = kTrue16;
  r.SectorSize = 7.3;
  r.RoseStartAz = 3.7;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 2; ++b) {
      r.RoseScale(a, b) = a + b == 0 ? 0.0 : 1.1 * (a + 2 * b);
      r.RoseScaleValues(a, b) = 2.2 * (a + 2 * b + 1);
    }
  for (int a = 0; a < 7; ++a)
    for (int b = 0; b < 3; ++b) r.RoseTypeStats(a, b) = 0.7 * (a * 3 + b) + 0.01;
  r.RoseTypeStats(1, 0) = 3.5;
  r.RoseScaleSpec = "tick20";
  r.HistStyle = 1;
  r.SteppedSegments = kTrue16;
  r.SectorFraction = 80;
  r.ZeroCircle = 10;
  r.CircMedian = 123.456;
  r.CircMeanDeviation = 11.1;
  r.CircDispersion = 0.9;
  r.MeanMoments = {0.31, -0.42};
  r.MeanResultantLength = {0.61, 0.62};
  r.KappaEstimate = 4.4;
  r.CircSkewness = -0.2;
  r.CircKurtosis = 0.3;
  r.BiasOption = 2;
  r.BiasPlunge = -9999;
  r.BiasTrend = 45;
  r.BiasMinAngle = 7;
  r.MeanResultantDir = {1.234567891234, 2.345678912345};
  r.CircVariance = 0.39;
  r.CircStdDev = 55.5;
  r.AppNumName = "Length";
  r.AppNonNumName = "Rock";
  r.GroupedData = kTrue16;
  r.FoundTypes(0, 0) = Tagged(2.5);
  r.FoundTypes(1, 0) = Tagged("schist");
  r.FoundTypes(1, 1) = Tagged("gneiss");
  r.AppendedRange(0, 0) = 0.25;
  r.AppendedRange(1, 1) = 999999999999999.0;
  r.GridValueRange(0, 0) = -1.5;
  r.GridValueRange(1, 4) = 42.0;  // reserved: kept from the file
  r.AppendedMean = 1.375;
  r.AppendedStdDev = 0.75;
  r.NumClassified = 8;
  r.ClassifMode = ClassifMode::kByTextTypes;
  r.ClassifPlotType = 2;
  r.MinBackgroundValue = -999999999999999.0;
  r.ClassTable(0, 0) = Tagged(int32_t{3});
  r.ClassTable(1, 0) = Tagged(int32_t{2});
  r.ClassTable(2, 0) = Tagged(false);
  r.ClassTable(0, 1) = Tagged(1.5);
  r.ClassTable(2, 1) = Tagged("schist");
  r.ClassTable(0, 12) = Tagged(int16_t{3});
  for (int k = 1; k <= 5; ++k)
    r.ViewOptions[static_cast<std::size_t>(k)] = k % 2 ? kTrue16 : kFalse16;

  // Not in the file.
  r.ViewOptions[0] = kTrue16;
  r.OddSectorSize = 2.5;
  r.ParentPlot = 3;
  r.HeaderLine = "dip\tdipdir";
  r.NeedsRecalc = kTrue16;

  store.gGridValueKind(plot) = 1;
  for (int a = 0; a < kDensityNodes; a += 7)
    for (int b = 0; b < kDensityNodes; b += 5) {
      store.gGridValues(a, b, 0, plot) = a * 0.5 + b;
      store.gGridValues(a, b, 1, plot) = -999999999999999.0;
    }

  Annotations& notes = AnnotationsOf(r);
  notes.Add(100, -200, 3, 5, 2, std::nullopt, "3");
  auto line = notes.Add(-50, 60, kPolylineSymbol, 9, 1, int16_t{2}, "7");
  line->LineNodes()->Add(10, 20, "");
  line->LineNodes()->Add(30, -40, "");
  line->LineNodes()->Add(-500, 999, "");

  SmallCircles& sets = SmallCirclesOf(r);
  for (int k = 1; k <= kSmallCircleSets; ++k) {
    auto s = sets.Item(k);
    s->LineColour = static_cast<int16_t>(k + 10);
    s->lineStyle = static_cast<int16_t>(k % 3);
    s->LineWidth = static_cast<int16_t>(k);
    s->Visible = k % 2 == 1;
    s->LastPlotSects = static_cast<int16_t>(36 * k);
    s->Angle = k == 4 ? "" : std::to_string(10 * k);
    s->AxisAz = "N" + std::to_string(k) + "0E";
    s->AxisPl = std::to_string(k * 5);
  }
}

// The smallest plot file: no points, no texts, every tagged cell empty, no
// density grid, no annotations, four small-circle sets with empty texts.
inline void MakeProbePlot(int32_t plot) {
  PlotRecord& r = App().plots.gPlotData(plot);
  r.AppNumName.clear();
  r.AppNonNumName.clear();
  r.RoseScaleSpec.clear();
  r.Girdles.fill(Tagged());
  r.FoundTypes.fill(Tagged());
  r.ClassTable.fill(Tagged());
  r.GridDivisions = 0;
  for (const auto& s : SmallCirclesOf(r)) {
    s->Angle.clear();
    s->AxisAz.clear();
    s->AxisPl.clear();
  }
}

// Where the items of the probe plot's file stand (its layout with every item
// at its smallest width).
namespace probe {
inline constexpr std::size_t kNumAllRows = 14;      // item 3, third i32
inline constexpr std::size_t kOverlayCount = 48;    // item 8
inline constexpr std::size_t kGridDivisions = 64;   // item 11, fourth field
inline constexpr std::size_t kRoseType = 250;       // item 15, second i16
inline constexpr std::size_t kRoseStartAz32 = 264;  // item 16, second f32
inline constexpr std::size_t kRoseWhole = 278;      // item 17, second i16
inline constexpr std::size_t kPlacement = 302;      // item 19
inline constexpr std::size_t kStatsTwo = 322;       // item 20
inline constexpr std::size_t kAnnotations = 402;    // item 22
inline constexpr std::size_t kNames = 470;          // item 24
inline constexpr std::size_t kRoseStartAz = 550;    // item 26, last f64
inline constexpr std::size_t kRoseTotal = 742;      // item 27e, RoseTypeStats(1, 0)
inline constexpr std::size_t kViewOptions = 1014;   // item 29, after NumClassified
inline constexpr std::size_t kCircMedian = 1024;
inline constexpr std::size_t kClassifPlotType = 1032;
inline constexpr std::size_t kMarker = 1074;         // item 30
inline constexpr std::size_t kGroupedData = 375705;  // item 32b
inline constexpr std::size_t kSize = 375749;
}  // namespace probe

}  // namespace tv::testing
