// A plot saved and opened again: as text, the same valid points in the same
// order without a question; as a binary plot file, the same record.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DescribedPlots.h"
#include "SavedPlots.h"
#include "data/DataKinds.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "data/TextLoader.h"
#include "editing/DataClipboard.h"
#include "editing/DataPaste.h"
#include "editing/EditActions.h"
#include "geometry/Numbers.h"
#include "platform/TextFiles.h"
#include "shell/PlotModes.h"

namespace tv {
namespace {

using namespace tv::testing;
using Script = ScriptedDialogRunner::Script;

class SaveRoundTripTest : public DescribedPlotsTest {
 protected:
  void SetUp() override {
    DescribedPlotsTest::SetUp();
    App().hooks.replotActivePlot = [](bool) {};
  }

  // The plot saved as a plot file and read again into a new plot: that plot,
  // 0 when it could not be saved or read.
  int32_t ReadBack(int32_t plot) {
    const std::string binary = folder / "saved.tpx";
    const int32_t read = NewPlot();
    std::string version;
    if (WritePlotFile(binary, plot) && ReadPlotFile(binary, read, version)) return read;
    ADD_FAILURE() << "plot " << plot << " was not read back from its plot file";
    return 0;
  }

  // Saved as text and opened again as `format` describes it, and saved as a
  // plot file and read back, the plot is as `seen` finds it now.
  template <class Seen>
  void ExpectReadBackAsItIs(int32_t plot, const Format& format, Seen seen) {
    const auto now = seen(plot);
    const int32_t numData = App().plots.gPlotData(plot).NumData;
    const std::string saved = folder / "saved.txt";
    ASSERT_TRUE(WritePlotText(saved, plot));
    const int32_t again = Open(saved, format);
    EXPECT_EQ(seen(again), now);
    EXPECT_EQ(App().plots.gPlotData(again).NumData, numData);
    const int32_t read = ReadBack(plot);
    EXPECT_EQ(seen(read), now);
    EXPECT_EQ(App().plots.gPlotData(read).NumData, numData);
  }

  // Where each point is drawn: its projected place, by point.
  static std::map<std::string, std::pair<std::string, std::string>> Drawn(int32_t plot) {
    const DataGrid& grid = App().plots.grdData(plot);
    std::map<std::string, std::pair<std::string, std::string>> drawn;
    for (int32_t row = 1; row < grid.Rows(); ++row)
      drawn[grid.TextMatrix(row, 0)] = {grid.TextMatrix(row, 1), grid.TextMatrix(row, 2)};
    return drawn;
  }

  // What is drawn is drawn again from what is stored, on another net and back.
  static void ExpectDrawnAsStored(int32_t plot) {
    const auto drawn = Drawn(plot);
    App().plots.gCurrentPlot = plot;
    SetPlotType(PlotType::kEqualAngle);
    SetPlotType(PlotType::kEqualArea);
    EXPECT_EQ(Drawn(plot), drawn);
  }

