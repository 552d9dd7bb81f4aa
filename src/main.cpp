#include <QApplication>
#include <QLocale>
#include <QMainWindow>

#include "analysis/ui/RotationDialog.h"
#include "analysis/ui/SmallCircleDialog.h"
#include "data/ui/FileFormatDialog.h"
#include "geometry/Numbers.h"
#include "platform/IniSettingsStore.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/qt/QtBusyPointer.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogRunner.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/Text1252.h"
#include "shell/Wiring.h"
#include "AppState.h"

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The regional separator is read once; every conversion uses it from here on.
  tv::SetDecimalIsComma(QLocale::system().decimalPoint() != QString("."));

  tv::IniSettingsStore settings(tv::IniSettingsStore::DefaultPath());
  tv::Platform().settings = &settings;

  QMainWindow main;
  tv::QtMessageBoxes messages(&main);
  tv::Platform().messages = &messages;
  tv::QtClipboard clipboard;
  tv::Platform().clipboard = &clipboard;
  tv::QtDialogRunner dialogs;
  tv::Platform().dialogs = &dialogs;
  tv::QtBusyPointer busy;
  tv::Platform().busy = &busy;
  // The data-format dialog lives for the whole run and is only hidden between showings.
  tv::frmFileFormat fileFormat(&main);
  // So is the small-circle tool window, shown and hidden by ShowSmallCircleDialog.
  tv::frmSmallCircle smallCircles;
  // And the rotation tool window, shown by ShowRotationDialog.
  tv::frmRotationMenu rotation;
  tv::InstallCoreHooks(tv::App().hooks);
  // A hook left empty would silently skip its work: refuse to start instead.
  for (const std::string& name : tv::MissingHooks(tv::App().hooks)) {
    std::fprintf(stderr, "Tarvelin: start-up left the hook %s empty\n", name.c_str());
    return 1;
  }
  main.setWindowTitle(tv::FromCore(tv::kVersionTitle));
  main.resize(1000, 700);
  main.show();
  return app.exec();
}
