#pragma once
// Run-wide state of the stereonet drawing: where each plot's picture is, whether
// drawing goes to the printer page, and the replot the drawing layer may need.
#include <cstdint>
#include <functional>
#include <map>

namespace tv {

class Surface;

struct StereonetState {
  // Set while one plot is drawn onto the printer page: the drawing routines then
  // draw on printerPage instead of the picture they would use.
  bool gPrinting = false;
  Surface* printerPage = nullptr;

  // The picture of each plot window by plot number (not owned); a plot without
  // one draws nothing on screen.
  std::map<int32_t, Surface*> pictures;

  // The full redraw of the active plot (recalc: derived data first); empty until
  // the replot driver is installed, and then drawing that needs it goes on
  // without it.
  std::function<void(bool recalc)> replotActivePlot;
  // Draws the current plot's points from point firstRow on (a rose is redrawn
  // whole) and brings its data count and legend up to date; empty until the
  // drawing layer installs it.
  std::function<void(int32_t firstRow)> plotNewPoints;
};

}  // namespace tv