  // Deletes the points of these grid rows, as the Edit menu does.
  static void Delete(int32_t plot, const std::vector<int32_t>& rows) {
    RemovePointRows(plot, rows, nullptr);
  }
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

// Points pasted into a plot hold every field the plot carries, as loaded points
// do: what the pasted text lacks is "no value". Saved as text and as a plot
// file, the plot opens again to the same valid points.
const Format kPlanesOnly{1, PrimaryDataType::kPlanes};
const Format kWithNumber{1, PrimaryDataType::kPlanes, SecondaryDataType::kNone, true};
const Format kWithText{1, PrimaryDataType::kPlanes, SecondaryDataType::kNone, false, true};
const Format kWithLine{1, PrimaryDataType::kPlanes, SecondaryDataType::kNone, false, false, true};
const Format kWithAll{1, PrimaryDataType::kPlanes, SecondaryDataType::kNone, true, true, true};
const Format kNumberAndText{1, PrimaryDataType::kPlanes, SecondaryDataType::kNone, true, true};
const Format kPlaneAndLine{
    1,     PrimaryDataType::kPlanes, SecondaryDataType::kLine, false, false, false,
    false, DataType::kLines};
const Format kPlaneAndLineAsPlanes{1,
                                   PrimaryDataType::kPlanes,
                                   SecondaryDataType::kLine,
                                   false,
                                   false,
                                   false,
                                   false,
                                   DataType::kLines,
                                   true};

const Format kLinesOnly{1, PrimaryDataType::kLines};
const Format kPlaneWithPlane{1, PrimaryDataType::kPlanes, SecondaryDataType::kPlane};

const char* const kPlanesText = "30\t045\r\n60\t120\r\n";
const char* const kNumberText = "30\t045\t2.5\r\n60\t120\t-0.125\r\n";
const char* const kTextText = "30\t045\tschist\r\n60\t120\tgneiss\r\n";
const char* const kLineText = "30\t045\t20\t060\r\n60\t120\t10\t200\r\n";
const char* const kAllText =
    "30\t045\t20\t060\t2.5\tschist\r\n60\t120\t10\t200\t-0.125\tgneiss\r\n";
const char* const kNumberAndTextText = "15\t300\t4.75\tslate\r\n";
const char* const kPlaneAndLineText = "30\t045\t20\t060\r\n60\t120\t10\t200\r\n";
// Other text: four planes as a spreadsheet gives them.
const char* const kFourPlanes = "40\t100\r\n50\t200\r\n10\t300\r\n20\t010\r\n";

std::string NoNumber() { return PrintFormSingle(-9999.0f); }
std::string Number(float v) { return PrintFormSingle(v); }

struct PasteCase {
  const char* name;
  Format plot;  // the file the plot was opened from
  const char* source;
  // Other text and how it is described in the data-format dialog, or (with a
  // copied source) the program's own copy of every field of another plot.
  Format pasted;
  const char* text;
  bool copied;
  bool overlaid;  // the plot has an overlay: the paste is refused
  std::vector<Point> added;
};

const PasteCase kPastes[] = {
    {"other text into a plot with an appended number",
     kWithNumber,
     kNumberText,
     kPlanesOnly,
     kFourPlanes,
     false,
     false,
     {{40, 100, 0, 0, 0, 0, NoNumber(), ""},
      {50, 200, 0, 0, 0, 0, NoNumber(), ""},
      {10, 300, 0, 0, 0, 0, NoNumber(), ""},
      {20, 10, 0, 0, 0, 0, NoNumber(), ""}}},
    {"other text into a plot with an appended text",
     kWithText,
     kTextText,
     kPlanesOnly,
     kFourPlanes,
     false,
     false,
     {{40, 100, 0, 0, 0, 0, "", ""},
      {50, 200, 0, 0, 0, 0, "", ""},
      {10, 300, 0, 0, 0, 0, "", ""},
      {20, 10, 0, 0, 0, 0, "", ""}}},
    {"other text into a plot with an appended line",
     kWithLine,
     kLineText,
     kPlanesOnly,
     kFourPlanes,
     false,
     false,
     {{40, 100, 0, 0, -99, 0, "", ""},
      {50, 200, 0, 0, -99, 0, "", ""},
      {10, 300, 0, 0, -99, 0, "", ""},
      {20, 10, 0, 0, -99, 0, "", ""}}},
    {"other text into a plot with every appended kind",
     kWithAll,
     kAllText,
     kPlanesOnly,
     "40\t100\r\n50\t200\r\n",
     false,
     false,
     {{40, 100, 0, 0, -99, 0, NoNumber(), ""}, {50, 200, 0, 0, -99, 0, NoNumber(), ""}}},
    {"other text with its number into a plot with every appended kind",
     kWithAll,
     kAllText,
     kWithNumber,
     "40\t100\t7\r\n50\t200\t-1.5\r\n",
     false,
     false,
     {{40, 100, 0, 0, -99, 0, Number(7), ""}, {50, 200, 0, 0, -99, 0, Number(-1.5f), ""}}},
    // The plot shows its slip lines, which the planes lack: they are kept undrawn.
    {"other text into a plot of planes with lines",
     kPlaneAndLine,
     kPlaneAndLineText,
     kPlanesOnly,
     "40\t100\r\n50\t200\r\n",
     false,
     false,
     {{40, 100, -9999, -9999, 0, 0, "", ""}, {50, 200, -9999, -9999, 0, 0, "", ""}}},
    {"other text into a plot of planes with lines showing the planes",
     kPlaneAndLineAsPlanes,
     kPlaneAndLineText,
     kPlanesOnly,
     "40\t100\r\n50\t200\r\n",
     false,
     false,
     {{40, 100, -9999, -9999, 0, 0, "", ""}, {50, 200, -9999, -9999, 0, 0, "", ""}}},
    {"a copy without a line into a plot with every appended kind",
     kWithAll,
     kAllText,
     kNumberAndText,
     kNumberAndTextText,
     true,
     false,
     {{15, 300, 0, 0, -99, 0, Number(4.75f), "slate"}}},
    {"a copy with a line into a plot with a number only",
     kWithNumber,
     kNumberText,
     kWithAll,
     kAllText,
     true,
     false,
     {{30, 45, 0, 0, 0, 0, Number(2.5f), ""}, {60, 120, 0, 0, 0, 0, Number(-0.125f), ""}}},
    {"a copy of every appended kind into a plot of planes",
     kPlanesOnly,
     kPlanesText,
     kWithAll,
     kAllText,
     true,
     false,
     {{30, 45, 0, 0, 0, 0, "", ""}, {60, 120, 0, 0, 0, 0, "", ""}}},
    {"a copy of planes with lines into a plot of planes with lines",
     kPlaneAndLine,
     kPlaneAndLineText,
     kPlaneAndLine,
     "15\t300\t10\t320\r\n",
     true,
     false,
     {{15, 300, 10, 320, 0, 0, "", ""}}},
    {"other text of lines into a plot of planes",
     kPlanesOnly,
     kPlanesText,
     kLinesOnly,
     "40\t100\r\n",
     false,
     false,
     {{50, 280, 0, 0, 0, 0, "", ""}}},
    {"other text of planes into a plot of lines",
     kLinesOnly,
     kPlanesText,
     kPlanesOnly,
     "40\t100\r\n",
     false,
     false,
     {{50, 280, 0, 0, 0, 0, "", ""}}},
    {"a copy of lines into a plot of planes",
     kPlanesOnly,
     kPlanesText,
     kLinesOnly,
     "40\t100\r\n",
     true,
     false,
     {{50, 280, 0, 0, 0, 0, "", ""}}},
    {"a copy of planes into a plot of lines",
     kLinesOnly,
     kPlanesText,
     kPlanesOnly,
     "40\t100\r\n",
     true,
     false,
     {{50, 280, 0, 0, 0, 0, "", ""}}},
    {"other text with secondary planes into a plot of planes with lines",
     kPlaneAndLine,
     kPlaneAndLineText,
     kPlaneWithPlane,
     "40\t100\t70\t010\r\n",
     false,
     false,
     {{40, 100, 20, 190, 0, 0, "", ""}}},
    {"other text into a plot with an overlay",
     kWithNumber,
     kNumberText,
     kPlanesOnly,
     kFourPlanes,
     false,
     true,
     {}},
};

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class PastedRoundTrips : public SaveRoundTripTest,
                         public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PastedRoundTrips, APlotPastedIntoSavesAndOpensAgainToTheSameValidPoints) {
  const PasteCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const std::string source = folder / "source.txt";
  WriteAll(source, c.source);
  int32_t copiedFrom = 0;
  if (c.copied) {
    const std::string other = folder / "other.txt";
    WriteAll(other, c.text);
    copiedFrom = Open(other, c.pasted);
  }
  const int32_t plot = Open(source, c.plot);
  if (c.overlaid) {
    const std::string overlay = folder / "overlay.txt";
    WriteAll(overlay, "10\t010\r\n");
    files.Queue(FileChoice{overlay, 1});
    Describe(kPlanesOnly);
    ASSERT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
    ASSERT_EQ(App().plots.gPlotData(plot).Overlays(0, 0), 1);
  }
  std::vector<Point> expected = ValidPoints(plot);
  expected.insert(expected.end(), c.added.begin(), c.added.end());

  if (c.copied) {
    App().edit.gSelection.assign(1, copiedFrom);
    for (int32_t row = 1; row <= App().plots.gPlotData(copiedFrom).NumRows; ++row)
      App().edit.gSelection.push_back(row);
    CopyDataToClipboard(true);
  } else {
    clipboard.setText(c.text);
    if (!c.overlaid) Describe(c.pasted);  // the overlays refuse the paste before the dialog
  }
  App().plots.gCurrentPlot = plot;
  boxes.shown.clear();
  EXPECT_EQ(PasteData(), !c.overlaid);
  ASSERT_EQ(ValidPoints(plot), expected);
  ExpectDrawnAsStored(plot);
  ExpectReadBackAsItIs(plot, c.plot, [](int32_t p) { return ValidPoints(p); });
}

INSTANTIATE_TEST_SUITE_P(Cases, PastedRoundTrips, ::testing::ValuesIn(kPastes));

// Points copied with every field keep the kind of their secondary data. A
// secondary line (a slip line, a pitch, hade or trend in the plane, all held as
// lines) and a secondary plane are different kinds: pasted into a plot whose
// secondary data are of the other kind, the user is asked, and "Yes" pastes the
// points without it; a plane is never stored as a line nor a line as a plane. A
// plot without secondary data takes the points without theirs, as it does
// appended values it does not carry, after the user is asked. Saved as text and
// as a plot file, the plot opens again to the same points.
enum class Held { kNone, kLine, kPlane };
struct SecondaryKind {
  const char* name;
  Format format;           // as its text is described in the data-format dialog
  const char* text;        // one point
  SecondaryDataType kind;  // the plot's secondary data type once opened
  Held held;
};
const Format kPlaneAndLineShowingPlanes{1,
                                        PrimaryDataType::kPlanes,
                                        SecondaryDataType::kLine,
                                        false,
                                        false,
                                        false,
                                        false,
                                        DataType::kPlanes,
                                        true};
const Format kPlaneAndPlaneShowingPlanes{1,
                                         PrimaryDataType::kPlanes,
                                         SecondaryDataType::kPlane,
                                         false,
                                         false,
                                         false,
                                         false,
                                         DataType::kPlanes,
                                         true};
const SecondaryKind kSecondaryKinds[] = {
    {"none", kPlanesOnly, "30\t045\r\n", SecondaryDataType::kNone, Held::kNone},
    {"slip lines", kPlaneAndLineShowingPlanes, "30\t045\t20\t060\r\n", SecondaryDataType::kLine,
     Held::kLine},
    {"planes", kPlaneAndPlaneShowingPlanes, "30\t045\t80\t010\r\n", SecondaryDataType::kPlane,
     Held::kPlane},
    // Pitches, hades and trends in the plane are held as the lines they give.
    {"pitches", kPlaneAndLineShowingPlanes, "30\t045\t20\t060\r\n", SecondaryDataType::kPitch,
     Held::kLine},
    {"hades", kPlaneAndLineShowingPlanes, "30\t045\t20\t060\r\n", SecondaryDataType::kHade,
     Held::kLine},
    {"trends", kPlaneAndLineShowingPlanes, "30\t045\t20\t060\r\n", SecondaryDataType::kTrend,
     Held::kLine},
};

class PastedSecondaryKinds
    : public SaveRoundTripTest,
      public ::testing::WithParamInterface<std::tuple<SecondaryKind, SecondaryKind>> {
 protected:
  // Opens a plot of `k`'s text and gives it `k`'s secondary data type.
  int32_t OpenKind(const SecondaryKind& k, const std::string& name, const std::string& text) {
    const std::string path = folder / name;
    WriteAll(path, text);
    const int32_t plot = Open(path, k.format);
    App().plots.gPlotData(plot).SecondaryDataType = k.kind;
    return plot;
  }
};

TEST_P(PastedSecondaryKinds, APastedSecondaryIsNeverTakenForAnotherKind) {
  const auto& [from, into] = GetParam();
  SCOPED_TRACE(std::string("copied with ") + from.name + ", pasted into a plot with " + into.name);
  const int32_t copied = OpenKind(from, "copied.txt", from.text);
  const int32_t plot =
      OpenKind(into, "plot.txt",
               into.held == Held::kPlane ? "60\t120\t45\t100\r\n" : "60\t120\t10\t200\r\n");
  std::vector<Point> expected = ValidPoints(plot);
  const bool otherKind =
      from.held != Held::kNone && into.held != Held::kNone && from.held != into.held;
  Point added{30, 45, 0, 0, 0, 0, "", ""};
  if (into.held != Held::kNone) {
    added.secDip = added.secAz = -9999;
    if (from.held == into.held) {
      added.secDip = from.held == Held::kPlane ? 80 : 20;
      added.secAz = from.held == Held::kPlane ? 10 : 60;
    }
  }
  expected.push_back(added);

  App().edit.gSelection = {copied, 1};
  CopyDataToClipboard(true);
  App().plots.gCurrentPlot = plot;
  boxes.shown.clear();
  boxes.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(PasteData());
  const bool leftOut = from.held != Held::kNone && into.held == Held::kNone;
  ASSERT_EQ(Questions().size(), otherKind || leftOut ? 1u : 0u)
      << (Questions().empty() ? "" : Questions()[0]);
  ASSERT_EQ(ValidPoints(plot), expected);

  const std::string saved = folder / "saved.txt";
  ASSERT_TRUE(WritePlotText(saved, plot));
  const int32_t again = OpenKind(into, "saved.txt", ReadAll(saved));
  EXPECT_EQ(ValidPoints(again), expected);
  EXPECT_EQ(App().plots.gPlotData(again).NumData, App().plots.gPlotData(plot).NumData);

  const int32_t read = ReadBack(plot);
  EXPECT_EQ(App().plots.gPlotData(read).SecondaryDataType, into.kind);
  EXPECT_EQ(ValidPoints(read), expected);
}

INSTANTIATE_TEST_SUITE_P(CopiedIntoEachKind, PastedSecondaryKinds,
                         ::testing::Combine(::testing::ValuesIn(kSecondaryKinds),
                                            ::testing::ValuesIn(kSecondaryKinds)));

// A plane with a second plane, copied from a plot that shows its second
// planes, pasted into a plot that shows its slip lines: the user is asked about
// planes pasted into lines, and "No" leaves the plot as it was; after "Yes" the
// second plane is the slip line drawn where the copied plot drew the plane, its
// pole.
TEST_F(SaveRoundTripTest, ASecondPlanePastedIntoSlipLinesBecomesTheLineDrawn) {
  const std::string copiedPath = folder / "copied.txt";
  WriteAll(copiedPath, "30\t045\t80\t010\r\n");
  const int32_t copied = Open(copiedPath, {1, PrimaryDataType::kPlanes, SecondaryDataType::kPlane});
  const std::string path = folder / "plot.txt";
  WriteAll(path, kPlaneAndLineText);
  const int32_t plot = Open(path, kPlaneAndLine);
  const std::vector<Point> before = ValidPoints(plot);
  App().edit.gSelection = {copied, 1};
  CopyDataToClipboard(true);
  App().plots.gCurrentPlot = plot;
  const std::vector<std::string> question{
      "You are trying to paste planes into a plot containing lines.\r\nThe pasted data will be "
      "transformed into the new format.\r\nContinue pasting?"};
  boxes.shown.clear();
  boxes.answers = {MsgAnswer::No};
  EXPECT_FALSE(PasteData());
  EXPECT_EQ(Questions(), question);
  EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Question);
  EXPECT_EQ(boxes.shown.back().buttons, MsgButtons::YesNo);
  EXPECT_EQ(ValidPoints(plot), before);
  EXPECT_EQ(App().plots.gPlotData(plot).NumRows, 2);

  boxes.shown.clear();
  boxes.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(PasteData());
  EXPECT_EQ(Questions(), question);
  std::vector<Point> expected = before;
  expected.push_back({30, 45, 10, 190, 0, 0, "", ""});
  EXPECT_EQ(ValidPoints(plot), expected);
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, 3);
}

// Other text described with secondary planes is asked about as planes before
// it joins a plot that shows its slip lines; "Cancel" leaves the plot as it
// was, and after "OK" each second plane is the line drawn there, its pole.
TEST_F(SaveRoundTripTest, OtherTextWithSecondaryPlanesPastedIntoSlipLinesAsksFirst) {
  const std::string path = folder / "plot.txt";
  WriteAll(path, kPlaneAndLineText);
  const int32_t plot = Open(path, kPlaneAndLine);
  const std::vector<Point> before = ValidPoints(plot);
  clipboard.setText("40\t100\t70\t010\r\n");
  for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
    Describe(kPlaneWithPlane);
    boxes.shown.clear();
    boxes.answers = {answer};
    EXPECT_EQ(PasteData(), answer == MsgAnswer::Ok);
    EXPECT_EQ(Questions(), std::vector<std::string>{
                               "You are trying to paste data you have indicated are planes with "
                               "line data in this plot\r\nContinue anyway?\r\n(This will "
                               "transform your data into the form already in this plot)"});
    if (answer == MsgAnswer::Cancel) {
      EXPECT_EQ(ValidPoints(plot), before);
    }
  }
  std::vector<Point> expected = before;
  expected.push_back({40, 100, 20, 190, 0, 0, "", ""});
  EXPECT_EQ(ValidPoints(plot), expected);
}

