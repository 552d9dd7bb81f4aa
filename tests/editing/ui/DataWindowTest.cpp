// The data windows as the user meets them: their tables, typing into a cell
// through the edit box and leaving it, and rows chosen in them selecting the
// plot's points.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>

#include "../../platform/ui/PictureCheck.h"
#include "../../stereonet/TestPlot.h"
#include "AppState.h"
#include "data/DataKinds.h"
#include "editing/DataWindows.h"
#include "editing/ui/DataWindow.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/ControlState.h"
#include "shell/NewPlotDefaults.h"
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
    MakePlot(PlotType::kEqualArea, DataType::kPlanes);
    App().plots.gPlotData(1).PrimaryDataType = PrimaryDataType::kPlanes;
    App().plots.gPlotData(1).PlotTitle = "Plot 1: faults";
    App().shell.plotForms[1] = PlotFormControls{};
    picture.Scale(-1100, 1100, 1100, -1100);
    SetPlotPicture(1, &picture);
    for (auto [dip, dir] : {std::pair{35, 120}, {60, 300}, {5, 10}}) AddPoint(dip, dir);
  }
  void TearDown() override {
    HideDataWindow(kPlotWindow);
    HideDataWindow(kRawWindow);
    // Without a main window to go with, the windows would outlive the test,
    // an edit box still open in them: each test loads its own.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "PlotDataWindow" || w->objectName() == "RawDataWindow") delete w;
  }
  QWidget* Window(const char* name = "PlotDataWindow") {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
  }
  QTableWidget* Table(const char* name = "PlotDataWindow") {
    QWidget* w = Window(name);
    return w ? w->findChild<QTableWidget*>() : nullptr;
  }
  QLineEdit* Box() {
    QWidget* w = Window();
    return w ? w->findChild<QLineEdit*>("txtCellContents") : nullptr;
  }
  // The processed window of plot 1 shown with its edit box standing over cell
  // (row, column) of its table; nullptr when the box is not there.
  QLineEdit* BoxOverCell(int row, int column) {
    ViewPlotData(1);
    QTableWidget* table = Table();
    if (!table) return nullptr;
    table->setCurrentCell(row, column);
    QLineEdit* box = Box();
    return box && box->isVisible() ? box : nullptr;
  }
  // The plot's file: one line for each of its three points.
  void GiveThePlotAFile() {
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("faults.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("35\t120\n60\t300\n5\t10\n");
    file.close();
    App().plots.gPlotData(1).FilePath = path.toStdString();
  }
  static void Key(QWidget* to, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
  }
  RecordingSurface picture;
  QTemporaryDir folder;
};

TEST_F(DataWindowUi, TypingIntoACellAndLeavingItEditsThePoint) {
  ViewPlotData(1);
  QTableWidget* table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->window()->windowTitle(), "Processed data in: Plot 1: faults");
  ASSERT_EQ(table->rowCount(), 4);
  EXPECT_EQ(table->item(1, 1)->text(), "300");
  EXPECT_TRUE(table->isColumnHidden(2));
  EXPECT_TRUE(
      pictures::MatchesControl(table->window()->grab().toImage(), "processed_data_window.png"));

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

TEST_F(DataWindowUi, TheRawWindowShowsTheFileReadOnlyAndSelectsBothWays) {
  GiveThePlotAFile();
  ViewRawData();
  QTableWidget* raw = Table("RawDataWindow");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->window()->windowTitle(), "Raw File data used in: Plot 1: faults");
  ASSERT_EQ(raw->rowCount(), 3);
  ASSERT_EQ(raw->columnCount(), 2);
  EXPECT_EQ(raw->item(1, 0)->text(), "60");
  EXPECT_EQ(raw->item(1, 1)->text(), "300");
  EXPECT_EQ(raw->window()->findChild<QLineEdit*>("txtCellContents"), nullptr);
  EXPECT_TRUE(pictures::MatchesControl(raw->window()->grab().toImage(), "raw_data_window.png"));
  // Typing changes nothing in the file's lines.
  raw->setCurrentCell(1, 0);
  Key(raw, Qt::Key_7, "7");
  Key(raw, Qt::Key_Return);
  EXPECT_EQ(raw->item(1, 0)->text(), "60");
  EXPECT_TRUE(raw->window()->isVisible());

  // Rows chosen in the raw window select their points.
  raw->clearSelection();
  raw->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
  EXPECT_EQ(App().edit.gSelection, (std::vector<int32_t>{1, 2, 3}));

  // Rows chosen in the processed window are chosen in the raw one too.
  ViewPlotData(1);
  QTableWidget* processed = Table();
  ASSERT_NE(processed, nullptr);
  processed->clearSelection();
  processed->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
  EXPECT_EQ(App().edit.gSelection, (std::vector<int32_t>{1, 1, 2}));
  const QList<QTableWidgetSelectionRange> mirrored = raw->selectedRanges();
  ASSERT_EQ(mirrored.size(), 1);
  EXPECT_EQ(mirrored[0].topRow(), 0);
  EXPECT_EQ(mirrored[0].bottomRow(), 1);
  EXPECT_EQ(mirrored[0].columnCount(), 2);
}

