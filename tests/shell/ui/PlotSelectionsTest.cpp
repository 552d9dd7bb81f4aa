// Selections on a plot window as the user makes them: the marquee, its edge
// band, the layer tabs and the Edit menu, and what the data actions then act
// on; and a plot that was linked to the GIS once the link is closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "../../platform/GisFixture.h"
#include "../../platform/ui/WindowDriving.h"
#include "AppState.h"
#include "RunningProgram.h"
#include "data/DataGrid.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "data/ShownPoints.h"
#include "editing/Annotations.h"
#include "editing/DataWindows.h"
#include "editing/EditState.h"
#include "editing/Selection.h"
#include "geometry/Constants.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/TableImport.h"
#include "mapinfo/ui/GisLinkRun.h"
#include "mapinfo/ui/LinkWindow.h"
#include "platform/gis/GisSession.h"
#include "platform/gis/GisSessionAutomation.h"
#include "platform/qt/GisMapView.h"
#include "shell/PlotGestures.h"
#include "shell/ui/IntroScreen.h"
#include "shell/ui/PlotForm.h"
#include "stereonet/DataPoints.h"

namespace tv {
namespace {

using tv::testing::FixtureSite;
using tv::testing::FixtureSites;
using tv::testing::GisFixture;

class PlotSelections : public RunningProgram {
 public:
  // planes_c1.txt (five planes) opened through the intro window.
  void OpenPlanes() {
    files.Queue(FileChoice{Fixture("planes_c1.txt"), 1});
    PlotAsPlanes();
    Main().Intro()->cmdStart[0]->click();
    QApplication::processEvents();
  }
  // faults_slip.txt opened through the Open button, the planes plotted; the plot.
  int32_t OpenFaults() {
    files.Queue(FileChoice{Fixture("faults_slip.txt"), 1});
    PlotFaultsWithSlipLines();
    Main().cmdOpenButton->trigger();
    QApplication::processEvents();
    return App().plots.gCurrentPlot;
  }
  frmPlotForms* Form(int32_t plot) {
    for (PlotSubWindow* sub : PlotWindows())
      if (sub->Form()->Tag() == plot) return sub->Form();
    return nullptr;
  }
  PictureBox* Picture() { return Form(App().plots.gCurrentPlot)->picStereoArea; }
  // The picture's pixel at a net position.
  QPoint At(double x, double y) { return Picture()->ToWidget(x, y); }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = Picture();
    QMouseEvent e(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(to, &e);
    QApplication::processEvents();
  }
  // A marquee dragged out from one pixel to another.
  void Marquee(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  // The pointer brought onto the marquee's edge band, pressed there, dragged
  // by `by` pixels and let go. False when the band offered no move.
  bool DragBand(QPoint band, QPoint by) {
    Mouse(QEvent::MouseMove, band, Qt::NoButton, Qt::NoButton);
    if (App().shell.gScreenPointer != kSizeAllPointer) return false;
    Mouse(QEvent::MouseButtonPress, band, Qt::LeftButton, Qt::LeftButton);
    if (by != QPoint()) Mouse(QEvent::MouseMove, band + by, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, band + by, Qt::LeftButton, Qt::NoButton);
    return true;
  }
  void ChooseTab(int16_t tab) {
    Form(App().plots.gCurrentPlot)->tabLayers->setCurrentIndex(tab - 1);
    QApplication::processEvents();
  }
  void PressDelete() {
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(Picture(), &del);
    QApplication::processEvents();
  }
  // The stored orientation of every point of the current plot.
  std::vector<std::pair<int32_t, int32_t>> Stored() {
    std::vector<std::pair<int32_t, int32_t>> out;
    const int32_t plot = App().plots.gCurrentPlot;
    for (int32_t i = 1; i <= App().plots.gPlotData(plot).NumRows; ++i)
      out.push_back({App().plots.gDataDip(plot, i), App().plots.gDataAz(plot, i)});
    return out;
  }
};

// ---- the data layer after annotation actions

// How a marquee came to stand while the Annotations tab was chosen; `inside`
// is the number of planes_c1's poles within it.
struct StandingMarquee {
  const char* name;
  const char* how;
  std::function<void(PlotSelections&)> stand;
  int inside;
};
const StandingMarquee kStandingMarquees[] = {
    {"BandPress", "a press on its edge band on the Annotations tab",
     [](PlotSelections& t) {
       // Three poles lie within 600 of the centre: 30/045, 45/270 and 10/330's.
       t.Marquee(t.At(-600, 600), t.At(600, -600));
       ASSERT_TRUE(t.DragBand(t.At(-600, 0), {}));  // the data tab's press collects them
       t.ChooseTab(kAnnotationLayer);
       ASSERT_TRUE(t.DragBand(t.At(-600, 0), {}));
     },
     3},
    {"SelectAll", "Select All on the Annotations tab",
     [](PlotSelections& t) {
       t.Marquee(t.At(-600, 600), t.At(600, -600));
       ASSERT_TRUE(t.DragBand(t.At(-600, 0), {}));
       // An annotation inside the marquee, then every annotation selected.
       t.ChooseTab(kAnnotationLayer);
       const QPoint at = t.At(0, 0);
       t.Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
       t.Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
       ASSERT_EQ(AnnotationsOf(App().plots.gPlotData(1)).Count(), 1);
       QAction* all = t.MenuItem("&Edit", "Select &All");
       ASSERT_TRUE(all && all->isEnabled());
       const std::size_t boxes = t.boxes.shown.size();
       all->trigger();
       QApplication::processEvents();
       ASSERT_EQ(t.boxes.shown.size(), boxes);
       ASSERT_EQ(App().edit.gMarquee[3], 2000.0f);
     },
     5},
};

// What the user does on the Data tab afterwards; the number of points it
// touched.
struct DataAction {
  const char* name;
  const char* what;
  std::function<int(PlotSelections&)> act;
};
const DataAction kDataActions[] = {
    {"Delete", "the Delete key",
     [](PlotSelections& t) {
       const int32_t before = App().plots.gPlotData(1).NumData;
       t.PressDelete();
       return static_cast<int>(before - App().plots.gPlotData(1).NumData);
     }},
    {"Drag", "a drag on the marquee's edge band",
     [](PlotSelections& t) {
       const auto before = t.Stored();
       const auto& m = App().edit.gMarquee;
       // Just inside the left edge: the Select All square touches the net only there.
       EXPECT_TRUE(t.DragBand(t.At(m[1] + 5, m[2] + m[4] / 2), QPoint(12, 0)));
       const auto after = t.Stored();
       int moved = 0;
       for (std::size_t i = 0; i < before.size(); ++i) moved += before[i] != after[i];
       return moved;
     }},
    {"Copy", "Edit > Copy pts",
     [](PlotSelections& t) {
       QApplication::clipboard()->setText("nothing yet");
       QAction* copy = t.MenuItem("&Edit", "&Copy pts");
       EXPECT_TRUE(copy && copy->isEnabled());
       if (copy) copy->trigger();
       QApplication::processEvents();
       int lines = 0;
       for (const QString& line : QApplication::clipboard()->text().split("\r\n"))
         lines += !line.isEmpty() && line[0].isDigit();
       return lines;
     }},
};

class AnnotationThenDataActions
    : public PlotSelections,
      public ::testing::WithParamInterface<std::tuple<StandingMarquee, DataAction>> {};

TEST_P(AnnotationThenDataActions, TheDataActionsTakeThePointsInsideTheStandingMarquee) {
  const auto& [marquee, action] = GetParam();
  SCOPED_TRACE(std::string(marquee.how) + ", then " + action.what);
  Start();
  OpenPlanes();
  ASSERT_EQ(App().plots.gPlotData(1).NumData, 5);
  marquee.stand(*this);
  if (HasFatalFailure()) return;
  ChooseTab(kDataLayer);
  ASSERT_EQ(App().edit.gMarquee[6], kMarqueeMark);
  EXPECT_EQ(action.act(*this), marquee.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnnotationThenDataActions,
                         ::testing::Combine(::testing::ValuesIn(kStandingMarquees),
                                            ::testing::ValuesIn(kDataActions)),
                         [](const auto& c) {
                           return std::string(std::get<0>(c.param).name) + "_" +
                                  std::get<1>(c.param).name;
                         });

// ---- Unselect and the clipboard

// Edit > Unselect takes this program's copy of points off the clipboard, and
// leaves there what another program put on it.
TEST_F(PlotSelections, UnselectEmptiesTheClipboardOnlyOfThisProgramsCopy) {
  Start();
  OpenPlanes();
  const QString notes = "notes\tfrom another program";
  QApplication::clipboard()->setText(notes);
  const auto unselectAfterMarquee = [this] {
    Marquee(At(-600, 600), At(600, -600));
    QAction* unselect = MenuItem("&Edit", "Unse&lect");
    ASSERT_TRUE(unselect && unselect->isEnabled());
    unselect->trigger();
    QApplication::processEvents();
    EXPECT_EQ(App().edit.gSelection, std::vector<int32_t>{0});
  };
  unselectAfterMarquee();
  EXPECT_EQ(QApplication::clipboard()->text(), notes);

  Marquee(At(-600, 600), At(600, -600));
  QAction* copy = MenuItem("&Edit", "&Copy pts");
  ASSERT_TRUE(copy && copy->isEnabled());
  copy->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(QApplication::clipboard()->text().startsWith(";Tarvelin"));
  unselectAfterMarquee();
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

// ---- a line of an overlay moved

// An item anywhere in a menu, its submenus included.
QAction* ItemIn(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu())
      if (QAction* found = ItemIn(a->menu(), text)) return found;
  }
  return nullptr;
}

// Faults with their slip lines, plotted as planes with the slip lines on the
// planes' great circles; a marquee over the east of the net selects slip lines
// of that overlay, and a drag of its edge band moves them, some beyond the
// primitive: each stays a line (its row plots the point's slip line, in the
// hemisphere it reached) and the fault plane stays as it was measured.
TEST_F(PlotSelections, SlipLinesOverlaidOnPlanesMoveAsLinesAndLeaveThePlanes) {
  Start();
  const int32_t plot = OpenFaults();
  frmPlotForms* form = Form(plot);
  ASSERT_NE(form, nullptr);
  QAction* slipOnPlanes = nullptr;
  for (QMenu* m : form->Menus())
    if (!slipOnPlanes) slipOnPlanes = ItemIn(m, "Secondary slip arrows on planes");
  ASSERT_NE(slipOnPlanes, nullptr);
  slipOnPlanes->trigger();
  QApplication::processEvents();
  const PlotRecord& r = App().plots.gPlotData(plot);
  ASSERT_EQ(r.Overlays(0, 0), 1);
  ASSERT_EQ(r.Overlays(1, 1), 2);  // drawn as lines
  const int32_t first = r.NumRows + 1, last = r.NumAllRows;
  ASSERT_GT(last, first);
  const PointArrays& points = App().plots.Points(plot);
  std::vector<std::array<int32_t, 4>> before;
  for (int32_t i = first; i <= last; ++i)
    before.push_back({points.gDataDip(i), points.gDataAz(i), points.gSecDip(i), points.gSecAz(i)});

  Marquee(At(300, 700), At(980, -700));
  const auto& m = App().edit.gMarquee;
  ASSERT_EQ(m[6], kMarqueeMark);
  ASSERT_TRUE(DragBand(At(m[1], m[2] + m[4] / 2), QPoint(Picture()->WidthToWidget(450), 0)));
  ASSERT_EQ(App().edit.gUndoCode, kUndoMove);

  const DataGrid& grid = App().plots.grdData(plot);
  int moved = 0, flipped = 0;
  for (int32_t i = first; i <= last; ++i) {
    SCOPED_TRACE(i);
    const auto& was = before[static_cast<std::size_t>(i - first)];
    EXPECT_EQ(points.gDataDip(i), was[0]);
    EXPECT_EQ(points.gDataAz(i), was[1]);
    if (points.gSecDip(i) == was[2] && points.gSecAz(i) == was[3]) continue;
    ++moved;
    flipped += (points.gSecDip(i) < 0) != (was[2] < 0);
    // The row plots the line the point now holds.
    const int32_t row = points.gPointGridRow(i);
    EXPECT_NEAR(GridNumber(grid, row, 3) * 180 / kPi, points.gSecDip(i), 0.5);
  }
  EXPECT_GT(moved, 0);
  EXPECT_GT(flipped, 0);
}

// ---- overlaid points copied with all their fields

// A drawn pixel (not the picture's white) within two pixels of `at`.
bool DrawnNear(const QImage& image, QPoint at) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (image.rect().contains(p) && (image.pixel(p) & 0xFFFFFF) != 0xFFFFFF) return true;
    }
  return false;
}

// Faults shown by their planes, two lines overlaid through File > Overlay,
// the lines taken with the marquee, Edit > Copy all fields, a blank plot,
// Edit > Paste: the new plot holds the two lines, drawn where the overlay drew
// them, whichever set of the faults was shown.
TEST_F(PlotSelections, OverlaidLinesCopiedWithAllFieldsPasteAsLinesWhereTheyWereDrawn) {
  Start();
  const std::string lines = (folder / "lines.txt").string();
  {
    std::ofstream out(lines, std::ios::binary);
    out << "10\t010\r\n20\t020\r\n";
  }
  for (const bool slipLinesShown : {false, true}) {
    SCOPED_TRACE(slipLinesShown ? "slip lines shown" : "planes shown");
    const int32_t faults = OpenFaults();
    if (slipLinesShown) {
      FormItem(Form(faults), "&Plot", "Plot Secondar&y Data")->trigger();
      QApplication::processEvents();
    }
    ASSERT_EQ(ShowsSecondarySet(App().plots.gPlotData(faults)), slipLinesShown);
    files.Queue(FileChoice{lines, 1});
    runner.scripts.push_back([](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kDataFormatsPage);
      f.ClickOption(Opt::Primary, Code(PrimaryDataType::kLines));
      f.ClickCheck(Chk::SecondaryData, 0, false);
      f.ClickTab(kPlotAsPage);
      f.PressDataType(DataType::kLines);
    });
    Main().cmdOverlayButton->trigger();
    QApplication::processEvents();
    const PlotRecord& r = App().plots.gPlotData(faults);
    ASSERT_EQ(r.Overlays(0, 0), 1);

    Marquee(At(-1000, 1000), At(1000, -1000));
    FormItem(Form(faults), "&Edit", "Copy all &fields")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(SelectedRows().size(), 2u);
    std::vector<QPoint> drawn;
    for (int32_t row : SelectedRows())
      drawn.push_back(At(GridNumber(App().plots.grdData(faults), row, 1),
                         GridNumber(App().plots.grdData(faults), row, 2)));

    Main().cmdBlankButton->trigger();
    QApplication::processEvents();
    const int32_t pasted = App().plots.gCurrentPlot;
    ASSERT_NE(pasted, faults);
    boxes.shown.clear();
    FormItem(Form(pasted), "&Edit", "&Paste selection")->trigger();
    QApplication::processEvents();
    for (const auto& b : boxes.shown) ADD_FAILURE() << b.text;
    const PlotRecord& p = App().plots.gPlotData(pasted);
    EXPECT_EQ(p.PrimaryDataType, PrimaryDataType::kLines);
    EXPECT_EQ(p.NumData, 2);
    // The switch line stays as a row without a datum, as after every paste.
    EXPECT_EQ(Stored(), (std::vector<std::pair<int32_t, int32_t>>{{-9999, 0}, {10, 10}, {20, 20}}));
    const QImage image = Picture()->Surface().Image();
    QDir().mkpath(TARVELIN_OUTPUT);
    image.save(QString(TARVELIN_OUTPUT) + (slipLinesShown
                                               ? "/pasted-overlaid-lines-from-slip-lines.png"
                                               : "/pasted-overlaid-lines-from-planes.png"));
    for (const QPoint& at : drawn) EXPECT_TRUE(DrawnNear(image, at)) << at.x() << "," << at.y();
  }
}

