// The processed data window in the running program, driven as a user drives
// it through a day's work: a selection made in it and a plot closed, typos in
// its cells, a plot edited there while another is active, and the undo of the
// edits that add or take away its rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "../../platform/ui/WindowDriving.h"
#include "../../shell/ui/RunningProgram.h"
#include "AppState.h"
#include "analysis/DataRotation.h"
#include "data/DataKinds.h"
#include "data/PointStore.h"
#include "data/PreviewGrid.h"
#include "editing/DataWindows.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "platform/Colour.h"
#include "shell/PlotForms.h"
#include "shell/PlotGestures.h"
#include "shell/ui/PlotForm.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

class DataWindowSequences : public RunningProgram {
 public:
  void TearDown() override {
    // The data windows belong to no plot window: each test loads its own.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "PlotDataWindow" || w->objectName() == "RawDataWindow") delete w;
    RunningProgram::TearDown();
  }

  frmPlotForms* Form(int32_t plot) {
    for (PlotSubWindow* sub : PlotWindows())
      if (sub->Form()->Tag() == plot) return sub->Form();
    return nullptr;
  }
  PlotSubWindow* SubWindow(int32_t plot) {
    for (PlotSubWindow* sub : PlotWindows())
      if (sub->Form()->Tag() == plot) return sub;
    return nullptr;
  }
  // A file opened from the File menu as planes, the third column as numbers
  // when `withValues`.
  void OpenFile(const std::string& name, bool withValues = false) {
    files.Queue(FileChoice{Fixture(name), 1});
    if (withValues)
      PlanesWithValues();
    else
      PlotAsPlanes();
    QAction* open = MenuItem("&File", "&Open...");
    ASSERT_NE(open, nullptr);
    open->trigger();
    QApplication::processEvents();
  }
  void Choose(const QString& menu, const QString& item) {
    QAction* action = MenuItem(menu, item);
    ASSERT_NE(action, nullptr) << item.toStdString();
    ASSERT_TRUE(action->isEnabled()) << item.toStdString();
    action->trigger();
    QApplication::processEvents();
  }
  void ViewProcessedData() { Choose("&View", "Vie&w/Edit/Select processed plot data"); }

  QWidget* DataWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "PlotDataWindow" && w->isVisible()) return w;
    return nullptr;
  }
  QTableWidget* Table() {
    QWidget* w = DataWindow();
    return w ? w->findChild<QTableWidget*>() : nullptr;
  }
  QLineEdit* Box() {
    QWidget* w = DataWindow();
    return w ? w->findChild<QLineEdit*>("txtCellContents") : nullptr;
  }
  // A click on a cell of the table (row and column of the table, which leaves
  // out the heading row and the point numbers).
  void ClickCell(int row, int column) {
    QTableWidget* table = Table();
    ASSERT_NE(table, nullptr);
    driving::Click(table->viewport(),
                   table->visualRect(table->model()->index(row, column)).center());
    QApplication::processEvents();
  }
  // Typed over the edit box standing on the cell, then Tab.
  void TypeAndTab(const QString& text) {
    QLineEdit* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    driving::Type(box, text);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(box, &tab);
    QApplication::processEvents();
  }
  QString Cell(int row, int column) {
    QTableWidget* table = Table();
    if (!table || !table->item(row, column)) return "<none>";
    return table->item(row, column)->text();
  }
  // What the window shows against what the plot holds now.
  void ExpectWindowShowsThePlot(int32_t plot) {
    TableGrid now{1, 1};
    FillPlotDataGrid(now, plot, 0);
    QTableWidget* table = Table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), now.Rows() - 1);
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c + 1 < now.Cols() - 1; ++c)
        EXPECT_EQ(Cell(r, c).toStdString(), now.TextMatrix(r + 1, c + 1)) << r << "," << c;
  }

  // The first point of a plot that holds a datum (a file's heading line is a
  // point without one).
  static int32_t FirstDataPoint(int32_t plot) {
    for (int32_t i = 1; i <= App().plots.gPlotData(plot).NumRows; ++i)
      if (App().plots.gDataDip(plot, i) != -9999) return i;
    return 0;
  }
  static std::vector<std::string> Texts(const TableGrid& grid) {
    std::vector<std::string> texts;
    for (int32_t r = 0; r < grid.Rows(); ++r)
      for (int32_t c = 0; c < grid.Cols(); ++c) texts.push_back(grid.TextMatrix(r, c));
    return texts;
  }

  // Pixels of the selection's highlight colour on the plot's picture.
  int HighlightPixels(int32_t plot) {
    frmPlotForms* form = Form(plot);
    if (!form) return -1;
    const Rgb c = PaletteRgb(App().settings.SymbolArray(18, 0)).value_or(0);
    const QRgb highlight = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    const QImage& image = form->picStereoArea->Surface().Image();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == highlight;
    return n;
  }
  // A marquee dragged over the net from corner to corner of the square inside
  // its circle.
  static void MarqueeOverTheNet(int32_t plot) {
    PlotPictureMouseDown(plot, 1, 0, -700, 700);
    PlotPictureMouseMove(plot, 1, 0, 0, 0);
    PlotPictureMouseMove(plot, 1, 0, 700, -700);
    PlotPictureMouseUp(plot, 1, 0, 700, -700);
    QApplication::processEvents();
  }
  // The standing marquee dragged by its left edge.
  static void DragTheMarquee(int32_t plot, float dx, float dy) {
    PlotPictureMouseMove(plot, 0, 0, -700, 0);
    ASSERT_EQ(App().shell.gScreenPointer, kSizeAllPointer);
    PlotPictureMouseDown(plot, 1, 0, -700, 0);
    PlotPictureMouseMove(plot, 1, 0, -700 + dx / 2, dy / 2);
    PlotPictureMouseMove(plot, 1, 0, -700 + dx, dy);
    PlotPictureMouseUp(plot, 1, 0, -700 + dx, dy);
    QApplication::processEvents();
  }
};

