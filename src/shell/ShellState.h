#pragma once
// Run-wide state of the application shell that is not a stored setting: the
// defaults a new plot takes and the main window the plot model talks to.
#include <cstdint>
#include <functional>
#include <string>

#include "geometry/Tagged.h"

namespace tv {

class PlotWindowHost;

struct ShellState {
  int16_t gNewPlotType = 1;  // 1 equal-area, 2 equal-angle, 3 rose
  int16_t gNewDataType = 1;  // 1 planes, 2 lines, 3 polar lines
  // The statistics box new plots start with (true: the advanced one).
  bool gAdvancedStats = false;
  // Rose defaults of the run, set by the rose dialog (not stored settings).
  int16_t gZeroCircle = 0;
  Tagged gHistStyle;  // empty until first set; reads as 0
  int16_t gSteppedSegments = 0;

  // The main window; null while there is none (tests, before start-up).
  PlotWindowHost* mainWindow = nullptr;
  // Writes a text into the main window's information line and redraws the line
  // at once; empty while there is no main window.
  std::function<void(const std::string&)> infoLine;
};

}  // namespace tv
