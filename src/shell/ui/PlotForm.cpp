/*
 * Shows one plot as a child window with its picture, legend, text boxes, layer tabs and menus. The
 * widgets hold no state of their own that counts: Mirror copies it from the control record that
 * PlotFormOf finds by plot number, and user actions go to the shell's functions, mostly through
 * the main window's Run. Layout is worked out in twips and turned into pixels here, while the
 * picture boxes convert between pixels and their own units. PlotFormWindow::load registers the two
 * picture surfaces before LoadPlotForm, and closing withdraws them before UnloadPlotForm.
 */
#include "shell/ui/PlotForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "analysis/IntersectionPlots.h"
#include "analysis/KinematicAxes.h"
#include "analysis/SmallCircleDialog.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "data/PlotSave.h"
#include "data/Workspace.h"
#include "density/StatisticsBoxes.h"
#include "editing/DataWindows.h"
#include "editing/EditActions.h"
#include "mapinfo/LinkCommands.h"
#include "platform/qt/QtFontColourDialogs.h"
#include "platform/qt/Text1252.h"
#include "printing/PrinterScale.h"
#include "replot/Replot.h"
#include "shell/ActivePlotControls.h"
#include "shell/ControlState.h"
#include "shell/HelpAndAbout.h"
#include "shell/LayerTabs.h"
#include "shell/MainCommands.h"
#include "shell/PlotForms.h"
#include "shell/PlotGestures.h"
#include "shell/PlotLayout.h"
#include "shell/PlotMenus.h"
#include "shell/PlotModes.h"
#include "shell/PreferencesDialog.h"
#include "shell/ui/MainWindow.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {

namespace {

// Sizes of the boxes as designed (twips) and of the controls inside the
// picture (picture units).
constexpr double kDescWidth = 1500;
constexpr double kLegendWidth = 2400;
constexpr double kStatsWidth = 2400;
constexpr double kStatsHeight = 2400;
// In the picture's scale y grows upwards, so a top of 1090 lies 10 units below the upper edge at
// 1100, as a left of -1090 lies 10 units in from the left edge.
constexpr double kResizeButtonLeft = -1090;
constexpr double kResizeButtonTop = 1090;
constexpr double kResizeButtonWidth = 900;
constexpr double kPictureUnits = 2200;  // the plot picture's width in its own units
constexpr double kFabricTop = 1090;
constexpr Rgb kPictureGrey = 0xC0C0C0;

QColor ToQColor(int32_t c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Edit boxes draw their text with the Text role and labels with WindowText; setting both lets one
// helper serve either kind.
void SetTextColour(QWidget* w, int32_t colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, ToQColor(colour));
  p.setColor(QPalette::WindowText, ToQColor(colour));
  w->setPalette(p);
}

// The width a text box needs to show each of its lines whole.
int WidthForLines(const QPlainTextEdit* edit) {
  QTextOption option;
  // The text is measured outside the box, so the box's own tab stops are needed: a line with tabs
  // would otherwise come out at another width.
  option.setTabStopDistance(edit->tabStopDistance());
  qreal widest = 0;
  int lines = 0;
  for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next(), ++lines) {
    QTextLayout layout(b.text(), edit->font());
    layout.setTextOption(option);
    layout.beginLayout();
    // The line is given no width limit, so the whole paragraph lies on it unbroken and its natural
    // width is what the box must offer.
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) widest = std::max(widest, line.naturalTextWidth());
  }
  const int margins = 2 * static_cast<int>(std::ceil(edit->document()->documentMargin()));
  const int frame = 2 * edit->frameWidth();
  // Room for the cursor and for rounding of the glyphs' advances.
  int width = static_cast<int>(std::ceil(widest)) + margins + frame + 4;
  const int height = lines * QFontMetrics(edit->font()).lineSpacing() + margins + frame;
  // When the lines do not fit the present height, a vertical scroll bar takes part of the width
  // and is allowed for. Ten lines of 15 pixels with margins of 8 and a frame of 2 need 160 pixels,
  // so a box 150 high gets the extra room.
  if (height > edit->height())
    width += edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit);
  return width;
}

// The menu items' functions return references, so a plot without a record needs something to refer
// to. This empty record is static and outlives the call.
PlotFormControls& NoControls() {
  static PlotFormControls none;
  return none;
}

}  // namespace

// ---------------------------------------------------------------- picture box

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), surface_(1, 1) {
  // paintEvent covers the whole box with the image, which resizeEvent keeps at the box's size, so
  // Qt need not clear the background before each painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  surface_.SetChangeHandler([this] { ScheduleRepaint(); });
}

void PictureBox::ScheduleRepaint() {
  // A pass draws thousands of primitives: one queued update serves them all.
  if (repaintDue_) return;
  repaintDue_ = true;
  // Queued, the update is asked for once control is back in the event loop. With the box as
  // context, the call is dropped if the box is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the update, so that the next change on the surface can queue another one.
        repaintDue_ = false;
        update();
      },
      Qt::QueuedConnection);
}

// Fits the pixels to the box and keeps the units: the scale is read before the resize and set
// again after it. A picture 2200 units wide stays 2200 units wide whether it has 300 pixels or
// 600.
void PictureBox::FitSurface() {
  const double l = surface_.ScaleLeft(), t = surface_.ScaleTop();
  const double w = surface_.ScaleWidth(), h = surface_.ScaleHeight();
  surface_.Resize(width(), height());
  surface_.Scale(l, t, l + w, t + h);
}

// Turns picture units into pixels of the box. The scale's height is negative when y grows upwards,
// which makes the division come out right: in a box of 440 by 440 pixels with the net's scale, the
// point (-1090, 1090) gives 10 / 2200 * 440 = 2 both across and down. An empty scale gives the
// origin instead of a division by zero.
QPoint PictureBox::ToWidget(double x, double y) const {
  const double w = surface_.ScaleWidth(), h = surface_.ScaleHeight();
  if (w == 0 || h == 0) return {};
  return QPoint(static_cast<int>(std::lround((x - surface_.ScaleLeft()) / w * width())),
                static_cast<int>(std::lround((y - surface_.ScaleTop()) / h * height())));
}

// A length has no direction, so the sign of the scale is dropped: 900 units of 2200 in a box 440
// pixels wide give 180.
int PictureBox::WidthToWidget(double units) const {
  const double w = surface_.ScaleWidth();
  return w == 0 ? 0 : static_cast<int>(std::lround(std::abs(units / w) * width()));
}

// With tracking on, moves are reported with no button held as well; without it Qt sends them only
// during a drag.
void PictureBox::SetMouseHandler(PictureMouseHandler handler, bool tracking) {
  mouse_ = std::move(handler);
  setMouseTracking(tracking);
}

// A plain widget takes no keyboard focus by itself; the policy lets a click give it, which then
// calls the handler.
void PictureBox::SetFocusHandler(std::function<void()> handler) {
  focus_ = std::move(handler);
  setFocusPolicy(Qt::ClickFocus);
}