// A selection made on a plot, the plot closed and a file opened into its slot:
// the new plot shows no highlight nobody chose, the Edit menu offers nothing to
// cut or delete, and the Delete key removes nothing.
struct ClosedSelectionCase {
  const char* name;
  std::function<void(DataWindowSequences&, int32_t)> select;
};
const ClosedSelectionCase kClosedSelections[] = {
    {"a cell clicked in the processed window, the window cancelled",
     [](DataWindowSequences& t, int32_t plot) {
       const int before = t.HighlightPixels(plot);
       t.ViewProcessedData();
       t.ClickCell(1, 0);
       EXPECT_GT(t.HighlightPixels(plot), before);  // the point chosen is highlighted
       QPushButton* cancel = t.DataWindow()->findChild<QPushButton*>();
       ASSERT_NE(cancel, nullptr);
       cancel->click();
       QApplication::processEvents();
     }},
    {"a marquee", [](DataWindowSequences& t, int32_t plot) { t.MarqueeOverTheNet(plot); }},
};

class ClosedSelections : public DataWindowSequences,
                         public ::testing::WithParamInterface<ClosedSelectionCase> {};

TEST_P(ClosedSelections, AClosedPlotsSelectionDoesNotPassToThePlotOpenedInItsSlot) {
  const ClosedSelectionCase& c = GetParam();
  SCOPED_TRACE(c.name);
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  ASSERT_EQ(PlotWindows().size(), 1u);
  const int32_t plot = App().plots.gCurrentPlot;
  const int untouched = HighlightPixels(plot);
  c.select(*this, plot);
  ASSERT_TRUE(MenuItem("&Edit", "&Delete")->isEnabled());

  Choose("&File", "&Close");
  ASSERT_TRUE(PlotWindows().empty());
  OpenFile("planes_c1.txt");
  ASSERT_EQ(PlotWindows().size(), 1u);
  ASSERT_EQ(App().plots.gCurrentPlot, plot);  // the same slot
  EXPECT_EQ(HighlightPixels(plot), untouched);
  for (const char* item : {"Cu&t", "&Copy pts", "&Delete", "Unse&lect"}) {
    QAction* action = MenuItem("&Edit", item);
    ASSERT_NE(action, nullptr) << item;
    EXPECT_FALSE(action->isEnabled()) << item;
  }
  EXPECT_EQ(App().edit.gSelection.size(), 1u);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(Form(plot)->picStereoArea, &del);
  QApplication::processEvents();
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, 5);

  // The processed window of the new plot shows its points, none chosen.
  ViewProcessedData();
  ASSERT_NE(Table(), nullptr);
  EXPECT_TRUE(Table()->selectedRanges().isEmpty());
  ExpectWindowShowsThePlot(plot);
}