// ---- a table given up

// A saved plot of faults given a GIS table unlinked, one fault without a slip
// line and then 1001 rows of no data: the reading stops at the limit and the
// format is offered again, and the user cancels it at its second showing.
// The plot window shows the plot as it was: its picture (without the fault
// drawn as it was read), its count and its caption without a changed mark,
// both saves as they were, Undo of the cut made before.
TEST_F(PlotSelections, ATableGivenUpAtItsFormatLeavesThePlotWindowAsItWas) {
  ::unsetenv(gis::kNoGisVariable);
  Start();
  const int32_t plot = OpenFaults();
  frmPlotForms* form = Form(plot);
  ASSERT_NE(form, nullptr);
  PlotSubWindow* sub = nullptr;
  for (PlotSubWindow* w : PlotWindows())
    if (w->Form() == form) sub = w;
  ASSERT_NE(sub, nullptr);
  Marquee(At(300, 700), At(980, -700));
  FormItem(form, "&Edit", "Cu&t")->trigger();
  QApplication::processEvents();
  const int32_t cut = App().plots.gPlotData(plot).NumData;
  const std::string saved = (folder / "faults.tpx").string();
  files.Queue(FileChoice{saved, 3});
  Main().Run([] {
    int16_t mode = kSaveAs;
    SavePlot(mode);
  });
  ASSERT_EQ(App().plots.gPlotData(plot).Changed, kFalse16);
  const QString title = sub->windowTitle();
  const QImage picture = Picture()->Surface().Image();
  const QString count = form->lblNumBox->text();
  const auto saves = [&] {
    const std::string text = (folder / "compared.txt").string();
    const std::string file = (folder / "compared.tpx").string();
    EXPECT_TRUE(WritePlotText(text, plot));
    EXPECT_TRUE(WritePlotFile(file, plot));
    std::ifstream t(text, std::ios::binary), f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t), {}) + "|" +
           std::string(std::istreambuf_iterator<char>(f), {});
  };
  const std::string before = saves();

  const std::string table = (folder / "more.csv").string();
  {
    std::ofstream out(table, std::ios::binary);
    out << "Site,Dip,DipDir,Plunge,Trend\r\nF4,45,300,-9999,-9999\r\n";
    for (int i = 0; i < 1001; ++i) out << ",,,,\r\n";
  }
  int32_t error = 0;
  run->GisLink().Automation().Create(kGisProgId, error);
  std::shared_ptr<gis::GisSession> session = run->GisLink().Automation().Session();
  ASSERT_NE(session, nullptr);
  std::string why;
  ASSERT_FALSE(session->OpenTables(table, why).empty()) << why;
  Main().Run([] { LinkToMapInfo(); });
  ASSERT_EQ(App().mapinfo.gMapInfoLinked, kLinkAttached);
  Main().mdiArea->setActiveSubWindow(sub);
  QApplication::processEvents();
  ASSERT_EQ(App().plots.gCurrentPlot, plot);
  runner.scripts.push_back([](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.ClickOption(Opt::Secondary, 3);
    const std::pair<int, int> columns[] = {{0, 2}, {1, 3}, {3, 4}, {4, 5}};
    for (const auto& [box, column] : columns)
      f.TypeComboText(Cbo::Columns, box, std::to_string(column));
    f.ClickTab(kPlotAsPage);
    f.PressDataType(DataType::kPlanes);
  });
  runner.scripts.push_back([](ModalDialog& d) { d.Dismiss(); });
  boxes.shown.clear();
  Main().Run([] { PasteMITable(kImportAddUnlinked); });
  QApplication::processEvents();
  EXPECT_TRUE(runner.scripts.empty());
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().text.rfind("The first 1000 datalines", 0), 0u)
      << boxes.shown.back().text;

  QDir().mkpath(TARVELIN_OUTPUT);
  picture.save(QString(TARVELIN_OUTPUT) + "/table-given-up-before.png");
  Picture()->Surface().Image().save(QString(TARVELIN_OUTPUT) + "/table-given-up-after.png");
  EXPECT_EQ(sub->windowTitle(), title);
  EXPECT_TRUE(Picture()->Surface().Image() == picture);
  EXPECT_EQ(form->lblNumBox->text(), count);
  EXPECT_EQ(App().plots.gPlotData(plot).Changed, kFalse16);
  EXPECT_TRUE(saves() == before);
  ASSERT_TRUE(MenuItem("&Edit", "&Undo Cut") && MenuItem("&Edit", "&Undo Cut")->isEnabled());
  MenuItem("&Edit", "&Undo Cut")->trigger();
  QApplication::processEvents();
  EXPECT_GT(App().plots.gPlotData(plot).NumData, cut);
}

