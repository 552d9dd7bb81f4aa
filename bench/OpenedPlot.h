#pragma once
// A plot opened as a user opens it, for the benchmarks that run the program's
// windows: the application they need, a text file of planes, and plot 1 with
// the pictures of a plot window, loaded through the data-format window.
#include <unistd.h>

#include <QApplication>
#include <QToolButton>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AppState.h"
#include "data/TextLoader.h"
#include "data/ui/FileFormatDialog.h"
#include "platform/qt/QImageSurface.h"
#include "platform/testing/FakePlatform.h"
#include "shell/NewPlotDefaults.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv::bench {

// The application the Qt cases run under, for one run of a case: made unless
// there is one, and gone at the end of the run, after the windows and pictures
// of the case, as a program's application outlives its windows.
class Application {
 public:
  Application() {
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  char name_[15] = "tarvelin_bench";
  char* argv_[2] = {name_, nullptr};
  int argc_ = 1;
  std::unique_ptr<QApplication> app_;
};

// n planes "dip<tab>dip direction" of every dip and dip direction from a fixed
// sequence, in whole degrees or with tenths, in a file of this process.
inline std::filesystem::path PlanesFile(std::size_t n, bool tenths = false) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("tarvelin-planes-" + std::to_string(n) + (tenths ? "-tenths-" : "-") +
       std::to_string(::getpid()) + ".txt");
  if (std::filesystem::exists(path)) return path;
  std::string text;
  text.reserve(n * (tenths ? 12 : 8));
  uint32_t seed = 2024;
  char line[32];
  for (std::size_t k = 0; k < n; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const unsigned dip = (seed >> 8) % (tenths ? 901 : 91);
    seed = seed * 1664525u + 1013904223u;
    const unsigned direction = (seed >> 8) % (tenths ? 3600 : 360);
    const int written = tenths ? std::snprintf(line, sizeof line, "%u.%u\t%u.%u\n", dip / 10,
                                               dip % 10, direction / 10, direction % 10)
                               : std::snprintf(line, sizeof line, "%u\t%u\n", dip, direction);
    text.append(line, static_cast<std::size_t>(written));
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The program's state with the platform doubles, a new plot 1 with the net
// and legend pictures of a plot window, and the data-format window that the
// load shows, scripted to press Planes.
class OpenedPlot : public FakePlatform {
 public:
  using Clock = std::chrono::steady_clock;

  OpenedPlot() : net(1000, 1000), legend(300, 1000) {
    InstallCoreHooks(App().hooks);
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.gCurrentPlot = plots.AddSlot();
    SetNewFVariables(1);
    const Settings& s = App().settings;
    net.Scale(-1100, 1100, 1100, -1100);
    net.SetBackColor(0xC0C0C0);
    net.SetFillColor(static_cast<Rgb>(s.PaletteColour(s.SymbolArray(17, 0))));
    ResetDrawStyle(net);
    legend.Scale(0, 0, 660, -2200);
    SetPlotPicture(1, &net);
    SetLegendPicture(1, &legend);
  }
  ~OpenedPlot() {
    SetPlotPicture(1, nullptr);
    SetLegendPicture(1, nullptr);
  }
  OpenedPlot(const OpenedPlot&) = delete;
  OpenedPlot& operator=(const OpenedPlot&) = delete;

  // Opens the file; the time from the press of Planes to the drawn net.
  double Open(const std::filesystem::path& path) {
    frmFileFormat window;
    Clock::time_point pressed;
    runner.scripts.push_back([&window, &pressed](ModalDialog&) {
      pressed = Clock::now();
      window.cmdDataType[1]->click();  // plot as planes
    });
    const OpenResult result = LoadTextFile(OpenMode::kFile, path.string());
    const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    opened = result == OpenResult::kOpened;
    return seconds;
  }

  QImageSurface net, legend;
  bool opened = false;
};

}  // namespace tv::bench
