#include "stereonet/Replot.h"

#include "AppState.h"

namespace tv {

bool ReplotActivePlot(bool recalc) {
  // A copy: the replot may install another hook while it runs.
  auto replot = App().stereonet.replotActivePlot;
  if (!replot) return false;
  replot(recalc);
  return true;
}

void PlotNewPoints(int32_t firstRow) {
  if (auto& f = App().stereonet.plotNewPoints) f(firstRow);
}

}  // namespace tv
