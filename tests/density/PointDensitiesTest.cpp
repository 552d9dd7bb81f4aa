#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AppState.h"
#include "DensityTestPlot.h"
#include "density/PointDensities.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"

namespace tv {
namespace {

using density_test::FisherLines;
using density_test::Line;
using density_test::MainWindowLog;
using density_test::MakeDensityPlot;

class PointDensities : public ::testing::Test {
 protected:
  void TearDown() override { ResetAppState(); }
  PlotRecord& record() { return App().plots.gPlotData(1); }
  int32_t ClassOf(int32_t datum) { return App().plots.gPointDensityClass(1, datum); }
};

// The count as the plain walk makes it, with every row of the plot in reach:
// a group of rows at one position takes its size plus every other valid row
// of 1..bound within the cone of its first row.
std::vector<int32_t> ReferenceCounts(int32_t plot, int32_t bound) {
  const DataGrid& grid = App().plots.grdData(plot);
  const int32_t last = std::min(bound, grid.Rows() - 1);
  struct Row {
    double x, y;
    float p, t;
    bool valid;
  };
  std::vector<Row> rows(static_cast<std::size_t>(last) + 1);
  for (int32_t r = 1; r <= last; ++r)
    rows[r] = {Val(grid.TextMatrix(r, 1)), Val(grid.TextMatrix(r, 2)),
               static_cast<float>(ParseLocaleNumber(grid.TextMatrix(r, 3), DecimalIsComma())),
               static_cast<float>(ParseLocaleNumber(grid.TextMatrix(r, 4), DecimalIsComma())),
               grid.TextMatrix(r, 3) != "-9999"};
  std::vector<int32_t> counts(rows.size(), 0);
  for (int32_t i = 1; i <= last && rows[i].valid;) {
    int32_t end = i + 1;
    while (end <= last && rows[end].x == rows[i].x && rows[end].y == rows[i].y) ++end;
    int32_t count = end - i;
    for (int32_t r = 1; r <= last; ++r) {
      if ((r >= i && r < end) || !rows[r].valid) continue;
      double angle = 0;
      AngleBetweenLines(rows[i].p, rows[i].t, rows[r].p, rows[r].t, angle, false);
      if (std::fabs(static_cast<float>(angle)) <= 0.20033485f) ++count;
    }
    for (int32_t m = i; m < end; ++m) counts[m] = count;
    i = end;
  }
  return counts;
}

std::vector<int32_t> FastCounts(int32_t plot, int32_t bound) {
  const PlotStore& plots = App().plots;
  return PointDensityCounts(ReadDensityRows(plots.gPlotData(plot), plots.PointsOf(plot),
                                            plots.grdData(plot), bound, DecimalIsComma()),
                            bound);
}

TEST_F(PointDensities, CountsAreThoseOfThePlainConeTestOnRandomData) {
  struct Case {
    const char* name;
    double kappa;
    bool whole;
  };
  const Case cases[] = {{"clustered, whole degrees", 20, true},
                        {"clustered, fractional", 20, false},
                        {"uniform, whole degrees", 0, true},
                        {"uniform, fractional", 0, false},
                        {"tight cluster, whole degrees", 300, true}};
  uint32_t seed = 1;
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    for (const Case& c : cases) {
      std::vector<Line> lines = FisherLines(900, c.kappa, 30, 120, seed++);
      // Near-horizontal data to both ends of the net: neighbours across it.
      const std::vector<Line> edge = FisherLines(250, 40, 2, 178, seed++);
      lines.insert(lines.end(), edge.begin(), edge.end());
      const int32_t plot = MakeDensityPlot(net, lines, c.whole);
      const int32_t n = record().NumData;
      const std::vector<int32_t> want = ReferenceCounts(plot, n);
      EXPECT_EQ(FastCounts(plot, n), want) << c.name << ", net " << Code(net);
    }
  }
}

// Tenths of degrees as field data hold them: many lines on the primitive
// with their other ends among them (the same axis at the opposite trend),
// lines given again, and the same axes written as upward lines. The counts,
// the classes and the largest count are those of the plain cone test.
TEST_F(PointDensities, TenthsOnThePrimitiveRepeatedAndReversedCountAsThePlainConeTest) {
  uint32_t seed = 77;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    std::vector<Line> lines;
    for (int k = 0; k < 1500; ++k) {
      const double plunge = next(5) == 0 ? 0.0 : next(901) / 10.0;
      lines.push_back({plunge, next(3600) / 10.0});
    }
    for (int k = 0; k < 300; ++k) {
      const Line l = lines[next(1500)];
      const double opposite = std::fmod(l.trend + 180, 360);
      switch (next(3)) {
        case 0:
          lines.push_back(l);  // again
          break;
        case 1:
          lines.push_back(
              {0, l.plunge == 0 ? opposite : l.trend});  // the other end on the primitive
          break;
        default:
          lines.push_back({-l.plunge, opposite});  // the same axis upward
          break;
      }
    }
    const int32_t plot = MakeDensityPlot(net, lines, false);
    const int32_t n = record().NumData;
    const std::vector<int32_t> want = ReferenceCounts(plot, n);
    EXPECT_EQ(FastCounts(plot, n), want) << "net " << Code(net);
    const std::vector<DensityRow> rows = ReadDensityRows(
        record(), &App().plots.Points(plot), App().plots.grdData(plot), n, DecimalIsComma());
    const DensityClasses classes = PointDensityClasses(rows, n, n);
    const float base = PointDensityBase(n);
    int32_t most = 0, wrong = 0;
    for (std::size_t r = 1; r < want.size(); ++r) {
      most = std::max(most, want[r]);
      const int32_t cls =
          want[r] < 1 ? -1 : PointDensityClass(want[r], PointDensity(want[r], n), base);
      wrong += classes.classOf[r] != cls;
    }
    EXPECT_EQ(wrong, 0) << "net " << Code(net);
    EXPECT_EQ(classes.mostCount, most) << "net " << Code(net);
    // The data reach the primitive and repeat: some counts are far above one.
    EXPECT_GT(most, 60);
  }
}

