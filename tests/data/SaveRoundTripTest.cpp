// A plot saved and opened again: as text, the same valid points in the same
// order without a question; as a binary plot file, the same record.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "SavedPlots.h"
#include "data/DataKinds.h"
#include "data/FormatDialogModel.h"
#include "data/PlotSave.h"
#include "data/TextLoader.h"
#include "editing/EditActions.h"
#include "geometry/Numbers.h"
#include "platform/TextFiles.h"

namespace tv {
namespace {

using namespace tv::testing;
using Script = ScriptedDialogRunner::Script;

// How the data of a file are described in the data-format dialog.
struct Format {
  int16_t conventions = 1;
  PrimaryDataType primary = PrimaryDataType::kPlanes;
  SecondaryDataType secondary = SecondaryDataType::kNone;
  bool number = false, text = false, line = false;
  bool headings = false;
  DataType plotAs{};  // the data type to plot as; none: as the primary data are
};

// One valid point as the plot holds it.
struct Point {
  int32_t dip, az, secDip, secAz, lineDip, lineAz;
  std::string number, text;
  bool operator==(const Point&) const = default;
};

class SaveRoundTripTest : public PlotsTest {
 protected:
  void SetUp() override {
    PlotsTest::SetUp();
    App().hooks.replotActivePlot = [](bool) {};
  }

  // Opens `path` as a new plot, described as `f` in the dialog; the plot.
  int32_t Open(const std::string& path, const Format& f) {
    // The dialog starts from the conventions and the kinds of data last used.
    Settings& s = App().settings;
    s.Conventions = f.conventions;
    s.gPrimaryDataType = f.primary;
    s.gSecondaryDataType = f.secondary;
    s.gFileNumericAppended = f.number;
    s.gFileNonNumericAppended = f.text;
    s.gFileLineAppended = f.line;
    runner.scripts.push_back([f](ModalDialog& d) {
      auto& dialog = static_cast<FileFormatModel&>(d);
      dialog.ClickTab(kDataFormatsPage);
      dialog.ClickCheck(Chk::TableHeadings, 0, f.headings);
      dialog.ClickOption(Opt::Primary, Code(f.primary));
      dialog.ClickCheck(Chk::SecondaryData, 0, f.secondary != SecondaryDataType::kNone);
      if (f.secondary != SecondaryDataType::kNone)
        dialog.ClickOption(Opt::Secondary, Code(f.secondary));
      dialog.ClickTab(kAppendedDataPage);
      dialog.ClickCheck(Chk::Appended, 6, f.line);
      dialog.ClickCheck(Chk::Appended, 8, f.number);
      dialog.ClickCheck(Chk::Appended, 9, f.text);
      dialog.ClickTab(kPlotAsPage);
      const DataType asPrimary =
          f.primary == PrimaryDataType::kLines ? DataType::kLines : DataType::kPlanes;
      dialog.PressDataType(f.plotAs != DataType{} ? f.plotAs : asPrimary);
    });
    const int32_t plot = NewPlot();
    App().plots.gPlotData(plot).FilePath = path;
    EXPECT_EQ(LoadTextFile(OpenMode::kFile, path), OpenResult::kOpened) << path;
    const PlotRecord& r = App().plots.gPlotData(plot);
    EXPECT_EQ(r.PrimaryDataType, f.primary);
    EXPECT_EQ(r.SecondaryDataType, f.secondary);
    EXPECT_EQ(r.NumericAppended != 0, f.number);
    EXPECT_EQ(r.NonNumericAppended != 0, f.text);
    EXPECT_EQ(r.LineAppended != 0, f.line);
    EXPECT_EQ(App().settings.Conventions, f.conventions);
    return plot;
  }

