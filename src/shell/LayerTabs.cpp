#include "shell/LayerTabs.h"

#include "AppState.h"
#include "shell/ControlState.h"
#include "shell/PlotGestures.h"

namespace tv {

void LayerTabClicked(int32_t plot, int tab) { SelectLayerTab(plot, static_cast<int16_t>(tab)); }

// The window's own plot takes the text: a box is typed into only in the active
// window, and text set by the program may belong to a plot not yet current.
void PlotTextChanged(int32_t plot, PlotTextBox box, const std::string& text, bool byUser) {
  PlotStore& store = App().plots;
  if (plot < 1 || !store.IsSlot(plot)) return;
  PlotRecord& r = store.gPlotData(plot);
  (box == PlotTextBox::Fabric ? r.FabricText : r.DescText) = text;
  if (PlotFormControls* form = PlotFormOf(plot))
    (box == PlotTextBox::Fabric ? form->fabricText : form->descText) = text;
  if (byUser) r.Changed = kTrue16;
}

void PlotTextBoxFocused(PlotTextBox box) {
  hook::ShowInfoLine(box == PlotTextBox::Fabric ? "Enter name of structural fabric"
                                                : "Enter description of data if required");
}

}  // namespace tv