// A file merged into a plot, or overlaid on it, adds points that hold every
// field the plot carries: the file's value where the file holds that field,
// else "no value". Saved as text and as a plot file, the plot opens again to
// the same points.
const Format kSecondaryLines{
    1, PrimaryDataType::kPlanes, SecondaryDataType::kLine, false, false, false, false, {}, true};
const Format kSecondaryPlanes{
    1, PrimaryDataType::kPlanes, SecondaryDataType::kPlane, false, false, false, false, {}, true};
const Format kSecondaryLinesWithAll{
    1, PrimaryDataType::kPlanes, SecondaryDataType::kLine, true, true, true, false, {}, true};

const char* const kSecondaryLinesWithAllText =
    "30\t045\t20\t060\t25\t050\t2.5\tschist\r\n60\t120\t10\t200\t5\t210\t-0.125\tgneiss\r\n";

// What a plot is opened from.
struct PlotShape {
  const char* name;
  Format format;
  const char* source;
};
// Faults described as planes with slip lines, plotted as their slip lines.
const Format kFaultsAsLines{
    1,     PrimaryDataType::kPlanes, SecondaryDataType::kLine, false, false, false,
    false, DataType::kLines};

const PlotShape kPlotShapes[] = {
    {"planes", kPlanesOnly, kPlanesText},
    {"lines", kLinesOnly, "30\t045\r\n60\t120\r\n"},
    {"number", kWithNumber, kNumberText},
    {"text", kWithText, kTextText},
    {"line", kWithLine, kLineText},
    {"every appended kind", kWithAll, kAllText},
    {"secondary lines", kSecondaryLines, "30\t045\t20\t060\r\n60\t120\t10\t200\r\n"},
    {"secondary planes", kSecondaryPlanes, "30\t045\t80\t010\r\n60\t120\t45\t100\r\n"},
    {"secondary lines and every appended kind", kSecondaryLinesWithAll, kSecondaryLinesWithAllText},
};

// A file merged or overlaid: its lines, and the values they hold, a point for
// each line (fields the file does not hold are left 0 or empty).
struct FileShape {
  const char* name;
  Format format;
  const char* text;
  std::vector<Point> held;
};
const FileShape kFileShapes[] = {
    {"planes",
     kPlanesOnly,
     "40\t100\r\n50\t200\r\n10\t300\r\n",
     {{40, 100, 0, 0, 0, 0, "", ""}, {50, 200, 0, 0, 0, 0, "", ""}, {10, 300, 0, 0, 0, 0, "", ""}}},
    {"planes and a number",
     kWithNumber,
     "40\t100\t7\r\n50\t200\t-1.5\r\n",
     {{40, 100, 0, 0, 0, 0, Number(7), ""}, {50, 200, 0, 0, 0, 0, Number(-1.5f), ""}}},
    {"planes and a line",
     kWithLine,
     "40\t100\t15\t110\r\n50\t200\t35\t190\r\n",
     {{40, 100, 0, 0, 15, 110, "", ""}, {50, 200, 0, 0, 35, 190, "", ""}}},
    {"planes and a text",
     kWithText,
     "40\t100\tslate\r\n50\t200\tmarble\r\n",
     {{40, 100, 0, 0, 0, 0, "", "slate"}, {50, 200, 0, 0, 0, 0, "", "marble"}}},
    {"planes and secondary lines",
     kSecondaryLines,
     "40\t100\t12\t095\r\n50\t200\t22\t215\r\n",
     {{40, 100, 12, 95, 0, 0, "", ""}, {50, 200, 22, 215, 0, 0, "", ""}}},
    {"planes and secondary planes",
     kSecondaryPlanes,
     "40\t100\t70\t010\r\n50\t200\t65\t300\r\n",
     {{40, 100, 70, 10, 0, 0, "", ""}, {50, 200, 65, 300, 0, 0, "", ""}}},
    {"lines",
     kLinesOnly,
     "40\t100\r\n50\t200\r\n",
     {{40, 100, 0, 0, 0, 0, "", ""}, {50, 200, 0, 0, 0, 0, "", ""}}},
    {"faults plotted as lines",
     kFaultsAsLines,
     "40\t100\t12\t095\r\n50\t200\t22\t215\r\n",
     {{40, 100, 12, 95, 0, 0, "", ""}, {50, 200, 22, 215, 0, 0, "", ""}}},
};

// What a plot shows its points as: planes or lines.
DataType ShownAs(const Format& f) {
  if (f.plotAs != DataType{}) return f.plotAs;
  return f.primary == PrimaryDataType::kLines ? DataType::kLines : DataType::kPlanes;
}

// Whether a secondary type is held as a plane (else as a line).
bool HeldAsPlane(SecondaryDataType t) { return t == SecondaryDataType::kPlane; }
bool SecondariesDiffer(const Format& plot, const Format& file) {
  return plot.secondary != SecondaryDataType::kNone && file.secondary != SecondaryDataType::kNone &&
         HeldAsPlane(plot.secondary) != HeldAsPlane(file.secondary);
}

// A point of the file as the plot holds it: each field the plot carries, from
// the file when it holds the field (a secondary of the same kind), else as no
// value. Merged into lines, a plane is its pole; into planes, a line is the
// plane it is the pole of. An overlay keeps its own kind.
Point AsHeldBy(const Format& plot, const Format& file, const Point& p, bool overlay) {
  Point e{p.dip, p.az, 0, 0, 0, 0, "", ""};
  if (!overlay && plot.primary != file.primary) {
    e.dip = 90 - p.dip;
    e.az = p.az >= 180 ? p.az - 180 : p.az + 180;
  }
  if (plot.secondary != SecondaryDataType::kNone) {
    const bool held = file.secondary != SecondaryDataType::kNone && !SecondariesDiffer(plot, file);
    e.secDip = held ? p.secDip : -9999;
    e.secAz = held ? p.secAz : -9999;
  }
  if (plot.line) {
    e.lineDip = file.line ? p.lineDip : -99;
    e.lineAz = file.line ? p.lineAz : 0;
  }
  if (plot.number) e.number = file.number ? p.number : NoNumber();
  if (plot.text) e.text = file.text ? p.text : "";
  return e;
}

// The boxes shown but the questions (the data-format dialog's on the kind of
// data plotted, the merge's on the kind of data joined, all answered OK or Yes).
std::vector<std::string> Reports(const ScriptedMessageBoxes& boxes) {
  std::vector<std::string> reports;
  for (const auto& b : boxes.shown)
    if (b.text.rfind("You have indicated that your ", 0) != 0 &&
        b.text.rfind("You are trying to ", 0) != 0)
      reports.push_back(b.text);
  return reports;
}

// The questions about the kind of data joined.
std::vector<std::string> JoinQuestions(const ScriptedMessageBoxes& boxes) {
  std::vector<std::string> asked;
  for (const auto& b : boxes.shown)
    if (b.text.rfind("You are trying to ", 0) == 0) asked.push_back(b.text);
  return asked;
}

void PrintTo(const PlotShape& c, std::ostream* out) { *out << c.name; }
void PrintTo(const FileShape& c, std::ostream* out) { *out << c.name; }

class MergedRoundTrips
    : public SaveRoundTripTest,
      public ::testing::WithParamInterface<std::tuple<PlotShape, FileShape, bool>> {};

TEST_P(MergedRoundTrips, APlotMergedIntoOrOverlaidSavesAndOpensAgainToTheSamePoints) {
  const auto& [plotShape, fileShape, overlay] = GetParam();
  SCOPED_TRACE(std::string(fileShape.name) + (overlay ? " overlaid on " : " merged into ") +
               plotShape.name);
  const std::string source = folder / "source.txt";
  WriteAll(source, plotShape.source);
  const int32_t plot = Open(source, plotShape.format);
  std::vector<Point> expected = ValidPoints(plot);
  const std::size_t mainBefore = expected.size();
  std::vector<Point> added;
  for (const Point& p : fileShape.held)
    added.push_back(AsHeldBy(plotShape.format, fileShape.format, p, overlay));

  const std::string more = folder / "more.txt";
  WriteAll(more, fileShape.text);
  files.Queue(FileChoice{more, 1});
  // Overlaid, the file is drawn by its primary set (OverlaidSecondaries draws
  // by either).
  Describe(overlay ? Applied(fileShape.format, false) : fileShape.format);
  boxes.shown.clear();
  ASSERT_EQ(OpenPlot(overlay ? OpenMode::kOverlay : OpenMode::kMerge), OpenResult::kOpened);
  // Nothing is missing from a file that holds what its format says.
  EXPECT_EQ(Reports(boxes), std::vector<std::string>{});
  // Data of another kind than the plot's are asked about before they join it.
  const DataType shown = ShownAs(plotShape.format), joined = ShownAs(fileShape.format);
  const bool otherKind =
      !overlay && ((shown == DataType::kPlanes) != (joined == DataType::kPlanes) ||
                   plotShape.format.primary != fileShape.format.primary);
  const bool otherSecondary = SecondariesDiffer(plotShape.format, fileShape.format);
  // What the plot has no place for is named before it is left out.
  const Format& into = plotShape.format;
  const Format& f = fileShape.format;
  std::vector<std::string> left;
  if (f.secondary != SecondaryDataType::kNone && into.secondary == SecondaryDataType::kNone)
    left.push_back(HeldAsPlane(f.secondary) ? "Secondary planes" : "Secondary lines");
  if (f.line && !into.line) left.push_back("appended lines");
  if (f.number && !into.number) left.push_back("appended numbers");
  if (f.text && !into.text) left.push_back("appended texts");
  ASSERT_LE(left.size(), 1u);  // the files hold one kind each
  const std::vector<std::string> asked = JoinQuestions(boxes);
  ASSERT_EQ(asked.size(),
            (otherKind ? 1u : 0u) + (otherSecondary ? 1u : 0u) + (left.empty() ? 0u : 1u));
  const std::string verb = overlay ? "overlay" : "merge", done = overlay ? "overlaid" : "merged",
                    going = overlay ? "overlaying" : "merging";
  if (otherSecondary) {
    const bool planes = HeldAsPlane(f.secondary);
    EXPECT_EQ(asked.back(),
              "You are trying to " + verb + " Secondary " + (planes ? "planes" : "lines") +
                  " into a plot containing Secondary " + (planes ? "lines" : "planes") +
                  ".\r\nThe " + done +
                  " points will be stored without their Secondary data.\r\nContinue " + going +
                  "?");
  }
  if (!left.empty()) {
    EXPECT_EQ(asked.back(), "You are trying to " + verb + " " + left[0] +
                                " into a plot without them.\r\nThe " + done +
                                " points will be stored without " + left[0] + ".\r\nContinue " +
                                going + "?");
  }
  const PlotRecord& r = App().plots.gPlotData(plot);
  ASSERT_EQ(r.Overlays(0, 0), overlay ? 1 : 0);
  if (!overlay) expected.insert(expected.end(), added.begin(), added.end());
  ASSERT_EQ(ValidPoints(plot), expected);
  std::vector<Point> all = expected;
  if (overlay) all.insert(all.end(), added.begin(), added.end());
  ASSERT_EQ(ValidPoints(plot, true), all);
  ExpectDrawnAsStored(plot);

  // As text: the main set. A point without an appended line or secondary
  // orientation opens again as one, without a word.
  const std::string saved = folder / "saved.txt";
  ASSERT_TRUE(WritePlotText(saved, plot));
  boxes.shown.clear();
  const int32_t again = Open(saved, plotShape.format);
  // Points merged without their secondary opened again while the dialog shows
  // the secondary set are counted as non-data lines, as the dialog left it.
  if (overlay || !otherSecondary) {
    EXPECT_EQ(Reports(boxes), std::vector<std::string>{});
  }
  EXPECT_EQ(ValidPoints(again), expected);
  EXPECT_EQ(App().plots.gPlotData(again).NumData, r.NumData);

  // As a plot file: every point; an overlay's points keep no appended values.
  const int32_t read = ReadBack(plot);
  for (std::size_t k = mainBefore + (overlay ? 0 : added.size()); k < all.size(); ++k) {
    Point& p = all[k];
    if (plotShape.format.line) p.lineDip = -99, p.lineAz = 0;
    if (plotShape.format.number) p.number = NoNumber();
    p.text.clear();
  }
  EXPECT_EQ(ValidPoints(read, true), all);
  EXPECT_EQ(App().plots.gPlotData(read).NumData, r.NumData);
  const std::string rewritten = folder / "rewritten.tpx";
  ASSERT_TRUE(WritePlotFile(rewritten, read));
  EXPECT_EQ(ReadAll(rewritten), ReadAll(folder / "saved.tpx"));
}