  static std::vector<Point> ValidPoints(int32_t plot) {
    PlotStore& store = App().plots;
    const PlotRecord& r = store.gPlotData(plot);
    PointArrays& p = store.Points(plot);
    std::vector<Point> points;
    for (int32_t i = 1; i <= r.NumRows; ++i) {
      if (p.gDataDip(i) == -9999) continue;
      Point pt{p.gDataDip(i), p.gDataAz(i), 0, 0, 0, 0, "", ""};
      if (r.SecondaryDataType != SecondaryDataType::kNone)
        pt.secDip = p.gSecDip(i), pt.secAz = p.gSecAz(i);
      if (r.LineAppended != 0) pt.lineDip = p.gAppLineDip(i), pt.lineAz = p.gAppLineAz(i);
      if (r.NumericAppended != 0) pt.number = PrintFormSingle(p.gAppNumValue(i));
      if (r.NonNumericAppended != 0) pt.text = p.gAppNonNumValue(i);
      points.push_back(pt);
    }
    return points;
  }

  // Deletes the points of these grid rows, as the Edit menu does.
  static void Delete(int32_t plot, const std::vector<int32_t>& rows) {
    RemovePointRows(plot, rows, nullptr);
  }

  // Any box that asks something of the user.
  std::vector<std::string> Questions() const {
    std::vector<std::string> asked;
    for (const auto& b : boxes.shown)
      if (b.buttons != MsgButtons::Ok) asked.push_back(b.text);
    return asked;
  }

