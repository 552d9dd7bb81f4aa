// A plot saved as a plot file, closed and opened again into the slot it left:
// every window and record that shows or edits "the plot in that slot" shows
// the reopened plot's own state, and what it applies and saves is its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../../platform/GisFixture.h"
#include "../../platform/ui/WindowDriving.h"
#include "AppState.h"
#include "RunningProgram.h"
#include "analysis/RotationDialog.h"
#include "analysis/SmallCircles.h"
#include "analysis/ui/ClassificationDialog.h"
#include "analysis/ui/RotationDialog.h"
#include "analysis/ui/SmallCircleDialog.h"
#include "data/PreviewGrid.h"
#include "editing/DataWindows.h"
#include "editing/EditState.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/TableImport.h"
#include "mapinfo/ui/GisLinkRun.h"
#include "platform/gis/GisSession.h"
#include "platform/gis/GisSessionAutomation.h"
#include "rose/ui/RoseDialog.h"
#include "shell/PlotGestures.h"
#include "shell/ui/IntroScreen.h"
#include "shell/ui/PlotForm.h"

namespace tv {
namespace {

// The first top-level widget whose dynamic type is W, hidden ones included, or null when there is
// none. The cases therefore check isVisible() separately, and keep the pointer while the dialog is
// hidden and shown again.
template <typename W>
W* TopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = dynamic_cast<W*>(w)) return found;
  return nullptr;
}