// The classes narrowed only as far as they need are those of the exact
// counts, and so is the largest count: on data whose counts lie about the
// class steps (a uniform sample counts about 2 % of the data, a step), in
// clusters and across the net's edge, with repeated data.
TEST_F(PointDensities, ClassesAreThoseOfTheExactCounts) {
  struct Case {
    const char* name;
    int32_t n;
    double kappa;
    bool whole;
  };
  const Case cases[] = {{"uniform, fractional", 30000, 0, false},
                        {"uniform, whole degrees", 20000, 0, true},
                        {"clustered, fractional", 40000, 15, false},
                        {"tight cluster, whole degrees", 20000, 200, true},
                        {"few", 40, 5, true}};
  uint32_t seed = 40;
  for (const Case& c : cases) {
    std::vector<Line> lines = FisherLines(c.n, c.kappa, 40, 200, seed++);
    const std::vector<Line> edge = FisherLines(c.n / 10 + 1, 30, 1, 90, seed++);
    lines.insert(lines.end(), edge.begin(), edge.end());
    MakeDensityPlot(PlotType::kEqualArea, lines, c.whole);
    const int32_t n = record().NumData;
    const std::vector<DensityRow> rows = ReadDensityRows(
        record(), &App().plots.Points(1), App().plots.grdData(1), n, DecimalIsComma());
    const std::vector<int32_t> counts = PointDensityCounts(rows, n);
    const DensityClasses classes = PointDensityClasses(rows, n, n);
    ASSERT_EQ(classes.classOf.size(), counts.size()) << c.name;
    const float base = PointDensityBase(n);
    int32_t most = 0, wrong = 0;
    for (std::size_t r = 1; r < counts.size(); ++r) {
      most = std::max(most, counts[r]);
      const int32_t want =
          counts[r] < 1 ? -1 : PointDensityClass(counts[r], PointDensity(counts[r], n), base);
      if (classes.classOf[r] != want && ++wrong <= 5)
        ADD_FAILURE() << c.name << ": row " << r << " count " << counts[r] << " class "
                      << classes.classOf[r];
    }
    EXPECT_EQ(wrong, 0) << c.name;
    EXPECT_EQ(classes.mostCount, most) << c.name;
  }
}

TEST_F(PointDensities, AUniformSampleCountsTheConesShareOfTheHemisphere) {
  // The cone of half-angle 2 asin 0.1 covers 1 - cos = 2 % of the axes.
  MakeDensityPlot(PlotType::kEqualArea, FisherLines(20000, 0, 0, 0, 99), false);
  const std::vector<int32_t> counts = FastCounts(1, record().NumData);
  double sum = 0;
  for (std::size_t r = 1; r < counts.size(); ++r) sum += counts[r];
  const double share = sum / static_cast<double>(counts.size() - 1) / record().NumData;
  EXPECT_NEAR(share, 1 - std::cos(2 * std::asin(0.1)), 0.0005);
}

TEST_F(PointDensities, ClassesDoubleWithTheDensityOverTheBase) {
  struct Case {
    int32_t numData, count, want;
  };
  const Case cases[] = {
      {200, 2, 3},   // 1 %: at the base 1
      {200, 3, 3},   // 1.5 %
      {200, 4, 4},   // 2 %
      {30, 2, 4},    // 6.667 % over a base of 3: log2 2.222
      {250, 2, 2},   // 0.8 %: below the base
      {5, 5, 5},     // 100 % over a base of 20
      {200, 1, 0},   // isolated
      {1, 1, 0},     // a single datum
      {100, 64, 9},  // 64 % over a base of 1
  };
  for (const Case& c : cases) {
    const float density = PointDensity(c.count, c.numData);
    EXPECT_EQ(PointDensityClass(c.count, density, PointDensityBase(c.numData)), c.want)
        << c.count << " of " << c.numData;
  }
  EXPECT_EQ(PointDensityBase(30), 3.0f);
  EXPECT_EQ(PointDensityBase(200), 1.0f);
}