// Passes a mouse event on with buttons and modifier keys as bit codes and the position in picture
// units. Left, right and middle are 1, 2 and 4; Shift, Control and Alt are 1, 2 and 4.
void PictureBox::Forward(PictureMouse kind, QMouseEvent* event) {
  if (!mouse_) {
    // An ignored mouse event goes on to the parent widget.
    event->ignore();
    return;
  }
  auto code = [](Qt::MouseButtons b) {
    int16_t c = 0;
    if (b & Qt::LeftButton) c |= 1;
    if (b & Qt::RightButton) c |= 2;
    if (b & Qt::MiddleButton) c |= 4;
    return c;
  };
  const Qt::KeyboardModifiers m = event->modifiers();
  const int16_t modifiers =
      static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                           (m & Qt::AltModifier ? 4 : 0));
  // Qt names no single button for a move, so a move reports the buttons held down, while a press
  // or release reports the one that changed. Dragging with left and right held gives 3; letting go
  // of the right one then gives 2.
  const int16_t button =
      kind == PictureMouse::Move ? code(event->buttons()) : code(event->button());
  const QPointF p = event->position();
  mouse_(kind, button, modifiers, static_cast<float>(surface_.UserX(p.x())),
         static_cast<float>(surface_.UserY(p.y())));
  event->accept();
}

void PictureBox::mousePressEvent(QMouseEvent* event) { Forward(PictureMouse::Down, event); }
void PictureBox::mouseMoveEvent(QMouseEvent* event) { Forward(PictureMouse::Move, event); }
void PictureBox::mouseReleaseEvent(QMouseEvent* event) { Forward(PictureMouse::Up, event); }

void PictureBox::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (focus_) focus_();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_.Image());
}

void PictureBox::resizeEvent(QResizeEvent*) { FitSurface(); }

// ---------------------------------------------------------------- the window

#define ITEM(expr)                          \
  [=, this]() -> const MenuItem& {          \
    PlotFormControls* c = PlotFormOf(tag_); \
    return c ? c->expr : NoControls().expr; \
  }

// Builds the widgets, then the menus, then applies fonts and colours, which needs the boxes to
// exist. The handlers that pop up mnuView are connected before that menu is made; this works
// because they read the pointer when the click comes.
frmPlotForms::frmPlotForms(GeolPlotMain& main, int32_t plot) : main_(main), tag_(plot) {
  tabLayers = new QTabBar(this);
  tabLayers->setExpanding(false);
  // The tab bar counts from 0 and the layers from 1, so the first tab selects layer 1.
  connect(tabLayers, &QTabBar::currentChanged, this, [this](int index) {
    main_.Run([this, index] { SelectLayerTab(tag_, static_cast<int16_t>(index + 1)); });
  });
  picStereoArea = new PictureBox(this);
  // Left, top, right, bottom: the centre is (0, 0) and y grows upwards. Arrange sets the same
  // scale again after it has fitted the surface.
  picStereoArea->Surface().Scale(-1100, 1100, 1100, -1100);
  picStereoArea->SetMouseHandler([this](PictureMouse e, int16_t b, int16_t m, float x,
                                        float y) { OnPictureMouse(e, b, m, x, y); },
                                 true);
  picStereoArea->SetFocusHandler([this] { main_.Run([this] { PlotPictureGotFocus(tag_); }); });
  picLegendBox = new PictureBox(this);
  // A right click on the legend or a statistics box pops up the View menu.
  picLegendBox->SetMouseHandler(
      [this](PictureMouse e, int16_t b, int16_t, float, float) {
        if (e == PictureMouse::Up && b == 2) mnuView->popup(QCursor::pos());
      },
      false);
  txtDescBox = new QPlainTextEdit(this);
  txtDescBox->setToolTip("Legend text area");
  // Every change reaches the record; only the user's own typing marks it changed.
  connect(txtDescBox, &QPlainTextEdit::textChanged, this, [this] {
    PlotTextChanged(tag_, PlotTextBox::Description, ToCore(txtDescBox->toPlainText()),
                    !settingText_);
    // Remembers the text the box shows. Mirror sets the text again only when the record differs
    // from it, so the cursor and selection survive while the user types.
    txtDescBox->setProperty("shown", txtDescBox->toPlainText());
  });
  for (QPlainTextEdit*& box : txtStatsBox) {
    box = new QPlainTextEdit(this);
    box->setReadOnly(true);
    // Lines stay whole, which is what WidthForLines measures and FitStatsBox widens the box for.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The edit box's own context menu gives way to the View menu.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { mnuView->popup(QCursor::pos()); });
  }
  // The fabric box, the number label and the replot button are children of the picture, so their
  // positions count from the picture's corner, as ToWidget gives them.
  txtFabricBox = new QLineEdit(picStereoArea);
  txtFabricBox->setToolTip("Fabric ID text area");
  connect(txtFabricBox, &QLineEdit::textChanged, this, [this](const QString& text) {
    PlotTextChanged(tag_, PlotTextBox::Fabric, ToCore(text), !settingText_);
    txtFabricBox->setProperty("shown", text);
  });
  txtDescBox->installEventFilter(this);
  txtFabricBox->installEventFilter(this);
  // The annotation layer's marker: a small red flag at the end of the tab strip.
  shpAnnUp = new QFrame(this);
  shpAnnUp->setFrameShape(QFrame::Box);
  shpAnnUp->setStyleSheet("background-color: rgb(200, 0, 0); border: 1px solid black;");
  shpAnnUp->setToolTip("Editing the annotation layer");
  shpAnnUp->hide();
  lblNumBox = new QLabel(picStereoArea);
  lblNumBox->setTextFormat(Qt::PlainText);
  cmdResizeButton = new QPushButton("Replot into current window", picStereoArea);
  cmdResizeButton->hide();
  connect(cmdResizeButton, &QPushButton::clicked, this, [this] { ReplotIntoWindowClicked(); });
  BuildMenus();
  ApplyFontsAndColours();
}

// closeEvent has already withdrawn the surfaces of a window closed in the normal way; this serves
// a form deleted without a close. The comparison leaves alone any other surface registered under
// the same plot number.
frmPlotForms::~frmPlotForms() {
  if (PlotPicture(tag_) == &picStereoArea->Surface()) SetPlotPicture(tag_, nullptr);
  if (LegendPicture(tag_) == &picLegendBox->Surface()) SetLegendPicture(tag_, nullptr);
}

// Adds a menu item whose choice goes through the main window's Run, so that a failure is reported
// and the controls are shown afterwards. With a null action the item is left unconnected.
QAction* frmPlotForms::AddItem(QMenu* menu, const MenuItem& item, std::function<void()> action,
                               bool checkable) {
  QAction* a = menu->addAction(FromCore(item.caption));
  // Qt flips a checkable item's mark by itself when it is chosen. The mark is put back in step
  // with the record when Mirror next runs.
  a->setCheckable(checkable);
  if (action)
    connect(a, &QAction::triggered, this,
            [this, action = std::move(action)] { main_.Run(action); });
  return a;
}

