#pragma once
// Run-wide state of the application shell that is not a stored setting: the
// defaults a new plot takes, the tool dialogs, and the main window the plot
// model talks to.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "geometry/Tagged.h"

namespace tv {

class PlotWindowHost;
class ToolDialogWindow;

// The main toolbar's groups of toggle buttons.
enum class ToolbarGroup {
  PlotType,  // grpPlotTypeButton 1..3 (3 the rose diagram)
  DataType,  // grpDataTypeButton 1..3
  Symbol,    // grpSymbolButton 0..10
  Display    // grpDisplayButton 0..8 (0 girdle panel, 1 fabric text, 2 description text)
};

// The two text boxes of a plot window that show record texts.
enum class PlotTextBox { Fabric, Description };

struct ShellState {
  int16_t gNewPlotType = 1;  // 1 equal-area, 2 equal-angle, 3 rose
  int16_t gNewDataType = 1;  // 1 planes, 2 lines, 3 polar lines
  // The statistics box new plots start with (true: the advanced one).
  bool gAdvancedStats = false;
  // Rose defaults of the run, set by the rose dialog (not stored settings).
  int16_t gZeroCircle = 0;
  Tagged gHistStyle;  // empty until first set; reads as 0
  int16_t gSteppedSegments = 0;

  // Open flags of the modeless tool dialogs (-1 while open), kept by the dialogs.
  int16_t gRoseDialogOpen = 0;
  int16_t gRotationDialogOpen = 0;
  int16_t gSmallCircleDialogOpen = 0;
  int16_t gClassifDialogOpen = 0;
  // Their windows by ToolDialog (null while a dialog has none).
  std::array<ToolDialogWindow*, 4> toolDialogWindows{};
  // The dialogs a hide half put away, by ToolDialog (-1 remembered); only
  // HideModelessDialogs reads or writes it.
  std::array<int16_t, 4> gHiddenToolDialogs{};

  // The main window; null while there is none (tests, before start-up).
  PlotWindowHost* mainWindow = nullptr;
  // Writes a text into the main window's information line and redraws the line
  // at once; empty while there is no main window.
  std::function<void(const std::string&)> infoLine;

  // What the windows do for the plot model, called through shell/PlotControls.h;
  // each is empty until the windows fill it, and then a call does nothing.
  // The toolbar, then a few items of the current plot window, from its record.
  std::function<void()> setToolbarButtons;
  // The current plot window's Plot menu from the toolbar and the record.
  std::function<void()> setPlotMenus;
  // The current plot window's caption from its record.
  std::function<void()> setPlotCaption;
  // Presses a toolbar button from code, which runs its click handler.
  std::function<void(ToolbarGroup group, int16_t index)> pressToolbarButton;
  // Shows a text in one of the text boxes of a plot's window.
  std::function<void(int32_t plot, PlotTextBox box, const std::string& text)> setPlotTextBox;
};

}  // namespace tv
