#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SavedPlots.h"
#include "data/ClassAssignment.h"
#include "data/PlotFile.h"
#include "data/PlotFileCodec.h"
#include "data/WorkerPool.h"
#include "geometry/Numbers.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryStreams.h"
#include "platform/testing/GuardedBytes.h"

namespace tv {
namespace {

using namespace tv::testing;

void PutI16(std::string& bytes, std::size_t at, int16_t v) {
  bytes[at] = static_cast<char>(v & 0xFF);
  bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutI32(std::string& bytes, std::size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
int32_t GetI32(const std::string& bytes, std::size_t at) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<int32_t>(u);
}
int16_t GetI16(const std::string& bytes, std::size_t at) {
  return static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                              (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
std::string F32Bytes(float v) {
  const uint32_t u = std::bit_cast<uint32_t>(v);
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return s;
}
std::string F64Bytes(double v) {
  const uint64_t u = std::bit_cast<uint64_t>(v);
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return s;
}

// Every field a plot file carries, compared one by one.
void ExpectSameFileFields(const PlotRecord& a, const PlotRecord& b) {
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
  SAME(NumData);
  SAME(NumRows);
  SAME(NumAllRows);
  SAME(PrimaryDataType);
  SAME(SecondaryDataType);
  SAME(UseSecondary);
  SAME(SecondaryOverlay);
  SAME(AnnotationsShown);
  SAME(LineAppended);
  SAME(NumericAppended);
  SAME(NonNumericAppended);
  SAME(AxisLabel);
  SAME(FabricText);
  SAME(DescText);
  SAME(PlotType);
  SAME(DataType);
  SAME(SymbolMode);
  SAME(SlipArrowMode);
  SAME(Overlays);
  SAME(MaxPointDensity);
  SAME(DensityUnit);
  SAME(GridDataCount);
  SAME(GridDivisions);
  SAME(NumContourLevels);
  SAME(ContourLevels);
  SAME(ResultantStats);
  SAME(MeanResultantLength);
  SAME(MeanPlunge);
  SAME(MeanAzimuth);
  SAME(Girdles);
  SAME(RoseHalf);
  SAME(RoseCode);
  SAME(RoseAreaWeighted);
  SAME(ShowScaleNumbers);
  SAME(ShowMeanArrow);
  SAME(ShowMeanArc);
  SAME(SectorSize);
  SAME(RoseStartAz);
  SAME(RoseScaleValues);
  SAME(RoseTypeStats);
  SAME(BiasOption);
  SAME(BiasPlunge);
  SAME(BiasTrend);
  SAME(BiasMinAngle);
  SAME(MeanResultantDir);
  SAME(CircVariance);
  SAME(CircStdDev);
  SAME(UniformityStat);
  SAME(StatsBoxMode);
  SAME(AppNumName);
  SAME(AppNonNumName);
  SAME(RoseScaleSpec);
  SAME(HistStyle);
  SAME(SteppedSegments);
  SAME(SectorFraction);
  SAME(ZeroCircle);
  SAME(CircMeanDeviation);
  SAME(CircDispersion);
  SAME(CircSkewness);
  SAME(CircKurtosis);
  SAME(KappaEstimate);
  SAME(MeanMoments);
  SAME(AppendedRange);
  SAME(FoundTypes);
  SAME(ClassTable);
  SAME(ClassifMode);
  SAME(NumClassified);
  SAME(CircMedian);
  SAME(ClassifPlotType);
  SAME(MinBackgroundValue);
  SAME(AppendedMean);
  SAME(AppendedStdDev);
  SAME(GridValueRange);
  SAME(GroupedData);
#undef SAME
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(a.ViewOptions[k], b.ViewOptions[k]) << "ViewOptions " << k;
  for (int i = 1; i <= 3; ++i)
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(a.EigenStats(i, j), b.EigenStats(i, j));
      EXPECT_EQ(a.ShapeStats(i, j), b.ShapeStats(i, j));
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      if (i + j > 0) {
        EXPECT_EQ(a.RoseScale(i, j), b.RoseScale(i, j));
      }
  const int n = a.GridDivisions + 3;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) EXPECT_EQ(a.GridCounts(i, j), b.GridCounts(i, j));
}

void ExpectSamePoints(int32_t from, int32_t to) {
  PlotStore& store = App().plots;
  const PlotRecord& r = store.gPlotData(from);
  const PointArrays& a = store.Points(from);
  const PointArrays& b = store.Points(to);
  for (int32_t i = 1; i <= r.NumAllRows; ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_EQ(a.gDataDip(i), b.gDataDip(i));
    EXPECT_EQ(a.gDataAz(i), b.gDataAz(i));
    EXPECT_EQ(a.gPointDensityClass(i), b.gPointDensityClass(i));
    EXPECT_EQ(a.gPointGridRow(i), b.gPointGridRow(i));
    EXPECT_EQ(a.gPointSymbol(i), b.gPointSymbol(i));
    EXPECT_EQ(a.gSecDip(i), b.gSecDip(i));
    EXPECT_EQ(a.gSecAz(i), b.gSecAz(i));
    if (i > r.NumRows) continue;
    EXPECT_EQ(a.gAppLineDip(i), b.gAppLineDip(i));
    EXPECT_EQ(a.gAppLineAz(i), b.gAppLineAz(i));
    // Bit for bit: a NaN comes back as the NaN it was, -0 as -0.
    EXPECT_EQ(std::bit_cast<uint32_t>(a.gAppNumValue(i)),
              std::bit_cast<uint32_t>(b.gAppNumValue(i)));
    EXPECT_EQ(a.gAppNonNumValue(i), b.gAppNonNumValue(i));
  }
  const DataGrid& ga = store.grdData(from);
  const DataGrid& gb = store.grdData(to);
  ASSERT_EQ(ga.Rows(), gb.Rows());
  for (int32_t row = 1; row < ga.Rows(); ++row)
    for (int32_t c = 0; c < DataGrid::kColumns; ++c)
      EXPECT_EQ(ga.TextMatrix(row, c), gb.TextMatrix(row, c)) << row << "," << c;
}

class PlotFileTest : public PlotsTest {
 protected:
  void SetUp() override {
    PlotsTest::SetUp();
    App().hooks.plotWindowPlacement = [this](int32_t, PlotPlacement& p) {
      p = placement;
      return true;
    };
    App().hooks.setPlotWindowPlacement = [this](int32_t plot, const PlotPlacementChange& c) {
      placed.push_back({plot, c});
    };
    App().hooks.setPlotCaption = [this] { calls.push_back("caption"); };
    App().hooks.setPlotTextBox = [this](int32_t, PlotTextBox box, const std::string& text) {
      calls.push_back(std::string(box == PlotTextBox::Fabric ? "fabric " : "description ") + text);
    };
    App().hooks.showPlotTextBox = [this](int32_t, PlotTextBox box, bool shown) {
      calls.push_back(std::string(shown ? "show " : "hide ") +
                      (box == PlotTextBox::Fabric ? "fabric" : "description"));
    };
    App().hooks.buildStatisticsText = [this] { calls.push_back("statistics"); };
    App().hooks.buildAdvancedStatisticsText = [this] { calls.push_back("advanced statistics"); };
    App().hooks.updatePlotControls = [this] { calls.push_back("controls"); };
    App().hooks.pressResizeButton = [this](int32_t plot) {
      calls.push_back("resize " + std::to_string(plot));
    };
  }

  // The bytes of a plot's file.
  std::string Saved(int32_t plot, const std::string& name = "plot.tpx") {
    const std::string path = folder / name;
    EXPECT_TRUE(WritePlotFile(path, plot));
    return ReadAll(path);
  }

  // A file's bytes read into a new plot; the plot number, or 0 when the read failed.
  int32_t ReadIntoNewPlot(const std::string& bytes, std::string* version = nullptr) {
    const std::string path = folder / "read.tpx";
    WriteAll(path, bytes);
    const int32_t plot = NewPlot();
    std::string v;
    const bool ok = ReadPlotFile(path, plot, v);
    if (version) *version = v;
    return ok ? plot : 0;
  }

  // The plot saved on one thread, on three and on one per core, and each file
  // read back on as many: the files hold the same bytes, the plots read back
  // are the plot (check looks further at each) and save those bytes again.
  void SavedAndReadOnAnyThreads(int32_t source, const std::function<void(int32_t)>& check) {
    std::string one;
    for (int threads : {1, 3, 0}) {
      SCOPED_TRACE(threads);
      App().plots.fileThreads = threads;
      const std::string bytes = Saved(source);
      if (threads == 1) one = bytes;
      ASSERT_TRUE(bytes == one);
      const int32_t target = ReadIntoNewPlot(bytes);
      ASSERT_NE(target, 0);
      ExpectSamePoints(source, target);
      check(target);
      EXPECT_TRUE(Saved(target, "again.tpx") == one);
    }
  }

  // A probe plot's file with a value in the 64-bit field at at64 or, cut to a
  // version 8.0 file, in the 32-bit field at at32 that older versions keep it in.
  static std::string WithValue(const std::string& full, bool older, std::size_t at64,
                               std::size_t at32, double value) {
    if (!older) return std::string(full).replace(at64, 8, F64Bytes(value));
    std::string bytes = full.substr(0, probe::kNames);
    bytes.replace(3, 3, "8.0");
    return bytes.replace(at32, 4, F32Bytes(static_cast<float>(value)));
  }

  // The probe plot with something in the fields whose presence the version
  // decides; girdle row 0 holds a pole, which puts 16 bytes into item 14.
  int32_t VersionProbe() {
    const int32_t p = NewPlot();
    MakeProbePlot(p);
    PlotRecord& r = App().plots.gPlotData(p);
    r.Girdles(2, 0) = Tagged(0.5235987755982988);  // 30 degrees
    r.Girdles(3, 0) = Tagged(2.0943951023931957);  // 120 degrees
    r.MeanPlunge = 0.5f;
    r.MeanAzimuth = 1.5f;
    r.ResultantStats = {0.1f, 0.2f, 0.3f};
    r.UniformityStat = 7;
    r.StatsBoxMode = kTrue16;
    r.AnnotationsShown = kTrue16;
    for (int k = 1; k <= 5; ++k) r.ViewOptions[k] = kFalse16;
    r.CircMedian = 9;
    r.GroupedData = kTrue16;
    return p;
  }

  TempFolder folder{"plotfile"};
  PlotPlacement placement{0, 1200, 300, 6000, 4500};
  std::vector<std::pair<int32_t, PlotPlacementChange>> placed;
  std::vector<std::string> calls;
};

TEST_F(PlotFileTest, ARichPlotReadsBackFieldByFieldAndSavesAgainByteForByte) {
  const int32_t source = NewPlot();
  FillRichPlot(source);
  const std::string first = Saved(source);
  const int32_t target = ReadIntoNewPlot(first);
  ASSERT_NE(target, 0);

  PlotStore& plots = App().plots;
  const PlotRecord& a = plots.gPlotData(source);
  const PlotRecord& b = plots.gPlotData(target);
  ExpectSameFileFields(a, b);
  ExpectSamePoints(source, target);
  EXPECT_EQ(plots.gGridValueKind(target), 1);
  for (int i = 0; i < kDensityNodes; i += 3)
    for (int j = 0; j < kDensityNodes; j += 2)
      for (int k = 0; k < 2; ++k)
        EXPECT_EQ(plots.gGridValues(i, j, k, source), plots.gGridValues(i, j, k, target));
  EXPECT_EQ(AnnotationEntries(plots.gPlotData(source)), AnnotationEntries(plots.gPlotData(target)));
  SmallCircleEntries sa, sb;
  ASSERT_TRUE(SmallCircleSetEntries(plots.gPlotData(source), sa));
  ASSERT_TRUE(SmallCircleSetEntries(plots.gPlotData(target), sb));
  EXPECT_EQ(sa, sb);

  // What the file does not carry keeps the reading plot's own values.
  EXPECT_EQ(b.ViewOptions[0], kFalse16);
  EXPECT_EQ(b.OddSectorSize, 0);
  EXPECT_EQ(b.ParentPlot, 0);
  EXPECT_EQ(b.HeaderLine, "");
  EXPECT_EQ(b.NeedsRecalc, kFalse16);
  EXPECT_EQ(b.EigenStats(0, 1), 0);
  EXPECT_EQ(b.GridCounts(30, 30), 0);
  // The symbols the points were given, which the file does not hold: on this
  // plot classified by text the class of each main point's text ("schist" the
  // first type, the others "Other data" as a new plot keeps them), and on the
  // overlays their own.
  const PointArrays& read = plots.Points(target);
  for (int32_t i = 1; i <= b.NumAllRows; ++i) {
    const int16_t cls = i == 3 ? 0 : i % 2 == 1 ? 2 : 1;  // point 3 is invalid
    EXPECT_EQ(read.gPointBaseSymbol(i), i <= b.NumRows
                                            ? ClassSymbolCode(App().settings.SymbolArray, cls)
                                            : read.gPointSymbol(i))
        << i;
  }
  EXPECT_EQ(b.NumClassified, a.NumClassified);  // as the plot counted them

  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].first, target);
  EXPECT_EQ(placed[0].second.state, 0);
  EXPECT_EQ(placed[0].second.top, 1200);
  EXPECT_EQ(placed[0].second.height, 4500);

  EXPECT_EQ(Saved(target, "again.tpx"), first);
}

// FNV-1a over a file's bytes: a fingerprint of the bytes the program has
// always written for a plot.
uint64_t Fingerprint(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// A plot of many points whose grid cells hold every kind the grid keeps:
// whole numbers, floats in fixed and exponent forms, texts that only look like
// numbers, long texts, numbers set as numbers and the radians of a turn.
void FillManyPoints(int32_t plot) {
  FillRichPlot(plot);
  FillPoints(plot, 9000, {3000, 2500});
  PlotStore& store = App().plots;
  PointArrays& p = store.Points(plot);
  DataGrid& grid = store.grdData(plot);
  const char* floats[] = {"0.5236",  "1.047198",     "6.283185", "1.5E-05", "0.0001",
                          "1234567", "1.234568E+07", "-0.25",    "3.4E+38", "1E-45"};
  const char* lookalikes[] = {"0.10", "007", "-0", "+3", "1e5", "12345678", "", "n/a"};
  for (int32_t i = 1; i <= 14500; ++i) {
    p.gDataDip(i) = i % 97 == 0 ? -9999 : i % 91;
    p.gPointSymbol(i) =
        i % 4000 < 1500 ? "070105" : (i % 11 == 0 ? "" : "1207" + std::to_string(i % 13));
    if (i <= 9000) {
      p.gAppNonNumValue(i) =
          i % 5 == 0 ? std::string(i % 300, 'x') : "unit " + std::to_string(i % 7);
      p.gAppNumValue(i) = i % 9 == 0 ? -9999.0f : 0.001f * static_cast<float>(i * i);
    }
    grid.SetTextMatrix(i, 1, std::to_string((i * 7) % 2001 - 1000));
    grid.SetTextMatrix(i, 3, floats[i % 10]);
    grid.SetTextMatrix(i, 4, i % 7 == 0 ? lookalikes[(i / 7) % 8] : floats[(i / 3) % 10]);
    if (i % 1000 == 17) grid.SetTextMatrix(i, 2, std::string(400, 'g'));
    if (i % 1500 == 3) grid.SetNumber(i, 3, 0.1 * i);
    if (i % 1500 == 4) grid.SetNumber(i, 1, i + 0.5);
  }
  for (int32_t row = 12000; row < 12010; ++row)
    grid.SetTurnedCells(row, static_cast<int16_t>(row % 500), -7, 0.123456789, 2.5);
}

// The bytes of these plots' files are those the program wrote field by field
// before it wrote whole items at once; read back, they give the same plot.
TEST_F(PlotFileTest, FilesKeepTheirBytesAndReadBackWhole) {
  struct Case {
    const char* what;
    std::function<void(int32_t)> fill;
    bool comma;
    std::size_t size;
    uint64_t fingerprint;
    bool readsBack;  // the smallest plot's empty scale text opens as a new plot's
  };
  const Case cases[] = {
      {"smallest", MakeProbePlot, false, probe::kSize, 0x2ca0fd4111df713cull, false},
      {"rich", FillRichPlot, false, 378744, 0xfcb89cc1d88fc593ull, true},
      {"many points", FillManyPoints, false, 1799489, 0x1a30bab783cc7b72ull, true},
      {"many points, decimal comma", FillManyPoints, true, 1799489, 0x00353759fe6b6cc2ull, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedDecimalComma comma(c.comma);
    const int32_t source = NewPlot();
    c.fill(source);
    const std::string bytes = Saved(source);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(Fingerprint(bytes), c.fingerprint);
    if (!c.readsBack) continue;

    const int32_t target = ReadIntoNewPlot(bytes);
    ASSERT_NE(target, 0);
    ExpectSameFileFields(App().plots.gPlotData(source), App().plots.gPlotData(target));
    ExpectSamePoints(source, target);
    EXPECT_EQ(Saved(target, "again.tpx"), bytes);
  }
}

// Grid rows made and read on several threads give the bytes and the plot that
// one thread gives, floats of a second decimal separator included (they stay
// texts, as when read one after another).
TEST_F(PlotFileTest, ManyRowsGoOnSeveralThreadsAsOnOne) {
  const int32_t source = NewPlot();
  FillRichPlot(source);
  FillPoints(source, 30000, {6000, 4000});
  DataGrid& grid = App().plots.grdData(source);
  for (int32_t row = 1; row <= 40000; ++row) {
    grid.SetTextMatrix(row, 3,
                       row < 25000 ? SingleText(0.001f * static_cast<float>(row)) : "0,125");
    if (row % 977 == 0) grid.SetTextMatrix(row, 4, std::string(row % 5000, 'w'));
  }
  SavedAndReadOnAnyThreads(source, [](int32_t target) {
    EXPECT_EQ(App().plots.grdData(target).NumberAt(30000, 3), std::nullopt);
    EXPECT_EQ(App().plots.grdData(target).NumberAt(100, 3), 0.1);
  });
}

// A plot of many pieces of points and grid rows, with odd values where pieces
// meet: files written on several threads hold the bytes one thread writes,
// and read on several threads give the plot one thread gives.
TEST_F(PlotFileTest, ManyPiecesOnSeveralThreadsGiveTheBytesAndPlotOfOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const bool comma : {false, true}) {
    SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
    ScopedDecimalComma regional(comma);
    const int32_t source = NewPlot();
    FillRichPlot(source);
    FillPoints(source, 140000, {20000, 9000});
    PointArrays& p = App().plots.Points(source);
    DataGrid& grid = App().plots.grdData(source);
    const char* floats[] = {comma ? "0,5236" : "0.5236", "NaN", "-9999", "", "1E-45", "n/a",
                            comma ? "0.25" : "0,25"};
    for (int32_t i = 1; i <= 169000; ++i) {
      // One symbol across the first pieces' meeting, changing right at it.
      if (i > 60000 && i <= 65536) p.gPointSymbol(i) = "070105";
      if (i == 65537) p.gPointSymbol(i) = "";
      if (i % 7919 == 0) p.gDataDip(i) = -9999;
      if (i <= 140000) {
        if (i % 3001 == 0) p.gAppNumValue(i) = i % 2 ? nan : -nan;
        if (i % 5003 == 0) p.gAppNumValue(i) = -0.0f;
        if (i % 4099 == 0) p.gAppNonNumValue(i) = i % 2 ? "" : std::string(2000, 'q');
      }
      if (i % 811 == 0) grid.SetTextMatrix(i, 3 + i % 2, floats[(i / 811) % 7]);
      if (i % 16384 == 0) grid.SetTextMatrix(i, 0, std::string(5000, 'r'));
    }
    // The source draws its classes, as the plot read back does.
    AssignPointClasses(ClassifMode::kByTextTypes, App().plots.gPlotData(source), p,
                       App().settings.SymbolArray, comma);
    SavedAndReadOnAnyThreads(source, [&](int32_t target) {
      EXPECT_EQ(App().plots.Points(target).SymbolTextCount(), p.SymbolTextCount());
    });
  }
}

// A file of many points read on several threads, where the points and the
// grid rows are found on one thread and read on others, fails cleanly when it
// is cut anywhere among them or a text's length there is damaged.
TEST_F(PlotFileTest, ManyPointsCutOrDamagedFailCleanlyOnSeveralThreads) {
  const int32_t source = NewPlot();
  FillManyPoints(source);
  const std::string bytes = Saved(source);
  std::size_t points = 34;  // after the three texts of item 5 and item 6
  for (int k = 0; k < 3; ++k) points += 2 + static_cast<std::size_t>(GetI16(bytes, points));
  points += 8;
  const std::string firstRow(
      "\x01\x00"
      "1"
      "\x04\x00"
      "-993"
      "\x03\x00"
      "299"
      "\x08\x00"
      "1.047198"
      "\x06\x00"
      "0.5236",
      31);
  const std::size_t grid = bytes.find(firstRow);
  const std::size_t lastRow =
      bytes.find(std::string("\x05\x00"
                             "14500",
                             7));
  ASSERT_NE(grid, std::string::npos);
  ASSERT_NE(lastRow, std::string::npos);

  const PlotRecord& start = App().plots.gPlotData(NewPlot());
  WorkerPool pool(3);
  PlotReadContext cx;
  cx.threads = 3;
  cx.pool = &pool;
  auto read = [&](const std::string& b, std::size_t length) {
    PlotFileContents contents;
    contents.record = start;
    BinaryReader in(std::string_view(b).substr(0, length));
    return ReadPlotItems(in, cx, contents);
  };
  ASSERT_EQ(read(bytes, bytes.size()), PlotReadResult::Read);

  std::vector<std::size_t> cuts;
  for (std::size_t n = points; n < lastRow + 40; n += 1009) cuts.push_back(n);
  for (std::size_t at : {points, grid - 40, grid, lastRow})
    for (std::size_t n = at; n < at + 40; ++n) cuts.push_back(n);
  for (std::size_t n : cuts) ASSERT_EQ(read(bytes, n), PlotReadResult::Failed) << "cut at " << n;

  struct Damage {
    const char* what;
    std::size_t at;
  };
  const Damage damages[] = {{"the first point's symbol", points + 16},
                            {"the first row's number", grid},
                            {"the first row's plunge", grid + 2 + 1 + 2 + 4 + 2 + 3},
                            {"the last row's number", lastRow}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::string damaged = bytes;
    PutI16(damaged, d.at, -1);
    EXPECT_EQ(read(damaged, damaged.size()), PlotReadResult::Failed);
  }
}

// A grid row's text lengths are read without weighing each against the end
// while a whole row of the longest texts still fits in what is left. A
// negative length there, each leading to the next, fails the read before it
// leads past the file's end, read on one thread or on several.
TEST_F(PlotFileTest, ADamagedRowLengthFarFromTheEndFailsBeforeReadingPastIt) {
  const int32_t source = NewPlot();
  FillRichPlot(source);
  constexpr int32_t kRows = 400;
  FillPoints(source, kRows, {});
  DataGrid& grid = App().plots.grdData(source);
  auto lastText = [](int32_t row) {
    return "row " + std::to_string(row) + "|" + std::string(1000, 'w');
  };
  for (int32_t row = 1; row <= kRows; ++row) grid.SetTextMatrix(row, 4, lastText(row));
  // Cut to a 9.2 file: the grid rows end a few kilobytes before the file does.
  const std::string full = Saved(source);
  const std::size_t marker = full.find("9.51 ");
  ASSERT_NE(marker, std::string::npos);
  std::string bytes = full.substr(0, marker - 42);
  bytes.replace(3, 3, "9.2");

  // A row still a row of the longest texts (5 x 32,769 bytes) from the end,
  // but near enough for three lengths of -1, each read where the one before
  // leads, to lead past it.
  constexpr std::size_t kLongestRow = 5 * (2 + 32767);
  constexpr std::size_t kLed = 2 + 0xFFFF;  // where a length of -1 read as 16 bits leads
  std::size_t row = 0;
  std::size_t from = 0;
  for (int32_t k = 1; k < kRows && row == 0; ++k) {
    const std::string text = lastText(k);
    from = bytes.find(text, from);
    ASSERT_NE(from, std::string::npos);
    const std::size_t next = from + text.size();
    if (bytes.size() - next <= 3 * kLed) row = next;
  }
  ASSERT_NE(row, 0u);
  ASSERT_GE(bytes.size() - row, kLongestRow);
  std::string damaged = bytes;
  for (std::size_t k = 0; k < 3; ++k) PutI16(damaged, row + k * kLed, -1);

  const PlotRecord& start = App().plots.gPlotData(NewPlot());
  WorkerPool pool(3);
  for (WorkerPool* threads : {static_cast<WorkerPool*>(nullptr), &pool}) {
    SCOPED_TRACE(threads ? "several threads" : "one thread");
    PlotReadContext cx;
    cx.pool = threads;
    auto read = [&](const std::string& b) {
      const GuardedBytes guarded(b);
      EXPECT_TRUE(guarded.ok());
      PlotFileContents contents;
      contents.record = start;
      BinaryReader in(guarded.view());
      return ReadPlotItems(in, cx, contents);
    };
    EXPECT_EQ(read(bytes), PlotReadResult::Read);
    EXPECT_EQ(read(damaged), PlotReadResult::Failed);
  }
}

TEST_F(PlotFileTest, TheSmallestFileHoldsEveryItemAtItsWidth) {
  const int32_t p = NewPlot();
  MakeProbePlot(p);
  const std::string bytes = Saved(p);
  ASSERT_EQ(bytes.size(), probe::kSize);
  EXPECT_EQ(bytes.substr(0, 6), "bin9.5");
  EXPECT_EQ(bytes.substr(probe::kMarker, 5), "9.51 ");

  // A density grid of 20 divisions adds its 23 x 23 counts and nothing else.
  App().plots.gPlotData(p).GridDivisions = 20;
  EXPECT_EQ(Saved(p).size(), probe::kSize + 2 * 23 * 23);
}

TEST_F(PlotFileTest, OlderRoseTypesAndTheRoseTotalAreWrittenInTheirOlderForms) {
  struct Case {
    int16_t roseCode, olderType;
    double total;
    int16_t whole;
  };
  const Case cases[] = {{0, 0, 2.5, 2},
                        {1, 1, 3.5, 4},
                        {2, 3, 40000, 32000},
                        {3, 4, -7.5, -8},
                        {12, 0, 32000, 32000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roseCode);
    const int32_t p = NewPlot();
    MakeProbePlot(p);
    PlotRecord& r = App().plots.gPlotData(p);
    r.RoseCode = c.roseCode;
    r.RoseTypeStats(1, 0) = c.total;
    const std::string bytes = Saved(p);
    EXPECT_EQ(GetI16(bytes, probe::kRoseType), c.olderType);
    EXPECT_EQ(GetI16(bytes, probe::kRoseWhole), c.whole);
    EXPECT_EQ(GetI16(bytes, probe::kNames), c.roseCode);
  }
}

TEST_F(PlotFileTest, AWriteThatCannotFinishLeavesThePreviousFileAndNamesTheReason) {
  const int32_t p = NewPlot();
  MakeProbePlot(p);
  const std::string path = folder / "kept.tpx";
  WriteAll(path, "the previous file");

  // A text too long to be counted in 16 bits cannot be stored.
  App().plots.gPlotData(p).FabricText.assign(32768, 'x');
  EXPECT_FALSE(WritePlotFile(path, p));
  EXPECT_EQ(ReadAll(path), "the previous file");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind(
                "For some unknown reason this data can't be save to the specified file\r\n"
                "Check that that the destination drive is available\r\n",
                0),
            0u);
  EXPECT_NE(boxes.shown[0].text.find(path), std::string::npos);
  EXPECT_NE(boxes.shown[0].text.find("a text of more than 32767 characters"), std::string::npos);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  App().plots.gPlotData(p).FabricText.clear();

  // A crash between writing and renaming, as the file layer sees it.
  struct RenameFails : FileWriteLayer {
    bool Rename(const std::string&, const std::string&, std::string& error) override {
      error = "Input/output error";
      return false;
    }
  } layer;
  {
    ScopedFileWriteLayer scoped(layer);
    EXPECT_FALSE(WritePlotFile(path, p));
  }
  EXPECT_EQ(ReadAll(path), "the previous file");
  EXPECT_NE(boxes.shown.back().text.find("Input/output error"), std::string::npos);
  std::size_t left = 0;
  for (const auto& e : fs::directory_iterator(folder.path)) left += e.is_regular_file();
  EXPECT_EQ(left, 1u);  // no temporary file left behind

  // Tags are written as their leading number.
  Annotations& notes = AnnotationsOf(App().plots.gPlotData(p));
  notes.Add(0, 0, 1, 1, 1, std::nullopt, "12");
  notes.Add(0, 0, 1, 1, 1, std::nullopt, "north");
  const std::string bytes = Saved(p);
  EXPECT_EQ(GetI16(bytes, probe::kAnnotations + 4 + 12), 12);
  EXPECT_EQ(GetI16(bytes, probe::kAnnotations + 4 + 16 + 12), 0);
}

TEST_F(PlotFileTest, OlderVersionsReadWhatTheyHoldAndFillInTheRest) {
  const int32_t source = VersionProbe();
  const std::string full = Saved(source);
  constexpr std::size_t kPole = 16;  // girdle row 0's pole in item 14

  struct Case {
    std::string version;
    std::size_t end;  // where a file of that version ends
    bool placement, stats, marks, names, viewOptions, median, tail, grouped;
  };
  const Case cases[] = {
      {"7.0", probe::kPlacement + kPole, false, false, false, false, false, false, false, false},
      {"7.1", probe::kStatsTwo + kPole, true, false, false, false, false, false, false, false},
      {"8.0", probe::kNames + kPole, true, true, true, false, false, false, false, false},
      {"9.0", probe::kViewOptions + kPole, true, true, true, true, false, false, false, false},
      {"9.1", probe::kCircMedian + kPole, true, true, true, true, true, false, false, false},
      {"9.2", probe::kClassifPlotType + kPole, true, true, true, true, true, true, false, false},
      {"9.4", probe::kGroupedData + kPole, true, true, true, true, true, true, true, false},
      {"9.5", probe::kSize + kPole, true, true, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::string bytes = full.substr(0, c.end);
    bytes.replace(3, 3, c.version);
    if (c.version == "9.4") bytes.replace(probe::kMarker + kPole, 5, "9.43 ");
    placed.clear();
    std::string version;
    const int32_t p = ReadIntoNewPlot(bytes, &version);
    ASSERT_NE(p, 0);
    const PlotRecord& r = App().plots.gPlotData(p);
    EXPECT_EQ(version, c.tail ? (c.version == "9.4" ? "9.43 " : "9.51 ") : c.version);
    EXPECT_EQ(placed.size(), c.placement ? 1u : 0u);
    EXPECT_EQ(r.UniformityStat, c.stats ? 7 : -1);
    EXPECT_EQ(r.StatsBoxMode, c.stats ? kTrue16 : kFalse16);
    EXPECT_EQ(r.ResultantStats[0], c.stats ? 0.1f : 0.5f);
    EXPECT_EQ(r.ResultantStats[1], c.stats ? 0.2f : 1.5f);
    EXPECT_EQ(r.AnnotationsShown, c.marks ? kTrue16 : kFalse16);
    if (c.marks) {
      EXPECT_EQ(r.Girdles(1, 10), Tagged());
    } else {
      EXPECT_EQ(r.Girdles(1, 10), Tagged("30-120"));
      EXPECT_EQ(r.Girdles(2, 10), Tagged(0.5235987755982988));
    }
    EXPECT_EQ(r.AppNumName, c.names ? "" : "Length");
    EXPECT_EQ(r.AppNonNumName, c.names ? "" : "Type");
    EXPECT_EQ(r.ViewOptions[3], c.viewOptions ? kFalse16 : kTrue16);
    EXPECT_EQ(r.CircMedian, c.median ? 9 : -1);
    EXPECT_EQ(r.GroupedData, c.grouped ? kTrue16 : kFalse16);
    EXPECT_EQ(r.Girdles(0, 6), c.grouped ? Tagged() : Tagged(false));  // rows 6 to 8: 9.5 on
  }
}

TEST_F(PlotFileTest, FilesBefore9HoldAppendedTextsAsNumbersAndTheOlderRoseTypes) {
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  PlotRecord& r = App().plots.gPlotData(source);
  r.NonNumericAppended = kTrue16;
  FillPoints(source, 1, {});
  App().plots.Points(source).gPointSymbol(1) = "";
  App().plots.Points(source).gAppNonNumValue(1) = "";
  for (int c = 0; c < DataGrid::kColumns; ++c) App().plots.grdData(source).SetTextMatrix(1, c, "");
  const std::string full = Saved(source);
  constexpr std::size_t kPoint = 20 + 10;     // one point and its grid row
  constexpr std::size_t kText = 48 + 16 + 2;  // the point's appended text

  struct Case {
    int16_t olderType;
    bool comma;
    int16_t roseCode;
    std::string text;
    bool notice;
  };
  const Case cases[] = {
      {4, false, 3, "2.5", false}, {2, true, 0, "2,5", true}, {1, false, 1, "2.5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.olderType);
    ScopedDecimalComma comma(c.comma);
    std::string bytes = full.substr(0, probe::kNames + kPoint);
    bytes.replace(3, 3, "8.0");
    PutI16(bytes, probe::kRoseType + kPoint, c.olderType);
    bytes.replace(kText, 2, F32Bytes(2.5f));
    boxes.shown.clear();
    const int32_t p = ReadIntoNewPlot(bytes);
    ASSERT_NE(p, 0);
    EXPECT_EQ(App().plots.Points(p).gAppNonNumValue(1), c.text);
    EXPECT_EQ(App().plots.gPlotData(p).RoseCode, c.roseCode);
    ASSERT_EQ(boxes.shown.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      EXPECT_EQ(boxes.shown[0].text,
                "This .tpx file was saved in a previous version of Tarvelin.\r\n"
                "To repeat the weighting used on the original plot you will have to replot "
                "the diagram.");
    }
  }
}

TEST_F(PlotFileTest, TheWindowTakesTheStoredStateAndOnlyPlausibleSizes) {
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  const std::string full = Saved(source);
  struct Case {
    int32_t state, width, height;
    bool hasWidth, hasHeight, hasTop;
  };
  const Case cases[] = {{2, 9000, 9000, false, false, false},
                        {1, 9000, 9000, false, false, false},
                        {0, 480, 3000, false, true, true},
                        {0, 501, 500, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    std::string bytes = full;
    PutI32(bytes, probe::kPlacement, c.state);
    PutI32(bytes, probe::kPlacement + 12, c.width);
    PutI32(bytes, probe::kPlacement + 16, c.height);
    placed.clear();
    ASSERT_NE(ReadIntoNewPlot(bytes), 0);
    ASSERT_EQ(placed.size(), 1u);
    const PlotPlacementChange& got = placed[0].second;
    EXPECT_EQ(got.state, c.state);
    EXPECT_EQ(got.top.has_value(), c.hasTop);
    EXPECT_EQ(got.width.has_value(), c.hasWidth);
    EXPECT_EQ(got.height.has_value(), c.hasHeight);
    if (c.hasHeight) {
      EXPECT_EQ(*got.height, c.height);
    }
  }
}

// A window a stored place put far off screen can come back a little further
// out once the screen's pixels have rounded it: it is written at the edge of
// the range, never refused.
TEST_F(PlotFileTest, AWindowPlacedBeyond32BitsIsWrittenAtTheEdge) {
  const int32_t p = NewPlot();
  MakeProbePlot(p);
  const struct {
    double twips;
    int32_t written;
  } cases[] = {{2147483650.0, INT32_MAX},
               {-2147483650.0, INT32_MIN},
               {std::numeric_limits<double>::quiet_NaN(), 0},
               {1234.5, 1234}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twips);
    placement = PlotPlacement{0, c.twips, c.twips, 6000, 4500};
    const std::string bytes = Saved(p);
    EXPECT_EQ(GetI32(bytes, probe::kPlacement + 4), c.written);  // top
    EXPECT_EQ(GetI32(bytes, probe::kPlacement + 8), c.written);  // left
  }
}

TEST_F(PlotFileTest, AnnotationsComeBackWhole) {
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  Annotations& notes = AnnotationsOf(App().plots.gPlotData(source));
  auto line = notes.Add(5, 6, kPolylineSymbol, 3, 1, std::nullopt, "1");
  line->LineNodes()->Add(7, 8, "");
  line->LineNodes()->Add(9, 10, "");
  notes.Add(1, 2, 4, 3, 2, std::nullopt, "one");  // stored as tag 0
  notes.Add(3, 4, 4, 3, 2, std::nullopt, "two");  // stored as tag 0 too

  // Read twice over: the line keeps its three nodes, and both tags 0 survive.
  int32_t p = ReadIntoNewPlot(Saved(source));
  ASSERT_NE(p, 0);
  p = ReadIntoNewPlot(Saved(p));
  ASSERT_NE(p, 0);
  const std::vector<AnnotationEntry> got = AnnotationEntries(App().plots.gPlotData(p));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].nodes, (std::vector<std::array<int16_t, 2>>{{5, 6}, {7, 8}, {9, 10}}));
  EXPECT_EQ(got[1].Tag, "0");
  EXPECT_EQ(got[2].Tag, "2");  // the lowest number free
  EXPECT_EQ(got[2].X, 3);
  EXPECT_TRUE(got[1].nodes.empty());
}

// A tag is only a key: one beyond 16 bits is written as the nearest 16-bit
// number, and reading gives a number already taken the lowest free one.
TEST_F(PlotFileTest, TagsBeyond16BitsAreWrittenAsTheNearestAndReadBackUnique) {
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  Annotations& notes = AnnotationsOf(App().plots.gPlotData(source));
  const struct {
    const char* tag;
    int16_t written;
    const char* readBack;
  } cases[] = {{"12", 12, "12"},
               {"40000", 32767, "32767"},
               {"-40000", -32768, "-32768"},
               {"32767", 32767, "1"},
               {"north", 0, "0"}};
  for (const auto& c : cases) notes.Add(0, 0, 1, 1, 1, std::nullopt, c.tag);
  const std::string bytes = Saved(source);
  const int32_t p = ReadIntoNewPlot(bytes);
  ASSERT_NE(p, 0);
  const std::vector<AnnotationEntry> got = AnnotationEntries(App().plots.gPlotData(p));
  ASSERT_EQ(got.size(), std::size(cases));
  for (std::size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE(cases[k].tag);
    EXPECT_EQ(GetI16(bytes, probe::kAnnotations + 4 + 16 * k + 12), cases[k].written);
    EXPECT_EQ(got[k].Tag, cases[k].readBack);
  }
}

// Many annotations saved under one tag (all numbered 0, say) each get a key of
// their own without the read slowing to a crawl, and the plot saves again.
TEST_F(PlotFileTest, ManyAnnotationsSharingATagOpenAndSaveAgain) {
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  std::string bytes = Saved(source);
  constexpr int32_t kCount = 40000;
  std::string annotations(4 + 16 * static_cast<std::size_t>(kCount), '\0');
  PutI32(annotations, 0, kCount);
  for (int32_t k = 0; k < kCount; ++k) {
    const std::size_t at = 4 + 16 * static_cast<std::size_t>(k);
    PutI16(annotations, at, static_cast<int16_t>(k % 1000));  // X
    PutI16(annotations, at + 4, 1);                           // a symbol
    PutI16(annotations, at + 12, 5);                          // the shared tag
  }
  bytes.replace(probe::kAnnotations, 4, annotations);
  const std::string path = folder / "many.tpx";
  WriteAll(path, bytes);
  const int32_t p = NewPlot();
  ASSERT_EQ(OpenBinaryPlot(path), OpenResult::kOpened);
  const std::vector<AnnotationEntry> got = AnnotationEntries(App().plots.gPlotData(p));
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(got[0].Tag, "5");
  EXPECT_EQ(got[1].Tag, "1");
  EXPECT_EQ(got[5].Tag, "6");  // 5 is taken
  EXPECT_EQ(got.back().Tag, std::to_string(kCount));
  EXPECT_EQ(got.back().X, (kCount - 1) % 1000);
  const int32_t again = ReadIntoNewPlot(Saved(p, "again.tpx"));
  ASSERT_NE(again, 0);
  EXPECT_EQ(AnnotationsOf(App().plots.gPlotData(again)).Count(), kCount);
  EXPECT_TRUE(boxes.shown.empty());
}

// A rose total no plot could have (not a number, or beyond 16 bits below) opens
// and saves again; older versions read the nearest 16-bit number of it.
TEST_F(PlotFileTest, AnImpossibleRoseTotalOpensAndSavesAgain) {
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  const std::string full = Saved(source);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    double total;
    int16_t whole;
  } cases[] = {{"not a number", nan, 0},
               {"below 16 bits", -40000, -32768},
               {"minus infinity", -inf, -32768},
               {"plus infinity", inf, 32000},
               {"half below the range", -32768.5, -32768}};
  for (const auto& c : cases) {
    for (bool older : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (older ? ", version 8.0" : ", version 9.5"));
      // Before 9.0 the total stands only in item 17, as a 32-bit float.
      const std::string path = folder / "rose.tpx";
      WriteAll(path, WithValue(full, older, probe::kRoseTotal, probe::kRoseWhole + 2, c.total));
      const int32_t p = NewPlot();
      boxes.shown.clear();
      ASSERT_EQ(OpenBinaryPlot(path), OpenResult::kOpened);
      const std::string saved = Saved(p, "saved.tpx");
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_EQ(GetI16(saved, probe::kRoseWhole), c.whole);
      const int32_t again = ReadIntoNewPlot(saved);
      ASSERT_NE(again, 0);
      const double total = App().plots.gPlotData(again).RoseTypeStats(1, 0);
      if (std::isnan(c.total)) {
        EXPECT_TRUE(std::isnan(total));
      } else {
        EXPECT_EQ(total, c.total);
      }
    }
  }
}

