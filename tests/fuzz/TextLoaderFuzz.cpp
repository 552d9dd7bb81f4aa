// Whole data files through the text loader: parameter lines, the data-format
// dialog (confirmed as a user might), the line loop, its questions and report.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "AppState.h"
#include "FuzzSupport.h"
#include "data/FormatDialogModel.h"
#include "data/PlotSlots.h"
#include "data/TextLoader.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "shell/NewPlotDefaults.h"
#include "shell/Wiring.h"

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
  InstallCoreHooks(App().hooks);
  App().plots.PrepareSlots(4);
  const int32_t plot = App().plots.AddSlot();
  App().plots.gCurrentPlot = plot;
  SetNewFVariables(plot);
  // Each question of the file is answered the same way; a retry shows the
  // dialog again, which the runner then closes (a cancel).
  const MsgAnswer answers[] = {MsgAnswer::Ignore, MsgAnswer::Retry, MsgAnswer::Abort};
  for (int k = 0; k < 8; ++k) platform.boxes.answers.push_back(answers[answer]);
  platform.runner.scripts.push_back([=](ModalDialog& d) {
    auto& dialog = static_cast<FileFormatModel&>(d);
    dialog.ClickTab(kDataFormatsPage);
    const char* boxes[] = {"tab", "space", ",", "any", "|"};
    dialog.TypeComboText(Cbo::Delim, 0, boxes[delimiter]);
    dialog.ClickTab(kAppendedDataPage);
    dialog.ClickCheck(Chk::Appended, 6, line);
    dialog.ClickCheck(Chk::Appended, 8, number);
    dialog.ClickCheck(Chk::Appended, 9, text);
    dialog.ClickTab(kPlotAsPage);
    dialog.PressDataType(plotAs);
  });

  std::string mode = "File" + path;
  LoadTextFile(mode);

  const PlotRecord& r = App().plots.gPlotData(plot);
  fuzz::Require(mode == "New" || mode == "Error", "a load ends as New or Error");
  fuzz::Require(r.NumData >= 0 && r.NumData <= r.NumRows && r.NumRows <= r.NumAllRows,
                "counts of a plot nest");
  fuzz::Require(App().plots.grdData(plot).Rows() == r.NumAllRows + 1,
                "the data grid holds a row per point");
  return 0;
}
