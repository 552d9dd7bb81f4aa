// Whole data files through the text loader: parameter lines, the data-format
// dialog (confirmed as a user might), the line loop, its questions and report.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "FuzzProgram.h"
#include "FuzzSupport.h"
#include "data/TextLoader.h"
#include "geometry/Numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  FuzzedDataProvider in(data, size);
  // The user's choices in the dialog and at the questions.
  const int plotAs = in.ConsumeIntegralInRange<int>(1, 3);
  const int delimiter = in.ConsumeIntegralInRange<int>(0, 4);
  const bool number = in.ConsumeBool(), text = in.ConsumeBool(), line = in.ConsumeBool();
  const int answer = in.ConsumeIntegralInRange<int>(0, 2);
  SetDecimalIsComma(in.ConsumeBool());
  const std::string path = fuzz::ScratchFile("data.txt", in.ConsumeRemainingBytesAsString());

  FakePlatform platform;
  const int32_t plot = fuzz::StartWithOnePlot();
  // Each question of the file is answered the same way; a retry shows the
  // dialog again, which the runner then closes (a cancel).
  const MsgAnswer answers[] = {MsgAnswer::Ignore, MsgAnswer::Retry, MsgAnswer::Abort};
  for (int k = 0; k < 8; ++k) platform.boxes.answers.push_back(answers[answer]);
  platform.runner.scripts.push_back(fuzz::FormatChoices(delimiter, line, number, text, plotAs));

  const OpenResult result = LoadTextFile(OpenMode::kFile, path);

  const PlotRecord& r = App().plots.gPlotData(plot);
  fuzz::Require(result == OpenResult::kOpened || result == OpenResult::kFailed ||
                    result == OpenResult::kCancelled,
                "a load ends opened, failed or cancelled");
  fuzz::Require(r.NumData >= 0 && r.NumData <= r.NumRows && r.NumRows <= r.NumAllRows,
                "counts of a plot nest");
  fuzz::Require(App().plots.grdData(plot).Rows() == r.NumAllRows + 1,
                "the data grid holds a row per point");
  return 0;
}
