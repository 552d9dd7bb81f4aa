#pragma once
// What the targets that read into a plot share: a fresh program with one plot,
// and the data-format dialog filled in as a user might.
#include <cstdint>

#include "AppState.h"
#include "data/FormatDialogModel.h"
#include "platform/testing/FakePlatform.h"
#include "shell/NewPlotDefaults.h"
#include "shell/Wiring.h"

namespace tv::fuzz {

// The core's hooks and room for four plots, on the doubles `platform` has
// installed; one plot with the defaults of a new plot is made current.
inline int32_t StartWithOnePlot() {
  InstallCoreHooks(App().hooks);
  App().plots.PrepareSlots(4);
  const int32_t plot = App().plots.AddSlot();
  App().plots.gCurrentPlot = plot;
  SetNewFVariables(plot);
  return plot;
}

// The field delimiter box (0 tab, 1 space, 2 comma, 3 any, 4 a bar), the
// appended line, number and text boxes, then what to plot the data as.
inline ScriptedDialogRunner::Script FormatChoices(int delimiter, bool line, bool number, bool text,
                                                  int plotAs) {
  return [=](ModalDialog& d) {
    auto& dialog = static_cast<FileFormatModel&>(d);
    dialog.ClickTab(kDataFormatsPage);
    const char* boxes[] = {"tab", "space", ",", "any", "|"};
    dialog.TypeComboText(Cbo::Delim, 0, boxes[delimiter]);
    dialog.ClickTab(kAppendedDataPage);
    dialog.ClickCheck(Chk::Appended, 6, line);
    dialog.ClickCheck(Chk::Appended, 8, number);
    dialog.ClickCheck(Chk::Appended, 9, text);
    dialog.ClickTab(kPlotAsPage);
    dialog.PressDataType(static_cast<DataType>(plotAs));
  };
}

}  // namespace tv::fuzz