// A rose start azimuth that is no number at all would send the rose's sectors
// astray: it opens as a new plot's 0, a finite one as it was stored.
TEST_F(PlotFileTest, AStartAzimuthThatIsNoNumberOpensAsZero) {
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  const std::string full = Saved(source);
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double stored, read;
  } cases[] = {{std::numeric_limits<double>::quiet_NaN(), 0},
               {inf, 0},
               {-inf, 0},
               {45.5, 45.5},
               {-0x1p100, -0x1p100}};
  for (const auto& c : cases) {
    for (bool older : {false, true}) {
      SCOPED_TRACE(std::to_string(c.stored) + (older ? ", version 8.0" : ", version 9.5"));
      // Before 9.0 the start azimuth stands only in item 16, as a 32-bit float.
      const int32_t p = ReadIntoNewPlot(
          WithValue(full, older, probe::kRoseStartAz, probe::kRoseStartAz32, c.stored));
      ASSERT_NE(p, 0);
      EXPECT_EQ(App().plots.gPlotData(p).RoseStartAz, c.read);
    }
  }
}

// The rose scale text names its kind in its first four letters; a text that
// names none (too short for drawing to keep its kind apart from the interval it
// writes after it) opens as the scale of a new plot.
TEST_F(PlotFileTest, AScaleTextThatNamesNoKindOpensAsANewPlotsScale) {
  App().settings.RoseScaleType = "circauto";
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  const std::string full = Saved(source);
  constexpr std::size_t kScaleText = probe::kNames + 6;  // after the code and two empty names
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {{"", "circauto"},  {"25", "circauto"},   {"ab25", "circauto"},
               {"tick", "tick"},  {"tick20", "tick20"}, {"CIRCauto", "CIRCauto"},
               {"circ5", "circ5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string bytes = full;
    std::string text(2, '\0');
    PutI16(text, 0, static_cast<int16_t>(std::strlen(c.stored)));
    bytes.replace(kScaleText, 2, text + c.stored);
    const int32_t p = ReadIntoNewPlot(bytes);
    ASSERT_NE(p, 0);
    EXPECT_EQ(App().plots.gPlotData(p).RoseScaleSpec, c.read);
  }
}

TEST_F(PlotFileTest, ReadingRestoresTheSetsLastDrawingAndResetsTheRoseScale) {
  const int32_t source = NewPlot();
  FillRichPlot(source);
  App().plots.gPlotData(source).RoseScale(0, 0) = 5;
  const int32_t p = ReadIntoNewPlot(Saved(source));
  ASSERT_NE(p, 0);
  PlotRecord& r = App().plots.gPlotData(p);
  EXPECT_EQ(r.RoseScale(0, 0), 0);
  auto set2 = SmallCirclesOf(r).Item(2);
  EXPECT_EQ(set2->Tag, "2");
  EXPECT_FLOAT_EQ(set2->LastPlotAng, static_cast<float>(20 * 3.14159265358979 / 180));
  EXPECT_DOUBLE_EQ(set2->LastPlotPl.number().value_or(0), 10 * 3.14159265358979 / 180);
  EXPECT_EQ(set2->LastPlotColour, 12);
  EXPECT_EQ(SmallCirclesOf(r).Item(4)->LastPlotAng, 0);  // no angle typed
}

TEST_F(PlotFileTest, AnImpossibleClassTableIsRepairedFromTheLastOneUsed) {
  App().settings.gLastClasses(0, 0) = Tagged(int32_t{4});
  App().settings.gLastClasses(0, 1) = Tagged(int32_t{2});
  App().settings.RoseScaleType = "circauto";
  App().plots.gZeroCircle = 15;
  const int32_t source = NewPlot();
  FillRichPlot(source);
  App().plots.gPlotData(source).ClassTable(0, 0) = Tagged(int16_t{-12});
  const int32_t p = ReadIntoNewPlot(Saved(source));
  ASSERT_NE(p, 0);
  const PlotRecord& r = App().plots.gPlotData(p);
  EXPECT_EQ(r.ClassTable(0, 0), Tagged(int32_t{4}));
  EXPECT_EQ(r.ClassTable(1, 0), Tagged(int32_t{2}));
  EXPECT_EQ(r.ClassTable(0, 1), Tagged(int32_t{999999}));
  EXPECT_EQ(r.ClassTable(2, 1), Tagged("schist"));  // names stay
  EXPECT_EQ(r.RoseScaleSpec, "circauto");
  EXPECT_EQ(r.SectorFraction, 100);
  EXPECT_EQ(r.ZeroCircle, 15);
}

TEST_F(PlotFileTest, OpeningFinishesThePlotForItsWindow) {
  const int32_t source = NewPlot();
  FillRichPlot(source);
  App().plots.gPlotData(source).DescText.clear();
  const std::string path = folder / "Survey.tpx";
  ASSERT_TRUE(WritePlotFile(path, source));

  const int32_t p = NewPlot();
  calls.clear();
  EXPECT_EQ(OpenBinaryPlot(path), OpenResult::kOpened);
  const PlotRecord& r = App().plots.gPlotData(p);
  EXPECT_EQ(r.PlotTitle, "Plot " + std::to_string(p) + ": Survey.tpx");
  EXPECT_EQ(r.FileName, "Survey.tpx");
  EXPECT_EQ(r.FilePath, path);
  EXPECT_EQ(r.FileNames[1], path);
  EXPECT_EQ(r.NumFiles, 1);
  EXPECT_EQ(r.ColumnMap[7], Tagged(int16_t{7}));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"caption", "fabric S1 fabric", "show fabric",
                                      "hide description", "statistics", "advanced statistics",
                                      "controls", "resize " + std::to_string(p)}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PlotFileTest, APlotReadFromItsFileShowsItsStatisticsTexts) {
  InstallCoreHooks(App().hooks);  // the real statistics texts
  std::vector<std::string> normal, advanced;
  App().hooks.setStatsBox = [&](int32_t, int16_t box, const std::string& text, bool) {
    (box == 0 ? normal : advanced).push_back(text);
  };
  const int32_t source = NewPlot();
  FillRichPlot(source);
  const std::string path = folder / "Stats.tpx";
  ASSERT_TRUE(WritePlotFile(path, source));
  NewPlot();
  ASSERT_EQ(OpenBinaryPlot(path), OpenResult::kOpened);
  ASSERT_FALSE(normal.empty());
  ASSERT_FALSE(advanced.empty());
  EXPECT_FALSE(normal.back().empty());
  EXPECT_EQ(advanced.back().rfind(normal.back(), 0), 0u);  // the advanced text goes on from it
  EXPECT_GT(advanced.back().size(), normal.back().size());
}