// Drives the running program by its menus, buttons and mouse handlers. A slot is the plot's
// number: the form's Tag() and the index into gPlotData. An ASSERT inside a helper returns from
// that helper alone, so the case calling it still runs on after the failure.
class ReopenedSlot : public RunningProgram {
 public:
  // Null once the slot's window is closed, because PlotWindows() leaves out unloaded windows. The
  // cases rely on this to prove that a slot has been freed.
  PlotSubWindow* SubWindow(int32_t plot) {
    for (PlotSubWindow* sub : PlotWindows())
      if (sub->Form()->Tag() == plot) return sub;
    return nullptr;
  }
  // Captions must match exactly, ampersands included. Triggering a disabled action does nothing,
  // so the enabled check keeps a case from passing on a command that never ran.
  void Choose(const QString& menu, const QString& item) {
    QAction* action = MenuItem(menu, item);
    ASSERT_NE(action, nullptr) << item.toStdString();
    ASSERT_TRUE(action->isEnabled()) << item.toStdString();
    action->trigger();
    QApplication::processEvents();
  }
  // A fixture opened from the File menu as planes; the plot it went into.
  int32_t OpenPlanes(const std::string& name) {
    // A case that has already called Start() keeps its run, so several plots can be opened side by
    // side in one program.
    if (!run) Start();
    // The file choice and the format dialog's script are queued before the trigger, because
    // opening the file uses both up before control comes back here.
    files.Queue(FileChoice{Fixture(name), 1});
    PlotAsPlanes();
    QAction* open = MenuItem("&File", "&Open...");
    if (!open) {
      // No plot window yet: the main window's own button.
      Main().cmdOpenButton->trigger();
    } else {
      open->trigger();
    }
    QApplication::processEvents();
    return App().plots.gCurrentPlot;
  }
  // Makes the plot's window the active one and checks that the program's current plot follows,
  // since the menu commands and dialogs used afterwards work on the current plot.
  void Activate(int32_t plot) {
    PlotSubWindow* sub = SubWindow(plot);
    ASSERT_NE(sub, nullptr);
    Main().mdiArea->setActiveSubWindow(sub);
    QApplication::processEvents();
    ASSERT_EQ(App().plots.gCurrentPlot, plot);
  }
  // A path inside the run's own folder, which the base TearDown() removes with everything in it.
  std::string PlotFile(const std::string& name) const { return (folder / name).string(); }
  // A marquee dragged over the net from corner to corner of the square inside
  // its circle: every point of planes_c1 is under it.
  static void MarqueeOverTheNet(int32_t plot) {
    // The corners lie about 990 from the centre (700 times the square root of 2), just inside a
    // net of radius 1000. Press, two moves and release go straight to the plot's handlers in the
    // order a real drag would send them.
    PlotPictureMouseDown(plot, 1, 0, -700, 700);
    PlotPictureMouseMove(plot, 1, 0, 0, 0);
    PlotPictureMouseMove(plot, 1, 0, 700, -700);
    PlotPictureMouseUp(plot, 1, 0, 700, -700);
    QApplication::processEvents();
  }
  // False both for a disabled item and for one that is not in the menu under this caption. Where
  // the difference matters, a case asks MenuItem() for null as well.
  bool EditItemEnabled(const QString& item) {
    QAction* action = MenuItem("&Edit", item);
    return action && action->isEnabled();
  }
  // Found by object name among the visible windows, so null means closed or hidden.
  QWidget* ProcessedDataWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "PlotDataWindow" && w->isVisible()) return w;
    return nullptr;
  }

  // The data windows go first, while the run and the program state still exist; the base class
  // then drops the run and resets the state. The loop walks a list returned by value, so deleting
  // a widget does not upset it.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "PlotDataWindow" || w->objectName() == "RawDataWindow") delete w;
    RunningProgram::TearDown();
  }

  // The route every case takes: the active plot saved as a plot file under
  // `name`, closed, and the file opened again, into the same slot.
  void SaveCloseReopen(const std::string& name) {
    // The slot is noted before the close, because closing changes gCurrentPlot. Saving and opening
    // each take a file choice of their own, queued just before the command that uses it.
    const int32_t plot = App().plots.gCurrentPlot;
    ASSERT_GE(plot, 1);
    files.Queue(FileChoice{PlotFile(name), 1});
    Choose("&File", "&Save As...");
    ASSERT_TRUE(std::filesystem::exists(PlotFile(name)));
    Choose("&File", "&Close");
    ASSERT_EQ(SubWindow(plot), nullptr);
    files.Queue(FileChoice{PlotFile(name), 1});
    // Looked up only after the close: when the last plot window has gone there may be no File menu
    // item to find, and the main window's own button opens the file instead.
    QAction* open = MenuItem("&File", "&Open...");
    if (open)
      open->trigger();
    else
      Main().cmdOpenButton->trigger();
    QApplication::processEvents();
    ASSERT_NE(SubWindow(plot), nullptr);
    ASSERT_EQ(App().plots.gCurrentPlot, plot);  // the slot it left
  }
};

// ---- the small-circle dialog

TEST_F(ReopenedSlot, TheSmallCircleDialogShowsAndEditsTheReopenedPlotsSets) {
  // The dialog stays open through both rounds of saving, closing and reopening, so the same
  // pointer serves throughout and the dialog has to refresh itself without being shown again.
  const int32_t plot = OpenPlanes("planes_c1.txt");
  Main().cmdSmallCircle->trigger();
  QApplication::processEvents();
  frmSmallCircle* dialog = TopLevel<frmSmallCircle>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  // Boxes 1, 2 and 3 are the AxisPl, AxisAz and Angle of set 1. They are filled before the check
  // box is clicked, because the box is disabled while they are empty and a click on it would then
  // do nothing.
  driving::Type(dialog->txtSmallCircle[1], "30");
  driving::Type(dialog->txtSmallCircle[2], "040");
  driving::Type(dialog->txtSmallCircle[3], "65");
  dialog->chkSmallCircle[1]->click();
  ASSERT_TRUE(dialog->chkSmallCircle[1]->isChecked());

  SaveCloseReopen("sc1.tpx");
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->txtSmallCircle[1]->text(), "30");
  EXPECT_EQ(dialog->txtSmallCircle[2]->text(), "040");
  EXPECT_EQ(dialog->txtSmallCircle[3]->text(), "65");
  EXPECT_TRUE(dialog->chkSmallCircle[1]->isChecked());
  EXPECT_TRUE(dialog->chkSmallCircle[1]->isEnabled());

  // What the dialog edits is the reopened plot's set, and that is what it saves.
  driving::Type(dialog->txtSmallCircle[3], "50");
  // Had the typed 50 gone into a set left over from the closed plot, this second file would bring
  // back 65.
  SaveCloseReopen("sc2.tpx");
  EXPECT_EQ(dialog->txtSmallCircle[1]->text(), "30");
  EXPECT_EQ(dialog->txtSmallCircle[3]->text(), "50");
  // Taken after the last reopening, so the reference is to the set of the plot now in the slot.
  const SmallCircle& set = *App().plots.gPlotData(plot).PlotSmallCircles->Item(1);
  EXPECT_EQ(set.AxisPl, "30");
  EXPECT_EQ(set.AxisAz, "040");
  EXPECT_EQ(set.Angle, "50");
}

