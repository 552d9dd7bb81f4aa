#pragma once
// One run of the program: the platform's services, the main window and the
// program's dialogs, wired and checked at start-up.
#include <memory>
#include <string>
#include <vector>

namespace tv {

class GeolPlotMain;
class IniSettingsStore;
class QtBusyPointer;
class QtClipboard;
class QtDialogRunner;
class QtFileDialogs;
class QtHelpViewer;
class QtFontColourDialogs;
class QtMessageBoxes;
class QtPrinter;
class frmFileFormat;
class frmSavePlotsDialog;
class frmDataClassification;
class frmRotationMenu;
class frmSmallCircle;
class frmRoseDiag;
class frmPrintDialog;
class frmPreferences;
class frmSymbolSelect;
class frmDirectoryDialog;
class GisLinkRun;

class ProgramRun {
 public:
  // settingsPath: the settings file of the run (the user's own in the program).
  explicit ProgramRun(const std::string& settingsPath);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Installs the services, the hooks and the windows; the names of any left
  // empty (start-up refuses to go on with one).
  std::vector<std::string> Wire();
  // Main: the busy pointer, the one-time initialisation (the main window's
  // caption and load, with the intro window), the main window shown, the normal
  // pointer, then the file named on the command line as a new plot.
  void Main(const std::string& commandLine);

  GeolPlotMain& MainWindow() { return *main_; }
  GisLinkRun& GisLink() { return *gisLink_; }

 private:
  void InitialiseProgram();

  std::unique_ptr<IniSettingsStore> settings_;
  std::unique_ptr<GeolPlotMain> main_;
  std::unique_ptr<QtMessageBoxes> messages_;
  std::unique_ptr<QtClipboard> clipboard_;
  std::unique_ptr<QtDialogRunner> dialogs_;
  std::unique_ptr<QtBusyPointer> busy_;
  std::unique_ptr<QtFileDialogs> files_;
  std::unique_ptr<QtHelpViewer> help_;
  std::unique_ptr<QtPrinter> printer_;
  std::unique_ptr<QtFontColourDialogs> fontColour_;
  std::unique_ptr<frmFileFormat> fileFormat_;
  std::unique_ptr<frmSavePlotsDialog> savePlots_;
  std::unique_ptr<frmSmallCircle> smallCircles_;
  std::unique_ptr<frmDataClassification> classification_;
  std::unique_ptr<frmRoseDiag> rose_;
  std::unique_ptr<frmPrintDialog> printPage_;
  std::unique_ptr<frmPreferences> preferences_;
  std::unique_ptr<frmSymbolSelect> symbolSelect_;
  std::unique_ptr<frmDirectoryDialog> directory_;
  std::unique_ptr<frmRotationMenu> rotation_;
  std::unique_ptr<GisLinkRun> gisLink_;
};

}  // namespace tv