INSTANTIATE_TEST_SUITE_P(DataWindowOrMarquee, ClosedSelections,
                         ::testing::ValuesIn(kClosedSelections));

// A typo in the appended-number column is refused like one in a dip: the
// message says why and the value stays; -9999 typed on purpose leaves the point
// without a value.
TEST_F(DataWindowSequences, ATypoInAnAppendedNumberIsRefusedAndTheValueKept) {
  PlanesWithValues();
  Start(Fixture("planes_displacement.txt"));
  ASSERT_EQ(PlotWindows().size(), 1u);
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_NE(App().plots.gPlotData(plot).NumericAppended, kFalse16);
  ViewProcessedData();
  ASSERT_NE(Table(), nullptr);
  ASSERT_EQ(Table()->horizontalHeaderItem(2)->text(), "Numeric");
  // The point of "57 053 1".
  int32_t k = 1;
  while (k <= 25 && App().plots.gAppNumValue(plot, k) != 1.0f) ++k;
  ASSERT_LE(k, 25);
  const int row = k - 1;
  ASSERT_EQ(Cell(row, 2), "1");
  boxes.shown.clear();

  ClickCell(row, 2);
  TypeAndTab("O.28");  // a letter O
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Point " + std::to_string(k) +
                " was not changed: an appended value must be a number.\r\nTo leave the point "
                "without it, type -9999.");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(App().plots.gAppNumValue(plot, k), 1.0f);
  EXPECT_EQ(Cell(row, 2), "1");
  EXPECT_EQ(App().plots.gPlotData(plot).Changed, kFalse16);

  ClickCell(row, 2);
  TypeAndTab("0.28");
  EXPECT_EQ(App().plots.gAppNumValue(plot, k), 0.28f);
  EXPECT_EQ(Cell(row, 2), "0.28");
  ClickCell(row, 2);
  TypeAndTab("-9999");
  EXPECT_EQ(App().plots.gAppNumValue(plot, k), -9999.0f);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, 24);
}

// Plot A (equal area) edited in its window while plot B (equal angle) is the
// active plot, the cell left by Tab or by a click on the next cell: the point
// is placed under A's projection.
class EditsWhileAnotherPlotIsActive : public DataWindowSequences,
                                      public ::testing::WithParamInterface<bool> {};

TEST_P(EditsWhileAnotherPlotIsActive, AnEditLandsOnThePlotItWasTypedIntoUnderItsOwnProjection) {
  const bool click = GetParam();
  SCOPED_TRACE(click ? "click" : "Tab");
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  const int32_t a = App().plots.gCurrentPlot;
  OpenFile("planes_c2.txt");
  const int32_t b = App().plots.gCurrentPlot;
  ASSERT_NE(a, b);
  Choose("&Plot", "Eq&ual a&ngle projection");
  ASSERT_EQ(App().plots.gPlotData(b).PlotType, PlotType::kEqualAngle);
  Main().mdiArea->setActiveSubWindow(SubWindow(a));
  QApplication::processEvents();
  ASSERT_EQ(App().plots.gCurrentPlot, a);
  ASSERT_EQ(App().plots.gPlotData(a).PlotType, PlotType::kEqualArea);

  const int32_t k = FirstDataPoint(a);
  ASSERT_NE(k, 0);
  ViewProcessedData();
  ClickCell(k - 1, 0);
  driving::Type(Box(), "40");
  Main().mdiArea->setActiveSubWindow(SubWindow(b));  // the user clicks plot B
  QApplication::processEvents();
  ASSERT_EQ(App().plots.gCurrentPlot, b);
  DataWindow()->activateWindow();  // and comes back to A's window
  QApplication::processEvents();
  ASSERT_EQ(App().plots.gCurrentPlot, b);
  // A click on the next cell writes the cell left back before the click
  // chooses the new one, which makes plot A the active plot again.
  if (click) {
    ClickCell(k - 1, 1);
  } else {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(Box(), &tab);
    QApplication::processEvents();
  }

  ASSERT_EQ(App().plots.gDataDip(a, k), 40);
  // The pole of the plane as typed, projected as plot A projects.
  std::string plunge, trend;
  ASSERT_TRUE(PlaneToPoleText("40", std::to_string(App().plots.gDataAz(a, k)), plunge, trend));
  DataGrid areaRow, angleRow;
  AddDataGridRow(areaRow, 1, plunge, trend, PlotType::kEqualArea);
  AddDataGridRow(angleRow, 1, plunge, trend, PlotType::kEqualAngle);
  ASSERT_NE(areaRow.TextMatrix(1, 1), angleRow.TextMatrix(1, 1));
  const DataGrid& work = App().plots.grdData(a);
  const int32_t row = App().plots.gPointGridRow(a, k);
  EXPECT_EQ(work.TextMatrix(row, 1), areaRow.TextMatrix(1, 1));
  EXPECT_EQ(work.TextMatrix(row, 2), areaRow.TextMatrix(1, 2));
  EXPECT_EQ(App().plots.gCurrentPlot, a);
}

