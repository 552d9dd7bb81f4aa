#pragma once
// What the plot model asks of the windows: the main window makes plot windows
// and shows its toolbar; each plot window takes the few settings a new plot
// gives it. The windows implement these; tests record them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class PlotWindow {
 public:
  virtual ~PlotWindow() = default;
  // The window's own share of loading (fonts, menus, layer tabs) and showing;
  // the plot's record already holds its defaults.
  virtual void load(int32_t plot) = 0;
  virtual bool isLoaded() const = 0;
  virtual void setPictureColours(int32_t background, int32_t foreground) = 0;
  virtual void setSaveAllEnabled(bool enabled) = 0;
  // Recent-file menu items 1.. captioned with these paths.
  virtual void setRecentFiles(const std::vector<std::string>& paths) = 0;
  // Lays out the window's controls, then draws the empty net.
  virtual void arrange() = 0;
  virtual void drawFrame() = 0;
  // Closes the window as its close box does: its close handling may ask to
  // save the plot; false when that question was cancelled and it stays open.
  virtual bool close() = 0;
};

class PlotWindowHost {
 public:
  virtual ~PlotWindowHost() = default;
  virtual std::unique_ptr<PlotWindow> createPlotWindow() = 0;
  virtual void showToolbarPanel() = 0;
  // Unchecks the main window's girdle check box of a girdle row (0..10).
  virtual void uncheckGirdle(int row) = 0;
  // Closes the intro window for good.
  virtual void closeIntroWindow() = 0;
};

}  // namespace tv
