#pragma once
// A headless program for the shell's tests: the fake platform, the core's hooks
// and a main window whose plot windows run the shell's own load and close
// handling, as the real windows do.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/FormatDialogModel.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "data/PlotSlots.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingPlotWindows.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/ControlState.h"
#include "shell/PlotForms.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"

namespace tv {

// A plot window's picture that tells its replots apart: a replot clears it
// once to draw the net again, and one that recalculates shows the statistics
// line after that (the test passes it the info lines).
class ReplotPicture : public RecordingSurface {
 public:
  ReplotPicture() { Scale(-1100, 1100, 1100, -1100); }
  void NoteInfoLine(const std::string& text) {
    if (!replots.empty() && text.find("calculating data statistics") != std::string::npos)
      replots.back() = true;
  }
  // One entry a replot, true when it recalculated.
  std::vector<bool> replots;

 protected:
  void RenderCls() override {
    RecordingSurface::RenderCls();
    replots.push_back(false);
  }
};

class ShellPlotWindow : public RecordingPlotWindow {
 public:
  void load(int32_t plot) override {
    RecordingPlotWindow::load(plot);
    if (onLoad) onLoad(plot);
    LoadPlotForm(plot);
  }
  std::function<void(int32_t)> onLoad;
  // The picture takes its colours as the real window's does.
  void setPictureColours(int32_t back, int32_t fore) override {
    RecordingPlotWindow::setPictureColours(back, fore);
    if (Surface* s = PlotPicture(tag)) {
      s->SetFillColor(static_cast<Rgb>(back));
      s->SetForeColor(static_cast<Rgb>(fore));
    }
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
    w->onLoad = onLoad;
    windows.push_back(w.get());
    return w;
  }
  void showToolbarPanel() override {
    RecordingPlotWindowHost::showToolbarPanel();
    App().shell.toolbar.panToolbarBoxVisible = true;
  }
  std::vector<ShellPlotWindow*> windows;  // owned by the plot store
  std::function<void(int32_t)> onLoad;    // given to each window made
};

// What a plot leaves in its two saves, and whether it asks to be saved.
struct PlotAsSaved {
  std::string text, plotFile;
  int16_t changed = 0;
};

class ShellTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override { Start(); }
  // Saves change the process's folder: it is put back before the save folder goes.
  void TearDown() override {
    App().plots.mainWindow = nullptr;
    for (const auto& [plot, picture] : pictures_) SetPlotPicture(plot, nullptr);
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
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The plot as its text save and its plot file hold it, saved in the save
  // folder under `name`, and its changed mark.
  PlotAsSaved SavedNow(int32_t plot, const std::string& name = "compared") {
    PlotAsSaved s;
    const std::string text = SaveFolder() + "/" + name + ".txt";
    const std::string file = SaveFolder() + "/" + name + ".tpx";
    EXPECT_TRUE(WritePlotText(text, plot));
    EXPECT_TRUE(WritePlotFile(file, plot));
    s.text = Contents(text);
    s.plotFile = Contents(file);
    s.changed = App().plots.gPlotData(plot).Changed;
    return s;
  }
  // Where two saves first differ; empty when they are the same.
  static std::string Difference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(at);
  }

  void Start() {
    InstallFakes();
    infoLines.clear();
    girdlePanel.clear();
    saves.clear();
    pictures_.clear();
    saveSucceeds = true;
    InstallCoreHooks(App().hooks);
    App().hooks.showInfoLine = [this](const std::string& t) {
      infoLines.push_back(t);
      auto it = pictures_.find(App().plots.gCurrentPlot);
      if (it != pictures_.end()) it->second->NoteInfoLine(t);
    };
    App().hooks.showGirdlePanel = [this](bool show) { girdlePanel.push_back(show); };
    App().hooks.controlsChanged = [] {};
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
  // A recording picture for the plot, made afresh, as its window's picture box.
  ReplotPicture& Picture(int32_t plot) {
    auto& picture = pictures_[plot];
    picture = std::make_unique<ReplotPicture>();
    SetPlotPicture(plot, picture.get());
    return *picture;
  }
  // Every plot window loaded from now on has a recording picture.
  void GivePlotsPictures() {
    host.onLoad = [this](int32_t plot) { Picture(plot); };
  }
  // A plot's recording picture; null when it has none.
  const ReplotPicture* PictureOf(int32_t plot) const {
    auto it = pictures_.find(plot);
    return it == pictures_.end() ? nullptr : it->second.get();
  }
  // The replots of a plot's picture so far (none without a picture).
  std::vector<bool> Replots(int32_t plot) const {
    auto it = pictures_.find(plot);
    return it == pictures_.end() ? std::vector<bool>{} : it->second->replots;
  }
  PlotFormControls& Form(int32_t plot) { return App().shell.plotForms.at(plot); }
  MainToolbar& Toolbar() { return App().shell.toolbar; }
  bool Close(int32_t plot) { return App().plots.gPlotForms(plot)->close(); }

  struct Save {
    int16_t mode;
    int32_t plot;
  };
  ShellWindowHost host;
  std::vector<std::string> infoLines;
  std::vector<bool> girdlePanel;
  std::vector<Save> saves;
  bool saveSucceeds = true;

 private:
  std::string saveFolder_;
  std::map<int32_t, std::unique_ptr<ReplotPicture>> pictures_;
  std::filesystem::path startFolder_ = std::filesystem::current_path();
};

}  // namespace tv
