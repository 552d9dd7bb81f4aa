#include "shell/Startup.h"

#include "AppState.h"
#include "data/Fonts.h"
#include "data/OpenPlot.h"
#include "geometry/Numbers.h"
#include "platform/TextFiles.h"
#include "shell/MainCommands.h"
#include "shell/Settings.h"

namespace tv {

void InitialiseProgram(const FontEnvironment& fonts) {
  AppState& app = App();
  Settings& s = app.settings;
  ShellState& shell = app.shell;
  LoadSettings();
  // Plots have their point arrays from the start, so that a plot opened before
  // the first start action (a GIS import into a new plot) has somewhere to go.
  app.plots.PrepareSlots(s.gMaxPlots);

  const double count = Val(s.gRecentFiles[0]);
  if (count != 0) {
    std::vector<std::string> paths;
    for (int i = 1; i <= kRecentFiles && i <= count; ++i)
      paths.push_back(s.gRecentFiles[static_cast<std::size_t>(i)]);
    shell.mainMenus.mnuFilePrevious = RecentFileItems(paths);
  }

  App().print.gPrinterReady = fonts.printerFonts ? kTrue16 : kFalse16;
  CheckInstalledFonts(s.gFonts, fonts.screenFonts,
                      fonts.printerFonts ? &*fonts.printerFonts : nullptr, IntroFont(),
                      fonts.printerFont);

  App().plots.gNewPlotType = PlotType::kEqualArea;
  App().plots.gNewDataType = DataType::kPlanes;
  app.format.gUseSavedColumns = false;
  shell.gSkipSavePrompts = kFalse16;
  app.stereonet.gInfoText = "<Alt> plus Left mouse button to add points; marquee-select to edit";
  shell.gAcceptDataTypeClick = kTrue16;
  app.edit.gSelection.assign(1, 0);
  hook::ControlsChanged();
}

void OpenCommandLineFile(const std::string& commandLine) {
  if (commandLine.empty()) return;
  const std::string path = GetCommandLineFile(commandLine);
  if (path.empty()) {
    ShowFileCannotBeOpened();
    return;
  }
  // The file is the run's first plot: a later start action keeps it.
  PrepareFirstAction();
  OpenPlot(OpenMode::kFile, path);
}

std::string CommandLineText(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& a : arguments) {
    if (!text.empty()) text += ' ';
    text += a;
  }
  return text;
}

std::string GetCommandLineFile(const std::string& commandLine) {
  std::string path = commandLine;
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
    path = path.substr(1, path.size() - 2);
  return !path.empty() && FileExists(path) ? path : std::string();
}

}  // namespace tv