// Makes each menu and pairs its items with functions that find their state. bound_ keeps the
// function and not a reference, because the record may be gone or replaced by the time Mirror
// asks; ITEM then falls back on the empty record.
void frmPlotForms::BuildMenus() {
  auto add = [this](QMenu* menu, std::function<const MenuItem&()> item,
                    std::function<void()> action, bool checkable = false) {
    QAction* a = AddItem(menu, item(), std::move(action), checkable);
    bound_.emplace_back(a, std::move(item));
    return a;
  };
  // These items set the toolbar's own buttons, so the menu and the toolbar share one state for the
  // data type and the plot type.
  auto press = [](ToolbarGroup g, int i) {
    return [g, i] { App().shell.toolbar.SetValue(g, i, true); };
  };
  // Printing's failures are passed over, as the printer dialogs' own are.
  auto quietly = [](const std::function<void()>& step) {
    return [step] {
      try {
        step();
      } catch (...) {
      }
    };
  };

  mnuFile = new QMenu("&File", this);
  add(mnuFile, ITEM(mnuFileLoad[0]), [] { OpenPlot(OpenMode::kNew); });
  add(mnuFile, ITEM(mnuFileLoad[1]), [] { OpenPlot(OpenMode::kMerge); });
  add(mnuFile, ITEM(mnuFileLoad[2]), [] { OpenPlot(OpenMode::kOverlay); });
  add(mnuFile, ITEM(mnuFileLoad[3]), [] { OpenPlot(OpenMode::kBlank); });
  add(mnuFile, ITEM(mnuFileLoad[4]), [] {
    WorkspaceFileDialog("Open");
    // What to open is read from the settings after the dialog; an empty title there opens nothing.
    const Settings& s = App().settings;
    if (!s.LastUsedWSpaceFileTitle.empty()) OpenWorkspace(s.LastUsedWorkSpaceFileName);
  });
  mnuFile->addSeparator();
  add(mnuFile, ITEM(mnuFileMILink[0]), [] { RunLinkCommand(MapInfoCommand::Link, 0); });
  add(mnuFile, ITEM(mnuFileMILink[1]), [] { RunLinkCommand(MapInfoCommand::CloseLink, 0); });
  add(mnuFile, ITEM(mnuFileFormat), [] { ShowDataConventions(14); });
  mnuFile->addSeparator();
  for (int i = 0; i <= 2; ++i)
    add(mnuFile, ITEM(mnuFileSave[static_cast<std::size_t>(i)]), [i] {
      int16_t mode = static_cast<int16_t>(i);
      SavePlot(mode);
    });
  add(mnuFile, ITEM(mnuFileSave[3]), [] { SaveWorkspace(); });
  add(mnuFile, ITEM(mnuFileSave[4]), nullptr);
  mnuFile->addSeparator();
  add(mnuFile, ITEM(mnuFileClose[0]), [] {
    PlotStore& store = App().plots;
    // Without a current plot, or a window for it, there is nothing to close.
    if (store.CurrentRecord())
      if (PlotWindow* w = store.gPlotForms(store.gCurrentPlot)) w->close();
  });
  add(mnuFile, ITEM(mnuFileClose[1]), [] { CloseAllPlots(); });
  mnuFile->addSeparator();
  add(mnuFile, ITEM(mnuFilePrint[0]), quietly([] { ShowPrintPage(); }));
  add(mnuFile, ITEM(mnuFilePrint[1]), quietly([] {
        int16_t ignored = 0;  // a cancelled or failed set-up changes nothing here
        ShowPrinterSetupDialog(ignored);
      }));
  mnuFile->addSeparator();
  for (int16_t i = 0; i <= 1; ++i) {
    add(mnuFile, ITEM(mnuFileCopyImage[static_cast<std::size_t>(i)]),
        [i] { (void)CopyPlotPicture(i); });
  }
  for (int i = 0; i <= 1; ++i) {
    add(mnuFile, ITEM(mnuFileCopyStats[static_cast<std::size_t>(i)]),
        [i] { (void)CopyStatisticsToClipboard(App().plots.gCurrentPlot, i); });
  }
  mnuFile->addSeparator();
  add(mnuFile, ITEM(mnuFileQuit), [this] {
    ClosePlotsToQuit();
    QMetaObject::invokeMethod(
        &main_, [this] { main_.close(); }, Qt::QueuedConnection);
  });
  recentSeparator_ = mnuFile->addSeparator();

  mnuEdit = new QMenu("&Edit", this);
  add(mnuEdit, ITEM(mnuEditUndo), [] { UndoEdits(); });
  mnuEdit->addSeparator();
  for (int16_t i = 1; i <= 8; ++i) {
    QAction* a = add(mnuEdit, ITEM(mnuEditSelection[static_cast<std::size_t>(i)]),
                     [i] { EditSelection(static_cast<EditMode>(i)); });
    // Kept for keyPressEvent, which triggers this item on the Delete key.
    if (i == Code(EditMode::kDelete)) editDelete_ = a;
  }
  add(mnuEdit, ITEM(mnuEditRemoveOverlay), [] { RemoveLastOverlayItem(); });
  add(mnuEdit, ITEM(mnuEditRemoveAnnotation), [] { RemoveAllAnnotationsItem(); });
  add(mnuEdit, ITEM(mnuEditAdd), [] { ShowAddPointHelp(); });
  add(mnuEdit, ITEM(mnuEditRefresh), [] { ReplotActivePlot(false); });
  add(mnuEdit, ITEM(mnuEditReCalculate), [] { ReplotActivePlot(true); });
  mnuEdit->addSeparator();
  add(mnuEdit, ITEM(mnuEditGirdles), [] { ToggleDisplayButton(0); });
  add(mnuEdit, ITEM(mnuEditGirdle), [] { ShowGirdleEditHelp(); });
  add(mnuEdit, ITEM(mnuEditSmallCircles), [] { ShowSmallCircleDialog(); });
  mnuEdit->addSeparator();
  // The submenu is made without a caption; its own action is bound like an item's, and Mirror
  // gives it the caption.
  mnuEditRotation = mnuEdit->addMenu(QString());
  bound_.emplace_back(mnuEditRotation->menuAction(), ITEM(mnuEditRotation));
  // Each opens the rotation dialog, where unfolding and the other rotations are
  // chosen, as the toolbar's Rotate button does.
  for (int i = 1; i <= 2; ++i)
    add(mnuEditRotation, ITEM(mnuEditRotate[static_cast<std::size_t>(i)]), [] { RotateButton(); });
  mnuEdit->addSeparator();
  add(mnuEdit, ITEM(mnuEditFileFormat), [] { ShowDataConventions(14); });
  add(mnuEdit, ITEM(mnuEditPreferences), [] { ShowPreferences(0); });

  mnuPlotTypes = new QMenu("&Plot", this);
  for (int i = 1; i <= 3; ++i)
    add(mnuPlotTypes, ITEM(mnuPlotDataType[static_cast<std::size_t>(i)]),
        press(ToolbarGroup::DataType, i), true);
  add(
      mnuPlotTypes, ITEM(mnuPlotSecondary), [] { ToggleSecondaryData(); }, true);
  mnuPlotTypes->addSeparator();
  for (int i = 1; i <= 3; ++i)
    add(mnuPlotTypes, ITEM(mnuPlotType[static_cast<std::size_t>(i)]),
        press(ToolbarGroup::PlotType, i), true);
  mnuPlotTypes->addSeparator();
  add(mnuPlotTypes, ITEM(mnuPlotAnnotation), [this] { PlotAnnotationItem(tag_); });
  mnuPlotTypes->addSeparator();
  // Place 7 in the array is the separator, so the options after it are numbered one lower than
  // their items: item 6 is option 6, item 8 is option 7 and item 11 is option 10. Options 0 to 6
  // are checkable symbol modes, the rest are plain commands.
  for (int16_t i = 0; i <= 11; ++i) {
    if (i == 7) {
      mnuPlotTypes->addSeparator();
      continue;
    }
    const int16_t option = i <= 6 ? i : static_cast<int16_t>(i - 1);
    std::function<void()> action;
    if (option <= 6)
      action = [option] { SetPlotSymbolMode(option); };
    else
      action = [option] { SymbolOptionItem(option); };
    add(mnuPlotTypes, ITEM(mnuPlotSymbols[static_cast<std::size_t>(i)]), action, i <= 6);
  }
  add(mnuPlotTypes, ITEM(mnuPlotIntersection), [] { MakeIntersectionPlot(); });
  mnuPlotTypes->addSeparator();
  for (int16_t i = 0; i <= 2; ++i)
    add(mnuPlotTypes, ITEM(mnuKinematicPlots[static_cast<std::size_t>(i)]),
        [i] { MakeKinematicPlotEntry(i); });

  mnuView = new QMenu("&View", this);
  for (int16_t i = 0; i <= 8; ++i)
    add(
        mnuView, ITEM(mnuViewLegends[static_cast<std::size_t>(i)]), [i] { ToggleDisplayButton(i); },
        true);
  add(
      mnuView, ITEM(mnuViewClassification), [] { ToggleClassificationButton(); }, true);
  add(mnuView, ITEM(mnuViewAdvStats), [] { SwitchStatisticsBox(); });
  add(mnuView, ITEM(mnuViewAnnotations), [] { ToggleAnnotationsItem(); });
  mnuView->addSeparator();
  add(
      mnuView, ITEM(mnuViewToolbar), [this] { ToggleToolbar(tag_); }, true);
  add(mnuView, ITEM(mnuViewRawData), [] { ViewRawData(); });
  add(mnuView, ITEM(mnuViewPlotData), [this] { ViewPlotData(tag_); });
  add(mnuView, ITEM(mnuViewPreferences), [] { ShowPreferences(0); });

  mnuMapInfoTop = new QMenu("&MapInfo", this);
  // The table runs parallel to the items of mnuMapInfo. The entry at 4 is not used, since the loop
  // puts a separator there, but it keeps the later ones at their items' numbers.
  const std::pair<MapInfoCommand, int16_t> gis[8] = {
      {MapInfoCommand::File, 0},       {MapInfoCommand::File, 1},
      {MapInfoCommand::Window, 0},     {MapInfoCommand::Window, 1},
      {MapInfoCommand::File, -1},      {MapInfoCommand::PasteTable, 0},
      {MapInfoCommand::PasteTable, 1}, {MapInfoCommand::PasteTable, 2}};
  for (int i = 0; i <= 7; ++i) {
    if (i == 4) {
      mnuMapInfoTop->addSeparator();
      continue;
    }
    const auto command = gis[i];
    add(mnuMapInfoTop, ITEM(mnuMapInfo[static_cast<std::size_t>(i)]),
        [command] { RunLinkCommand(command.first, command.second); });
  }

  mnuWindows = new QMenu("&Window", this);
  for (int i = 0; i <= 3; ++i)
    add(mnuWindows, ITEM(mnuWindow[static_cast<std::size_t>(i)]),
        [this, i] { main_.ArrangeWindows(i); });
  // The open plot windows follow the arrangement items, listed when the menu opens.
  windowListSeparator_ = mnuWindows->addSeparator();
  connect(mnuWindows, &QMenu::aboutToShow, this, [this] { ListWindows(); });

  mnuHelps = new QMenu("&Help", this);
  add(mnuHelps, ITEM(mnuHelpTarvelin[0]), [] { ShowHelp(0); });
  add(mnuHelps, ITEM(mnuHelpTarvelin[1]), [] { ShowHelp(1); });
  add(mnuHelps, ITEM(mnuHelpAbout), [] { ShowAbout(); });

  menus_ = {mnuFile, mnuEdit, mnuPlotTypes, mnuView, mnuMapInfoTop, mnuWindows, mnuHelps};
}