// A merge given up at a faulty line, after the plain lines before it were
// stored, leaves the plot as it was, every field of every point: it saves to
// the same plot file as before.
TEST_F(SaveRoundTripTest, AMergeGivenUpLeavesThePlotAsItWas) {
  const std::string source = folder / "source.txt";
  WriteAll(source, kSecondaryLinesWithAllText);
  const int32_t plot = Open(source, kSecondaryLinesWithAll);
  const std::vector<Point> before = ValidPoints(plot, true);
  const std::string first = folder / "before.tpx";
  ASSERT_TRUE(WritePlotFile(first, plot));

  std::string lines;
  for (int i = 0; i < 50; ++i) lines += IntText(i % 90) + "\t" + IntText(i * 7 % 360) + "\r\n";
  const std::string more = folder / "more.txt";
  WriteAll(more, lines + "95\t100\r\n10\t020\r\n");
  files.Queue(FileChoice{more, 1});
  Describe(kPlanesOnly);
  boxes.shown.clear();
  boxes.answers.push_back(MsgAnswer::Abort);
  EXPECT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kFailed);
  ASSERT_FALSE(Reports(boxes).empty());
  EXPECT_EQ(Reports(boxes).back().rfind("The following line of invalid orientation data", 0), 0u);
  EXPECT_EQ(ValidPoints(plot, true), before);
  const std::string after = folder / "after.tpx";
  ASSERT_TRUE(WritePlotFile(after, plot));
  EXPECT_EQ(ReadAll(after), ReadAll(first));
}

// A plot that came from no file (points pasted into a blank plot) keeps its
// description through a merge answered Retry: the retried format is the merged
// file's own, and every point is counted and saved with its number.
TEST_F(SaveRoundTripTest, AMergeRetriedIntoAPlotFromNoFileKeepsThePlotsDescription) {
  const int32_t plot = NewPlot();
  clipboard.setText(kNumberText);
  Describe(kWithNumber);
  ASSERT_TRUE(PasteData());
  ASSERT_EQ(App().plots.gPlotData(plot).NumFiles, 0);
  std::vector<Point> expected = ValidPoints(plot);
  ASSERT_EQ(expected.size(), 2u);

  const std::string more = folder / "more.txt";
  WriteAll(more, "40\t100\r\n95\t100\r\n50\t200\r\n");
  files.Queue(FileChoice{more, 1});
  Describe(kPlanesOnly);
  Describe(kPlanesOnly);  // the format confirmed again on Retry
  boxes.shown.clear();
  boxes.answers = {MsgAnswer::Retry, MsgAnswer::Ignore};
  ASSERT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kOpened);
  const PlotRecord& r = App().plots.gPlotData(plot);
  EXPECT_EQ(r.NumericAppended, kTrue16);
  EXPECT_EQ(r.NumData, 4);
  expected.push_back({40, 100, 0, 0, 0, 0, NoNumber(), ""});
  expected.push_back({50, 200, 0, 0, 0, 0, NoNumber(), ""});
  ASSERT_EQ(ValidPoints(plot), expected);

  const std::string saved = folder / "saved.txt";
  ASSERT_TRUE(WritePlotText(saved, plot));
  const int32_t again = Open(saved, kWithNumber);
  EXPECT_EQ(ValidPoints(again), expected);
}

// A merge into a plot with an overlay is refused with a word, before a file is
// chosen: its points would join the overlay and be left out of the saves.
TEST_F(SaveRoundTripTest, AMergeIntoAPlotWithAnOverlayIsRefused) {
  const std::string source = folder / "source.txt";
  WriteAll(source, kNumberText);
  const int32_t plot = Open(source, kWithNumber);
  const std::string overlay = folder / "overlay.txt";
  WriteAll(overlay, "10\t010\r\n");
  files.Queue(FileChoice{overlay, 1});
  Describe(kPlanesOnly);
  ASSERT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
  const std::vector<Point> before = ValidPoints(plot, true);

  const std::string more = folder / "more.txt";
  WriteAll(more, "40\t100\r\n");
  files.Queue(FileChoice{more, 1});
  boxes.shown.clear();
  EXPECT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Data cannot be merged into a plot that contains overlays.\r\n"
            "Open the file as a new plot, or merge it into the plot before overlaying data.");
  EXPECT_EQ(files.answers.size(), 1u);  // no file was asked for
  EXPECT_EQ(ValidPoints(plot, true), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergedRoundTrips,
                         ::testing::Combine(::testing::ValuesIn(kPlotShapes),
                                            ::testing::ValuesIn(kFileShapes), ::testing::Bool()));

// The program's own copies of a plot's points, of the plotted values and of
// every field, pasted into a plot that shows another kind: the pasted points
// are counted and drawn where the copied plot drew them; every field of a copy
// without a secondary set, pasted into a plot that shows its own, is kept
// there undrawn. Every field copied into a plot that holds both sets of the
// copy is stored as copied, and drawn by the set the plot shows. Saved as text
// and as a plot file, the plot opens again to the same drawing.
struct ShownKind {
  const char* name;
  Format format;
  const char* text;
};
void PrintTo(const ShownKind& c, std::ostream* out) { *out << c.name; }
const Format kFaultsShowingPlanes{1,
                                  PrimaryDataType::kPlanes,
                                  SecondaryDataType::kLine,
                                  false,
                                  false,
                                  false,
                                  false,
                                  DataType::kPlanes,
                                  true};
const Format kSecondPlanesShown{
    1, PrimaryDataType::kPlanes, SecondaryDataType::kPlane, false, false, false, false, {}, false};
const char* const kFaultsText = "40\t100\t40\t100\r\n60\t200\t0\t110\r\n";
const char* const kSecondPlanesText = "40\t100\t70\t010\r\n60\t200\t20\t300\r\n";
const ShownKind kShownKinds[] = {
    {"planes", kPlanesOnly, "40\t100\r\n60\t200\r\n"},
    {"lines", kLinesOnly, "40\t100\r\n0\t110\r\n"},
    {"faults showing their planes", kFaultsShowingPlanes, kFaultsText},
    {"faults showing their slip lines", kFaultsAsLines, kFaultsText},
    {"planes showing their second planes", kSecondPlanesShown, kSecondPlanesText},
    {"planes with second planes showing the first", kPlaneAndPlaneShowingPlanes, kSecondPlanesText},
};

// Where the plot draws each of its valid main points, in point order.
std::vector<std::string> DrawnPoints(int32_t plot) {
  PlotStore& store = App().plots;
  const PlotRecord& r = store.gPlotData(plot);
  const DataGrid& grid = store.grdData(plot);
  std::vector<std::string> drawn;
  for (int32_t i = 1; i <= r.NumRows; ++i) {
    if (store.gDataDip(plot, i) == -9999) continue;
    const int32_t row = store.gPointGridRow(plot, i);
    drawn.push_back(grid.TextMatrix(row, 1) + "," + grid.TextMatrix(row, 2));
  }
  return drawn;
}

class PastedShownKinds
    : public SaveRoundTripTest,
      public ::testing::WithParamInterface<std::tuple<ShownKind, ShownKind, bool>> {};