// Hidden while its plot is closed and another opened into the slot, the dialog
// shown again is the new plot's; until then its handlers leave that plot alone.
TEST_F(ReopenedSlot, TheSmallCircleDialogShownAgainShowsTheSlotsNewPlot) {
  const int32_t plot = OpenPlanes("planes_c1.txt");
  Main().cmdSmallCircle->trigger();
  QApplication::processEvents();
  frmSmallCircle* dialog = TopLevel<frmSmallCircle>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  driving::Type(dialog->txtSmallCircle[1], "30");
  driving::Type(dialog->txtSmallCircle[2], "040");
  driving::Type(dialog->txtSmallCircle[3], "65");
  dialog->chkSmallCircle[1]->click();
  // Set 1 has the focus, so the handlers called further down have a definite set they could
  // wrongly write to.
  ASSERT_EQ(dialog->Model().SmallCircleFocus(), 1);
  // The same button that showed the dialog hides it.
  Main().cmdSmallCircle->trigger();
  QApplication::processEvents();
  ASSERT_FALSE(dialog->isVisible());

  Choose("&File", "&Close");
  ASSERT_EQ(OpenPlanes("planes_c2.txt"), plot);
  // A copy, since the handlers below run against the live set; `after` is then read from the slot
  // again and compared field by field.
  const SmallCircle before = *SmallCirclesOf(App().plots.gPlotData(plot)).Item(1);
  SmallCircleDialogModel& model = dialog->Model();
  // Each new value is chosen to differ from the present one: a colour of 5 becomes 6, and any
  // other becomes 5. A handler that did write to the plot would therefore show up in the
  // comparison. The model is called directly because the dialog is hidden.
  model.ClickColour(before.LineColour == 5 ? 6 : 5);
  model.ClickLineStyle(before.lineStyle == 2 ? 3 : 2);
  model.MoveWidthSlider(model.SliderPosition() == 3 ? 4 : 3);
  model.SetBoxText(1, "12");
  model.SetBoxText(1, "");
  model.DoubleClickBox(1);
  model.StorePickedCircle();
  const SmallCircle& after = *SmallCirclesOf(App().plots.gPlotData(plot)).Item(1);
  EXPECT_EQ(after.LineColour, before.LineColour);
  EXPECT_EQ(after.lineStyle, before.lineStyle);
  EXPECT_EQ(after.LineWidth, before.LineWidth);
  EXPECT_EQ(after.AxisPl, before.AxisPl);
  EXPECT_EQ(after.AxisAz, before.AxisAz);
  EXPECT_EQ(after.Angle, before.Angle);
  EXPECT_EQ(after.Visible, before.Visible);

  Main().cmdSmallCircle->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(dialog->isVisible());
  // indexOf() gives -1 when the text is not found, so the title must name the new file and no
  // longer the closed one.
  EXPECT_NE(dialog->windowTitle().indexOf("planes_c2"), -1) << dialog->windowTitle().toStdString();
  EXPECT_EQ(dialog->windowTitle().indexOf("planes_c1"), -1);
  for (int box = 1; box <= 3; ++box) EXPECT_EQ(dialog->txtSmallCircle[box]->text(), "") << box;
  EXPECT_FALSE(dialog->chkSmallCircle[1]->isChecked());
  EXPECT_FALSE(dialog->chkSmallCircle[1]->isEnabled());
  // Its sets are the new plot's: what it edits now is written there.
  driving::Type(dialog->txtSmallCircle[1], "20");
  EXPECT_EQ(SmallCirclesOf(App().plots.gPlotData(plot)).Item(1)->AxisPl, "20");
}