TEST_F(DataWindowUi, ActivatingAWindowMarksItShownAndPutsTheEditBoxOverItsCell) {
  GiveThePlotAFile();
  ViewRawData();
  ViewPlotData(1);
  QTableWidget* table = Table();
  ASSERT_NE(table, nullptr);
  table->setCurrentCell(1, 1);
  Box()->hide();
  App().edit.gRawDataShown = false;
  App().edit.gPlotDataShown = false;
  for (const char* name : {"RawDataWindow", "PlotDataWindow"}) {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(Window(name), &activate);
  }
  EXPECT_TRUE(App().edit.gRawDataShown);
  EXPECT_TRUE(App().edit.gPlotDataShown);
  QLineEdit* box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), "300");
  EXPECT_EQ(box->geometry(), table->visualRect(table->model()->index(1, 1)));
}

TEST_F(DataWindowUi, TheEditBoxTypesIntoItsCellEscRestoresTabMovesOn) {
  QLineEdit* box = BoxOverCell(0, 1);
  ASSERT_NE(box, nullptr);
  QTableWidget* table = Table();
  ASSERT_EQ(box->text(), "120");
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &click);

  box->selectAll();
  Key(box, Qt::Key_1, "1");
  Key(box, Qt::Key_3, "3");
  EXPECT_EQ(table->item(0, 1)->text(), "13");
  Key(box, Qt::Key_Escape);  // back to what the box held when clicked
  EXPECT_EQ(table->item(0, 1)->text(), "120");
  EXPECT_TRUE(Window()->isVisible());

  box->setText("125");
  Key(box, Qt::Key_Tab);  // from the last value column to the next point row
  EXPECT_EQ(table->currentRow(), 1);
  EXPECT_EQ(table->currentColumn(), 0);
  EXPECT_EQ(App().plots.gDataAz(1, 1), 125);
  EXPECT_EQ(Table()->item(0, 1)->text(), "125");
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), "60");
}

// The box stands over a cell with the cell's text chosen: typing replaces it.
// A typo that is no orientation is refused and the point keeps its values.
TEST_F(DataWindowUi, TypingIntoTheEditBoxReplacesTheCellsTextAndATypoIsRefused) {
  QLineEdit* box = BoxOverCell(1, 0);
  ASSERT_NE(box, nullptr);
  QTableWidget* table = Table();
  EXPECT_EQ(box->selectedText(), "60");
  Key(box, Qt::Key_1, "1");
  Key(box, Qt::Key_0, "0");
  EXPECT_EQ(table->item(1, 0)->text(), "10");
  Key(box, Qt::Key_Tab);
  EXPECT_EQ(App().plots.gDataDip(1, 2), 10);
  EXPECT_TRUE(boxes.shown.empty());

  // Over the azimuth now: "3000" added to nothing is still no azimuth.
  ASSERT_EQ(box->selectedText(), "300");
  for (auto [key, text] :
       {std::pair{Qt::Key_3, "3"}, {Qt::Key_0, "0"}, {Qt::Key_0, "0"}, {Qt::Key_0, "0"}})
    Key(box, key, text);
  Key(box, Qt::Key_Tab);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(App().plots.gDataAz(1, 2), 300);
  EXPECT_EQ(App().plots.gPlotData(1).NumData, 3);
  EXPECT_EQ(Table()->item(1, 1)->text(), "300");
}