// ---- a plot of both kinematic axes of each fault

// Published-like faults, Plot > P & T kinematic axes on single plot: Select
// All, a marquee over either half of the net and the Edit menu's acts reach
// every axis drawn, not only the half with the smallest projected x.
TEST_F(PlotSelections, EveryAxisOfAPlotOfBothAxesIsWithinReach) {
  Start();
  files.Queue(FileChoice{Fixture("faults_slip.txt"), 1});
  PlotFaultsWithSlipLines();
  Main().cmdOpenButton->trigger();
  QApplication::processEvents();
  QAction* single = MenuItem("&Plot", "P &&& T &kinematic axes on single plot");
  ASSERT_NE(single, nullptr);
  single->trigger();
  QApplication::processEvents();
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(App().plots.gPlotData(plot).AxisLabel, "P & T");
  const int32_t axes = App().plots.gPlotData(plot).NumRows;
  const int32_t faults = App().plots.gPlotData(plot).NumData;
  ASSERT_EQ(axes, 2 * faults);

  const auto act = [this](const QString& item) {
    QAction* a = MenuItem("&Edit", item);
    ASSERT_TRUE(a && a->isEnabled()) << item.toStdString();
    a->trigger();
    QApplication::processEvents();
  };
  // The axes Copy pts puts on the clipboard.
  const auto copied = [&] {
    QApplication::clipboard()->setText("nothing yet");
    act("&Copy pts");
    int lines = 0;
    for (const QString& line : QApplication::clipboard()->text().split("\r\n"))
      lines += !line.isEmpty() && (line[0].isDigit() || line[0] == '-');
    return lines;
  };
  // The axes drawn inside the standing marquee, over every row of the grid.
  const auto inside = [plot] {
    const auto& m = App().edit.gMarquee;
    const DataGrid& grid = App().plots.grdData(plot);
    int n = 0;
    for (int32_t row = 1; row < grid.Rows(); ++row) {
      if (grid.TextMatrix(row, 3) == "-9999") continue;
      const double x = GridNumber(grid, row, 1), y = GridNumber(grid, row, 2);
      n += x > m[1] && x <= m[1] + m[3] && y < m[2] && y > m[2] + m[4];
    }
    return n;
  };

  act("Select &All");
  EXPECT_EQ(copied(), axes);
  Marquee(At(3, 1080), At(1080, -1080));  // the eastern half
  const int east = inside();
  EXPECT_GT(east, axes / 4);
  EXPECT_EQ(copied(), east);
  Marquee(At(-1080, 1080), At(-3, -1080));  // the western half
  const int west = inside();
  EXPECT_GT(west, axes / 4);
  EXPECT_EQ(copied(), west);

  // The western axes deleted (the copy took the marquee down): the eastern
  // ones stay drawn, counted by their faults, and are all that Select All
  // takes now.
  Marquee(At(-1080, 1080), At(-3, -1080));
  ASSERT_EQ(inside(), west);
  act("&Delete");
  const PlotRecord& r = App().plots.gPlotData(plot);
  const PointArrays& points = App().plots.Points(plot);
  int32_t left = 0;
  for (int32_t k = 1; 2 * k <= axes; ++k)
    left += points.gDataDip(2 * k - 1) != kMissing || points.gDataDip(2 * k) != kMissing;
  EXPECT_EQ(r.NumRows, axes);
  EXPECT_EQ(r.NumData, left);
  EXPECT_GT(left, 0);
  act("Select &All");
  EXPECT_EQ(copied(), axes - west);
}