// ---- the rose dialog

TEST_F(ReopenedSlot, TheRoseDialogShowsTheReopenedPlotsOwnSettings) {
  // Both plots are turned into roses. The second stays open while the first is closed and
  // reopened, so a rose plot is there throughout.
  const int32_t first = OpenPlanes("planes_c1.txt");
  Main().toggles.at({ToolbarGroup::PlotType, 3})->trigger();
  QApplication::processEvents();
  const int32_t second = OpenPlanes("planes_c2.txt");
  Main().toggles.at({ToolbarGroup::PlotType, 3})->trigger();
  QApplication::processEvents();
  ASSERT_NE(first, second);
  // Opening the second plot made it the current one. The tick below has to be made for the first,
  // which is the one that gets closed.
  Activate(first);
  frmRoseDiag* dialog = TopLevel<frmRoseDiag>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  // Ticked, not applied.
  dialog->chkRoseWeight->click();
  ASSERT_TRUE(dialog->chkRoseWeight->isChecked());
  // The tick is held by the dialog alone until GO, so the plot file is saved without it.
  ASSERT_EQ(App().plots.gPlotData(first).RoseAreaWeighted, kFalse16);

  SaveCloseReopen("rose1.tpx");
  ASSERT_EQ(App().plots.gPlotData(first).PlotType, PlotType::kRose);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->chkRoseWeight->isChecked());
  // GO applies what the dialog shows: the reopened plot's own setting.
  dialog->cmdRoseGo->click();
  QApplication::processEvents();
  EXPECT_FALSE(dialog->chkRoseWeight->isChecked());
  EXPECT_EQ(App().plots.gPlotData(first).RoseAreaWeighted, kFalse16);
}

// ---- the rotation dialog

TEST_F(ReopenedSlot, TheRotationDialogOffersTheReopenedPlotNoOptionOfTheClosedOne) {
  const int32_t plot = OpenPlanes("planes_c1.txt");
  Main().cmdRotateButton->trigger();
  QApplication::processEvents();
  frmRotationMenu* dialog = TopLevel<frmRotationMenu>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  ASSERT_TRUE(dialog->optRotate[3]->isChecked());  // a plot's first option
  // Unlike the rose tick, this choice goes into the plot's record at once, with no button to apply
  // it.
  dialog->optRotate[5]->click();
  ASSERT_EQ(App().plots.gPlotData(plot).RotationOption, kLineToVertical);

  SaveCloseReopen("rot.tpx");
  // The plot was saved while its option was kLineToVertical, yet the reopened plot is expected to
  // start at kRotateAboutAxis: the option is not carried over by the plot file.
  Main().cmdRotateButton->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->optRotate[3]->isChecked());
  EXPECT_FALSE(dialog->optRotate[5]->isChecked());
  EXPECT_EQ(App().plots.gPlotData(plot).RotationOption, kRotateAboutAxis);
}

// ---- the selection, the undo and the data windows