  TempFolder folder{"roundtrip"};
};

// Each source in its own conventions; every column is read again as written.
struct RoundTripCase {
  const char* name;
  Format format;
  std::string source;
};
const RoundTripCase kRoundTrips[] = {
    {"dip and dip direction",
     {1, PrimaryDataType::kPlanes},
     "30\t045\r\n60\t120\r\n5\t359\r\n90\t000\r\n0\t180\r\n"},
    {"strike right hand", {2, PrimaryDataType::kPlanes}, "315\t30\r\n030\t60\r\n270\t5\r\n"},
    {"strike and quadrant", {3, PrimaryDataType::kPlanes}, "315\t30N\r\n030\t60S\r\n090\t5S\r\n"},
    {"quadrant azimuths", {-1, PrimaryDataType::kPlanes}, "30\tN45E\r\n60\tS60E\r\n5\tN1W\r\n"},
    {"lines plunge first", {1, PrimaryDataType::kLines}, "30\t045\r\n60\t120\r\n0\t270\r\n"},
    {"lines trend first", {11, PrimaryDataType::kLines}, "045\t30\r\n120\t60\r\n270\t0\r\n"},
    {"appended number and text",
     {1, PrimaryDataType::kPlanes, SecondaryDataType::kNone, true, true},
     "30\t045\t2.5\tschist\r\n60\t120\t-0.125\tgneiss\r\n10\t200\t1E+12\tslate\r\n"
     "45\t090\t0\tschist\r\n"},
    {"plane with a line",
     {1, PrimaryDataType::kPlanes, SecondaryDataType::kLine, false, false, false, false,
      DataType::kLines},
     "30\t045\t20\t060\r\n60\t120\t10\t200\r\n40\t300\t35\t320\r\n"},
    {"plane with a plane",
     {2, PrimaryDataType::kPlanes, SecondaryDataType::kPlane},
     "315\t30\t010\t80\r\n030\t60\t100\t45\r\n270\t5\t000\t10\r\n"},
    {"appended line",
     {1, PrimaryDataType::kPlanes, SecondaryDataType::kNone, false, false, true},
     "30\t045\t20\t060\r\n60\t120\t10\t200\r\n"},
};

class TextRoundTrips : public SaveRoundTripTest,
                       public ::testing::WithParamInterface<std::tuple<RoundTripCase, bool>> {};

TEST_P(TextRoundTrips, TextSavesOpenAgainToTheSameValidPoints) {
  const auto& [c, keepLines] = GetParam();
  SCOPED_TRACE(std::string(c.name) + (keepLines ? ", lines kept" : ""));
  App().format.gSaveLinesOption = keepLines;
  const std::string source = folder / "source.txt";
  WriteAll(source, c.source);
  const int32_t first = Open(source, c.format);
  Delete(first, {2});
  const std::vector<Point> kept = ValidPoints(first);
  ASSERT_EQ(static_cast<int32_t>(kept.size()) + 1, App().plots.gPlotData(first).NumRows);

  const std::string saved = folder / "saved.txt";
  ASSERT_TRUE(WritePlotText(saved, first));
  boxes.shown.clear();
  const int32_t second = Open(saved, c.format);
  EXPECT_EQ(ValidPoints(second), kept);
  EXPECT_EQ(App().plots.gPlotData(second).NumData, static_cast<int32_t>(kept.size()));
  EXPECT_TRUE(Questions().empty()) << Questions().front();
  // Saved again, the file is the same.
  const std::string again = folder / "again.txt";
  ASSERT_TRUE(WritePlotText(again, second));
  if (!keepLines) {
    EXPECT_EQ(ReadAll(again), ReadAll(saved));
  }

  // As a binary plot file: read back, it is written again byte for byte.
  const std::string binary = folder / "saved.tpx";
  ASSERT_TRUE(WritePlotFile(binary, first));
  const int32_t read = NewPlot();
  std::string version;
  ASSERT_TRUE(ReadPlotFile(binary, read, version));
  EXPECT_EQ(ValidPoints(read), kept);
  const std::string rewritten = folder / "rewritten.tpx";
  ASSERT_TRUE(WritePlotFile(rewritten, read));
  EXPECT_EQ(ReadAll(rewritten), ReadAll(binary));
}

INSTANTIATE_TEST_SUITE_P(LinesDroppedAndKept, TextRoundTrips,
                         ::testing::Combine(::testing::ValuesIn(kRoundTrips), ::testing::Bool()));

TEST_F(SaveRoundTripTest, AFileWithAHeadingLineAndDeletedPointsOpensAgainWithoutAQuestion) {
  Format f;
  f.headings = true;
  f.number = true;
  const std::string source = folder / "heading.txt";
  WriteAll(source,
           "Dip\tDipDir\tLength\r\n30\t045\t.46\r\n60\t120\t1.5\r\n10\t339\t.46\r\n"
           "45\t090\t2\r\n20\t010\t3\r\n");
  for (bool keepLines : {false, true}) {
    SCOPED_TRACE(keepLines ? "lines kept" : "lines dropped");
    App().format.gSaveLinesOption = keepLines;
    boxes.shown.clear();
    const int32_t plot = Open(source, f);
    ASSERT_EQ(App().plots.gPlotData(plot).HeaderLine, "Dip\tDipDir\tLength");
    Delete(plot, {1, 3});
    const std::vector<Point> kept = ValidPoints(plot);
    ASSERT_EQ(kept.size(), 3u);

    const std::string saved = folder / "saved.txt";
    ASSERT_TRUE(WritePlotText(saved, plot));
    const std::vector<std::string> lines = SplitLines(ReadAll(saved));
    const std::vector<std::string> kept3 = {"60\t120\t 1.5 ", "45\t090\t 2 ", "20\t010\t 3 "};
    const std::vector<std::string> withLines = {
        "Dip\tDipDir\tLength", "", kept3[0], "", kept3[1], kept3[2]};
    EXPECT_EQ(lines, keepLines ? withLines : kept3);
    Format reopen = f;
    reopen.headings = keepLines;  // the heading line is written only with the lines kept
    boxes.shown.clear();
    const int32_t again = Open(saved, reopen);
    EXPECT_EQ(ValidPoints(again), kept);
    EXPECT_TRUE(Questions().empty()) << Questions().front();
  }

  // The heading line not marked as one: it is an invalid point of its own, and
  // that is not written as data either.
  App().format.gSaveLinesOption = false;
  f.headings = false;
  boxes.shown.clear();
  const int32_t plot = Open(source, f);
  ASSERT_EQ(App().plots.gPlotData(plot).NumRows, 6);
  const std::string saved = folder / "unmarked.txt";
  ASSERT_TRUE(WritePlotText(saved, plot));
  EXPECT_EQ(SplitLines(ReadAll(saved)).size(), 5u);
  boxes.shown.clear();
  const int32_t again = Open(saved, f);
  EXPECT_EQ(ValidPoints(again), ValidPoints(plot));
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace tv