// Lists the open plot windows anew each time the Window menu opens. The actions hold bare window
// pointers, so the entries from the last opening are thrown away before a window closed since can
// be chosen.
void frmPlotForms::ListWindows() {
  for (QAction* a : windowActions_) {
    mnuWindows->removeAction(a);
    a->deleteLater();
  }
  windowActions_.clear();
  QMdiArea* area = main_.Area();
  int n = 0;
  for (QMdiSubWindow* w : area->subWindowList()) {
    auto* sub = dynamic_cast<PlotSubWindow*>(w);
    // A closed window may still be in the area's list until Qt deletes it; the unloaded mark
    // leaves it out.
    if (!sub || sub->Unloaded()) continue;
    ++n;
    // A caption holds a file name: its "&" is shown, not taken as an access key.
    QString text = sub->windowTitle().replace("&", "&&");
    // The first nine windows get their number as access key, there being one digit for each; later
    // ones show their title alone.
    if (n <= 9) text = QString("&%1 ").arg(n) + text;
    QAction* a = mnuWindows->addAction(text);
    a->setCheckable(true);
    a->setChecked(w == area->activeSubWindow());
    connect(a, &QAction::triggered, this, [area, sub] { area->setActiveSubWindow(sub); });
    windowActions_.push_back(a);
  }
  windowListSeparator_->setVisible(n > 0);
}

#undef ITEM

double frmPlotForms::TwipsPerPixel() const { return main_.TwipsPerPixel(); }

// Applies the fonts and text colours of the settings: set 0 for the picture, 1 for the statistics
// boxes, 2 for the legend, the number label and the description, 3 for the fabric box. The picture
// takes no colour from here.
void frmPlotForms::ApplyFontsAndColours() {
  const Settings& s = App().settings;
  auto font = [&s](int i) { return QtFontOf(s.gFonts[static_cast<std::size_t>(i)]); };
  auto colour = [&s](int i) { return s.gFontColours[static_cast<std::size_t>(i)]; };
  for (QPlainTextEdit* box : txtStatsBox) {
    box->setFont(font(1));
    SetTextColour(box, colour(1));
  }
  // A new font changes the width of the lines and the height of one, so the boxes are fitted
  // again.
  for (int box = 0; box <= 1; ++box) FitStatsBox(box);
  for (QWidget* w : {static_cast<QWidget*>(picLegendBox), static_cast<QWidget*>(lblNumBox),
                     static_cast<QWidget*>(txtDescBox)}) {
    w->setFont(font(2));
    SetTextColour(w, colour(2));
  }
  txtFabricBox->setFont(font(3));
  SetTextColour(txtFabricBox, colour(3));
  picStereoArea->setFont(font(0));
  // The surfaces keep a font and colours of their own for drawing, apart from those of the
  // widgets, and must be told separately.
  picStereoArea->Surface().SetFont(s.gFonts[0]);
  picLegendBox->Surface().SetFont(s.gFonts[2]);
  picLegendBox->Surface().SetForeColor(static_cast<Rgb>(s.gFontColours[2]));
  picLegendBox->Surface().SetBackColor(0xFFFFFF);
  picLegendBox->Surface().SetFillStyle(kFillTransparent);  // a picture's own default
}