TEST_P(PastedShownKinds, APastedCopyIsDrawnWhereItsPlotDrewItKeptAsCopiedOrKeptUndrawn) {
  const auto& [from, into, allFields] = GetParam();
  SCOPED_TRACE(std::string(allFields ? "every field" : "plotted values") + " of " + from.name +
               " pasted into " + into.name);
  const std::string copiedPath = folder / "copied.txt";
  WriteAll(copiedPath, from.text);
  const int32_t copied = Open(copiedPath, from.format);
  const Format& f = from.format;
  const bool asCopied =
      allFields && f.primary == into.format.primary && f.secondary != SecondaryDataType::kNone &&
      into.format.secondary != SecondaryDataType::kNone && !SecondariesDiffer(f, into.format);
  std::vector<std::string> copiedDrawn = DrawnPoints(copied);
  ASSERT_EQ(copiedDrawn.size(), 2u);
  if (asCopied) copiedDrawn = DrawnPoints(Open(copiedPath, into.format));
  const std::string path = folder / "plot.txt";
  WriteAll(path, into.text);
  const int32_t plot = Open(path, into.format);
  std::vector<std::string> drawn = DrawnPoints(plot);
  const std::vector<Point> before = ValidPoints(plot);

  App().edit.gSelection = {copied, 1, 2};
  CopyDataToClipboard(allFields);
  App().plots.gCurrentPlot = plot;
  boxes.shown.clear();
  ASSERT_TRUE(PasteData());
  const bool lacking = allFields && f.secondary == SecondaryDataType::kNone &&
                       into.format.secondary != SecondaryDataType::kNone &&
                       !into.format.primaryShown;
  // Kept undrawn: stored with a place on no net.
  const std::vector<std::string> undrawn(2, "9999,9999");
  const std::vector<std::string>& added = lacking ? undrawn : copiedDrawn;
  std::vector<std::string> held = drawn;
  held.insert(held.end(), added.begin(), added.end());
  ASSERT_EQ(DrawnPoints(plot), held);
  if (!lacking) drawn = held;
  if (asCopied) {
    std::vector<Point> stored = before;
    for (const Point& p : ValidPoints(copied)) stored.push_back(p);
    EXPECT_EQ(ValidPoints(plot), stored);
  }
  for (const std::string& place : drawn) EXPECT_NE(place, "9999,9999");
  const PlotRecord& r = App().plots.gPlotData(plot);
  EXPECT_EQ(r.NumData, static_cast<int32_t>(drawn.size()));
  ExpectReadBackAsItIs(plot, into.format, DrawnPoints);
}

INSTANTIATE_TEST_SUITE_P(EachShownKindIntoEach, PastedShownKinds,
                         ::testing::Combine(::testing::ValuesIn(kShownKinds),
                                            ::testing::ValuesIn(kShownKinds), ::testing::Bool()));

// A merge or overlay retried after the invalid-line question is read as the
// retried dialog describes the file, through the same questions as a first
// reading so described: its ticked heading line is passed over, and what the
// plot does not hold or holds as another kind is asked about. A plot without
// points takes the description. The rows are those of the first reading, and
// the plot saves and opens again to them.
struct RetriedCase {
  const char* name;
  bool overlay;
  const char* plot;   // the plot's text; none: a blank plot
  Format plotFormat;  // the plot's own description, before and after
  const char* text;   // the file, its first line a heading with digits
  Format file;        // as the retried dialog describes the file
  std::size_t asked;  // questions about the data joined
};
const Format kPlanesWithText{1, PrimaryDataType::kPlanes, SecondaryDataType::kNone, false, true};
Format WithHeadings(Format f) {
  f.headings = true;
  return f;
}
const char* const kHeadedSecondPlanes =
    "Set 1\tSet 2\tSet 3\tSet 4\r\n40\t100\t70\t010\r\n"
    "50\t200\t65\t300\r\n";
const char* const kHeadedPlanes = "Set 1\tSet 2\r\n40\t100\r\n50\t200\r\n";
const char* const kHeadedTexts = "Set 1\tSet 2\tSet 3\r\n40\t100\tslate\r\n50\t200\tmarble\r\n";
const RetriedCase kRetriedCases[] = {
    {"second planes merged into a plot of slip lines", false, kPlaneAndLineText, kSecondaryLines,
     kHeadedSecondPlanes, WithHeadings(kSecondaryPlanes), 1},
    {"second planes overlaid on a plot of slip lines", true, kPlaneAndLineText, kSecondaryLines,
     kHeadedSecondPlanes, Applied(WithHeadings(kSecondaryPlanes), false), 1},
    {"planes merged into a plot of lines", false, "30\t045\r\n60\t120\r\n", kLinesOnly,
     kHeadedPlanes, WithHeadings(kPlanesOnly), 1},
    {"texts merged into a plot of planes", false, kPlanesText, kPlanesOnly, kHeadedTexts,
     WithHeadings(kPlanesWithText), 1},
    {"texts overlaid on a plot of planes", true, kPlanesText, kPlanesOnly, kHeadedTexts,
     WithHeadings(kPlanesWithText), 1},
    {"planes merged into a plot of planes", false, kPlanesText, kPlanesOnly, kHeadedPlanes,
     WithHeadings(kPlanesOnly), 0},
    {"texts merged into a blank plot", false, nullptr, kPlanesWithText, kHeadedTexts,
     WithHeadings(kPlanesWithText), 0},
    {"texts overlaid on a blank plot", true, nullptr, kPlanesWithText, kHeadedTexts,
     WithHeadings(kPlanesWithText), 0},
};
void PrintTo(const RetriedCase& c, std::ostream* out) { *out << c.name; }

class RetriedReadings : public SaveRoundTripTest,
                        public ::testing::WithParamInterface<RetriedCase> {
 protected:
  // A plot as the case has it before the file joins it.
  int32_t PlotOf(const RetriedCase& c) {
    if (!c.plot) {
      const int32_t plot = NewPlot();
      App().plots.gPlotData(plot).PlotTitle = "Plot " + IntText(plot) + ": Untitled";
      return plot;
    }
    const std::string path = folder / ("plot" + IntText(++plots) + ".txt");
    WriteAll(path, c.plot);
    return Open(path, c.plotFormat);
  }
  // Joins the file to the plot, described first as `first`, then (when the
  // invalid-line question is answered Retry) as the case describes it; the
  // questions about the data joined that follow the description.
  std::vector<std::string> Join(const RetriedCase& c, int32_t plot, const Format* first) {
    App().plots.gCurrentPlot = plot;
    const std::string path = folder / "more.txt";
    WriteAll(path, c.text);
    files.Queue(FileChoice{path, 1});
    if (first) {
      // The invalid line that follows the first description is answered Retry.
      Describe(*first);
      ScriptedDialogRunner::Script describe = std::move(runner.scripts.back());
      runner.scripts.back() = [this, describe](ModalDialog& d) {
        describe(d);
        boxes.answers = {MsgAnswer::Retry};
      };
    }
    Describe(c.file);
    boxes.shown.clear();
    EXPECT_EQ(OpenPlot(c.overlay ? OpenMode::kOverlay : OpenMode::kMerge), OpenResult::kOpened);
    auto retried = boxes.shown.begin();
    if (first) {
      retried = std::find_if(boxes.shown.begin(), boxes.shown.end(), [](const auto& b) {
        return b.buttons == MsgButtons::AbortRetryIgnore;
      });
      EXPECT_NE(retried, boxes.shown.end()) << "no invalid line";
      if (retried != boxes.shown.end()) ++retried;
    }
    std::vector<std::string> asked;
    for (; retried != boxes.shown.end(); ++retried)
      if (retried->text.rfind("You are trying to ", 0) == 0) asked.push_back(retried->text);
    return asked;
  }
  int plots = 0;
};

TEST_P(RetriedReadings, ARetriedReadingAsksAndStoresAsAFirstReadingSoDescribed) {
  const RetriedCase& c = GetParam();
  const int32_t firstPlot = PlotOf(c);
  const std::vector<std::string> firstAsked = Join(c, firstPlot, nullptr);
  EXPECT_EQ(firstAsked.size(), c.asked);

  const int32_t plot = PlotOf(c);
  Format before = c.plot ? c.plotFormat : kPlanesOnly;
  before.headings = false;
  EXPECT_EQ(Join(c, plot, &before), firstAsked);
  const std::vector<Point> points = ValidPoints(plot, true);
  EXPECT_EQ(points, ValidPoints(firstPlot, true));
  const PlotRecord& r = App().plots.gPlotData(plot);
  const PlotRecord& f = App().plots.gPlotData(firstPlot);
  EXPECT_EQ(r.NumAllRows, f.NumAllRows);
  EXPECT_EQ(r.NumData, f.NumData);
  EXPECT_EQ(r.NonNumericAppended, TruthFlag(c.plotFormat.text));
  EXPECT_EQ(r.SecondaryDataType, c.plotFormat.secondary);

  const int32_t read = ReadBack(plot);
  const std::size_t overlaid = c.overlay ? 2 : 0;
  std::vector<Point> held = ValidPoints(read, true);
  ASSERT_EQ(held.size(), points.size());
  // A plot file keeps no appended value of an overlay's points.
  EXPECT_TRUE(
      std::equal(held.begin(), held.end() - static_cast<std::ptrdiff_t>(overlaid), points.begin()));
  if (c.overlay) return;
  const std::string saved = folder / "saved.txt";
  ASSERT_TRUE(WritePlotText(saved, plot));
  const int32_t again = Open(saved, c.plotFormat);
  EXPECT_EQ(ValidPoints(again), ValidPoints(plot));
}

INSTANTIATE_TEST_SUITE_P(Cases, RetriedReadings, ::testing::ValuesIn(kRetriedCases));

// Data that carry what the plot has no place for are asked about before they
// join it, naming what will be left out, by every route; "No" stores nothing.
enum class Route { kMerge, kOverlay, kOtherText, kOwnCopy };
struct LeftOutCase {
  const char* name;
  Route route;
  Format data;
  const char* text;
  const char* question;
};
const LeftOutCase kLeftOut[] = {
    {"texts merged", Route::kMerge, kWithText, kTextText,
     "You are trying to merge appended texts into a plot without them.\r\nThe merged points will "
     "be stored without appended texts.\r\nContinue merging?"},
    {"faults merged", Route::kMerge, kSecondaryLines, kFaultsText,
     "You are trying to merge Secondary lines into a plot without them.\r\nThe merged points "
     "will be stored without Secondary lines.\r\nContinue merging?"},
    {"lines and numbers overlaid", Route::kOverlay, kWithAll, kAllText,
     "You are trying to overlay appended lines, appended numbers and appended texts into a plot "
     "without them.\r\nThe overlaid points will be stored without appended lines, appended "
     "numbers and appended texts.\r\nContinue overlaying?"},
    {"other text with second planes", Route::kOtherText, kSecondPlanesShown, kSecondPlanesText,
     "You are trying to paste Secondary planes into a plot without them.\r\nThe pasted points "
     "will be stored without Secondary planes.\r\nContinue pasting?"},
    {"a copy of every field with numbers", Route::kOwnCopy, kWithNumber, kNumberText,
     "You are trying to paste appended numbers into a plot without them.\r\nThe pasted points "
     "will be stored without appended numbers.\r\nContinue pasting?"},
};
void PrintTo(const LeftOutCase& c, std::ostream* out) { *out << c.name; }