// An appended line typed through the edit box is checked as the cell is left:
// plunge 500 and trend 9000 are no line and are refused, the point keeping
// its line and the cell showing it again; a line within its limits is stored.
TEST_F(DataWindowUi, AnAppendedLineTypedOutsideItsLimitsIsRefused) {
  App().plots.gPlotData(1).LineAppended = kTrue16;
  PointArrays& points = App().plots.Points(1);
  for (int32_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(points.growAppLine(i));
    points.gAppLineDip(i) = 10;
    points.gAppLineAz(i) = 100;
  }
  QLineEdit* box = BoxOverCell(0, 2);
  ASSERT_NE(box, nullptr);
  QTableWidget* table = Table();
  ASSERT_EQ(table->horizontalHeaderItem(2)->text(), "App.Line Plunge");
  const auto typeAndTab = [&](const QString& text) {
    box->selectAll();
    for (QChar ch : text)
      Key(box, ch == '-' ? Qt::Key_Minus : Qt::Key_0 + ch.digitValue(), QString(ch));
    Key(box, Qt::Key_Tab);
  };
  const std::string refused =
      "Point 1 was not changed: an appended line has a plunge within -90 to 90 and a trend "
      "within 0 to 360.\r\nTo leave the point without it, type -9999.";
  typeAndTab("500");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, refused);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(Table()->item(0, 2)->text(), "10");
  ASSERT_EQ(table->currentColumn(), 3);
  typeAndTab("9000");  // the last column: on to the next point's row
  EXPECT_EQ(table->currentRow(), 1);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, refused);
  EXPECT_EQ(points.gAppLineDip(1), 10);
  EXPECT_EQ(points.gAppLineAz(1), 100);
  EXPECT_EQ(Table()->item(0, 2)->text(), "10");
  EXPECT_EQ(Table()->item(0, 3)->text(), "100");
  EXPECT_EQ(App().plots.gPlotData(1).Changed, kFalse16);

  table->setCurrentCell(0, 2);
  ASSERT_TRUE(box->isVisible());
  typeAndTab("-40");
  typeAndTab("200");
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(points.gAppLineDip(1), -40);
  EXPECT_EQ(points.gAppLineAz(1), 200);
  EXPECT_EQ(Table()->item(0, 3)->text(), "200");
}

// One window shows one plot after another: its columns, the edit box and its
// caption are those of the plot shown now.
TEST_F(DataWindowUi, TheWindowShowsThePlotItNamesAfterAnother) {
  App().hooks.plotWindowCaption = [](int32_t plot) {
    return plot == 1 ? std::string("Plot 1: faults   [Planes]     ")
                     : std::string("Plot 2: slips   [1st Planes]     ");
  };
  App().plots.gDataDip(1, 1) = kNoOrientation;  // row 1 non-data here
  ViewPlotData(1);
  QTableWidget* table = Table();
  ASSERT_NE(table, nullptr);
  table->setCurrentCell(0, 0);
  ASSERT_EQ(Box()->text(), "non-data");
  HideDataWindow(kPlotWindow);

  const int32_t second = App().plots.AddSlot();
  App().plots.gCurrentPlot = second;
  SetNewFVariables(second);
  PlotRecord& r = App().plots.gPlotData(second);
  r.PlotType = PlotType::kEqualArea;
  r.DataType = DataType::kPlanes;
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kLine;
  AddPoint(51, 240, 30, 200);
  AddPoint(40, 100, 20, 80);
  ViewPlotData(second);
  table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->window()->windowTitle(), "Processed data in: Plot 2: slips   [1st Planes]     ");
  ASSERT_EQ(table->columnCount(), 5);
  EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Sec. Dip/Pl");
  for (int c = 0; c < 4; ++c) EXPECT_FALSE(table->isColumnHidden(c)) << c;
  EXPECT_TRUE(table->isColumnHidden(4));
  QLineEdit* box = Box();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());
  const QModelIndex cell = table->currentIndex();
  ASSERT_TRUE(cell.isValid());
  EXPECT_EQ(box->text(), table->item(cell.row(), cell.column())->text());
  EXPECT_EQ(box->text(), "51");
}

TEST_F(DataWindowUi, AHeaderChoosesAWholeRowAndARunStopsBeforeTheNewPointRow) {
  ViewPlotData(1);
  QTableWidget* table = Table();
  ASSERT_NE(table, nullptr);
  table->setCurrentCell(0, 0);
  ASSERT_TRUE(Box()->isVisible());
  table->selectRow(1);
  EXPECT_FALSE(Box()->isVisible());
  EXPECT_EQ(App().edit.gSelection, (std::vector<int32_t>{1, 2}));

  table->clearSelection();
  table->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 1), true);
  const QList<QTableWidgetSelectionRange> kept = table->selectedRanges();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept[0].topRow(), 1);
  EXPECT_EQ(kept[0].bottomRow(), 2);
  EXPECT_EQ(App().edit.gSelection, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(DataWindowUi, AWindowLoadedAgainStandsFurtherLeftAndDown) {
  auto closeAndLoad = [this] {
    if (QWidget* w = Window()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(App().edit.gPlotDataShown);
    ViewPlotData(1);
  };
  ViewPlotData(1);
  closeAndLoad();
  ASSERT_NE(Window(), nullptr);
  const QPoint before = Window()->pos();
  closeAndLoad();
  ASSERT_NE(Window(), nullptr);
  // 500 twips at 96 dots an inch.
  const double step = 500.0 * Window()->logicalDpiX() / 1440;
  EXPECT_NEAR(before.x() - Window()->pos().x(), step, 1);
  EXPECT_NEAR(Window()->pos().y() - before.y(), step, 1);
}

}  // namespace
}  // namespace tv