// Copies the plot's record into the widgets. It must not pass for input: items are checked without
// being triggered, text is set under settingText_, and the tab bar's signals are blocked. Without
// a record the widgets are left as they are.
void frmPlotForms::Mirror() {
  PlotFormControls* c = PlotFormOf(tag_);
  if (!c) return;
  if (QWidget* sub = parentWidget()) sub->setWindowTitle(FromCoreWithNames(c->caption));
  for (auto& [action, item] : bound_) {
    const MenuItem& m = item();
    action->setText(FromCore(m.caption));
    action->setEnabled(m.enabled);
    action->setVisible(m.visible);
    if (action->isCheckable()) action->setChecked(m.checked);
  }
  // The MapInfo menu's own entry on the bar is not in bound_, so its state is set here.
  mnuMapInfoTop->menuAction()->setVisible(c->mnuMapInfoTop.visible);
  mnuMapInfoTop->menuAction()->setEnabled(c->mnuMapInfoTop.enabled);

  // Recent files after the separator at the end of the File menu.
  if (recentActions_.size() + 1 != c->mnuFilePrevious.size()) {
    for (QAction* a : recentActions_) mnuFile->removeAction(a), a->deleteLater();
    recentActions_.clear();
    // Entry 0 of the record's list is skipped, so action 0 stands for entry 1, and a list of five
    // entries gives four actions. The actions are made again when their number changes; otherwise
    // new texts are enough.
    for (std::size_t i = 1; i < c->mnuFilePrevious.size(); ++i) {
      QAction* a = mnuFile->addAction(QString());
      connect(a, &QAction::triggered, this, [this, i] {
        main_.Run([this, i] {
          // The path is looked up at the click and not kept in the action, since the list can
          // change while the actions stay. The index is checked again for the same reason.
          PlotFormControls* form = PlotFormOf(tag_);
          if (form && i < form->mnuFilePrevious.size())
            OpenPlot(OpenMode::kFile, form->mnuFilePrevious[i].caption);
        });
      });
      recentActions_.push_back(a);
    }
  }
  for (std::size_t i = 0; i < recentActions_.size(); ++i)
    recentActions_[i]->setText(PathCaption(c->mnuFilePrevious[i + 1].caption));
  recentSeparator_->setVisible(!recentActions_.empty());

  for (int box = 0; box <= 1; ++box) ShowStatsBox(box);
  txtFabricBox->setVisible(c->txtFabricBoxVisible);
  txtDescBox->setVisible(c->txtDescBoxVisible);
  picLegendBox->setVisible(LegendPictureVisible(tag_));
  lblNumBox->setVisible(c->lblNumBoxVisible);
  cmdResizeButton->setVisible(c->cmdResizeButtonVisible);
  if (lblNumBox->text() != FromCore(c->countLabel)) {
    lblNumBox->setText(FromCore(c->countLabel));
    // Arrange moves the label but gives it no size, so the label is fitted to its text here.
    lblNumBox->adjustSize();
  }
  {
    // Setting the text raises textChanged just as typing does. While this flag is set, the
    // handlers pass the text on without marking it as changed by the user.
    settingText_ = true;
    const QString fabric = FromCore(c->fabricText);
    if (txtFabricBox->property("shown").toString() != fabric) txtFabricBox->setText(fabric);
    const QString desc = FromCore(c->descText);
    if (txtDescBox->property("shown").toString() != desc) txtDescBox->setPlainText(desc);
    settingText_ = false;
  }

  // The block lasts to the end of the method. Removing, adding or selecting a tab would otherwise
  // raise currentChanged and run SelectLayerTab while its result is being shown.
  QSignalBlocker block(tabLayers);
  if (tabLayers->count() != static_cast<int>(c->tabs.size())) {
    while (tabLayers->count() > 0) tabLayers->removeTab(0);
    for (std::size_t i = 0; i < c->tabs.size(); ++i) tabLayers->addTab(QString());
  }
  for (std::size_t i = 0; i < c->tabs.size(); ++i) {
    tabLayers->setTabText(static_cast<int>(i), FromCore(c->tabs[i].caption));
    tabLayers->setTabToolTip(static_cast<int>(i), FromCore(c->tabs[i].tooltip));
  }
  // The record counts tabs from 1, so 3 selects index 2; a value below 1 leaves the tab bar's
  // choice alone.
  if (c->selectedTab >= 1) tabLayers->setCurrentIndex(c->selectedTab - 1);
  shpAnnUp->setVisible(c->shpAnnUpVisible);
  picStereoArea->update();
  picLegendBox->update();
}

void frmPlotForms::ShowStatsBox(int box) {
  QPlainTextEdit* edit = txtStatsBox[static_cast<std::size_t>(box)];
  const QString text = FromCore(StatisticsBoxText(tag_, box));
  // Setting the same text again would lose the user's selection and scroll position.
  if (edit->toPlainText() != text) edit->setPlainText(text);
  // Visibility comes before the fitting, because FitStatsBox goes no further than the width for a
  // hidden box.
  edit->setVisible(StatisticsBoxVisible(tag_, box));
  FitStatsBox(box);
}

void frmPlotForms::FitStatsBox(int box) {
  QPlainTextEdit* edit = txtStatsBox[static_cast<std::size_t>(box)];
  // The second box is designed a quarter wider: 3000 twips against 2400, or 200 pixels against 160
  // at 15 twips to the pixel. Longer lines widen either box beyond that.
  const double designed = box == 1 ? kStatsWidth * 5 / 4 : kStatsWidth;
  const int width =
      std::max(static_cast<int>(std::lround(designed / TwipsPerPixel())), WidthForLines(edit));
  if (edit->width() != width) edit->resize(width, edit->height());
  // A hidden box must not widen the window. isVisibleTo asks about the box within the form, so it
  // also answers properly before the form itself is shown.
  if (!edit->isVisibleTo(this)) return;
  constexpr int kEdge = 4;
  // Four pixels are kept free beside the box. With its last pixel at 399 in a form 400 wide, the
  // form is asked to become 404 wide.
  if (edit->geometry().right() + kEdge >= this->width())
    if (auto* sub = dynamic_cast<PlotSubWindow*>(parentWidget()))
      sub->WidenForm(edit->geometry().right() + kEdge + 1);
  KeepStatsBoxInside(box);
}