TEST_F(ReopenedSlot, TheReopenedPlotHasNoSelectionOfTheClosedOne) {
  const int32_t plot = OpenPlanes("planes_c1.txt");
  MarqueeOverTheNet(plot);
  ASSERT_TRUE(EditItemEnabled("&Delete"));

  SaveCloseReopen("selected.tpx");
  // An empty selection has size 1, not 0, so a size of 1 means that no point is selected.
  EXPECT_EQ(App().edit.gSelection.size(), 1u);
  EXPECT_NE(App().edit.gMarquee[6], kMarqueeMark);
  for (const char* item : {"Cu&t", "&Copy pts", "&Delete", "Unse&lect"})
    EXPECT_FALSE(EditItemEnabled(item)) << item;
  // The key is sent straight to the plot's picture and so does not pass through the disabled menu
  // item. It too must find nothing to delete, leaving all 5 points.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(SubWindow(plot)->Form()->picStereoArea, &del);
  QApplication::processEvents();
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, 5);
}

TEST_F(ReopenedSlot, TheReopenedPlotCannotUndoAnEditOfTheClosedOne) {
  const int32_t plot = OpenPlanes("planes_c1.txt");
  MarqueeOverTheNet(plot);
  Choose("&Edit", "Cu&t");
  // The count is read after the cut instead of being assumed. The case needs only that some points
  // went, and that the reopened plot has exactly as many as were saved.
  const int32_t kept = App().plots.gPlotData(plot).NumData;
  ASSERT_LT(kept, 5);
  ASSERT_TRUE(EditItemEnabled("&Undo Cut"));

  SaveCloseReopen("edited.tpx");
  // The item's caption names the edit it would undo. After reopening, the caption with "Cut" must
  // be gone, and the plain "&Undo" must not be enabled.
  EXPECT_EQ(MenuItem("&Edit", "&Undo Cut"), nullptr);
  EXPECT_FALSE(EditItemEnabled("&Undo"));
  EXPECT_EQ(App().edit.undoRecord, nullptr);
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, kept);  // as it was saved
}

TEST_F(ReopenedSlot, TheProcessedDataWindowShowsTheReopenedPlotsRows) {
  const int32_t plot = OpenPlanes("planes_c1.txt");
  Choose("&View", "Vie&w/Edit/Select processed plot data");
  ASSERT_NE(ProcessedDataWindow(), nullptr);
  // The processed data window is entry 1 of dataWindows, and its tag is the slot of the plot it
  // shows.
  ASSERT_EQ(App().edit.dataWindows[1].tag, plot);

  SaveCloseReopen("viewed.tpx");
  EXPECT_EQ(ProcessedDataWindow(), nullptr);  // it went with the closed plot
  Choose("&View", "Vie&w/Edit/Select processed plot data");
  QWidget* window = ProcessedDataWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->windowTitle().contains("viewed.tpx")) << window->windowTitle().toStdString();
  auto* table = window->findChild<QTableWidget*>();
  ASSERT_NE(table, nullptr);
  // The expected cells are filled afresh from the plot now in the slot, so rows kept from the
  // closed plot would differ from them if their contents did.
  TableGrid now{1, 1};
  FillPlotDataGrid(now, plot, 0);
  ASSERT_EQ(table->rowCount(), now.Rows() - 1);
  // The grid has a heading row and a leading column that the table does not hold as cells, so
  // table cell (0, 0) is grid cell (1, 1). The grid's last column is left out: with 6 columns, c
  // runs from 0 to 3 and compares grid columns 1 to 4.
  for (int r = 0; r < table->rowCount(); ++r)
    for (int c = 0; c + 1 < now.Cols() - 1; ++c) {
      // A cell without an item counts as empty text.
      const QTableWidgetItem* item = table->item(r, c);
      EXPECT_EQ(item ? item->text().toStdString() : "", now.TextMatrix(r + 1, c + 1));
    }
}

// ---- the classification dialog