// ---- a plot once the GIS link is closed

// The pixels of the picture in the highlight's colour.
int HighlightPixels(PictureBox* picture) {
  const Settings& s = App().settings;
  const Rgb c = static_cast<Rgb>(s.ColourArray[s.SymbolArray(18, 0)]);
  const QRgb mark = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
  const QImage& image = picture->Surface().Image();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += (image.pixel(x, y) & 0xFFFFFF) == (mark & 0xFFFFFF);
  return n;
}

// The sites' table taken in as a linked plot, one site picked on the GIS map
// (highlighted on the net), then File > Close MapInfo Link in the plot
// window: the plot is a plot like any other.
TEST_F(PlotSelections, APlotOfAClosedLinkIsCaptionedSelectedAndEditedAsIfNeverLinked) {
  ::unsetenv(gis::kNoGisVariable);
  GisFixture tables;
  Start();
  Main().Intro()->cmdStart[2]->click();  // a blank plot first
  QApplication::processEvents();
  int32_t error = 0;
  run->GisLink().Automation().Create(kGisProgId, error);
  std::shared_ptr<gis::GisSession> session = run->GisLink().Automation().Session();
  ASSERT_NE(session, nullptr);
  std::string why;
  ASSERT_FALSE(session->OpenTables(tables.tab, why).empty()) << why;
  Main().Run([] { LinkToMapInfo(); });
  ASSERT_EQ(App().mapinfo.gMapInfoLinked, kLinkAttached);
  runner.scripts.push_back([](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kDataFormatsPage);
    f.TypeComboText(Cbo::Columns, 0, "2");
    f.TypeComboText(Cbo::Columns, 1, "3");
    f.ClickTab(kPlotAsPage);
    f.PressDataType(DataType::kPlanes);
  });
  Main().Run([] { PasteMITable(kImportNewPlot); });
  const int32_t plot = App().plots.gCurrentPlot;
  frmPlotForms* form = Form(plot);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(App().plots.gPlotData(plot).NumData, 30);
  PlotSubWindow* sub = nullptr;
  for (PlotSubWindow* w : PlotWindows())
    if (w->Form() == form) sub = w;
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->windowTitle().contains("{Linked to: "));
  const int unmarked = HighlightPixels(form->picStereoArea);

  // The GIS's point tool on the eighth site selects and highlights its point.
  Main().Run([] { RunMIWindowCommand(1); });
  QApplication::processEvents();
  auto& link = static_cast<QtLinkWindow&>(*App().mapinfo.gLinkWindows[1]);
  GisMapView* map = link.Form()->HostArea()->findChild<GisMapView*>();
  ASSERT_NE(map, nullptr);
  Main().Run([] { RunMISelectCommand(0); });
  const FixtureSite& site = FixtureSites()[7];
  const gis::Point p = gis::GisSession::ToPixel(*session->FindWindow(map->Id()), {site.x, site.y});
  driving::Click(map, QPointF(std::round(p.x), std::round(p.y)));
  QApplication::processEvents();
  ASSERT_EQ(App().edit.gSelection.size(), 2u);
  ASSERT_GT(HighlightPixels(form->picStereoArea), unmarked);

  Main().mdiArea->setActiveSubWindow(sub);
  QApplication::processEvents();
  Main().Run([plot] { ViewPlotData(plot); });
  const auto dataWindowTitle = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "PlotDataWindow" && w->isVisible()) return w->windowTitle();
    return QString("<no window>");
  };
  EXPECT_TRUE(dataWindowTitle().contains("{Linked to: "));
  QAction* close = FormItem(form, "&File", "Clos&e MapInfo Link");
  ASSERT_TRUE(close && close->isEnabled());
  close->trigger();
  QApplication::processEvents();
  ASSERT_EQ(App().mapinfo.gMapInfoLinked, 0);
  EXPECT_FALSE(sub->windowTitle().contains("{Linked to: ")) << sub->windowTitle().toStdString();
  EXPECT_TRUE(dataWindowTitle().startsWith("Processed data in: "));
  EXPECT_FALSE(dataWindowTitle().contains("{Linked to: ")) << dataWindowTitle().toStdString();
  EXPECT_EQ(App().plots.gPlotData(plot).LinkedToMapInfo, kFalse16);
  // The highlight of the GIS's pick goes with the link; nothing is selected.
  EXPECT_EQ(HighlightPixels(form->picStereoArea), unmarked);
  EXPECT_FALSE(MenuItem("&Edit", "&Delete")->isEnabled());

  // A marquee over the whole net selects as on any plot: no word of the link,
  // Cut and Delete offered, no highlight, and Delete takes every point.
  const std::size_t boxesBefore = boxes.shown.size();
  const QPoint corner(1, 1);
  Marquee(corner, QPoint(Picture()->width() - 2, Picture()->height() - 2));
  EXPECT_EQ(boxes.shown.size(), boxesBefore);
  EXPECT_EQ(HighlightPixels(form->picStereoArea), unmarked);
  EXPECT_TRUE(MenuItem("&Edit", "Cu&t")->isEnabled());
  ASSERT_TRUE(MenuItem("&Edit", "&Delete")->isEnabled());
  PressDelete();
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, 0);
  EXPECT_EQ(boxes.shown.size(), boxesBefore);
}

}  // namespace
}  // namespace tv