INSTANTIATE_TEST_SUITE_P(TabOrClick, EditsWhileAnotherPlotIsActive, ::testing::Bool());

// A point moved, then 91 typed as its dip: the entry is refused, and the move
// can still be undone.
TEST_F(DataWindowSequences, ARefusedEntryLeavesTheUndoOfAMove) {
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  const int32_t plot = App().plots.gCurrentPlot;
  std::vector<std::pair<int32_t, int32_t>> before;
  for (int32_t i = 1; i <= 5; ++i)
    before.push_back({App().plots.gDataDip(plot, i), App().plots.gDataAz(plot, i)});
  MarqueeOverTheNet(plot);
  DragTheMarquee(plot, -100, 100);
  int32_t moved = 0;
  for (int32_t i = 1; i <= 5 && !moved; ++i)
    if (std::pair{App().plots.gDataDip(plot, i), App().plots.gDataAz(plot, i)} !=
        before[static_cast<std::size_t>(i - 1)])
      moved = i;
  ASSERT_NE(moved, 0);
  ASSERT_NE(MenuItem("&Edit", "&Undo Move"), nullptr);
  const std::pair movedTo{App().plots.gDataDip(plot, moved), App().plots.gDataAz(plot, moved)};

  ViewProcessedData();
  boxes.shown.clear();
  ClickCell(moved - 1, 0);
  TypeAndTab("91");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(std::pair(App().plots.gDataDip(plot, moved), App().plots.gDataAz(plot, moved)),
            movedTo);
  QAction* undo = MenuItem("&Edit", "&Undo Move");
  ASSERT_NE(undo, nullptr);
  EXPECT_TRUE(undo->isEnabled());
  undo->trigger();
  QApplication::processEvents();
  for (int32_t i = 1; i <= 5; ++i)
    EXPECT_EQ(std::pair(App().plots.gDataDip(plot, i), App().plots.gDataAz(plot, i)),
              before[static_cast<std::size_t>(i - 1)])
        << i;
}

// Each data edit undone while the processed window is shown: the window shows
// the plot's points as they are after the undo, and a value typed afterwards
// lands on the point its row names.
struct UndoneEditCase {
  const char* name;
  std::function<void(DataWindowSequences&, int32_t)> edit;
  const char* undo;
};
const UndoneEditCase kUndoneEdits[] = {
    {"cut",
     [](DataWindowSequences& t, int32_t plot) {
       t.MarqueeOverTheNet(plot);
       t.Choose("&Edit", "Cu&t");
     },
     "&Undo Cut"},
    {"paste",
     [](DataWindowSequences& t, int32_t plot) {
       QApplication::clipboard()->setText("35\t100\r\n55\t250\r\n");
       ActivatePlotForm(plot);  // back from the program the lines were copied in
       t.PlotAsPlanes();
       t.Choose("&Edit", "&Paste external data");
     },
     "&Undo Paste"},
    {"move",
     [](DataWindowSequences& t, int32_t plot) {
       t.MarqueeOverTheNet(plot);
       t.DragTheMarquee(plot, 50, 80);
     },
     "&Undo Move"},
};

