// The processed data window as the user meets it: its table, typing into a
// cell and leaving it, and rows chosen in it selecting the plot's points.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTableWidget>

#include "../../stereonet/TestPlot.h"
#include "AppState.h"
#include "data/DataKinds.h"
#include "editing/DataWindows.h"
#include "editing/ui/DataWindow.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/ControlState.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

using namespace testing_plot;

class DataWindowUi : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallFakes();
    InstallCoreHooks(App().hooks);
    App().hooks.activatePlotWindow = [](int32_t plot) { App().plots.gCurrentPlot = plot; };
    App().hooks.popupPlotMenu = [](int32_t, PlotMenu) {};
    InstallDataWindowHooks(nullptr);
    MakePlot(1, kPlotPlanes);
    App().plots.gPlotData(1).PrimaryDataType = kPrimaryPlanes;
    App().plots.gPlotData(1).PlotTitle = "Plot 1: faults";
    App().shell.plotForms[1] = PlotFormControls{};
    picture.Scale(-1100, 1100, 1100, -1100);
    SetPlotPicture(1, &picture);
    for (auto [dip, dir] : {std::pair{35, 120}, {60, 300}, {5, 10}}) AddPoint(dip, dir);
  }
  void TearDown() override {
    HideDataWindow(kPlotWindow);
  }
  QTableWidget* Table() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "PlotDataWindow" && w->isVisible()) return w->findChild<QTableWidget*>();
    return nullptr;
  }
  RecordingSurface picture;
};

TEST_F(DataWindowUi, TypingIntoACellAndLeavingItEditsThePoint) {
  ViewPlotData(1);
  QTableWidget* table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->window()->windowTitle(), "Processed data in: Plot 1: faults");
  ASSERT_EQ(table->rowCount(), 4);
  EXPECT_EQ(table->item(1, 1)->text(), "300");
  EXPECT_TRUE(table->isColumnHidden(2));
  QDir().mkpath(TARVELIN_OUTPUT);
  table->window()->grab().save(QString(TARVELIN_OUTPUT) + "/processed_data_window.png");

  table->setCurrentCell(1, 0);
  table->item(1, 0)->setText("-9999");
  table->setCurrentCell(2, 0);
  EXPECT_EQ(App().plots.gPlotData(1).NumData, 2);
  EXPECT_EQ(Table()->item(1, 0)->text(), "non-data");

  // The new-point row adds a point and the cursor moves to the next new row.
  QTableWidget* t = Table();
  t->setCurrentCell(3, 0);
  t->item(3, 0)->setText("35");
  t->item(3, 1)->setText("120");
  t->setCurrentCell(3, 1);
  t->setCurrentCell(0, 0);
  EXPECT_EQ(App().plots.gPlotData(1).NumData, 3);
  EXPECT_EQ(Table()->rowCount(), 5);
}

TEST_F(DataWindowUi, TabMovesAlongARowThenToTheNextPointRowAndStopsOnTheLast) {
  ViewPlotData(1);
  QTableWidget* table = Table();
  ASSERT_NE(table, nullptr);
  struct Case {
    int row, col, toRow, toCol;
  } cases[] = {{0, 0, 0, 1}, {0, 1, 1, 0}, {2, 0, 2, 1}, {2, 1, 2, 1}, {3, 1, 3, 1}};
  for (const Case& c : cases) {
    table->setCurrentCell(c.row, c.col);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(table, &tab);
    EXPECT_EQ(table->currentRow(), c.toRow) << c.row << "," << c.col;
    EXPECT_EQ(table->currentColumn(), c.toCol) << c.row << "," << c.col;
  }
}

TEST_F(DataWindowUi, RowsChosenInTheTableSelectThePointsOnThePlot) {
  ViewPlotData(1);
  QTableWidget* table = Table();
  ASSERT_NE(table, nullptr);
  table->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
  const std::vector<int32_t>& s = App().edit.gSelection;
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], 1);
}

}  // namespace
}  // namespace tv
