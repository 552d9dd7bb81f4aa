// The preferences and symbol choice windows driven as a user would: clicks on
// their boxes reach the dialog, the boxes show what it holds, and pictures of
// every page compared with their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "../../platform/ui/WindowDriving.h"
#include "../ShellTestSupport.h"
#include "platform/qt/QImageSurface.h"
#include "platform/qt/QtFontColourDialogs.h"
#include "shell/PreferencesDialog.h"
#include "shell/SymbolSelect.h"
#include "shell/ui/PickerBox.h"
#include "shell/ui/PreferencesDialog.h"
#include "shell/ui/SymbolSelectDialog.h"

namespace tv {
namespace {

void ClickBox(QWidget* w) { driving::Click(w, QPointF(w->width() / 2.0, w->height() / 2.0)); }

void CheckPicture(QWidget& w, const QString& name) {
  driving::CheckPicture(w.grab().toImage(), name);
}

// The colour of the pixel at the middle of a picker box's picture.
QRgb CentrePixel(PickerBox* box) {
  const QImage& image = box->Surface().Image();
  return image.pixel(image.width() / 2, image.height() / 2);
}

class PreferenceWindows : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    NewPlot();
  }
};

TEST_F(PreferenceWindows, ClicksOnThePreferencesBoxesEditTheRowsTheyStandFor) {
  frmPreferences window;
  App().shell.gPreferencesTab = kSymbolsPage;
  PreferencesModel dialog(&window);
  dialog.Open();
  ASSERT_EQ(window.Model(), &dialog);
  CheckPicture(window, "preferences_symbols.png");

  // Class slot 9 stands for row 39; a type and a palette colour then change it.
  ClickBox(window.picSymbolArray[9]);
  EXPECT_EQ(dialog.SelSymbolRow(), 39);
  EXPECT_EQ(window.picSymbolArray[9]->Frame(), PickerFrame::Selection);
  ClickBox(window.picSymbolTypes[3]);
  ClickBox(window.picColour[2]);
  EXPECT_EQ(dialog.WorkSymbols()(39, 1), 3);
  EXPECT_EQ(dialog.WorkSymbols()(39, 0), 2);
  EXPECT_EQ(window.picColour[2]->Frame(), PickerFrame::Marker);

  // The background colour item and a palette click repaint the slots' backgrounds.
  window.tabPreferences->setCurrentIndex(kPlotStylePage);
  EXPECT_EQ(dialog.Page(), kPlotStylePage);
  ClickBox(window.picPlotBox[1]);
  ClickBox(window.picColour[12]);
  EXPECT_EQ(dialog.WorkSymbols()(17, 0), 12);
  const QRgb background = window.picSymbolArray[0]->Surface().Image().pixel(1, 1);
  EXPECT_EQ(background & 0xFFFFFFu, QtColourOf(dialog.PaletteBoxColour(12)).rgb() & 0xFFFFFFu);

  for (int page : {kLinesPage, kRosesPage, kPlotStylePage, kFontsPage, kGeneralPage}) {
    window.tabPreferences->setCurrentIndex(page);
    static const char* names[] = {"symbols", "lines", "roses", "plot_style", "fonts", "general"};
    CheckPicture(window, QString("preferences_%1.png").arg(names[page]));
  }
  window.cmdOK[kPrefCancelButton]->click();
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_NE(App().settings.SymbolArray(39, 1), 3);  // cancelled: nothing written back
}

TEST_F(PreferenceWindows, TheSymbolChoiceWindowShowsAndHandsBackThePair) {
  frmSymbolSelect window;
  SymbolSelectModel& dialog = window.Model();
  dialog.SetDownSymbolColourIndex(5);
  dialog.SetDownSymbolShape(3);
  dialog.SetDownSymbolSize(6);
  dialog.SetUpSymbolColourIndex(7);
  dialog.SetUpSymbolShape(1);
  dialog.SetUpSymbolSize(4);
  dialog.Open();
  ASSERT_TRUE(window.isVisible());
  CheckPicture(window, "symbol_select.png");
  const QRgb before = CentrePixel(window.picSymbolArray[0]);

  ClickBox(window.picSymbolTypes[0]);  // "null": nothing drawn in the down box
  ClickBox(window.picColour[9]);
  EXPECT_EQ(dialog.WorkingSymbols()(0, 1), 0);
  EXPECT_NE(CentrePixel(window.picSymbolArray[0]), before);
  window.cmdOK[SymbolSelectModel::kOkButton]->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(App().format.gDialogCancelled);
  EXPECT_EQ(dialog.DownSymbolShape(), 0);
  EXPECT_EQ(dialog.DownSymbolColourIndex(), 9);
  EXPECT_EQ(dialog.UpSymbolShape(), 1);
}

}  // namespace
}  // namespace tv
