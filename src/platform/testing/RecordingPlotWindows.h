#pragma once
// Plot windows for tests: each records what the model asked of it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlotWindowHost.h"

namespace tv {

class RecordingPlotWindow : public PlotWindow {
 public:
  void load(int32_t plot) override {
    loaded = true;
    tag = plot;
    ++loads;
  }
  bool isLoaded() const override { return loaded; }
  void setPictureColours(int32_t b, int32_t f) override {
    background = b;
    foreground = f;
  }
  void setSaveAllEnabled(bool enabled) override { saveAll = enabled; }
  void setRecentFiles(const std::vector<std::string>& paths) override { recent = paths; }
  void arrange() override { calls.push_back("arrange"); }
  void drawFrame() override { calls.push_back("drawFrame"); }
  // Runs onClose (the shell's close handling, set by the test) when there is one.
  bool close() override {
    calls.push_back("close");
    const bool closed = onClose ? onClose() : true;
    if (closed) loaded = false;
    return closed;
  }

  bool loaded = false;
  int loads = 0;
  int32_t tag = -1;
  int32_t background = -1, foreground = -1;
  bool saveAll = false;
  std::vector<std::string> recent;
  std::vector<std::string> calls;
  std::function<bool()> onClose;
};

class RecordingPlotWindowHost : public PlotWindowHost {
 public:
  std::unique_ptr<PlotWindow> createPlotWindow() override {
    auto w = std::make_unique<RecordingPlotWindow>();
    made.push_back(w.get());
    return w;
  }
  void showToolbarPanel() override { ++toolbarShown; }
  void uncheckGirdle(int row) override { uncheckedGirdles.push_back(row); }
  void closeIntroWindow() override { ++introClosed; }

  std::vector<RecordingPlotWindow*> made;  // owned by the plot store
  int toolbarShown = 0;
  std::vector<int> uncheckedGirdles;
  int introClosed = 0;
};

}  // namespace tv
