#pragma once
// A headless program for the shell's tests: the fake platform, the core's hooks
// and a main window whose plot windows run the shell's own load and close
// handling, as the real windows do.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/FormatDialogModel.h"
#include "data/PlotSlots.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingPlotWindows.h"
#include "shell/ControlState.h"
#include "shell/PlotForms.h"
#include "shell/Wiring.h"
#include "AppState.h"

namespace tv {

class ShellPlotWindow : public RecordingPlotWindow {
 public:
  void load(int32_t plot) override {
    RecordingPlotWindow::load(plot);
    LoadPlotForm(plot);
  }
  void setSaveAllEnabled(bool enabled) override {
    RecordingPlotWindow::setSaveAllEnabled(enabled);
    if (PlotFormControls* form = PlotFormOf(tag)) form->mnuFileSave[2].enabled = enabled;
  }
  bool close() override {
    calls.push_back("close");
    if (!loaded) return true;
    if (QueryUnloadPlotForm(tag)) return false;
    UnloadPlotForm(tag);
    loaded = false;
    return true;
  }
};

class ShellWindowHost : public RecordingPlotWindowHost {
 public:
  std::unique_ptr<PlotWindow> createPlotWindow() override {
    auto w = std::make_unique<ShellPlotWindow>();
    windows.push_back(w.get());
    return w;
  }
  void showToolbarPanel() override {
    RecordingPlotWindowHost::showToolbarPanel();
    App().shell.toolbar.panToolbarBoxVisible = true;
  }
  std::vector<ShellPlotWindow*> windows;  // owned by the plot store
};

class ShellTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override { Start(); }
  // Saves change the process's folder: it is put back before the save folder goes.
  void TearDown() override {
    App().plots.mainWindow = nullptr;
    std::error_code ec;
    std::filesystem::current_path(startFolder_, ec);
    if (!saveFolder_.empty()) std::filesystem::remove_all(saveFolder_);
  }
  std::string SaveFolder() {
    if (saveFolder_.empty()) {
      saveFolder_ = (std::filesystem::temp_directory_path() /
                     ("tarvelin_shell_" + std::to_string(reinterpret_cast<std::uintptr_t>(this))))
                        .string();
      std::filesystem::create_directories(saveFolder_);
    }
    return saveFolder_;
  }

  void Start() {
    InstallFakes();
    infoLines.clear();
    girdlePanel.clear();
    clicks.clear();
    saves.clear();
    saveSucceeds = true;
    InstallCoreHooks(App().hooks);
    App().hooks.showInfoLine = [this](const std::string& t) { infoLines.push_back(t); };
    App().hooks.showGirdlePanel = [this](bool show) { girdlePanel.push_back(show); };
    App().hooks.controlsChanged = [] {};
    App().hooks.toolbarButtonClicked = [this](ToolbarGroup g, int16_t i, bool pressed) {
      clicks.push_back({g, i, pressed, App().shell.gSettingControls != 0});
    };
    // A save shows the Save As dialog; it saves into a private folder unless
    // the test makes it fail as a cancelled dialog does.
    files.onShow = [this](const ScriptedFileDialogs::Shown& shown) {
      if (!shown.save) return;
      saves.push_back({static_cast<int16_t>(shown.request.title == "Save As" ? 1 : 0),
                       App().plots.gCurrentPlot});
      if (saveSucceeds)
        files.Queue(FileChoice{SaveFolder() + "/plot" + std::to_string(saves.size()) + ".tpx", 3});
    };
    App().plots.mainWindow = &host;
    App().plots.PrepareSlots(App().settings.gMaxPlots);
    App().shell.IntroDone = true;
  }

  // A new plot with its window, as opening a blank plot makes it.
  int32_t NewPlot() {
    NewPlotWindow();
    return App().plots.gCurrentPlot;
  }
  PlotRecord& Record(int32_t plot) { return App().plots.gPlotData(plot); }
  PlotFormControls& Form(int32_t plot) { return App().shell.plotForms.at(plot); }
  MainToolbar& Toolbar() { return App().shell.toolbar; }
  bool Close(int32_t plot) { return App().plots.gPlotForms(plot)->close(); }

  struct Click {
    ToolbarGroup group;
    int16_t index;
    bool pressed;
    bool whileSettingControls;
  };
  struct Save {
    int16_t mode;
    int32_t plot;
  };
  ShellWindowHost host;
  std::vector<std::string> infoLines;
  std::vector<bool> girdlePanel;
  std::vector<Click> clicks;
  std::vector<Save> saves;
  bool saveSucceeds = true;

 private:
  std::string saveFolder_;
  std::filesystem::path startFolder_ = std::filesystem::current_path();
};

}  // namespace tv