void frmPlotForms::KeepStatsBoxInside(int box) {
  QPlainTextEdit* edit = txtStatsBox[static_cast<std::size_t>(box)];
  // Where the window has no more room the box ends at its edge and scrolls.
  if (edit->geometry().right() >= width())
    edit->resize(std::max(1, width() - edit->x()), edit->height());
  // Below, it ends at the bottom edge; taller again, it takes back its designed height.
  const int designed = static_cast<int>(std::lround(kStatsHeight / TwipsPerPixel()));
  // The least height holds one line with its frame and margins, though no more than the designed
  // height.
  const int least =
      std::min(designed, edit->fontMetrics().lineSpacing() + 2 * edit->frameWidth() +
                             2 * static_cast<int>(std::ceil(edit->document()->documentMargin())));
  // A box with no room for a line under the legend moves up until it has one.
  if (edit->y() + least > height()) edit->move(edit->x(), std::max(0, height() - least));
  // In a form 500 pixels high, a box at 420 with a designed height of 160 gets 80. One at 490 that
  // needs at least 25 has just been moved up to 475 and gets 25.
  const int room = std::max(1, std::min(designed, height() - edit->y()));
  if (edit->height() != room) edit->resize(edit->width(), room);
}

// The smallest form whose picture is wide enough for the replot button to show its caption. The
// button takes 900 of the picture's 2200 units, so a button of 180 pixels needs a picture of 440.
// At 15 twips to the pixel and with tabs 24 pixels high, the margins add 38 to the width and 51 to
// the height, giving 478 by 491.
QSize frmPlotForms::LeastShowingPlot() const {
  const double tpp = TwipsPerPixel();
  const int picture = static_cast<int>(
      std::ceil(cmdResizeButton->sizeHint().width() * kPictureUnits / kResizeButtonWidth));
  // The margins the layout leaves beside and below a picture (ArrangePlotForm).
  const double tab = tabLayers->sizeHint().height() * tpp;
  return {picture + static_cast<int>(std::ceil((200 + tab) / tpp)),
          picture + static_cast<int>(std::ceil((400 + tab) / tpp))};
}

void frmPlotForms::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (int box = 0; box <= 1; ++box) KeepStatsBoxInside(box);
}

// Reports which text box the user has entered. The filter only listens: the event still goes on to
// the box.
bool frmPlotForms::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == txtFabricBox) main_.Run([] { PlotTextBoxFocused(PlotTextBox::Fabric); });
    if (watched == txtDescBox) main_.Run([] { PlotTextBoxFocused(PlotTextBox::Description); });
  }
  return QWidget::eventFilter(watched, event);
}

// Gathers the sizes in twips, lets ArrangePlotForm decide, and places the controls by its answer.
// It needs both the child window and the plot's record and does nothing without them.
void frmPlotForms::Arrange() {
  QWidget* window = parentWidget();
  PlotFormControls* c = PlotFormOf(tag_);
  if (!window || !c) return;
  const double tpp = TwipsPerPixel();
  const MainToolbar& tb = App().shell.toolbar;
  PlotFormLayoutInput in;
  in.windowWidth = window->width() * tpp;
  in.windowHeight = window->height() * tpp;
  in.tabHeight = tabLayers->sizeHint().height() * tpp;
  in.minimised = window->isMinimized();
  in.descWidth = kDescWidth;
  // legendNeed_ is the width in pixels that FitLegend found for the legend's text; taking it in
  // here keeps a new layout from cutting the legend back to its designed width.
  in.legendWidth = std::max(kLegendWidth, legendNeed_ * tpp);
  in.legendHeight = picLegendBox->height() * tpp;
  in.statsWidth = kStatsWidth;
  in.statsHeight = kStatsHeight;
  in.resizeButtonLeft = kResizeButtonLeft;
  in.resizeButtonWidth = kResizeButtonWidth;
  in.fabricButtonDown = tb.Button(ToolbarGroup::Display, 1).pressed;
  in.descButtonDown = tb.Button(ToolbarGroup::Display, 2).pressed;
  const PlotFormLayout out = ArrangePlotForm(in);

  auto px = [tpp](double twips) { return static_cast<int>(std::lround(twips / tpp)); };
  auto place = [&](QWidget* w, const TwipRect& r) {
    w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
  };
  if (out.windowHeight) window->resize(window->width(), px(*out.windowHeight));
  if (out.arranged) {
    place(picStereoArea, out.picture);
    tabLayers->setGeometry(0, 0, px(out.tabWidth), px(out.picture.top));
    const int tabs = tabLayers->sizeHint().width();
    // The flag is half as high as the tab strip, at least 6 pixels, and stands 6 pixels after the
    // last tab unless that passes the strip's end. On a strip 24 high and 300 wide, tabs 100 wide
    // put a flag of 12 at 106; tabs 296 wide put it at 288.
    const int side = std::max(6, px(out.picture.top) / 2);
    shpAnnUp->setGeometry(std::min(tabs + 6, std::max(0, px(out.tabWidth) - side)),
                          (px(out.picture.top) - side) / 2, side, side);
    place(txtDescBox, out.desc);
    place(picLegendBox, out.legend);
    place(txtStatsBox[0], out.stats0);
    place(txtStatsBox[1], out.stats1);
    // Placing has just set the layout's widths, so the boxes are widened again for their text.
    for (int box = 0; box <= 1; ++box) FitStatsBox(box);
  }
  // The surface is fitted and scaled even when the layout placed nothing. The ToWidget calls
  // further down depend on both.
  picStereoArea->FitSurface();
  picStereoArea->Surface().Scale(-1100, 1100, 1100, -1100);
  if (!out.arranged) return;
  picLegendBox->FitSurface();
  if (out.legendScaleWidth != 0)
    picLegendBox->Surface().Scale(0, 0, out.legendScaleWidth, out.legendScaleHeight);

  const int lineHeight = txtFabricBox->sizeHint().height();
  const QPoint fabric = picStereoArea->ToWidget(out.fabricLeft, kFabricTop);
  // Position and width follow the picture's units, but the height stays that of a text line
  // whatever the picture's size.
  txtFabricBox->setGeometry(fabric.x(), fabric.y(), picStereoArea->WidthToWidget(out.fabricWidth),
                            lineHeight);
  const QPoint button = picStereoArea->ToWidget(kResizeButtonLeft, kResizeButtonTop);
  cmdResizeButton->setGeometry(button.x(), button.y(),
                               picStereoArea->WidthToWidget(kResizeButtonWidth),
                               cmdResizeButton->sizeHint().height());
  const QPoint number = picStereoArea->ToWidget(out.numBoxLeft, out.numBoxTop);
  lblNumBox->move(number);
  // The layout's decision to hide a box goes into the record and not to the widget, since Mirror
  // sets the widget from the record.
  if (out.hideFabric) c->txtFabricBoxVisible = false;
  if (out.hideDesc) c->txtDescBoxVisible = false;
  Mirror();
}