TEST_F(PointDensities, FiveIdenticalDataAndASingleOne) {
  MakeDensityPlot(PlotType::kEqualArea, std::vector<Line>(5, Line{40, 70}));
  CalcPointDensities();
  for (int32_t d = 1; d <= 5; ++d) EXPECT_EQ(ClassOf(d), 5);
  EXPECT_EQ(record().MaxPointDensity, 100.0f);

  MakeDensityPlot(PlotType::kEqualAngle, {Line{10, 10}});
  CalcPointDensities();
  EXPECT_EQ(ClassOf(1), 0);
  EXPECT_EQ(record().MaxPointDensity, 100.0f);
}

TEST_F(PointDensities, LinesWithinTheConeCountEachOtherWhereverTheyPlot) {
  // 11 degrees apart (the cone is 11.48): about 191 units apart in x on the
  // equal-area net; and 3 degrees apart as axes at the east and west ends.
  const std::vector<std::vector<Line>> pairs = {{{0, 0}, {0, 11}}, {{1, 85}, {2, 266}}};
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    for (const auto& lines : pairs) {
      std::vector<Line> data = lines;
      data.push_back({60, 240});  // far from both
      MakeDensityPlot(net, data);
      CalcPointDensities();
      EXPECT_EQ(ClassOf(1), 4) << "net " << Code(net);  // 2 of 3: 66.7 % over a base of 33
      EXPECT_EQ(ClassOf(2), 4);
      EXPECT_EQ(ClassOf(3), 0);
      EXPECT_FLOAT_EQ(record().MaxPointDensity, 200.0f / 3);
    }
  }
}

TEST_F(PointDensities, CombinedPAndTPlotsCountEveryRowAgainstTheNumberOfData) {
  MakeDensityPlot(PlotType::kEqualArea, std::vector<Line>(4, Line{20, 20}));
  record().AxisLabel = "P & T";
  record().NumData = 2;
  CalcPointDensities();
  EXPECT_EQ(record().MaxPointDensity, 200.0f);
  for (int32_t d = 1; d <= 4; ++d) EXPECT_EQ(ClassOf(d), 5);  // 200 % over a base of 50
}

TEST_F(PointDensities, InvalidRowsEndTheWalkAndAreNeverCounted) {
  MakeDensityPlot(PlotType::kEqualArea, {Line{30, 30}, Line{30, 31}, Line{30, 32}});
  DataGrid& grid = App().plots.grdData(1);
  // Datum 2 deleted: its row goes last, marked.
  for (int32_t r = 1; r <= 3; ++r)
    if (grid.TextMatrix(r, 0) == "2") {
      grid.SetTextMatrix(r, 1, "9999");
      grid.SetTextMatrix(r, 2, "9999");
      grid.SetTextMatrix(r, 3, "-9999");
    }
  grid.SortRows();
  record().NumData = 2;
  App().plots.gPointDensityClass(1, 2) = 77;
  CalcPointDensities();
  EXPECT_EQ(ClassOf(1), 4);  // 100 % over a base of 50
  EXPECT_EQ(ClassOf(3), 4);
  EXPECT_EQ(ClassOf(2), 77);
  EXPECT_EQ(record().MaxPointDensity, 100.0f);
}

TEST_F(PointDensities, ProgressIsShownAndPutAway) {
  MakeDensityPlot(PlotType::kEqualArea, FisherLines(50, 20, 40, 200, 5));
  MainWindowLog log;
  log.Install();
  CalcPointDensities();
  ASSERT_EQ(log.barsShown.size(), 1u);
  EXPECT_EQ(log.barsShown[0], std::make_pair(1, 51));
  ASSERT_GE(log.infoLines.size(), 2u);
  EXPECT_EQ(log.infoLines.front(), " Please wait - calculating point densities 1");
  EXPECT_EQ(log.infoLines.back(), "");
  EXPECT_EQ(log.values.front(), 1);
  EXPECT_EQ(log.barsHidden, 1);
  EXPECT_GE(record().MaxPointDensity, 100.0f / 50);
}

TEST_F(PointDensities, ALargePlotUpdatesTheWindowAFewHundredTimesAtMost) {
  MakeDensityPlot(PlotType::kEqualAngle, FisherLines(20000, 5, 40, 200, 6), false);
  MainWindowLog log;
  log.Install();
  CalcPointDensities();
  EXPECT_LE(log.values.size(), 201u);
  EXPECT_GE(log.values.size(), 100u);
  EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end()));
}

TEST_F(PointDensities, NoDataChangesNothing) {
  MakeDensityPlot(PlotType::kEqualArea, {Line{10, 10}});
  record().NumData = 0;
  record().MaxPointDensity = 12;
  App().plots.gPointDensityClass(1, 1) = 6;
  MainWindowLog log;
  log.Install();
  CalcPointDensities();
  EXPECT_TRUE(log.Untouched());
  EXPECT_EQ(record().MaxPointDensity, 12.0f);
  EXPECT_EQ(ClassOf(1), 6);
}

}  // namespace
}  // namespace tv