TEST_F(ReopenedSlot, TheClassificationDialogShowsTheReopenedPlotsOwnClassification) {
  // Planes carrying a grade and a rock type.
  const std::string data = PlotFile("graded.txt");
  {
    // Binary mode keeps the written line ends as they are, and the enclosing block closes the file
    // before the program opens it.
    std::ofstream out(data, std::ios::binary);
    const char* rocks[] = {"Sand", "Clay", "Silt"};
    // Columns are dip, direction, grade and rock. Row i = 5 reads 45, 145, 5, Silt, and the last
    // row, i = 11, reads 75, 319, 11, Silt.
    for (int i = 0; i < 12; ++i)
      out << 20 + i * 5 << "\t" << (i * 29) % 360 << "\t" << i << "\t" << rocks[i % 3] << "\r\n";
  }
  Start();
  files.Queue(FileChoice{data, 1});
  // Entry 8 takes the grade from column 3 as the appended number, entry 9 the rock type from
  // column 4 as the appended text. The data type is pressed last because that confirms the dialog.
  runner.scripts.push_back([](ModalDialog& d) {
    auto& f = static_cast<FileFormatModel&>(d);
    f.ClickTab(kAppendedDataPage);
    f.ClickCheck(Chk::Appended, 8, true);
    f.ClickCheck(Chk::Appended, 9, true);
    f.ChooseComboEntry(Cbo::Columns, 8, 3);
    f.ChooseComboEntry(Cbo::Columns, 9, 4);
    f.ClickTab(kPlotAsPage);
    f.PressDataType(DataType::kPlanes);
  });
  Main().cmdOpenButton->trigger();
  QApplication::processEvents();
  const int32_t plot = App().plots.gCurrentPlot;
  ASSERT_EQ(plot, 1);
  ASSERT_NE(App().plots.gPlotData(plot).NumericAppended, kFalse16);
  ASSERT_NE(App().plots.gPlotData(plot).NonNumericAppended, kFalse16);
  QAction* toggle = Main().toggles.at({ToolbarGroup::Classification, 0});
  toggle->trigger();
  QApplication::processEvents();
  frmDataClassification* dialog = TopLevel<frmDataClassification>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  ASSERT_TRUE(dialog->optDataClassif[0]->isChecked());
  dialog->optDataClassif[2]->click();  // by types, not applied
  ASSERT_TRUE(dialog->optDataClassif[2]->isChecked());
  ASSERT_EQ(App().plots.gPlotData(plot).ClassifMode, ClassifMode::kNotClassified);

  SaveCloseReopen("graded.tpx");
  // The dialog may or may not have stayed up when its plot was closed, and either is accepted.
  // What counts is what it shows once it is visible for the reopened plot.
  if (!dialog->isVisible()) {
    toggle->trigger();
    QApplication::processEvents();
  }
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->optDataClassif[0]->isChecked());
  EXPECT_FALSE(dialog->optDataClassif[2]->isChecked());
  // OK applies the option shown, so a leftover choice of types would change the reopened plot's
  // mode here.
  dialog->OKButton->click();
  QApplication::processEvents();
  EXPECT_EQ(App().plots.gPlotData(plot).ClassifMode, ClassifMode::kNotClassified);
}

// ---- the GIS link

