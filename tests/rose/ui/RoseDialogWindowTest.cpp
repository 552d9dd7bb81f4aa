// The rose dialog's window beside a rose drawn from the wind fixture, driven as
// a user would; and a picture of each of its tabs beside the rose, compared with
// its control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/ui/WindowDriving.h"
#include "AppState.h"
#include "data/PointStore.h"
#include "platform/qt/QImageSurface.h"
#include "platform/testing/FakePlatform.h"
#include "rose/RoseDialog.h"
#include "rose/RosePlot.h"
#include "rose/ui/RoseDialog.h"
#include "shell/NewPlotDefaults.h"
#include "shell/ToolDialogs.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

using driving::CheckPicture;
using driving::Type;

constexpr int kPicture = 420;

class RoseDialogWindow : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    FontSpec font;
    font.name = "DejaVu Sans";
    font.size = 8;
    App().settings.gFonts[0] = App().settings.gFonts[2] = font;
    App().hooks.plotWindowCaption = [](int32_t plot) {
      return "Plot " + std::to_string(plot) + ": rose_winds.txt";
    };
    App().hooks.replotActivePlot = [this](bool) {
      ++replots;
      Draw();
    };
    MakeWindRose();
    window = std::make_unique<frmRoseDiag>();
    QApplication::setActiveWindow(window.get());
  }
  void TearDown() override {
    window.reset();
    SetPlotPicture(1, nullptr);
  }

  // Plot 1: the fixture's winds as a rose of polar lines, drawn on `picture`.
  void MakeWindRose() {
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.AddSlot();
    plots.gCurrentPlot = 1;
    SetNewFVariables(1);
    PlotRecord& r = plots.gPlotData(1);
    r.PlotType = PlotType::kRose;
    r.DataType = DataType::kPolarLines;
    r.PrimaryDataType = PrimaryDataType::kLines;
    r.ShowScaleNumbers = kTrue16;
    r.AppNumName = "value";
    r.AppNonNumName = "wind speed";
    r.NumericAppended = r.NonNumericAppended = kTrue16;
    std::ifstream in(std::string(TARVELIN_FIXTURES) + "/rose_winds.txt");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != ';') lines.push_back(line);
    PointArrays& p = plots.Points(1);
    const auto n = static_cast<int32_t>(lines.size());
    ASSERT_TRUE(p.growMain(n) && p.growAppNum(n) && p.growAppText(n));
    ScanAppendedValues(0);
    for (int32_t i = 1; i <= n; ++i) {
      std::istringstream fields(lines[static_cast<std::size_t>(i - 1)]);
      int32_t trend = 0;
      float number = 0;
      std::string text;
      fields >> trend >> number >> text;
      p.gDataDip(i) = 0;
      p.gDataAz(i) = trend;
      p.gAppNumValue(i) = number;
      p.gAppNonNumValue(i) = text;
      r.NumRows = r.NumAllRows = r.NumData = i;
      ScanAppendedValues(i);
    }
    // The plot window's picture: grey around a white net, drawn in its colours.
    picture.Scale(-1100, 1100, 1100, -1100);
    picture.SetBackColor(MakeRgb(192, 192, 192));
    picture.SetFillColor(
        static_cast<Rgb>(App().settings.PaletteColour(App().settings.SymbolArray(17, 0))));
    picture.SetForeColor(
        static_cast<Rgb>(App().settings.PaletteColour(App().settings.SymbolArray(17, 1))));
    ResetDrawStyle(picture);
    SetPlotPicture(1, &picture);
  }
  void Draw() {
    DrawPlotFrame();
    PlotRoseDiagram(true);
  }
  // The rose and, to its right, the dialog as it shows now.
  QImage Beside() {
    const QImage dialog = window->grab().toImage();
    QImage both(kPicture + dialog.width() + 8, std::max(kPicture, dialog.height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter p(&both);
    p.drawImage(0, 0, picture.Image());
    p.drawImage(kPicture + 8, 0, dialog);
    return both;
  }
  RoseDialogModel& Model() { return window->Model(); }

  QImageSurface picture{kPicture, kPicture};
  std::unique_ptr<frmRoseDiag> window;
  int replots = 0;
};

TEST_F(RoseDialogWindow, EveryRoseDrawnShowsTheDialogFilledFromItsPlot) {
  Draw();
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(App().rose.gRoseDialogOpen, kTrue16);
  EXPECT_EQ(window->windowTitle(), "Rose: Plot 1: rose_winds.txt");
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
  // Wind speeds as texts: the wind-speed rose is offered, and the speeds read as numbers.
  EXPECT_TRUE(window->optRoseType[4]->isEnabled());
  EXPECT_EQ(window->optRoseType[1]->text(), "value - Azimuth");
  EXPECT_TRUE(window->chkTypeNumeric->isChecked());
  EXPECT_EQ(window->txtRoseSectSize->text(), "10");
  EXPECT_EQ(window->cboNumSectors->currentText(), "36");
  EXPECT_EQ(window->sldRoseSectSize->value(), 20);

  const char* names[] = {"rose_dialog_type.png", "rose_dialog_classes.png",
                         "rose_dialog_style.png"};
  for (int tab = 0; tab < 3; ++tab) {
    window->tabRose->setCurrentIndex(tab);
    EXPECT_EQ(Model().Tab(), tab);
    CheckPicture(Beside(), names[tab]);
  }
}

TEST_F(RoseDialogWindow, TypedAndPickedValuesRunTheHandlersAndGoRedrawsTheRose) {
  Draw();
  Type(window->txtRoseSectSize, "25");
  EXPECT_EQ(window->cboNumSectors->currentText(), "15");
  EXPECT_EQ(window->sldRoseSectSize->value(), 50);
  Type(window->cboNumSectors->lineEdit(), "8");
  EXPECT_EQ(window->txtRoseSectSize->text(), "45");
  window->sldRoseSectSize->setValue(30);  // as a drag would
  EXPECT_EQ(window->txtRoseSectSize->text(), "15");
  Type(window->txtZeroCircle, "45");
  // Leaving the count combo, whose typed 8 is also in its list, picks nothing.
  EXPECT_EQ(window->txtRoseSectSize->text(), "15");
  EXPECT_EQ(window->txtZeroCircle->text(), "30");
  EXPECT_EQ(window->sldrZeroCircle->value(), 30);
  window->sldrSectorWidth->setValue(70);
  EXPECT_EQ(window->txtSectorWidth->text(), "70");

  // A classified rose of the wind speeds in equal ranges, with stepped segments.
  window->optRoseClassif[2]->click();
  EXPECT_TRUE(window->optRoseClassif[2]->isChecked());
  EXPECT_FALSE(window->optRoseClassif[0]->isChecked());
  Type(window->cboNumClasses[1]->lineEdit(), "4");
  // Equal ranges again, for four classes of the speeds 1.2 to 12.
  std::vector<std::string> limits;
  for (int box : {1, 2, 3, 4, 11})
    limits.push_back(window->txtTypeRange[box]->text().toStdString());
  EXPECT_EQ(limits, (std::vector<std::string>{"1", "3", "6", "9", "12"}));
  EXPECT_TRUE(window->txtTypeRange[4]->isVisibleTo(window.get()) ||
              window->tabRose->currentIndex() != 1);
  EXPECT_FALSE(window->txtTypeRange[5]->isVisibleTo(window->fraRoseDialog[6]));
  window->optSegShape[1]->click();
  window->cmdRoseGo->click();
  EXPECT_EQ(replots, 1);
  const PlotRecord& r = App().plots.gPlotData(1);
  EXPECT_EQ(r.RoseCode, 20);
  EXPECT_EQ(r.SectorSize, 15);
  EXPECT_EQ(r.ZeroCircle, 30);
  EXPECT_EQ(r.SectorFraction, 70);
  EXPECT_EQ(r.SteppedSegments, kTrue16);
  EXPECT_EQ(r.ClassTable(1, 0).number(), 4);
  window->tabRose->setCurrentIndex(1);
  CheckPicture(Beside(), "rose_dialog_classified.png");

  // The mean-value rose takes the bias and the classification away.
  window->optRoseType[2]->click();
  EXPECT_FALSE(window->fraBias->isEnabled());
  EXPECT_TRUE(window->optRoseClassif[0]->isChecked());
  EXPECT_FALSE(window->optRoseClassif[2]->isEnabled());
}

TEST_F(RoseDialogWindow, ModalDialogsAndOtherPlotsHideItAndClosingUnloadsIt) {
  Draw();
  HideModelessDialogs(true);
  EXPECT_FALSE(window->isVisible());
  HideModelessDialogs(false);
  EXPECT_TRUE(window->isVisible());
  // A stereonet active: hidden, and a modal dialog's end does not bring it back.
  App().plots.gPlotData(1).PlotType = PlotType::kEqualArea;
  RetargetRoseDialog(false);
  EXPECT_FALSE(window->isVisible());
  HideModelessDialogs(true);
  HideModelessDialogs(false);
  EXPECT_FALSE(window->isVisible());
  App().plots.gPlotData(1).PlotType = PlotType::kRose;
  RetargetRoseDialog(false);
  EXPECT_TRUE(window->isVisible());

  window->close();
  EXPECT_EQ(App().rose.gRoseDialogOpen, kFalse16);
  EXPECT_FALSE(window->isVisible());
  Draw();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(App().rose.gRoseDialogOpen, kTrue16);
}

}  // namespace
}  // namespace tv