// Makes the legend higher by the given twips and moves the statistics boxes below it. A growth
// that rounds to no pixels, or a negative one, changes nothing.
void frmPlotForms::GrowLegend(int32_t twips) {
  const int grow = static_cast<int>(std::lround(twips / TwipsPerPixel()));
  if (grow <= 0) return;
  // The legend's scale keeps its unit: its height in units grows with it.
  QImageSurface& s = picLegendBox->Surface();
  // Read before the resize, after which the old units would be spread over the new height. A scale
  // of 1000 units on 200 pixels has 5 to the pixel, so 40 pixels more make it 1200 units.
  const double unitsPerPixel = s.ScaleHeight() / std::max(1, picLegendBox->height());
  picLegendBox->resize(picLegendBox->width(), picLegendBox->height() + grow);
  s.Scale(s.ScaleLeft(), s.ScaleTop(), s.ScaleLeft() + s.ScaleWidth(),
          s.ScaleTop() + unitsPerPixel * picLegendBox->height());
  for (QPlainTextEdit* box : txtStatsBox)
    box->move(box->x(), picLegendBox->geometry().bottom() + 1);
  for (int box = 0; box <= 1; ++box) KeepStatsBoxInside(box);
}

// Sets the legend's width to its text, whose right end is given in pixels, but not below the
// designed width. At 15 twips to the pixel the design gives 160; text ending at 170.2 needs 171 +
// 4 = 175. The result tells whether the width changed, and a shorter text can also make the legend
// narrower again.
bool frmPlotForms::FitLegend(double textRight) {
  // Room for rounding of the glyphs' advances.
  constexpr int kMargin = 4;
  legendNeed_ = static_cast<int>(std::ceil(textRight)) + kMargin;
  const int width =
      std::max(static_cast<int>(std::lround(kLegendWidth / TwipsPerPixel())), legendNeed_);
  if (width == picLegendBox->width()) return false;
  // The legend's scale keeps its unit: its width in units grows with it.
  QImageSurface& s = picLegendBox->Surface();
  const double unitsPerPixel = s.ScaleWidth() / std::max(1, picLegendBox->width());
  picLegendBox->resize(width, picLegendBox->height());
  s.Scale(s.ScaleLeft(), s.ScaleTop(), s.ScaleLeft() + unitsPerPixel * width,
          s.ScaleTop() + s.ScaleHeight());
  constexpr int kEdge = 4;
  // As with the statistics boxes, a legend that is shown asks the window for room to keep four
  // pixels free beside it.
  if (picLegendBox->isVisibleTo(this) && picLegendBox->geometry().right() + kEdge >= this->width())
    if (auto* sub = dynamic_cast<PlotSubWindow*>(parentWidget()))
      sub->WidenForm(picLegendBox->geometry().right() + kEdge + 1);
  return true;
}

void frmPlotForms::ReplotIntoWindowClicked() {
  main_.Run([this] { PressResizeButton(tag_); });
}

// Sends the picture's mouse events to the gesture functions for this plot. Presses and releases go
// through Run, which also shows the changed controls; moves take a lighter way.
void frmPlotForms::OnPictureMouse(PictureMouse event, int16_t button, int16_t modifiers, float x,
                                  float y) {
  auto handle = [=, this] {
    switch (event) {
      case PictureMouse::Down:
        PlotPictureMouseDown(tag_, button, modifiers, x, y);
        break;
      case PictureMouse::Move:
        PlotPictureMouseMove(tag_, button, modifiers, x, y);
        break;
      case PictureMouse::Up:
        PlotPictureMouseUp(tag_, button, modifiers, x, y);
        break;
    }
  };
  if (event == PictureMouse::Move) {
    // Moves come often: only the pictures (a marquee may be drawn on the
    // selection's own plot) and the pointer follow.
    try {
      // A move that fails is passed over. Run would report it in a box, and the next move follows
      // at once.
      handle();
    } catch (const std::exception&) {
    }
    for (QMdiSubWindow* w : main_.Area()->subWindowList())
      if (auto* sub = dynamic_cast<PlotSubWindow*>(w); sub && !sub->Unloaded())
        sub->Form()->picStereoArea->update();
  } else {
    main_.Run(handle);
  }
  // Read after the handler, which may have changed the pointer.
  picStereoArea->setCursor(App().shell.gScreenPointer == kSizeAllPointer ? Qt::SizeAllCursor
                                                                         : Qt::ArrowCursor);
}

// The Delete key reaches the window from the picture (or any part that has no
// use for it) and removes what Edit > Delete would, when the menu offers it.
void frmPlotForms::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && editDelete_ &&
      editDelete_->isEnabled()) {
    // Triggering the menu item takes the same way as choosing it, through Run. Its enabled state
    // is the one Mirror last copied from the record.
    editDelete_->trigger();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The picture boxes accept their own mouse events, so this serves a right click on the form's bare
// parts. Without a current plot no menu pops up.
void frmPlotForms::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && App().plots.gCurrentPlot >= 1)
    mnuView->popup(event->globalPosition().toPoint());
  QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- child window

PlotSubWindow::PlotSubWindow(GeolPlotMain& main, frmPlotForms* form) : main_(main), form_(form) {
  // The form becomes a child of this window: it is deleted with it, and the form's parentWidget
  // gives this window.
  setWidget(form);
  setAttribute(Qt::WA_DeleteOnClose);
}

// Closes in two steps: the shell is asked first and can refuse, then the plot is unloaded. A
// window already marked as unloaded simply closes.
void PlotSubWindow::closeEvent(QCloseEvent* event) {
  if (unloaded_) {
    QMdiSubWindow::closeEvent(event);
    return;
  }
  const int32_t plot = form_->Tag();
  // A close that comes while a pass repaints the windows is not run, and the
  // pass may still be drawing on this window: it stays open.
  bool cancel = true;
  main_.Run([&] { cancel = QueryUnloadPlotForm(plot); });
  if (cancel) {
    event->ignore();
    return;
  }
  // Set before the unloading, so that whatever runs meanwhile takes this window for gone: Resized
  // returns at once and the window lists leave it out.
  unloaded_ = true;
  main_.Run([&] {
    // The surfaces are withdrawn first, so that the unloading finds no picture of this window to
    // draw on.
    SetPlotPicture(plot, nullptr);
    SetLegendPicture(plot, nullptr);
    UnloadPlotForm(plot);
  });
  QMdiSubWindow::closeEvent(event);
}

// Remembers the last geometry of the normal state, for Placement to give while the window is
// minimised or maximised.
void PlotSubWindow::KeepNormalGeometry() {
  if (!isMinimized() && !isMaximized()) normalGeometry_ = geometry();
}

void PlotSubWindow::moveEvent(QMoveEvent* event) {
  QMdiSubWindow::moveEvent(event);
  KeepNormalGeometry();
}

// The window's placement in twips, with state 0 for normal, 1 for minimised and 2 for maximised.
// In the last two states the remembered normal geometry is given, or the present one if none was
// kept. A maximised window whose normal place was 20 pixels from the left gives state 2 and, at 15
// twips to the pixel, left 300.
PlotPlacement PlotSubWindow::Placement(double tpp) const {
  PlotPlacement p;
  p.state = static_cast<int16_t>(isMinimized() ? 1 : isMaximized() ? 2 : 0);
  const QRect g = p.state == 0 || normalGeometry_.isNull() ? geometry() : normalGeometry_;
  p.top = g.y() * tpp;
  p.left = g.x() * tpp;
  p.width = g.width() * tpp;
  p.height = g.height() * tpp;
  return p;
}