TEST_F(ReopenedSlot, TheReopenedPlotOfALinkedOneIsNotLinked) {
  ::unsetenv(gis::kNoGisVariable);
  tv::testing::GisFixture tables;
  Start();
  // The blank plot takes slot 1, which puts the imported table into slot 2 and keeps a plot window
  // open while that one is closed.
  Main().Intro()->cmdStart[2]->click();  // a blank plot first
  QApplication::processEvents();
  int32_t error = 0;
  run->GisLink().Automation().Create(kGisProgId, error);
  std::shared_ptr<gis::GisSession> session = run->GisLink().Automation().Session();
  ASSERT_NE(session, nullptr);
  std::string why;
  ASSERT_FALSE(session->OpenTables(tables.tab, why).empty()) << why;
  Main().Run([] { LinkToMapInfo(); });
  ASSERT_NE(App().mapinfo.gMapInfoLinked, 0);
  // Queued before the import, which runs the format dialog. Column combos 0 and 1 are pointed at
  // the table's columns 2 and 3.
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
  ASSERT_EQ(plot, 2);
  ASSERT_TRUE(SubWindow(plot)->windowTitle().contains("{Linked to: "));
  // Links are filed under the slot number as text, here "2". An entry left behind would be found
  // for whichever plot takes the slot next.
  ASSERT_NE(App().mapinfo.gMITarLinks.Item(std::to_string(plot)), nullptr);

  SaveCloseReopen("sites.tpx");
  EXPECT_FALSE(SubWindow(plot)->windowTitle().contains("{Linked to: "))
      << SubWindow(plot)->windowTitle().toStdString();
  EXPECT_EQ(App().plots.gPlotData(plot).LinkedToMapInfo, kFalse16);
  EXPECT_EQ(App().mapinfo.gMITarLinks.Item(std::to_string(plot)), nullptr);
  // The link is gone but the data is not: the 30 points come from the plot file.
  EXPECT_EQ(App().plots.gPlotData(plot).NumData, 30);
}

// ---- every route into a freed slot

// A plot that takes a closed plot's slot, as each route brings one in. Plot 2
// (fault planes with slip lines) stays open throughout.
struct SlotRoute {
  // `prepare` may be null, and one that opens a plot must close it again so that slot 1 is free
  // for planes_c1. `enter` runs once plot 1 is closed and plot 2 is current, and must fill slot 1.
  const char* name;
  std::function<void(ReopenedSlot&)> prepare;  // before plot 1 is opened
  std::function<void(ReopenedSlot&)> enter;
};
const SlotRoute kSlotRoutes[] = {
    {"text", nullptr,
     [](ReopenedSlot& t) {
       t.files.Queue(FileChoice{Fixture("planes_c2.txt"), 1});
       t.PlotAsPlanes();
       t.Choose("&File", "&Open...");
     }},
    {"plot file",
     [](ReopenedSlot& t) {
       // Writes the plot file that `enter` will open, then frees the slot.
       t.OpenPlanes("planes_c2.txt");
       t.files.Queue(FileChoice{t.PlotFile("other.tpx"), 1});
       t.Choose("&File", "&Save As...");
       t.Choose("&File", "&Close");
     },
     [](ReopenedSlot& t) {
       t.files.Queue(FileChoice{t.PlotFile("other.tpx"), 1});
       t.Choose("&File", "&Open...");
     }},
    {"blank", nullptr, [](ReopenedSlot& t) { t.Choose("&File", "&Blank"); }},
    {"workspace entry", nullptr,
     [](ReopenedSlot& t) {
       const std::string workspace = t.PlotFile("day.twk");
       // The temporary stream is destroyed at the end of this statement, so the workspace is
       // complete on disk before it is opened.
       std::ofstream(workspace) << "Tarvelin Workspace\r\n[Files List]:\r\n     "
                                << Fixture("planes_c2.txt") << "\r\n[End Files List]: \r\n";
       t.files.Queue(FileChoice{workspace, 1});
       t.PlotAsPlanes();
       t.Choose("&File", "&Open...");
     }},
    {"recent file",
     [](ReopenedSlot& t) {
       // Opening the file once puts it into the File menu, where its caption is the full path that
       // `enter` looks for.
       t.OpenPlanes("planes_c2.txt");
       t.Choose("&File", "&Close");
     },
     [](ReopenedSlot& t) {
       t.PlotAsPlanes();
       t.Choose("&File", QString::fromStdString(Fixture("planes_c2.txt")));
     }},
    {"kinematic axes", nullptr,
     [](ReopenedSlot& t) {
       // The item can stand in one of plot 2's menus or one level down in a submenu. MenuItem()
       // does not look into submenus, hence the search here.
       QAction* item = nullptr;
       for (QMenu* m : t.SubWindow(2)->Form()->Menus())
         for (QAction* a : m->actions()) {
           if (a->text() == "P &&& T &kinematic axes on single plot") item = a;
           if (a->menu())
             for (QAction* b : a->menu()->actions())
               if (b->text() == "P &&& T &kinematic axes on single plot") item = b;
         }
       ASSERT_NE(item, nullptr);
       item->trigger();
       QApplication::processEvents();
     }},
};