class LeftOutValues : public SaveRoundTripTest,
                      public ::testing::WithParamInterface<std::tuple<LeftOutCase, bool>> {};

TEST_P(LeftOutValues, WhatThePlotCannotHoldIsNamedBeforeItIsLeftOut) {
  const auto& [c, accepted] = GetParam();
  const std::string path = folder / "plot.txt";
  WriteAll(path, kPlanesText);
  const int32_t plot = Open(path, kPlanesOnly);
  const std::vector<Point> before = ValidPoints(plot, true);
  const int32_t gridRows = App().plots.grdData(plot).Rows();
  const std::string data = folder / "data.txt";
  WriteAll(data, c.text);
  if (c.route == Route::kOwnCopy) {
    const int32_t copied = Open(data, c.data);
    App().edit.gSelection = {copied, 1, 2};
    CopyDataToClipboard(true);
  } else if (c.route == Route::kOtherText) {
    clipboard.setText(c.text);
    Describe(c.data);
  } else {
    files.Queue(FileChoice{data, 1});
    Describe(c.data);
  }
  App().plots.gCurrentPlot = plot;
  boxes.shown.clear();
  boxes.answers = {accepted ? MsgAnswer::Yes : MsgAnswer::No};
  bool joined = false;
  if (c.route == Route::kMerge || c.route == Route::kOverlay)
    joined = OpenPlot(c.route == Route::kMerge ? OpenMode::kMerge : OpenMode::kOverlay) ==
             OpenResult::kOpened;
  else
    joined = PasteData();
  EXPECT_EQ(joined, accepted);
  EXPECT_EQ(JoinQuestions(boxes), std::vector<std::string>{c.question});
  const PlotRecord& r = App().plots.gPlotData(plot);
  if (!accepted) {
    EXPECT_EQ(ValidPoints(plot, true), before);
    EXPECT_EQ(r.NumAllRows, 2);
    EXPECT_EQ(r.Overlays(0, 0), 0);
    EXPECT_EQ(App().plots.grdData(plot).Rows(), gridRows);
    return;
  }
  std::vector<Point> expected = before;
  expected.push_back({30, 45, 0, 0, 0, 0, "", ""});
  expected.push_back({60, 120, 0, 0, 0, 0, "", ""});
  if (c.data.secondary != SecondaryDataType::kNone) {
    expected[2] = {40, 100, 0, 0, 0, 0, "", ""};
    expected[3] = {60, 200, 0, 0, 0, 0, "", ""};
  }
  EXPECT_EQ(ValidPoints(plot, true), expected);
  EXPECT_EQ(r.SecondaryDataType, SecondaryDataType::kNone);
  EXPECT_EQ(r.NumericAppended, kFalse16);
  EXPECT_EQ(r.NonNumericAppended, kFalse16);
  EXPECT_EQ(r.LineAppended, kFalse16);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftOutValues,
                         ::testing::Combine(::testing::ValuesIn(kLeftOut), ::testing::Bool()));

// The program's own copy of every field of faults, pasted into a plot of
// faults: each fault is stored as it was copied, its plane a plane and its
// slip line a slip line, whichever set either plot shows, and the plot shows
// the set it shows. A fault without a slip line keeps its plane: counted and
// drawn where the plot shows planes; where it shows slip lines, the paste
// says how many faults it cannot show. Saved as text and as a plot file, the
// plot opens again to the same faults.
struct FaultsShowing {
  const char* name;
  Format format;
  bool slipLines;
};
void PrintTo(const FaultsShowing& c, std::ostream* out) { *out << c.name; }
const FaultsShowing kFaultsShowing[] = {{"planes", kFaultsShowingPlanes, false},
                                        {"slip lines", kFaultsAsLines, true}};
const char* const kCopiedFaults = "60\t200\t0\t110\r\n45\t300\t-9999\t-9999\r\n";
const char* const kTargetFaults = "40\t100\t40\t100\r\n";

class PastedFaults
    : public SaveRoundTripTest,
      public ::testing::WithParamInterface<std::tuple<FaultsShowing, FaultsShowing>> {};

TEST_P(PastedFaults, EachPastedFaultIsStoredAsItWasCopied) {
  const auto& [from, into] = GetParam();
  SCOPED_TRACE(std::string("faults showing their ") + from.name +
               " pasted into faults showing their " + into.name);
  const std::string copiedPath = folder / "copied.txt";
  WriteAll(copiedPath, kCopiedFaults);
  const int32_t copied = Open(copiedPath, from.format);
  const std::vector<Point> copiedFaults = ValidPoints(copied);
  ASSERT_EQ(copiedFaults, (std::vector<Point>{{60, 200, 0, 110, 0, 0, "", ""},
                                              {45, 300, -9999, -9999, 0, 0, "", ""}}));
  // Every row is chosen; a fault the plot does not draw is not copied.
  App().edit.gSelection = {copied};
  for (int32_t row = 1; row <= App().plots.gPlotData(copied).NumRows; ++row)
    App().edit.gSelection.push_back(row);
  CopyDataToClipboard(true);
  std::vector<Point> faults = copiedFaults;
  if (from.slipLines) faults.pop_back();

  const std::string path = folder / "plot.txt";
  WriteAll(path, kTargetFaults);
  const int32_t plot = Open(path, into.format);
  std::vector<Point> expected = ValidPoints(plot);
  const int32_t dataBefore = App().plots.gPlotData(plot).NumData;
  App().plots.gCurrentPlot = plot;
  boxes.shown.clear();
  ASSERT_TRUE(PasteData());

  std::vector<std::string> asked;
  if (from.slipLines != into.slipLines) {
    const std::string copiedSet = from.slipLines ? "Secondary lines" : "Primary planes";
    const std::string plotSet = into.slipLines ? "Secondary lines." : "Primary planes.";
    asked.push_back("You are trying to paste " + copiedSet + " into a plot containing " + plotSet +
                    "\r\nThe pasted data will be transformed into the new format."
                    "\r\n(This may have unwanted side effects if you try to use the " +
                    (into.slipLines ? "Primary " : "Secondary ") +
                    "data in this new data set)\r\nContinue pasting?");
  }
  EXPECT_EQ(Questions(), asked);
  expected.insert(expected.end(), faults.begin(), faults.end());
  ASSERT_EQ(ValidPoints(plot), expected);
  const int32_t unshown = into.slipLines && !from.slipLines ? 1 : 0;
  const PlotRecord& r = App().plots.gPlotData(plot);
  EXPECT_EQ(r.NumData, dataBefore + static_cast<int32_t>(faults.size()) - unshown);
  std::vector<std::string> reports;
  if (unshown > 0)
    reports.push_back(
        "1 of the 2 pasted points have no Secondary lines to show and have not been plotted."
        "\r\nTheir Primary planes are kept and are plotted when the plot shows its Primary "
        "data.");
  EXPECT_EQ(Reports(boxes), reports);
  // Drawn as a plot of these faults showing the same set draws them.
  std::string faultsText = kTargetFaults;
  faultsText += from.slipLines ? "60\t200\t0\t110\r\n" : kCopiedFaults;
  const std::string alike = folder / "alike.txt";
  WriteAll(alike, faultsText);
  EXPECT_EQ(DrawnPoints(plot), DrawnPoints(Open(alike, into.format)));
  ExpectReadBackAsItIs(plot, into.format, [](int32_t p) { return ValidPoints(p); });
}

INSTANTIATE_TEST_SUITE_P(EachShownSetIntoEach, PastedFaults,
                         ::testing::Combine(::testing::ValuesIn(kFaultsShowing),
                                            ::testing::ValuesIn(kFaultsShowing)));

// A paste whose every fault lacks the slip line the plot shows still pastes
// them: none is drawn, each is kept with its plane and the paste says so.
TEST_F(SaveRoundTripTest, FaultsPastedWithoutTheSetShownAreKeptAndReported) {
  const std::string copiedPath = folder / "copied.txt";
  WriteAll(copiedPath, "45\t300\t-9999\t-9999\r\n");
  const int32_t copied = Open(copiedPath, kFaultsShowingPlanes);
  App().edit.gSelection = {copied, 1};
  CopyDataToClipboard(true);
  const std::string path = folder / "plot.txt";
  WriteAll(path, kTargetFaults);
  const int32_t plot = Open(path, kFaultsAsLines);
  App().plots.gCurrentPlot = plot;
  boxes.shown.clear();
  boxes.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(PasteData());
  EXPECT_EQ(ValidPoints(plot), (std::vector<Point>{{40, 100, 40, 100, 0, 0, "", ""},
                                                   {45, 300, -9999, -9999, 0, 0, "", ""}}));
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, 1);
  EXPECT_EQ(Reports(boxes),
            std::vector<std::string>{
                "1 of the 1 pasted points have no Secondary lines to show and have not been "
                "plotted.\r\nTheir Primary planes are kept and are plotted when the plot shows "
                "its Primary data."});
}

// A fault without a slip line read from a file into a plot, or an overlay,
// drawn by slip lines is kept with its plane, neither drawn nor counted, and
// the reading says so, in the words of its road, rather than calling it a line
// without data.
struct UnslippedRoad {
  const char* name;
  OpenMode mode;
  const char* report;
};
void PrintTo(const UnslippedRoad& c, std::ostream* out) { *out << c.name; }
const UnslippedRoad kUnslippedRoads[] = {
    {"opened", OpenMode::kFile,
     "1 of the 2 loaded points have no Secondary lines to show and have not been plotted.\r\n"
     "Their Primary planes are kept and are plotted when the plot shows its Primary data."},
    {"merged", OpenMode::kMerge,
     "1 of the 2 merged points have no Secondary lines to show and have not been plotted.\r\n"
     "Their Primary planes are kept and are plotted when the plot shows its Primary data."},
    {"overlaid", OpenMode::kOverlay,
     "1 of the 2 overlaid points have no Secondary lines to show and have not been plotted."},
};

class UnslippedFaultsRead : public SaveRoundTripTest,
                            public ::testing::WithParamInterface<UnslippedRoad> {};

