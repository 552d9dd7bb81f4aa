// Clipboard text pasted into a plot: the program's own copies, which describe
// themselves, and any other text, described in the data-format dialog.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "FuzzProgram.h"
#include "FuzzSupport.h"
#include "data/PointStore.h"
#include "editing/DataPaste.h"
#include "geometry/Numbers.h"

// Turns one fuzz input into a single paste and compares the plot with its state beforehand. The
// choices drawn first set the plot's data type, the dialog and message answers and the number of
// points already stored; the bytes left over become the clipboard text. The order of the steps
// matters: the fake platform stands before the plot is made, the earlier points are in before the
// snapshot is taken, and the answers are queued before PasteData runs. A broken rule aborts the
// process through Require.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  // An input too short for all the choices still runs, as the provider gives the lowest value of a
  // range once its bytes are used up.
  FuzzedDataProvider in(data, size);
  // The plot pasted into and the user's choices in the dialog and at the questions.
  const auto plotType = static_cast<DataType>(in.ConsumeIntegralInRange<int16_t>(1, 3));
  const int plotAs = in.ConsumeIntegralInRange<int>(1, 3);
  const int delimiter = in.ConsumeIntegralInRange<int>(0, 4);
  const bool number = in.ConsumeBool(), text = in.ConsumeBool();
  const int answer = in.ConsumeIntegralInRange<int>(0, 3);
  const int pointsBefore = in.ConsumeIntegralInRange<int>(0, 3);
  SetDecimalIsComma(in.ConsumeBool());
  const bool tagged = in.ConsumeBool();
  // Drawn last because it takes all the bytes that remain.
  std::string clipboard = in.ConsumeRemainingBytesAsString();
  // The program's own copies begin with its tag; most inputs would never get there.
  if (tagged) clipboard = ";Tarvelin, ver 9.5.1\r\n" + clipboard;

  FakePlatform platform;
  const int32_t plot = fuzz::StartWithOnePlot();
  PlotRecord& r = App().plots.gPlotData(plot);
  r.DataType = plotType;
  r.PrimaryDataType =
      plotType == DataType::kPlanes ? PrimaryDataType::kPlanes : PrimaryDataType::kLines;
  // Points already in the plot, as a user's earlier paste leaves them.
  for (int k = 0; k < pointsBefore; ++k) {
    ParsedLine line;
    // Up to three points, at 10/40, 20/80 and 30/120.
    line.dip = std::to_string(10 * (k + 1));
    line.azimuth = std::to_string(40 * (k + 1));
    line.appNumber = line.appText = line.appLinePlunge = kNotCarried;
    PrimaryDataType primary = r.PrimaryDataType;
    SecondaryDataType secondary = SecondaryDataType::kNone;
    bool full = false, badLine = false, badNumber = false;
    StoreDataPoint(r.NumRows, line, primary, secondary, false, full, badLine, badNumber);
    ++r.NumData;
  }
  r.NumAllRows = r.NumRows;
  const int32_t rowsBefore = r.NumRows, dataBefore = r.NumData;
  // A copy is needed: r refers to the live record, so after the paste it would only be compared
  // with itself.
  const PlotRecord before = r;
  const PlotType newPlotTypeBefore = App().plots.gNewPlotType;

  platform.clipboard.setText(clipboard);
  const MsgAnswer answers[] = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Ignore, MsgAnswer::Abort};
  // The same answer is queued eight times, so repeated questions all get the one choice: 2 answers
  // Ignore each time.
  for (int k = 0; k < 8; ++k) platform.boxes.answers.push_back(answers[answer]);
  platform.runner.scripts.push_back(fuzz::FormatChoices(delimiter, false, number, text, plotAs));

  const bool pasted = PasteData();

  const PlotRecord& after = App().plots.gPlotData(plot);
  fuzz::Require(
      after.NumData >= 0 && after.NumData <= after.NumRows && after.NumRows <= after.NumAllRows,
      "counts of a plot nest");
  fuzz::Require(after.NumRows >= rowsBefore && after.NumData >= dataBefore,
                "a paste never takes points away");
  fuzz::Require(App().plots.grdData(plot).Rows() == after.NumAllRows + 1,
                "the data grid holds a row per point");
  // Checked both ways: success without a new valid point breaks the rule, and so does a refusal
  // that still added one.
  fuzz::Require(pasted == (after.NumData > dataBefore),
                "a paste pastes a point or says it did not");
  if (!pasted) {
    // Stricter than the check above, which would let rows without a valid point slip in.
    fuzz::Require(after.NumRows == rowsBefore && after.NumAllRows == before.NumAllRows &&
                      after.NumData == dataBefore,
                  "nothing pasted leaves the plot as it was");
    fuzz::Require(after.PlotType == before.PlotType && after.DataType == before.DataType &&
                      after.SymbolMode == before.SymbolMode &&
                      after.PrimaryDataType == before.PrimaryDataType &&
                      after.SecondaryDataType == before.SecondaryDataType &&
                      after.UseSecondary == before.UseSecondary &&
                      after.LineAppended == before.LineAppended &&
                      after.NumericAppended == before.NumericAppended &&
                      after.NonNumericAppended == before.NonNumericAppended &&
                      after.AppNumName == before.AppNumName &&
                      after.AppNonNumName == before.AppNonNumName &&
                      App().plots.gNewPlotType == newPlotTypeBefore,
                  "nothing pasted leaves the plot's description as it was");
  }
  int32_t valid = 0;
  // A row whose dip is -9999 is stored but not valid: five rows with one such dip must give a
  // NumData of 4.
  for (int32_t i = 1; i <= after.NumRows; ++i) valid += App().plots.gDataDip(plot, i) != -9999;
  fuzz::Require(valid == after.NumData, "the plot counts exactly its valid points");
  return 0;
}