// Applies a placement given from outside. From then on WidenForm no longer moves the window to the
// left. Minimised and maximised states are set without regard to the position and size in the
// change.
void PlotSubWindow::Place(const PlotPlacementChange& change, double tpp) {
  keepPlace_ = true;
  if (change.state == 1) {
    showMinimized();
    return;
  }
  if (change.state == 2) {
    showMaximized();
    return;
  }
  // The normal state is restored first, so that the geometry read and changed below is the normal
  // one.
  if (isMinimized() || isMaximized()) showNormal();
  auto px = [tpp](double twips) { return static_cast<int>(std::lround(twips / tpp)); };
  QRect g = geometry();
  // A value missing from the change keeps what the window has. Moving the left or top edge keeps
  // the size, so the order of the four does not matter.
  if (change.left) g.moveLeft(px(*change.left));
  if (change.top) g.moveTop(px(*change.top));
  if (change.width) g.setWidth(std::max(1, px(*change.width)));
  if (change.height) g.setHeight(std::max(1, px(*change.height)));
  setGeometry(g);
}

void PlotSubWindow::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  KeepNormalGeometry();
  // A window not yet shown gets its first size once it shows.
  if (isVisible()) Resized();
}

// Asks the shell what a new size should lead to and applies the size it answers with, if it gives
// one. If Run does not run the command, size stays empty and the window is left alone.
void PlotSubWindow::Resized() {
  if (unloaded_ || sizing_ || !PlotFormOf(form_->Tag())) return;
  const double tpp = main_.TwipsPerPixel();
  const bool normal = !isMinimized() && !isMaximized();
  std::optional<WindowSize> size;
  main_.Run([&] {
    size =
        PlotFormResized(form_->Tag(), {width() * tpp, height() * tpp}, normal, main_.width() * tpp);
  });
  if (size) {
    // The resize below raises resizeEvent, which would come back here; the flag ends that second
    // call at once.
    sizing_ = true;
    resize(static_cast<int>(std::lround(size->width / tpp)),
           static_cast<int>(std::lround(size->height / tpp)));
    sizing_ = false;
    SizedByProgram();
    KeepInsideArea();
  }
}

// The window's frame and title bar are the difference between its size and the form's, and are
// added to what the form needs.
QSize PlotSubWindow::LeastShowingPlot() const {
  return form_->LeastShowingPlot() + (size() - form_->size());
}

// Widens the window so that the form gets the wanted width, as far as the area allows. This is
// done only in the normal state and while the window still has the size in programSize_; a window
// sized otherwise since then is left alone.
void PlotSubWindow::WidenForm(int formWidth) {
  QMdiArea* area = mdiArea();
  const int grow = formWidth - form_->width();
  if (!area || grow <= 0 || isMinimized() || isMaximized() || size() != programSize_) return;
  const int room = area->viewport()->width();
  const int want = width() + grow;
  int left = x();
  // Short of room on the right, a window inside the area moves left, unless it
  // was placed beside another plot.
  if (!keepPlace_ && left + width() <= room && left + want > room)
    left = std::min(left, std::max(0, room - want));
  // In an area 800 wide, a window at 500, 250 wide, that needs 100 more moves to 450 and becomes
  // 350 wide. If it was placed, it stays at 500 and becomes 300 wide. It does not get narrower,
  // even when it already reaches past the area.
  const int wide = std::max(width(), std::min(want, room - left));
  if (left == x() && wide == width()) return;
  sizing_ = true;
  setGeometry(left, y(), wide, height());
  sizing_ = false;
  SizedByProgram();
}

void PlotSubWindow::KeepInsideArea() {
  QMdiArea* area = mdiArea();
  if (!area || isMinimized() || isMaximized()) return;
  const QSize room = area->viewport()->size();
  // The limit at 0 is applied last, so a window larger than the area keeps its top left corner in
  // view: 900 wide in 800 gives -100, then 0.
  const int left = std::max(0, std::min(x(), room.width() - width()));
  const int top = std::max(0, std::min(y(), room.height() - height()));
  if (left != x() || top != y()) move(left, top);
}

// ---------------------------------------------------------------- the plot store's window

PlotFormWindow::~PlotFormWindow() {
  // Deleting the child window sends no close event, so nothing is asked. The form goes with it and
  // withdraws its surfaces in its destructor.
  if (sub_) delete sub_.data();
}

// Makes the window for a plot. The surfaces are registered before LoadPlotForm, and Mirror follows
// it so that the widgets show what the loading left in the record.
void PlotFormWindow::load(int32_t plot) {
  plot_ = plot;
  auto* form = new frmPlotForms(main_, plot);
  auto* sub = new PlotSubWindow(main_, form);
  sub_ = sub;
  SetPlotPicture(plot, &form->picStereoArea->Surface());
  SetLegendPicture(plot, &form->picLegendBox->Surface());
  LoadPlotForm(plot);
  form->Mirror();
  main_.Area()->addSubWindow(sub);
  // The first plot's window is put 50 twips from the top, which is 3 pixels at 15 twips to the
  // pixel; the others stay where the area put them.
  if (plot == 1) sub->move(sub->x(), static_cast<int>(std::lround(50 / main_.TwipsPerPixel())));
  sub->show();
  // Showing the window may already have given it its first size through resizeEvent. If the plot's
  // flag is still set after that, the size is asked for here.
  if (App().plots.gPlotData(plot).FirstResize != kFalse16) sub->Resized();
}

// A closed window can outlive its plot until Qt deletes it, so the pointer alone does not tell.
bool PlotFormWindow::isLoaded() const { return sub_ && !sub_->Unloaded(); }

// The background given becomes the surface's fill colour; its back colour is the fixed grey,
// whatever the caller passes.
void PlotFormWindow::setPictureColours(int32_t background, int32_t foreground) {
  if (!sub_) return;
  QImageSurface& s = sub_->Form()->picStereoArea->Surface();
  s.SetBackColor(kPictureGrey);
  s.SetFillColor(static_cast<Rgb>(background));
  s.SetForeColor(static_cast<Rgb>(foreground));
}

// The record is changed first and the window shown from it. Setting the action directly would be
// undone by the next Mirror.
void PlotFormWindow::setSaveAllEnabled(bool enabled) {
  if (PlotFormControls* c = PlotFormOf(plot_)) c->mnuFileSave[2].enabled = enabled;
  if (sub_) sub_->Form()->Mirror();
}

void PlotFormWindow::setRecentFiles(const std::vector<std::string>& paths) {
  if (PlotFormControls* c = PlotFormOf(plot_)) c->mnuFilePrevious = RecentFileItems(paths);
  if (sub_) sub_->Form()->Mirror();
}

void PlotFormWindow::arrange() {
  if (sub_) sub_->Form()->Arrange();
}

void PlotFormWindow::drawFrame() {
  if (!sub_) return;
  DrawPlotFrame();
  sub_->Form()->picStereoArea->update();
}

// True means that the window is gone or closing. A refusal in closeEvent ignores the event, and
// Qt's close then returns false.
bool PlotFormWindow::close() {
  if (!sub_ || sub_->Unloaded()) return true;
  return sub_->close();
}

}  // namespace tv
