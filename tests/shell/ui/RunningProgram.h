#pragma once
// The program started as main() starts it, in a folder of its own for its
// settings, then given scripted file dialogs, dialog runs and message boxes so
// that nothing waits for a user.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/FormatDialogModel.h"
#include "platform/Services.h"
#include "platform/testing/ScriptedDialogRunner.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PlotForm.h"
#include "shell/ui/ProgramRun.h"

namespace tv {

inline std::string Fixture(const std::string& name) {
  return std::string(TARVELIN_FIXTURES) + "/" + name;
}

class RunningProgram : public ::testing::Test {
 public:
  void SetUp() override {
    ResetAppState();
    Platform() = Services{};
    folder = std::filesystem::temp_directory_path() /
             ("tarvelin_run_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    settingsPath = (folder / "Tarvelin 9.ini").string();
  }
  void TearDown() override {
    run.reset();
    Platform() = Services{};
    ResetAppState();
    std::filesystem::remove_all(folder);
  }

  void Start(const std::string& commandLine = "") {
    run = std::make_unique<ProgramRun>(settingsPath);
    ASSERT_EQ(run->Wire(), std::vector<std::string>{});
    Platform().files = &files;
    Platform().dialogs = &runner;
    Platform().messages = &boxes;
    run->Main(commandLine);
    QApplication::processEvents();
  }
  GeolPlotMain& Main() { return run->MainWindow(); }
  std::vector<PlotSubWindow*> PlotWindows() {
    std::vector<PlotSubWindow*> out;
    for (QMdiSubWindow* w : Main().mdiArea->subWindowList())
      if (auto* p = dynamic_cast<PlotSubWindow*>(w); p && !p->Unloaded()) out.push_back(p);
    return out;
  }
  // The visible action of the active window's menu bar with this caption.
  QAction* MenuItem(const QString& menu, const QString& item) {
    for (QAction* top : Main().menuBar()->actions())
      if (top->isVisible() && top->text() == menu && top->menu())
        for (QAction* a : top->menu()->actions())
          if (a->text() == item) return a;
    return nullptr;
  }
  // An item of one plot window's own menus, shown or not.
  static QAction* FormItem(frmPlotForms* form, const QString& menu, const QString& item) {
    for (QMenu* m : form->Menus())
      if (m->title() == menu)
        for (QAction* a : m->actions())
          if (a->text() == item) return a;
    return nullptr;
  }
  static QMenu* FormMenu(frmPlotForms* form, const QString& menu) {
    for (QMenu* m : form->Menus())
      if (m->title() == menu) return m;
    return nullptr;
  }
  // The data-format dialog confirmed as planes.
  void PlotAsPlanes() {
    runner.scripts.push_back([](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kPlotAsPage);
      f.PressDataType(DataType::kPlanes);
    });
  }
  // The data-format dialog confirmed as planes, the third column as numbers.
  void PlanesWithValues() {
    runner.scripts.push_back([](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kAppendedDataPage);
      f.ClickCheck(Chk::Appended, 8, true);
      f.ClickTab(kPlotAsPage);
      f.PressDataType(DataType::kPlanes);
    });
  }
  // The data-format dialog confirmed as fault planes with their slip lines
  // (plunge and trend) in columns 3 and 4, without the appended number.
  void PlotFaultsWithSlipLines() {
    runner.scripts.push_back([](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kAppendedDataPage);
      f.ClickCheck(Chk::Appended, 8, false);
      f.ClickTab(kDataFormatsPage);
      f.ClickOption(Opt::Secondary, 3);
      f.TypeComboText(Cbo::Columns, 3, "3");
      f.TypeComboText(Cbo::Columns, 4, "4");
      f.ClickTab(kPlotAsPage);
      f.PressDataType(DataType::kPlanes);
    });
  }

  std::filesystem::path folder;
  std::string settingsPath;
  std::unique_ptr<ProgramRun> run;
  ScriptedFileDialogs files;
  ScriptedDialogRunner runner;
  ScriptedMessageBoxes boxes;
};

}  // namespace tv
