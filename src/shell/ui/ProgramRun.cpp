#include "shell/ui/ProgramRun.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QToolBar>

#include "AppState.h"
#include "analysis/ui/ClassificationDialog.h"
#include "analysis/ui/RotationDialog.h"
#include "analysis/ui/SmallCircleDialog.h"
#include "data/ui/FileFormatDialog.h"
#include "geometry/Numbers.h"
#include "mapinfo/ui/GisLinkRun.h"
#include "platform/BusyPointer.h"
#include "platform/IniSettingsStore.h"
#include "platform/MessageBoxes.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/qt/QtBusyPointer.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtFontColourDialogs.h"
#include "platform/qt/QtHelpViewer.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/ScreenPlace.h"
#include "platform/qt/Text1252.h"
#include "printing/ui/PrintPageDialog.h"
#include "rose/ui/RoseDialog.h"
#include "shell/ControlState.h"
#include "shell/Startup.h"
#include "shell/Wiring.h"
#include "shell/ui/DirectoryDialog.h"
#include "shell/ui/IntroScreen.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PreferencesDialog.h"
#include "shell/ui/SmallDialogs.h"
#include "shell/ui/SymbolSelectDialog.h"

namespace tv {

namespace {

std::vector<std::string> InstalledFonts() {
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(ToCore(family));
  return names;
}

}  // namespace

ProgramRun::ProgramRun(const std::string& settingsPath)
    : settings_(std::make_unique<IniSettingsStore>(settingsPath)) {}

ProgramRun::~ProgramRun() {
  Services& p = Platform();
  if (p.messages == messages_.get()) p = Services{};
  if (App().shell.savePlotsWindow == savePlots_.get()) App().shell.savePlotsWindow = nullptr;
  rose_.reset();
  printPage_.reset();
  classification_.reset();
  directory_.reset();
  symbolSelect_.reset();
  preferences_.reset();
  gisLink_.reset();
  smallCircles_.reset();
  rotation_.reset();
  fileFormat_.reset();
  savePlots_.reset();
  main_.reset();
  help_.reset();
}

std::vector<std::string> ProgramRun::Wire() {
  QApplication::setWindowIcon(QIcon(IntroPicture(0, 32)));
  // The regional separator is read once; every conversion uses it from here on.
  SetDecimalIsComma(QLocale::system().decimalPoint() != QString("."));
  main_ = std::make_unique<GeolPlotMain>();
  messages_ = std::make_unique<QtMessageBoxes>(main_.get());
  clipboard_ = std::make_unique<QtClipboard>();
  // Data copied in another program can be pasted at once: the Edit menu
  // follows the clipboard, not only the plot window's activation.
  QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, main_.get(),
                   [] { SetEditMenus(); });
  dialogs_ = std::make_unique<QtDialogRunner>();
  busy_ = std::make_unique<QtBusyPointer>();
  files_ = std::make_unique<QtFileDialogs>(main_.get());
  help_ = std::make_unique<QtHelpViewer>(QCoreApplication::applicationDirPath());
  printer_ = std::make_unique<QtPrinter>(main_.get());
  fontColour_ = std::make_unique<QtFontColourDialogs>(main_.get());
  Services& p = Platform();
  p.settings = settings_.get();
  p.messages = messages_.get();
  p.clipboard = clipboard_.get();
  p.dialogs = dialogs_.get();
  p.busy = busy_.get();
  p.files = files_.get();
  p.help = help_.get();
  p.printer = printer_.get();
  p.fontColour = fontColour_.get();
  // The data-format dialog lives for the whole run and is only hidden between showings.
  fileFormat_ = std::make_unique<frmFileFormat>(main_.get());
  savePlots_ = std::make_unique<frmSavePlotsDialog>(main_.get());
  // So is the small-circle tool window, shown and hidden by ShowSmallCircleDialog.
  smallCircles_ = std::make_unique<frmSmallCircle>();
  // And the classification tool window, shown and hidden by its toolbar toggle.
  classification_ = std::make_unique<frmDataClassification>();
  // And the rose tool window, shown by every rose drawn on the screen.
  rose_ = std::make_unique<frmRoseDiag>();
  // The print page keeps its window for the run; each showing loads it afresh.
  printPage_ = std::make_unique<frmPrintDialog>(main_.get());
  // And the rotation tool window, shown by ShowRotationDialog.
  rotation_ = std::make_unique<frmRotationMenu>();
  App().shell.savePlotsWindow = savePlots_.get();
  // The preferences' window serves each showing; the symbol choice and directory
  // dialogs live for the run and are only hidden between showings.
  preferences_ = std::make_unique<frmPreferences>(main_.get());
  App().shell.preferencesWindow = preferences_.get();
  symbolSelect_ = std::make_unique<frmSymbolSelect>(main_.get());
  directory_ = std::make_unique<frmDirectoryDialog>(main_.get());
  // The GIS session of our own and the link windows among the plot windows.
  gisLink_ = std::make_unique<GisLinkRun>(main_.get(), main_->Area(), main_->panInfoLine,
                                          main_->panToolbarBox);
  InstallCoreHooks(App().hooks);
  InstallWindowHooks(*main_);
  return MissingWiring();
}

void ProgramRun::InitialiseProgram() {
  GeolPlotMain& main = *main_;
  main.setWindowTitle(FromCore(kVersionTitle));
  main.Load();  // the main window's load shows the intro window
  FontEnvironment fonts;
  fonts.screenFonts = InstalledFonts();
  // On this platform a printer offers the screen's fonts. Without a system
  // printer the printer is a PDF file, so one always answers.
  const Printer* printer = Platform().printer;
  if (printer && !printer->DeviceName().empty()) fonts.printerFonts = fonts.screenFonts;
  fonts.printerFont = FontSpecOf(QApplication::font());
  tv::InitialiseProgram(fonts);
  main.ApplyPanelFonts();
  main.ApplyPlacement();
  main.MirrorAll();
}

void ProgramRun::Main(const std::string& commandLine) {
  SetBusyPointer(true);
  InitialiseProgram();
  main_->show();
  if (frmIntroScreen* intro = main_->Intro()) {
    intro->adjustSize();
    MoveOnScreen(intro, main_->geometry().center() - intro->rect().center());
    intro->raise();
  }
  SetBusyPointer(false);
  if (!commandLine.empty()) main_->Run([&commandLine] { OpenCommandLineFile(commandLine); });
}

}  // namespace tv