TEST_P(UnslippedFaultsRead, AreToldOfInTheWordsOfTheirRoad) {
  const UnslippedRoad& road = GetParam();
  const std::string faults = folder / "faults.txt";
  WriteAll(faults, "; two faults\r\n" + std::string(kCopiedFaults));
  const Format bySlipLines = Applied(kFaultsAsLines, true);
  int32_t plot = 0;
  int32_t before = 0;
  if (road.mode == OpenMode::kFile) {
    boxes.shown.clear();
    plot = Open(faults, bySlipLines);
  } else {
    const std::string path = folder / "plot.txt";
    WriteAll(path, road.mode == OpenMode::kMerge ? kFaultsText : kPlanesText);
    plot = Open(path, road.mode == OpenMode::kMerge ? kFaultsAsLines : kPlanesOnly);
    before = App().plots.gPlotData(plot).NumData;
    files.Queue(FileChoice{faults, 1});
    Describe(bySlipLines);
    boxes.shown.clear();
    ASSERT_EQ(OpenPlot(road.mode), OpenResult::kOpened);
  }
  EXPECT_EQ(Reports(boxes),
            (std::vector<std::string>{"1 non-data (blank, comments, etc.) lines were found in this "
                                      "file.\r\n",
                                      road.report}));
  const PlotRecord& r = App().plots.gPlotData(plot);
  if (road.mode == OpenMode::kOverlay) {
    EXPECT_EQ(r.Overlays(1, 0), 3);  // the comment, the fault and the one undrawn
    EXPECT_EQ(r.NumData, before);
    return;
  }
  EXPECT_EQ(r.NumData, before + 1);
  std::vector<Point> held = ValidPoints(plot);
  ASSERT_GE(held.size(), 2u);
  EXPECT_EQ(
      std::vector<Point>(held.end() - 2, held.end()),
      (std::vector<Point>{{60, 200, 0, 110, 0, 0, "", ""}, {45, 300, -9999, -9999, 0, 0, "", ""}}));
}

INSTANTIATE_TEST_SUITE_P(EachRoad, UnslippedFaultsRead, ::testing::ValuesIn(kUnslippedRoads));

// The program's own copy of faults shown by their planes, pasted into a plot
// that shows its secondary planes and holds lines or planes as its primary
// set: after the paste's question each fault's plane becomes the set shown and
// its slip line the primary orientation. A fault without a slip line would be
// left without one, which no point of the plot can be: it is not pasted, and
// the paste says how many and why. Nothing is stored or drawn that the faults
// do not hold, and the plot saves and opens again to what it holds.
struct UnslippedCase {
  const char* name;
  Format format;
  const char* text;
  Point pasted;  // the fault with a slip line, as the plot holds it
};
void PrintTo(const UnslippedCase& c, std::ostream* out) { *out << c.name; }
const Format kLineationsShowingFoliation{1,
                                         PrimaryDataType::kLines,
                                         SecondaryDataType::kPlane,
                                         false,
                                         false,
                                         false,
                                         false,
                                         DataType::kPlanes,
                                         false,
                                         true};
const UnslippedCase kUnslippedCases[] = {
    {"lineations with foliation showing the foliation",
     kLineationsShowingFoliation,
     "25\t080\t40\t100\r\n",
     {0, 110, 60, 200, 0, 0, "", ""}},
    {"bedding with cleavage showing the cleavage",
     kSecondPlanesShown,
     "40\t100\t70\t010\r\n",
     {90, 290, 60, 200, 0, 0, "", ""}},
};

class PastedUnslippedFaults
    : public SaveRoundTripTest,
      public ::testing::WithParamInterface<std::tuple<UnslippedCase, bool>> {};

TEST_P(PastedUnslippedFaults, AreNeverLostWithoutAWord) {
  const auto& [into, withSlipped] = GetParam();
  const std::string copiedPath = folder / "copied.txt";
  WriteAll(copiedPath, kCopiedFaults);
  const int32_t copied = Open(copiedPath, kFaultsShowingPlanes);
  App().edit.gSelection =
      withSlipped ? std::vector<int32_t>{copied, 1, 2} : std::vector<int32_t>{copied, 2};
  CopyDataToClipboard(true);

  const std::string path = folder / "plot.txt";
  WriteAll(path, into.text);
  const int32_t plot = Open(path, into.format);
  const PlotRecord& r = App().plots.gPlotData(plot);
  ASSERT_EQ(r.UseSecondary, kTrue16);
  std::vector<Point> expected = ValidPoints(plot);
  const std::string before = folder / "before.tpx";
  ASSERT_TRUE(WritePlotFile(before, plot));
  App().plots.gCurrentPlot = plot;
  boxes.shown.clear();
  EXPECT_EQ(PasteData(), withSlipped);

  const std::string read = withSlipped ? "2" : "1";
  std::vector<std::string> texts;
  for (const auto& b : boxes.shown) texts.push_back(b.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "You are trying to paste Primary planes into a plot containing Secondary "
                "planes.\r\nThe pasted data will be transformed into the new format.\r\n(This may "
                "have unwanted side effects if you try to use the Primary data in this new data "
                "set)\r\nContinue pasting?",
                "1 of the " + read +
                    " points to paste have no Secondary lines, which this plot takes as its "
                    "Primary data, and have not been pasted.\r\nA point cannot be kept without "
                    "its Primary data."}));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Exclamation);
  EXPECT_EQ(boxes.shown[1].buttons, MsgButtons::Ok);
  if (!withSlipped) {
    const std::string after = folder / "after.tpx";
    ASSERT_TRUE(WritePlotFile(after, plot));
    EXPECT_EQ(ReadAll(after), ReadAll(before));
    return;
  }
  expected.push_back(into.pasted);
  EXPECT_EQ(ValidPoints(plot), expected);
  EXPECT_EQ(r.NumData, 2);
  const std::vector<std::string> drawn = DrawnPoints(plot);
  EXPECT_EQ(drawn.size(), 2u);
  for (const std::string& place : drawn) EXPECT_NE(place, "9999,9999");
  ExpectReadBackAsItIs(plot, into.format, [](int32_t p) { return ValidPoints(p); });
}

INSTANTIATE_TEST_SUITE_P(IntoEachPlot, PastedUnslippedFaults,
                         ::testing::Combine(::testing::ValuesIn(kUnslippedCases),
                                            ::testing::Bool()));

// Data without the secondary set a plot shows join it by every route. Where
// the paste or the merge asks about the kind of the data, its question comes
// first, as it has always been worded, and declined leaves the plot as it
// was, its plot file byte for byte. Accepted, each point is stored with what
// it holds, made the plot's kind, without a secondary orientation: not drawn
// and not counted while the plot shows its secondary set, and the reading
// says how many. Shown its primary data, the plot draws and counts them. An
// overlay is drawn as its own kind and takes them as they are.
enum class JoinRoute { kMerge, kOverlay, kOtherText, kOwnCopy };
struct ShowingSecondary {
  const char* name;
  Format format;
  const char* text;
  const char* set;
  DataType shown;
};
struct LackingData {
  const char* name;
  Format format;
  const char* text;
  Point asPlanes;  // the point as a plot of planes holds it
  DataType kind;
};
void PrintTo(const ShowingSecondary& c, std::ostream* out) { *out << c.name; }
void PrintTo(const LackingData& c, std::ostream* out) { *out << c.name; }
void PrintTo(JoinRoute r, std::ostream* out) {
  const char* names[] = {"merged", "overlaid", "pasted as other text", "pasted as a copy"};
  *out << names[static_cast<int>(r)];
}
const ShowingSecondary kShowingSecondary[] = {
    {"bedding with cleavage showing the cleavage", kSecondPlanesShown, kSecondPlanesText,
     "Secondary planes", DataType::kPlanes},
    {"faults showing their slip lines", kFaultsAsLines, kFaultsText, "Secondary lines",
     DataType::kLines},
};
const LackingData kLackingData[] = {
    {"a lineation",
     kLinesOnly,
     "25\t080\r\n",
     {65, 260, -9999, -9999, 0, 0, "", ""},
     DataType::kLines},
    {"a plane",
     kPlanesOnly,
     "40\t100\r\n",
     {40, 100, -9999, -9999, 0, 0, "", ""},
     DataType::kPlanes},
};

// The question a route asks before the data join the plot, as it is worded;
// empty when none.
std::string KindQuestion(JoinRoute route, const ShowingSecondary& into, const LackingData& data) {
  const std::string kind = data.kind == DataType::kPlanes ? "planes" : "lines";
  if (route == JoinRoute::kOwnCopy)
    return "You are trying to paste Primary " + kind + " into a plot containing " + into.set +
           ".\r\nThe pasted data will be transformed into the new format.\r\n(This may have "
           "unwanted side effects if you try to use the Primary data in this new data set)"
           "\r\nContinue pasting?";
  if (route == JoinRoute::kOverlay) return "";
  // The data become primary planes, as both plots hold: lines are asked about,
  // and a merge asks about planes where the plot is drawn as lines.
  const bool clash =
      data.kind == DataType::kLines || (route == JoinRoute::kMerge && data.kind != into.shown);
  if (!clash) return "";
  return std::string("You are trying to ") + (route == JoinRoute::kMerge ? "merge" : "paste") +
         " data you have indicated are " +
         (data.kind == DataType::kPlanes ? "planes with line" : "lines with plane") +
         " data in this plot\r\nContinue anyway?\r\n(This will transform your data into the form "
         "already in this plot)";
}

class JoinsLackingTheShownSet
    : public SaveRoundTripTest,
      public ::testing::WithParamInterface<std::tuple<JoinRoute, ShowingSecondary, LackingData>> {
 protected:
  // Joins the data to the plot by the route, the boxes answered so; whether
  // they joined it.
  bool Join(JoinRoute route, int32_t plot, const LackingData& data,
            std::deque<MsgAnswer> answers = {}) {
    const std::string path = folder / ("data" + IntText(++joins) + ".txt");
    WriteAll(path, data.text);
    if (route == JoinRoute::kOwnCopy) {
      const int32_t copied = Open(path, data.format);
      App().edit.gSelection = {copied, 1};
      CopyDataToClipboard(true);
    } else if (route == JoinRoute::kOtherText) {
      clipboard.setText(data.text);
      Describe(data.format);
    } else {
      files.Queue(FileChoice{path, 1});
      Describe(data.format);
    }
    App().plots.gCurrentPlot = plot;
    boxes.shown.clear();
    boxes.answers = std::move(answers);
    if (route == JoinRoute::kMerge || route == JoinRoute::kOverlay)
      return OpenPlot(route == JoinRoute::kMerge ? OpenMode::kMerge : OpenMode::kOverlay) ==
             OpenResult::kOpened;
    return PasteData();
  }
  // The plot as its plot file holds it.
  std::string Saved(int32_t plot) {
    const std::string path = folder / "state.tpx";
    EXPECT_TRUE(WritePlotFile(path, plot));
    return ReadAll(path);
  }
  int joins = 0;
};