class UndoneEdits : public DataWindowSequences,
                    public ::testing::WithParamInterface<UndoneEditCase> {};

TEST_P(UndoneEdits, TheProcessedWindowShowsWhatThePlotHoldsAfterAnUndo) {
  const UndoneEditCase& c = GetParam();
  SCOPED_TRACE(c.name);
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  const int32_t plot = App().plots.gCurrentPlot;
  TableGrid original{1, 1};
  FillPlotDataGrid(original, plot, 0);
  c.edit(*this, plot);
  ViewProcessedData();
  ASSERT_NE(Table(), nullptr);
  TableGrid edited{1, 1};
  FillPlotDataGrid(edited, plot, 0);
  ASSERT_NE(Texts(edited), Texts(original));

  Choose("&Edit", c.undo);
  ExpectWindowShowsThePlot(plot);
  TableGrid undone{1, 1};
  FillPlotDataGrid(undone, plot, 0);
  EXPECT_EQ(Texts(undone), Texts(original));

  const int32_t k = FirstDataPoint(plot);
  ASSERT_NE(k, 0);
  ClickCell(k - 1, 1);
  TypeAndTab("33");
  EXPECT_EQ(App().plots.gDataAz(plot, k), 33);
  EXPECT_EQ(App().plots.gDataDip(plot, k), Val(original.TextMatrix(k, 1)));
  EXPECT_EQ(App().plots.gPlotData(plot).NumRows, original.Rows() - 2);
}

INSTANTIATE_TEST_SUITE_P(CutPasteMove, UndoneEdits, ::testing::ValuesIn(kUndoneEdits));

// Points moved or rotated while the processed window is shown: the window
// shows them where they now are, and a value typed into one cell afterwards
// keeps the moved values of the others.
struct ShownEditCase {
  const char* name;
  std::function<void(DataWindowSequences&, int32_t)> edit;
};
const ShownEditCase kShownEdits[] = {
    {"move",
     [](DataWindowSequences& t, int32_t plot) {
       t.MarqueeOverTheNet(plot);
       t.DragTheMarquee(plot, 50, 80);
     }},
    {"rotation",
     [](DataWindowSequences&, int32_t) {
       RotationBoxes about;
       about.angle = {"", "0", "0", "0", "30"};
       RotateData(kRotateAboutAxis, about);
       QApplication::processEvents();
     }},
};

class EditsWhileShown : public DataWindowSequences,
                        public ::testing::WithParamInterface<ShownEditCase> {};

TEST_P(EditsWhileShown, TheProcessedWindowFollowsTheEditAndATypedValueKeepsIt) {
  const ShownEditCase& c = GetParam();
  SCOPED_TRACE(c.name);
  PlotAsPlanes();
  Start(Fixture("planes_c1.txt"));
  const int32_t plot = App().plots.gCurrentPlot;
  ViewProcessedData();
  ASSERT_NE(Table(), nullptr);
  const std::vector<int32_t> dipsBefore = [&] {
    std::vector<int32_t> dips;
    for (int32_t i = 1; i <= App().plots.gPlotData(plot).NumRows; ++i)
      dips.push_back(App().plots.gDataDip(plot, i));
    return dips;
  }();
  c.edit(*this, plot);
  ExpectWindowShowsThePlot(plot);

  int32_t k = 0;
  for (int32_t i = 1; i <= App().plots.gPlotData(plot).NumRows && !k; ++i)
    if (App().plots.gDataDip(plot, i) != -9999 &&
        App().plots.gDataDip(plot, i) != dipsBefore[static_cast<std::size_t>(i - 1)])
      k = i;
  ASSERT_NE(k, 0) << "no point's dip changed";
  const int32_t dip = App().plots.gDataDip(plot, k);
  ClickCell(k - 1, 1);
  TypeAndTab("33");
  EXPECT_EQ(App().plots.gDataAz(plot, k), 33);
  EXPECT_EQ(App().plots.gDataDip(plot, k), dip);
}

INSTANTIATE_TEST_SUITE_P(MoveOrRotation, EditsWhileShown, ::testing::ValuesIn(kShownEdits));

}  // namespace
}  // namespace tv
