#pragma once
// Plot 1 of a fresh program state whose data carry appended values, as the
// loader leaves them: per-point values, appended ranges and found values.
#include <optional>
#include <string>

#include "../stereonet/TestPlot.h"
#include "AppState.h"
#include "data/PointStore.h"
#include "geometry/Constants.h"

namespace tv::testing_plot {

// Makes plot 1 (or with another, a further plot) current, expecting appended
// numbers and/or texts.
inline int32_t MakeAppendedPlot(bool numbers, bool texts, bool another = false,
                                const std::string& numberName = "Grade",
                                const std::string& textName = "Rock") {
  int32_t plot = 0;
  if (!another) {
    plot = MakePlot();
  } else {
    PlotStore& plots = App().plots;
    plot = plots.AddSlot();
    plots.gCurrentPlot = plot;
    SetNewFVariables(plot);
    plots.gPlotData(plot).PlotType = PlotType::kEqualArea;
    plots.gPlotData(plot).DataType = DataType::kPlanes;
    plots.gPlotData(plot).SymbolMode = SymbolMode::kPoints;
  }
  PlotRecord& r = App().plots.gPlotData(plot);
  r.NumericAppended = TruthFlag(numbers);
  r.NonNumericAppended = TruthFlag(texts);
  r.AppNumName = numberName;
  r.AppNonNumName = textName;
  ScanAppendedValues(0);
  return plot;
}

// Appends a plane carrying a number (nullopt: missing) and a text.
inline int32_t AddAppendedPoint(int dip, int direction, std::optional<float> number,
                                const std::string& text = {}) {
  const int32_t i = AddPoint(dip, direction);
  PointArrays& p = App().plots.Points(App().plots.gCurrentPlot);
  p.growAppNum(i);
  p.growAppText(i);
  p.gAppNumValue(i) = number.value_or(static_cast<float>(kMissing));
  p.gAppNonNumValue(i) = text;
  ScanAppendedValues(i);
  return i;
}

}  // namespace tv::testing_plot