TEST_P(JoinsLackingTheShownSet, JoinKeptWithoutItAfterTheQuestionOfTheirRoute) {
  const auto& [route, into, data] = GetParam();
  const std::string path = folder / "plot.txt";
  WriteAll(path, into.text);
  const int32_t plot = Open(path, into.format);
  const std::vector<Point> before = ValidPoints(plot, true);
  const std::vector<std::string> drawn = DrawnPoints(plot);
  const PlotRecord& r = App().plots.gPlotData(plot);
  const std::string saved = Saved(plot);
  const std::string question = KindQuestion(route, into, data);

  if (!question.empty()) {
    ASSERT_FALSE(Join(route, plot, data, {MsgAnswer::No, MsgAnswer::Cancel}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    const auto& asked = boxes.shown[0];
    EXPECT_EQ(asked.text, question);
    EXPECT_EQ(asked.title, "Tarvelin, ver 9.5.1");
    EXPECT_EQ(asked.icon, MsgIcon::Question);
    EXPECT_EQ(asked.buttons,
              route == JoinRoute::kOwnCopy ? MsgButtons::YesNo : MsgButtons::OkCancel);
    EXPECT_EQ(Saved(plot), saved);
  }

  const bool joined = Join(route, plot, data);
  ASSERT_TRUE(joined);
  if (route == JoinRoute::kOverlay) {
    // An overlay holds the data as they are, drawn as their own kind.
    EXPECT_EQ(boxes.shown.size(), 0u);
    std::vector<Point> expected = before;
    Point added = data.asPlanes;
    if (data.format.primary == PrimaryDataType::kLines) added.dip = 25, added.az = 80;
    expected.push_back(added);
    EXPECT_EQ(ValidPoints(plot, true), expected);
    return;
  }
  std::vector<std::string> shown;
  if (!question.empty()) shown.push_back(question);
  const std::string done = route == JoinRoute::kMerge ? "merged" : "pasted";
  shown.push_back("1 of the 1 " + done + " points have no " + into.set +
                  " to show and have not been plotted.\r\nTheir Primary planes are kept and are "
                  "plotted when the plot shows its Primary data.");
  std::vector<std::string> texts;
  for (const auto& b : boxes.shown) texts.push_back(b.text);
  EXPECT_EQ(texts, shown);
  std::vector<Point> expected = before;
  expected.push_back(data.asPlanes);
  EXPECT_EQ(ValidPoints(plot, true), expected);
  // Stored with a place on no net.
  std::vector<std::string> held = drawn;
  held.push_back("9999,9999");
  EXPECT_EQ(DrawnPoints(plot), held);
  EXPECT_EQ(r.NumData, 2);
  ExpectReadBackAsItIs(plot, into.format, [](int32_t p) { return ValidPoints(p); });

  // Shown its primary data, the plot draws and counts them.
  App().plots.gCurrentPlot = plot;
  ToggleSecondaryData();
  ASSERT_EQ(r.UseSecondary, kFalse16);
  EXPECT_EQ(r.NumData, 3);
  const std::vector<std::string> primaries = DrawnPoints(plot);
  EXPECT_EQ(primaries.size(), 3u);
  for (const std::string& place : primaries) EXPECT_NE(place, "9999,9999");
}

INSTANTIATE_TEST_SUITE_P(
    EachRoute, JoinsLackingTheShownSet,
    ::testing::Combine(::testing::Values(JoinRoute::kMerge, JoinRoute::kOverlay,
                                         JoinRoute::kOtherText, JoinRoute::kOwnCopy),
                       ::testing::ValuesIn(kShowingSecondary), ::testing::ValuesIn(kLackingData)));

// A file merged again, as another kind than the plot's, is asked about its
// kind first, as a merge always asks; then the plot says it holds the file
// already, and is left as it was.
TEST_F(SaveRoundTripTest, AFileMergedAgainAsAnotherKindIsAskedAboutItsKindFirst) {
  const std::string path = folder / "plot.txt";
  WriteAll(path, kPlanesText);
  const int32_t plot = Open(path, kPlanesOnly);
  const std::string tpx = folder / "before.tpx";
  ASSERT_TRUE(WritePlotFile(tpx, plot));
  const std::string saved = ReadAll(tpx);
  for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
    SCOPED_TRACE(answer == MsgAnswer::Ok ? "OK" : "Cancel");
    files.Queue(FileChoice{path, 1});
    Describe(kLinesOnly);
    boxes.shown.clear();
    boxes.answers = {answer};
    App().plots.gCurrentPlot = plot;
    EXPECT_EQ(OpenPlot(OpenMode::kMerge), OpenResult::kFailed);
    std::vector<std::string> texts;
    for (const auto& b : boxes.shown) texts.push_back(b.text);
    std::vector<std::string> expected{
        "You are trying to merge data you have indicated are lines with plane data in this "
        "plot\r\nContinue anyway?\r\n(This will transform your data into the form already in "
        "this plot)"};
    if (answer == MsgAnswer::Ok) expected.push_back("You have already plotted this file");
    EXPECT_EQ(texts, expected);
    const std::string after = folder / "after.tpx";
    ASSERT_TRUE(WritePlotFile(after, plot));
    EXPECT_EQ(ReadAll(after), saved);
  }
}

// An overlay is drawn by the set the user chose to plot, its secondary
// orientation included, over a plot with or without a secondary set: the set
// it draws is read and drawn, saved and read again; only what the overlay
// will not keep is asked about.
struct OverlaidSet {
  const char* name;
  Format format;
  const char* text;
};
void PrintTo(const OverlaidSet& c, std::ostream* out) { *out << c.name; }
const OverlaidSet kOverlaidSets[] = {
    {"faults drawn by their slip lines", Applied(kFaultsAsLines, true),
     "40\t100\t12\t095\r\n50\t200\t22\t215\r\n"},
    {"faults drawn by their planes", Applied(kFaultsShowingPlanes, false),
     "40\t100\t12\t095\r\n50\t200\t22\t215\r\n"},
    {"planes drawn by their second planes", Applied(kSecondPlanesShown, true),
     "40\t100\t70\t010\r\n50\t200\t65\t300\r\n"},
    {"planes with second planes drawn by the first", Applied(kPlaneAndPlaneShowingPlanes, false),
     "40\t100\t70\t010\r\n50\t200\t65\t300\r\n"},
};
const PlotShape kOverlaidPlots[] = {
    {"planes", kPlanesOnly, kPlanesText},
    {"faults", kSecondaryLines, "30\t045\t20\t060\r\n60\t120\t10\t200\r\n"},
    {"planes with second planes", kSecondaryPlanes, "30\t045\t80\t010\r\n60\t120\t45\t100\r\n"},
};

// Where each point of the plot's overlays is drawn, in point order.
std::vector<std::string> OverlayDrawn(int32_t plot) {
  PlotStore& store = App().plots;
  const PlotRecord& r = store.gPlotData(plot);
  const DataGrid& grid = store.grdData(plot);
  std::vector<std::string> drawn;
  for (int32_t i = r.NumRows + 1; i <= r.NumAllRows; ++i) {
    const int32_t row = store.gPointGridRow(plot, i);
    drawn.push_back(grid.TextMatrix(row, 1) + "," + grid.TextMatrix(row, 2));
  }
  return drawn;
}

class OverlaidSecondaries
    : public SaveRoundTripTest,
      public ::testing::WithParamInterface<std::tuple<OverlaidSet, PlotShape>> {};

TEST_P(OverlaidSecondaries, AnOverlayIsDrawnByTheSetChosenAndAsksOnlyWhatItLeavesOut) {
  const auto& [overlay, into] = GetParam();
  SCOPED_TRACE(std::string(overlay.name) + " overlaid on " + into.name);
  const std::string data = folder / "data.txt";
  WriteAll(data, overlay.text);
  const std::vector<std::string> drawnAlone = DrawnPoints(Open(data, overlay.format));
  ASSERT_EQ(drawnAlone.size(), 2u);

  const std::string path = folder / "plot.txt";
  WriteAll(path, into.source);
  const int32_t plot = Open(path, into.format);
  const std::vector<std::string> mainDrawn = DrawnPoints(plot);
  files.Queue(FileChoice{data, 1});
  Describe(overlay.format);
  boxes.shown.clear();
  ASSERT_EQ(OpenPlot(OpenMode::kOverlay), OpenResult::kOpened);
  EXPECT_EQ(Reports(boxes), std::vector<std::string>{});
  const SecondaryDataType own = overlay.format.secondary, held = into.format.secondary;
  const std::string ownSet = own == SecondaryDataType::kPlane ? "planes" : "lines";
  std::vector<std::string> asked;
  const bool drawsSecondary = overlay.format.applySecondary.value_or(false);
  if (!drawsSecondary && held == SecondaryDataType::kNone)
    asked.push_back("You are trying to overlay Secondary " + ownSet +
                    " into a plot without them.\r\nThe overlaid points will be stored without "
                    "Secondary " +
                    ownSet + ".\r\nContinue overlaying?");
  else if (!drawsSecondary &&
           (own == SecondaryDataType::kPlane) != (held == SecondaryDataType::kPlane))
    asked.push_back("You are trying to overlay Secondary " + ownSet +
                    " into a plot containing Secondary " +
                    (held == SecondaryDataType::kPlane ? "planes" : "lines") +
                    ".\r\nThe overlaid points will be stored without their Secondary "
                    "data.\r\nContinue overlaying?");
  EXPECT_EQ(JoinQuestions(boxes), asked);
  const PlotRecord& r = App().plots.gPlotData(plot);
  ASSERT_EQ(r.Overlays(0, 0), 1);
  ASSERT_EQ(r.Overlays(1, 0), 2);
  EXPECT_EQ(DrawnPoints(plot), mainDrawn);
  EXPECT_EQ(OverlayDrawn(plot), drawnAlone);

  const int32_t read = ReadBack(plot);
  EXPECT_EQ(DrawnPoints(read), mainDrawn);
  EXPECT_EQ(OverlayDrawn(read), drawnAlone);
}

INSTANTIATE_TEST_SUITE_P(EachSetOnEachPlot, OverlaidSecondaries,
                         ::testing::Combine(::testing::ValuesIn(kOverlaidSets),
                                            ::testing::ValuesIn(kOverlaidPlots)));

}  // namespace
}  // namespace tv