TEST_F(PlotFileTest, RefusedFilesGetTheOlderVersionMessage) {
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  const std::string good = Saved(source);
  for (const std::string& bytes : {"bin6.5" + good.substr(6), "BIN9.5" + good.substr(6),
                                   "binx.y" + good.substr(6), std::string("bi")}) {
    SCOPED_TRACE(bytes.substr(0, 6));
    const std::string path = folder / "old.tpx";
    WriteAll(path, bytes);
    const int32_t p = NewPlot();
    const std::string before = Saved(p, "before.tpx");
    boxes.shown.clear();
    EXPECT_EQ(OpenBinaryPlot(path), OpenResult::kFailed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
    EXPECT_EQ(boxes.shown[0].text,
              "This is a .tpx file saved from a previous version of Tarvelin.\r\n"
              "You will have to re-enter the data into the plots from the original ASCII files.");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(Saved(p, "after.tpx"), before);
  }
}

// Damage that a file's counts can do: each refused with the read-problem
// message, before anything is allocated for it, the plot left as it was.
TEST_F(PlotFileTest, DamagedCountsFailTheReadAndLeaveThePlotAsItWas) {
  const int32_t source = NewPlot();
  MakeProbePlot(source);
  const std::string good = Saved(source);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"21 overlays", [](std::string& b) { PutI16(b, probe::kOverlayCount, 21); }},
      {"negative overlays", [](std::string& b) { PutI16(b, probe::kOverlayCount, -1); }},
      {"two billion points", [](std::string& b) { PutI32(b, probe::kNumAllRows, 2'000'000'000); }},
      {"more points than bytes", [](std::string& b) { PutI32(b, probe::kNumAllRows, 1'000'000); }},
      {"main rows beyond all rows", [](std::string& b) { PutI32(b, 10, 5); }},
      {"negative valid data", [](std::string& b) { PutI32(b, 6, -1); }},
      {"overlay rows that do not add up", [](std::string& b) { PutI32(b, probe::kNumAllRows, 1); }},
      {"negative text length", [](std::string& b) { PutI16(b, 34, -1); }},
      {"text longer than the file",
       [](std::string& b) {
         PutI16(b, 34, 32767);
         b.resize(2000);
       }},
      {"unknown tagged type", [](std::string& b) { PutI16(b, 150, 9); }},
      {"151 grid divisions", [](std::string& b) { PutI16(b, probe::kGridDivisions, 151); }},
      {"negative grid divisions", [](std::string& b) { PutI16(b, probe::kGridDivisions, -3); }},
      {"ten contour levels", [](std::string& b) { PutI16(b, probe::kGridDivisions + 2, 10); }},
      {"window state 3", [](std::string& b) { PutI32(b, probe::kPlacement, 3); }},
      {"window state beyond 16 bits", [](std::string& b) { PutI32(b, probe::kPlacement, 65536); }},
      {"two billion annotations",
       [](std::string& b) { PutI32(b, probe::kAnnotations, INT32_MAX); }},
      {"negative node count",
       [](std::string& b) {
         PutI32(b, probe::kAnnotations, 1);
         PutI16(b, probe::kAnnotations + 4 + 14, -1);
       }},
      {"cut in the gridded values", [](std::string& b) { b.resize(probe::kMarker + 1000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    const std::string path = folder / "damaged.tpx";
    WriteAll(path, bytes);
    const int32_t p = NewPlot();
    AnnotationsOf(App().plots.gPlotData(p)).Add(1, 1, 1, 1, 1, std::nullopt, "1");
    const std::string before = Saved(p, "before.tpx");
    const int32_t capacity = App().plots.Points(p).capacity();
    boxes.shown.clear();
    EXPECT_EQ(OpenBinaryPlot(path), OpenResult::kFailed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "There has been a problem opening or reading this file.\r\n"
              "Check that the file is actually accessible");
    EXPECT_EQ(Saved(p, "after.tpx"), before);
    EXPECT_EQ(App().plots.Points(p).capacity(), capacity);
  }
}

// Every cut of a file ends in the read-problem result, never in a crash. The
// small file is a whole 9.2 file; the full one is cut everywhere but inside
// its 374,544 bytes of gridded values, where cuts are all alike.
TEST_F(PlotFileTest, AFileCutAnywhereFailsCleanly) {
  const int32_t source = NewPlot();
  FillRichPlot(source);
  const std::string full = Saved(source);
  const std::size_t marker = full.find("9.51 ");
  ASSERT_NE(marker, std::string::npos);
  std::string small = full.substr(0, marker - 42);  // up to CircMedian
  small.replace(3, 3, "9.2");

  const PlotRecord& start = App().plots.gPlotData(NewPlot());
  auto read = [&](const std::string& bytes, std::size_t length) {
    PlotFileContents contents;
    contents.record = start;
    BinaryReader in(std::string_view(bytes).substr(0, length));
    const PlotReadResult result = ReadPlotItems(in, PlotReadContext(), contents);
    EXPECT_LE(contents.points.capacity(), 18);
    return result;
  };
  EXPECT_EQ(read(small, small.size()), PlotReadResult::Read);
  for (std::size_t n = 3; n < small.size(); ++n)
    ASSERT_EQ(read(small, n), PlotReadResult::Failed) << "cut at " << n;
  EXPECT_EQ(read(full, full.size()), PlotReadResult::Read);
  const std::size_t valuesStart = marker + 5 + 2, valuesEnd = valuesStart + 374544;
  for (std::size_t n = marker; n < full.size();
       n += (n > valuesStart + 16 && n < valuesEnd - 16) ? 4099 : 1)
    ASSERT_EQ(read(full, n), PlotReadResult::Failed) << "cut at " << n;
}

}  // namespace
}  // namespace tv