class EveryRoute : public ReopenedSlot, public ::testing::WithParamInterface<SlotRoute> {};

TEST_P(EveryRoute, APlotTakingAFreedSlotStartsFromItsOwnState) {
  const SlotRoute& route = GetParam();
  SCOPED_TRACE(route.name);
  Start();
  if (route.prepare) route.prepare(*this);
  const int32_t plot = OpenPlanes("planes_c1.txt");
  ASSERT_EQ(plot, 1);
  // Plot 2 is the source for the kinematic axes route and keeps the plot menus available after
  // plot 1 is closed.
  files.Queue(FileChoice{Fixture("faults_slip.txt"), 1});
  PlotFaultsWithSlipLines();
  Choose("&File", "&Open...");
  ASSERT_EQ(App().plots.gCurrentPlot, 2);
  Activate(plot);

  // The closed plot's state in every holder.
  Main().cmdSmallCircle->trigger();
  QApplication::processEvents();
  frmSmallCircle* circles = TopLevel<frmSmallCircle>();
  ASSERT_TRUE(circles && circles->isVisible());
  driving::Type(circles->txtSmallCircle[1], "30");
  driving::Type(circles->txtSmallCircle[2], "040");
  driving::Type(circles->txtSmallCircle[3], "65");
  circles->chkSmallCircle[1]->click();
  Main().cmdRotateButton->trigger();
  QApplication::processEvents();
  frmRotationMenu* rotation = TopLevel<frmRotationMenu>();
  ASSERT_NE(rotation, nullptr);
  rotation->optRotate[5]->click();
  ASSERT_EQ(App().plots.gPlotData(plot).RotationOption, kLineToVertical);
  MarqueeOverTheNet(plot);
  ASSERT_TRUE(EditItemEnabled("&Delete"));
  Choose("&File", "&Close");
  ASSERT_EQ(SubWindow(plot), nullptr);
  ASSERT_EQ(App().plots.gCurrentPlot, 2);

  route.enter(*this);
  ASSERT_NE(SubWindow(plot), nullptr);
  Activate(plot);
  // The small-circle dialog was never hidden, so activating the new plot alone has to clear it.
  EXPECT_EQ(circles->txtSmallCircle[1]->text(), "");
  EXPECT_FALSE(circles->chkSmallCircle[1]->isChecked());
  EXPECT_EQ(App().edit.gSelection.size(), 1u);
  EXPECT_FALSE(EditItemEnabled("&Delete"));
  // So far only the closed plot's option is ruled out. The exact starting option is checked below,
  // after the button, and only for plots with data; the blank plot has none.
  EXPECT_NE(App().plots.gPlotData(plot).RotationOption, kLineToVertical);
  Main().cmdRotateButton->trigger();
  QApplication::processEvents();
  if (App().plots.gPlotData(plot).NumData > 0) {  // the button offers the dialog for data only
    ASSERT_TRUE(rotation->isVisible());
    EXPECT_TRUE(rotation->optRotate[kRotateAboutAxis]->isChecked());
    EXPECT_EQ(App().plots.gPlotData(plot).RotationOption, kRotateAboutAxis);
  }
}

// The instances are numbered, not named, so the SCOPED_TRACE in the case tells which route failed.
INSTANTIATE_TEST_SUITE_P(Routes, EveryRoute, ::testing::ValuesIn(kSlotRoutes));

}  // namespace
}  // namespace tv
