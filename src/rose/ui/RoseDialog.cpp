/*
 * Builds the rose settings window in code and keeps it in step with a model that holds every
 * setting. User actions travel one way: a widget's signal or focus change calls an operation of
 * the model. State travels back through Refresh, which copies the model's controls into the
 * widgets while refreshing_ is set, so that values shown by the program are not taken for the
 * user's. The constructor needs the model before it builds the three tab pages, and attaches
 * itself as the model's view only when all widgets exist. The many indexed widget arrays share
 * their numbering with the model's accessors.
 */
#include "rose/ui/RoseDialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>

#include "AppState.h"
#include "platform/qt/ScreenPlace.h"
#include "platform/qt/Text1252.h"
#include "rose/ui/ClassRowWidgets.h"

namespace tv {

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 446;
// The model gives small vertical offsets in twips; at 1440 twips and 96 pixels to the inch, one
// pixel is 15 twips.
constexpr int kTwipsPerPixel = 15;
// Class rows in the limit frames: row 1 at the bottom, row 11 above the tenth.
constexpr int kRowHeight = 20;
constexpr int kFrameTitle = 18;
// The row that RowTop puts directly under the frame title; higher row numbers would run into the
// title.
constexpr int kTopRow = 11;
constexpr int kLimitWidth = 44;
constexpr int kPreviewWidth = 26;
constexpr int kPreviewHeight = 14;

// Rows count upwards while y grows downwards, so the row is subtracted from the top row: row 11
// gives 18, row 1 gives 18 + 10 * 20 = 218. Row 0 is valid too and gives 238, a place the fill
// previews use.
int RowTop(int row) { return kFrameTitle + (kTopRow - row) * kRowHeight; }

// The fields follow the order of ClassRowLayout. The row label starts at 6 + 44 + 2 = 52 and is 8
// wide, so it ends at 60 and fits the gap between the first column of boxes, which ends at 50, and
// the second, which starts at 62.
constexpr ClassRowLayout kLimitRows{
    RowTop,     kLimitWidth,
    kRowHeight, 6 + kLimitWidth + 2,
    8,          "QLineEdit { background: #e0e0e0; color: #000040; }"};

using mirror::Indexed;
using mirror::Place;
using mirror::ShowCombo;
using mirror::ShowText;

void ShowButton(QAbstractButton* button, const RoseControl& state, bool outsideText = false) {
  mirror::ShowButton(button, state, outsideText);
}

// Refresh and eventFilter walk this list and use each setting's numeric value as an index into
// their own local arrays of boxes and sliders. Those arrays must therefore follow the values of
// RoseSetting; a new setting needs an entry here and in each of them.
constexpr RoseSetting kSettings[] = {RoseSetting::SectSize, RoseSetting::StartAz,
                                     RoseSetting::SectorWidth, RoseSetting::ZeroCircle};

}  // namespace

// ---------------------------------------------------------------- pattern box

RosePatternBox::RosePatternBox(int width, int height, QWidget* parent)
    : QWidget(parent), surface_(width, height) {
  // The widget has the fixed size of its surface and the scale spans the same numbers, so drawing
  // coordinates on the surface are widget pixels.
  setFixedSize(width, height);
  surface_.Scale(0, 0, width, height);
}

// Painting only copies the stored image. Whoever draws on the surface must call update()
// afterwards, as ShowPreviews does, or the old picture stays on screen.
void RosePatternBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_.Image());
}

// Other buttons are ignored, and so is a double click while no handler has been set.
void RosePatternBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && doubleClicked) doubleClicked();
}

// ---------------------------------------------------------------- window

frmRoseDiag::frmRoseDiag(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  RoseDialog();
  // Must be set before the first Build call, because the pages use the model while they are being
  // built: SettingSlider reads the range of each slider from it.
  model_ = App().rose.roseDialog;
  setObjectName("frmRoseDiag");
  // Showing the window leaves the activation, and with it the keyboard, where it was.
  setAttribute(Qt::WA_ShowWithoutActivating);
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
  setFixedSize(kWidth, kHeight);

  // The tabs end at 4 + 398 = 402, which leaves the strip below them for the two buttons, at 408
  // to 436 of the 446 pixels.
  tabRose = Place(new QTabWidget(this), 4, 4, kWidth - 8, kHeight - 48);
  tabRose->setObjectName("tabRose");
  tabRose->addTab(BuildTypePage(), "Rose Type");
  tabRose->addTab(BuildClassPage(), "Classified Rose");
  tabRose->addTab(BuildStylePage(), "Rose Style");
  // Connected after the pages are added, since a tab widget emits currentChanged when it gets its
  // first tab. The guard keeps the tab change that Refresh makes from going back to the model as a
  // user's choice.
  connect(tabRose, &QTabWidget::currentChanged, this, [this](int tab) {
    if (!refreshing_) model_->SelectTab(tab);
  });

  cmdPreferences = Place(new QPushButton("Fill Preferences...", this), 8, kHeight - 38, 130, 28);
  cmdPreferences->setObjectName("cmdPreferences");
  connect(cmdPreferences, &QPushButton::clicked, this, [this] { model_->ClickPreferences(); });
  cmdRoseGo = Place(new QPushButton("GO", this), kWidth - 104, kHeight - 38, 96, 28);
  cmdRoseGo->setObjectName("cmdRoseGo");
  cmdRoseGo->setToolTip("Plot rose using these settings");
  connect(cmdRoseGo, &QPushButton::clicked, this, [this] { model_->ClickGo(); });

  // Attaching comes last because the model can call the view from here on, and Refresh uses most
  // widgets without a null check.
  model_->AttachView(this);
  App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rose)] = this;
}

frmRoseDiag::~frmRoseDiag() {
  ToolDialogWindow*& slot =
      App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rose)];
  // The slot is cleared only while it still names this window, so that a window registered there
  // in the meantime keeps its entry. Detaching from the model below then keeps it from calling a
  // destroyed view.
  if (slot == this) slot = nullptr;
  if (model_) model_->AttachView(nullptr);
}

// The index is both the slot in lblRoseDialog and the number under which Refresh asks the model
// for the text, so the two must agree. Numbers that no page asks for have no label, and Refresh
// passes over them.
QLabel* frmRoseDiag::Label(int index, QWidget* parent, int x, int y, int width) {
  return lblRoseDialog[static_cast<std::size_t>(index)] =
             mirror::PlainLabel(parent, "lblRoseDialog", index, x, y, width);
}

QGroupBox* frmRoseDiag::Frame(int index, QWidget* parent, int x, int y, int width, int height) {
  auto* frame = Place(new QGroupBox(parent), x, y, width, height);
  frame->setObjectName(Indexed("fraRoseDialog", index));
  fraRoseDialog[static_cast<std::size_t>(index)] = frame;
  return frame;
}

// With Qt's own exclusion switched off below, a click does not clear the other buttons of the
// group. They follow when Refresh shows each button the state that the model holds for it.
QRadioButton* frmRoseDiag::Option(QWidget* parent, const char* name, int index, int x, int y,
                                  int width) {
  auto* option = Place(new QRadioButton(parent), x, y, width, 20);
  option->setObjectName(Indexed(name, index));
  // The dialog decides which option of a group is selected.
  option->setAutoExclusive(false);
  return option;
}

// Relies on ChoiceCombo returning an editable combo. One without a line edit would give null from
// lineEdit(), which is used both here and by the callers that wire the typed text.
QComboBox* frmRoseDiag::Combo(QWidget* parent, const char* name, int x, int y, int width,
                              const char* tip) {
  QComboBox* combo = mirror::ChoiceCombo(parent, x, y, width, tip);
  combo->setObjectName(name);
  // The combo takes the focus for its line edit (its focus proxy), so the
  // focus events reach the combo; entering is watched on both.
  combo->installEventFilter(this);
  combo->lineEdit()->installEventFilter(this);
  return combo;
}

// Typing goes to the model through the wired edit, while entering and leaving the box are noticed
// by eventFilter, which finds the setting by comparing pointers. A box made here therefore also
// needs its place in the array that eventFilter searches.
QLineEdit* frmRoseDiag::SettingBox(RoseSetting setting, QWidget* parent, int x, int y, int width,
                                   const char* name, const char* tip) {
  auto* edit = Place(new QLineEdit(parent), x, y, width, 22);
  edit->setObjectName(name);
  edit->setToolTip(tip);
  edit->installEventFilter(this);
  wiring_.Edit(
      edit, [setting](RoseDialogModel& m, const std::string& text) { m.SetText(setting, text); });
  return edit;
}

QSlider* frmRoseDiag::SettingSlider(RoseSetting setting, QWidget* parent, int x, int y, int width,
                                    const char* name, const char* tip, int largeStep, int smallStep,
                                    int tick) {
  auto* slider = Place(new QSlider(Qt::Horizontal, parent), x, y, width, 24);
  slider->setObjectName(name);
  if (tip) slider->setToolTip(tip);
  // The range is set before valueChanged is connected. A minimum above 0 makes setRange move the
  // slider's initial value and emit the signal, which would otherwise reach the model as a move by
  // the user.
  const RoseSlider& range = model_->Slider(setting);
  slider->setRange(range.min, range.max);
  slider->setPageStep(largeStep);
  slider->setSingleStep(smallStep);
  slider->setTickInterval(tick);
  slider->setTickPosition(QSlider::TicksBelow);
  // Only the user's moves reach the dialog; its own settings come from Refresh.
  connect(slider, &QSlider::valueChanged, this, [this, setting](int value) {
    if (!refreshing_) model_->MoveSlider(setting, value);
  });
  return slider;
}

QWidget* frmRoseDiag::BuildTypePage() {
  auto* page = new QWidget;
  page->setObjectName(Indexed("tabFrameRose", 0));

  auto* types = Place(new QGroupBox("Rose Type", page), 6, 6, 250, 262);
  types->setObjectName("SSFrame1");
  const char* typeTips[] = {
      "Data frequency plotted against direction",
      "Cum. \"length\" plotted against direction",
      "Mean \"length\" per sector plotted against direction",
      "\"length\" variance per sector plotted against direction",
      "Mean wind speed plotted against direction",
      "Wind energy x mean wind frequency plotted against direction",
      "Overlaid wind rose (enrgy x frequency on mean wind speed on mean wind frequency",
      "Cum. \"length\" plot overlaid on frequency",
      "Cum. \"length\" plot overlaid on mean \"length\" per sector"};
  // The tips are indexed by option, so kRoseTypeOptions must not exceed their nine entries. With
  // nine options the last stands at 20 + 8 * 24 = 212 and ends at 232, just above the sector size
  // message at 238.
  for (int i = 0; i < kRoseTypeOptions; ++i) {
    QRadioButton* option = Option(types, "optRoseType", i, 8, 20 + i * 24, 236);
    option->setToolTip(typeTips[i]);
    wiring_.Click(option, [i](RoseDialogModel& m) { m.ClickRoseType(i); });
    optRoseType[static_cast<std::size_t>(i)] = option;
  }
  lblCheckSectorSize = Place(new QLabel(types), 8, 238, 236, 18);
  lblCheckSectorSize->setObjectName("lblCheckSectorSize");
  lblCheckSectorSize->setTextFormat(Qt::PlainText);

  QGroupBox* classified = Frame(3, page, 6, 272, 250, 92);
  const char* classifTips[] = {nullptr, "Rose sectors, classed by \"length\" ranges",
                               "Rose sectors, classed by \"type\" ranges"};
  for (int i = 0; i < 3; ++i) {
    QRadioButton* option = Option(classified, "optRoseClassif", i, 8, 20 + i * 22, 236);
    if (classifTips[i]) option->setToolTip(classifTips[i]);
    wiring_.Click(option, [i](RoseDialogModel& m) { m.ClickRoseClassif(i); });
    optRoseClassif[static_cast<std::size_t>(i)] = option;
  }

  QGroupBox* shapeFrame = Frame(2, page, 262, 6, 198, 132);
  shapeFrame->setTitle("Rose Shape");
  for (int i = 0; i < kRoseShapeOptions; ++i) {
    QRadioButton* option = Option(shapeFrame, "optRoseOptions", i, 8, 18 + i * 22, 180);
    wiring_.Click(option, [i](RoseDialogModel& m) { m.ClickRoseShape(i); });
    optRoseOptions[static_cast<std::size_t>(i)] = option;
  }

  // The sector size can be given as a count in the combo, as an angle in the box or by the slider.
  // None of the three sets the others directly: each reports to the model, and Refresh brings the
  // rest into line.
  QGroupBox* sectors = Frame(1, page, 262, 142, 198, 100);
  sectors->setTitle("Sector Size");
  Label(3, sectors, 8, 24, 50);
  cboNumSectors = Combo(sectors, "cboNumSectors", 60, 20, 60, "Select  or enter no of sectors");
  wiring_.Edit(cboNumSectors->lineEdit(),
               [](RoseDialogModel& m, const std::string& text) { m.SetNumSectorsText(text); });
  wiring_.Pick(cboNumSectors, [](RoseDialogModel& m, int entry) { m.PickNumSectors(entry); });
  txtRoseSectSize = SettingBox(RoseSetting::SectSize, sectors, 128, 20, 60, "txtRoseSectSize",
                               "Enter sector angular width in degrees");
  sldRoseSectSize = SettingSlider(RoseSetting::SectSize, sectors, 8, 54, 182, "sldRoseSectSize",
                                  nullptr, 71, 2, 20);

  auto* start = Place(new QGroupBox("Start Azimuth", page), 262, 246, 198, 84);
  start->setObjectName("SSPanel3");
  txtRoseStartAz = SettingBox(RoseSetting::StartAz, start, 8, 20, 60, "txtRoseStartAz",
                              "Enter the starting azimuth for defining the sectors");
  sldRoseStartAz = SettingSlider(RoseSetting::StartAz, start, 8, 50, 182, "sldRoseStartAz",
                                 "Set azimuth of start of first sector", 144, 2, 30);
  return page;
}

QWidget* frmRoseDiag::BuildClassPage() {
  auto* page = new QWidget;
  QGroupBox* ranges = Frame(4, page, 6, 6, 454, 358);

  Label(7, ranges, 8, 20, 140);
  Label(20, ranges, 8, 38, 66);
  Label(19, ranges, 78, 38, 76);
  const char* countTips[] = {"Select base number of classes EXCLUDING excess value classes",
                             "Select base number of classes EXCLUDING excess value class"};
  // The two combos stand at 8 and 78. The blank name passed to Combo is replaced at once by the
  // indexed one.
  for (int set = 0; set < 2; ++set) {
    QComboBox* combo = Combo(ranges, "", 8 + set * 70, 54, 60, countTips[set]);
    combo->setObjectName(Indexed("cboNumClasses", set));
    WireCountCombo(wiring_, combo, set);
    cboNumClasses[static_cast<std::size_t>(set)] = combo;
  }
  Label(5, ranges, 8, 86, 140);
  cboRange = Combo(ranges, "cboRange", 8, 102, 140, "Select procedure for selecting ranges");
  Label(6, ranges, 8, 132, 140);
  cboType = Combo(ranges, "cboType", 8, 148, 140, "Select procedure for selecting classes");
  WireProcedureCombos(wiring_, cboRange, cboType);
  chkTypeNumeric = Place(new QCheckBox(ranges), 8, 180, 140, 20);
  chkTypeNumeric->setObjectName("chkTypeNumeric");
  chkTypeNumeric->setToolTip("Check to retain excess values as separate class");
  wiring_.Click(chkTypeNumeric, [](RoseDialogModel& m) { m.ClickTypeNumeric(); });
  chkCaseSensitive = Place(new QCheckBox(ranges), 8, 202, 140, 20);
  chkCaseSensitive->setObjectName("chkCaseSensitive");
  chkCaseSensitive->setToolTip("Check to retain excess values as separate class");
  wiring_.Click(chkCaseSensitive, [](RoseDialogModel& m) { m.ClickCaseSensitive(); });

  // The height reaches from the frame's top to just below row 1: 218 + 20 + 6 = 244. The width
  // holds two columns of boxes with a gap of 12 for the row label: 6 + 44 + 12 + 44 + 6 = 112.
  const int limitHeight = RowTop(1) + kRowHeight + 6;
  const int limitFrameWidth = 6 + kLimitWidth + 12 + kLimitWidth + 6;
  QGroupBox* values = Frame(5, ranges, 156, 16, limitFrameWidth, limitHeight);
  BuildLimitRows(values, false);

  // The class numbers and the fill of each class, beside the rows.
  QGroupBox* numbers =
      Place(new QGroupBox(ranges), 156 + limitFrameWidth + 4, 16, 52, limitHeight + 24);
  numbers->setObjectName(Indexed("fraClassifDialog", 10));
  // The label numbers have a gap, so row k takes its number from this table: row 2 is 1 but row 3
  // is 9. The table has ten entries, and kRoseClassRows must not exceed that.
  const int labelIndex[] = {0, 1, 9, 10, 11, 12, 13, 14, 15, 16};
  for (int k = 1; k <= kRoseClassRows; ++k) {
    auto* number = Place(new QLabel(QString::number(k), numbers), 4, RowTop(k) + 2, 16, 16);
    number->setObjectName(Indexed("lblDialog", labelIndex[k - 1]));
  }
  // This frame starts at 292 and so covers the right part of the numbers frame, which runs from
  // 272 to 324. The numbers themselves end at 292 and stay visible. Being created later, this
  // frame lies on top.
  QGroupBox* previews =
      Frame(11, ranges, 156 + limitFrameWidth + 24, 16, kPreviewWidth + 8, limitHeight + 24);
  // Preview 0 has no class number beside it; it stands under row 1, at RowTop(0) + 3 = 241, and
  // ends at 255. The 24 pixels added to the frame height make room for it, as a frame of 244 would
  // cut it off.
  for (int i = 0; i < kRosePreviews; ++i) {
    auto* box = new RosePatternBox(kPreviewWidth, kPreviewHeight, previews);
    box->move(4, RowTop(i) + 3);
    box->setObjectName(Indexed("picPlotBox", i));
    box->setToolTip("Double click to change the fill patterns");
    // The index is captured by value because the handler runs long after the loop. Refresh follows
    // the model's call so that a changed fill is redrawn.
    box->doubleClicked = [this, i] {
      model_->DoubleClickPreview(i);
      Refresh();
    };
    picPlotBox[static_cast<std::size_t>(i)] = box;
  }

  const int typesLeft = 156 + limitFrameWidth + 24 + kPreviewWidth + 14;
  QGroupBox* typeRanges = Frame(6, ranges, typesLeft, 16, limitFrameWidth, limitHeight);
  BuildLimitRows(typeRanges, true);
  // The type names take exactly the rectangle of the type ranges, starting at 332. Which of the
  // two frames is seen depends on the visible flags that Refresh takes from the model for frames 6
  // and 7.
  QGroupBox* typeNames = Frame(7, ranges, typesLeft, 16, limitFrameWidth, limitHeight);
  tv::BuildTypeNames(wiring_, typeNames, kLimitRows, 6, limitFrameWidth - 12, txtType);

  chkShowOthers[0] =
      Place(new QCheckBox(ranges), 156, 16 + limitHeight + 4, limitFrameWidth + 40, 20);
  chkShowOthers[0]->setToolTip("Check to retain excess low values as separate class");
  chkShowOthers[2] =
      Place(new QCheckBox(ranges), typesLeft, 16 + limitHeight + 4, limitFrameWidth + 40, 20);
  chkShowOthers[2]->setToolTip("Check to retain excess values as separate class");
  // Boxes 1 and 3 come from the two BuildLimitRows calls above and 0 and 2 from the lines just
  // before, so this loop can run only after all of them.
  for (int i = 0; i < 4; ++i) {
    QCheckBox* check = chkShowOthers[static_cast<std::size_t>(i)];
    check->setObjectName(Indexed("chkShowOthers", i));
    wiring_.Click(check, [i](RoseDialogModel& m) { m.ClickShowOthers(i); });
  }
  return page;
}

// Builds one limit frame with the shared template, choosing the arrays for type or value ranges,
// and passes this window as the event filter so that focus changes in the boxes reach eventFilter.
// It also makes the check box for excess high values, number 3 for types and 1 for values. The
// frame must already have its final width. The check box's place here is provisional, because
// ShowLimitRows moves it.
void frmRoseDiag::BuildLimitRows(QGroupBox* frame, bool types) {
  if (types)
    tv::BuildLimitRows(wiring_, this, frame, true, kLimitRows, txtTypeRange, lblTypes);
  else
    tv::BuildLimitRows(wiring_, this, frame, false, kLimitRows, txtRange, lblRanges);
  const int high = types ? 3 : 1;
  auto* check = Place(new QCheckBox(frame), 6, RowTop(kTopRow), frame->width() - 8, 20);
  check->setToolTip("Check to retain excess high values as separate class");
  chkShowOthers[static_cast<std::size_t>(high)] = check;
}

QWidget* frmRoseDiag::BuildStylePage() {
  auto* page = new QWidget;
  QGroupBox* histogram = Frame(12, page, 6, 6, 220, 80);
  // A child of frame 12, so its two options disappear whenever frame 12 is hidden, whatever its
  // own visible flag says.
  QGroupBox* segments = Frame(8, histogram, 8, 18, 204, 56);
  const char* segTips[] = {"Use simple sector patterned divisions for classes",
                           "Use discrete increasing sector widths for classes"};
  for (int i = 0; i < 2; ++i) {
    QRadioButton* option = Option(segments, "optSegShape", i, 8, 16 + i * 18, 190);
    option->setToolTip(segTips[i]);
    wiring_.Click(option, [i](RoseDialogModel& m) { m.ClickSegShape(i); });
    optSegShape[static_cast<std::size_t>(i)] = option;
  }

  QGroupBox* zero = Frame(14, page, 6, 90, 220, 70);
  txtZeroCircle = SettingBox(RoseSetting::ZeroCircle, zero, 8, 22, 36, "txtZeroCircle",
                             "Set the %age width of the histogram sectors");
  Label(23, zero, 46, 25, 14);
  sldrZeroCircle =
      SettingSlider(RoseSetting::ZeroCircle, zero, 66, 20, 146, "sldrZeroCircle",
                    "Set the %age width of the central blank zero area of the plot", 5, 1, 5);
  Label(24, zero, 66, 46, 20);
  Label(25, zero, 194, 46, 20);

  QGroupBox* width = Frame(13, page, 6, 164, 220, 70);
  txtSectorWidth = SettingBox(RoseSetting::SectorWidth, width, 8, 22, 36, "txtSectorWidth",
                              "Set the %age width of the histogram sectors");
  Label(4, width, 46, 25, 14);
  sldrSectorWidth = SettingSlider(RoseSetting::SectorWidth, width, 66, 20, 146, "sldrSectorWidth",
                                  "Set the %age width of the histogram sectors", 18, 10, 20);
  Label(22, width, 66, 46, 20);
  Label(21, width, 190, 46, 24);

  chkRoseWeight = Place(new QCheckBox(page), 8, 240, 100, 20);
  chkRoseWeight->setObjectName("chkRoseWeight");
  chkRoseWeight->setToolTip("Sector lengths have equal area weighting (not advisable!)");
  wiring_.Click(chkRoseWeight, [](RoseDialogModel& m) { m.ClickRoseWeight(); });
  Label(26, page, 106, 242, 110);

  QGroupBox* styles = Frame(9, page, 6, 266, 220, 96);
  for (int i = 0; i < 4; ++i) {
    QRadioButton* option = Option(styles, "optHistStyle", i, 8, 18 + i * 19, 200);
    wiring_.Click(option, [i](RoseDialogModel& m) { m.ClickHistStyle(i); });
    optHistStyle[static_cast<std::size_t>(i)] = option;
  }

  QGroupBox* scale = Frame(0, page, 232, 6, 228, 104);
  chkRoseOuterCircle = Place(new QCheckBox(scale), 8, 20, 200, 20);
  chkRoseOuterCircle->setObjectName("chkRoseOuterCircle");
  chkRoseOuterCircle->setToolTip("Flags whether a circle will be drawn around rose plot");
  wiring_.Click(chkRoseOuterCircle, [](RoseDialogModel& m) { m.ClickOuterCircle(); });
  const char* scaleTips[] = {"Use concentric circles for scale",
                             "Use tick marks along axis for scale"};
  for (int i = 0; i < 2; ++i) {
    QRadioButton* option = Option(scale, "optScale", i, 8 + i * 100, 44, 96);
    option->setToolTip(scaleTips[i]);
    wiring_.Click(option, [i](RoseDialogModel& m) { m.ClickScale(i); });
    optScale[static_cast<std::size_t>(i)] = option;
  }
  auto* interval = Place(new QLabel("Interval:", scale), 8, 74, 56, 16);
  interval->setObjectName(Indexed("lblPlotstyle", 4));
  cboScaleInt = Combo(scale, "cboScaleInt", 70, 70, 70,
                      "Pick or enter scale interval (no more than 4 characters)");
  // Typed text and list choices reach the model by separate calls, the first with the string and
  // the second with the entry's position in the list.
  wiring_.Edit(cboScaleInt->lineEdit(),
               [](RoseDialogModel& m, const std::string& text) { m.SetScaleIntervalText(text); });
  wiring_.Pick(cboScaleInt, [](RoseDialogModel& m, int entry) { m.PickScaleInterval(entry); });

  BuildBias(page);
  return page;
}

void frmRoseDiag::BuildBias(QWidget* page) {
  auto* holder = Place(new QWidget(page), 232, 114, 228, 190);
  holder->setObjectName(Indexed("tabFrameRose", 1));
  fraBias = Place(new QGroupBox("Terzaghi bias correction", holder), 0, 0, 228, 186);
  fraBias->setObjectName("fraBias");
  for (int i = 0; i < 4; ++i) {
    // Fills a grid of two by two column by column: i / 2 is the column and i % 2 the row. Option 1
    // stands at (8, 42) and option 2 at (112, 20).
    QRadioButton* option = Option(fraBias, "optBias", i, 8 + (i / 2) * 104, 20 + (i % 2) * 22, 100);
    wiring_.Click(option, [i](RoseDialogModel& m) { m.ClickBias(i); });
    optBias[static_cast<std::size_t>(i)] = option;
  }
  chkBiasAppended = Place(new QCheckBox(fraBias), 8, 70, 104, 20);
  chkBiasAppended->setObjectName("chkBiasAppended");
  wiring_.Click(chkBiasAppended, [](RoseDialogModel& m) { m.ClickBiasAppended(); });
  lblBiasLine = Place(new QLabel(fraBias), 112, 72, 108, 16);
  lblBiasLine->setObjectName("lblBiasLine");
  auto* line = Place(new QFrame(fraBias), 8, 96, 212, 2);
  line->setFrameShape(QFrame::HLine);
  line->setObjectName("Line1");
  Label(1, fraBias, 8, 104, 100);
  Label(0, fraBias, 8, 122, 100);
  Label(2, fraBias, 120, 122, 100);
  // Boxes 0 and 1 stand side by side under label 0, and box 2 stands under label 2. The event
  // filter set on each tells the model when a box is left.
  const int lefts[] = {8, 58, 120};
  for (int i = 0; i < 3; ++i) {
    auto* edit = Place(new QLineEdit(fraBias), lefts[i], 142, 44, 22);
    edit->setObjectName(Indexed("txtBias", i));
    edit->installEventFilter(this);
    wiring_.Edit(edit,
                 [i](RoseDialogModel& m, const std::string& text) { m.SetBiasText(i, text); });
    txtBias[static_cast<std::size_t>(i)] = edit;
  }
}

// ---------------------------------------------------------------- showing the model

void frmRoseDiag::ShowLimitRows(bool types) {
  // Turns the model's column, row and rise into a point. The rise is rounded to the nearest pixel
  // and moves the box up: 20 twips give (20 + 7) / 15 = 1 pixel, 30 give 2. Column 1 starts at 6 +
  // 56 = 62. The rounding holds for rises of 0 or more, since integer division cuts towards zero.
  const auto place = [](const RoseBox& state) {
    return QPoint(6 + state.column * (kLimitWidth + 12),
                  RowTop(state.row) - (state.riseTwips + kTwipsPerPixel / 2) / kTwipsPerPixel);
  };
  if (types)
    tv::ShowLimitRows(*model_, true, txtTypeRange, lblTypes, place);
  else
    tv::ShowLimitRows(*model_, false, txtRange, lblRanges, place);
  QCheckBox* high = chkShowOthers[types ? 3 : 1];
  // Its bottom stands 30 twips above the last class's lower limit.
  const int lastRow = std::min(model_->HighCheckRow(types ? 1 : 0) - 1, kRoseClassRows);
  high->move(6, std::max(RowTop(lastRow) - high->height() - 2, 14));
}

// Redraws each sample into its surface, then asks for a repaint with update(). The colours and the
// fill style are set before the calls that use them. The box runs to width - 1 and height - 1,
// that is 25 and 13, so that its black outline falls inside the image.
void frmRoseDiag::ShowPreviews() {
  for (int i = 0; i < kRosePreviews; ++i) {
    const RoseFillPreview& p = model_->picPlotBox(i);
    RosePatternBox* box = picPlotBox[static_cast<std::size_t>(i)];
    QImageSurface& s = box->Surface();
    s.SetBackColor(p.back);
    s.Cls();
    s.SetFillStyle(p.style);
    s.SetFillColor(p.fill);
    s.Box(0, 0, kPreviewWidth - 1, kPreviewHeight - 1, kBlack);
    box->update();
  }
}

// Copies the model's whole state into the widgets, without working out what changed. The flag is
// set first and cleared in the last line, so an early return added in between would leave the
// sliders, the tabs and the focus handling dead. The model is only read here.
void frmRoseDiag::Refresh() {
  refreshing_ = true;
  const RoseDialogModel& m = *model_;
  setWindowTitle(FromCoreWithNames(m.Caption()));
  if (tabRose->currentIndex() != m.Tab()) tabRose->setCurrentIndex(m.Tab());
  for (int i = 0; i < kRoseFrames; ++i) {
    QGroupBox* frame = fraRoseDialog[static_cast<std::size_t>(i)];
    // Some numbers have no frame: 10, for one, is not made by any of the page builders.
    if (!frame) continue;
    const RoseControl& state = m.fraRoseDialog(i);
    // Frames 1 and 2 carry their panel's heading.
    if (i != 1 && i != 2)
      frame->setTitle(i >= 5 && i <= 7 ? mirror::OutsideText(state.caption)
                                       : FromCore(state.caption));
    frame->setVisible(state.visible);
  }
  for (int i = 0; i < kRoseLabels; ++i) {
    QLabel* label = lblRoseDialog[static_cast<std::size_t>(i)];
    if (!label) continue;
    const RoseControl& state = m.lblRoseDialog(i);
    label->setText(FromCore(state.caption));
    label->setEnabled(state.enabled);
  }
  for (int i = 0; i < 3; ++i)
    ShowButton(optRoseClassif[static_cast<std::size_t>(i)], m.optRoseClassif(i), i > 0);
  for (int i = 0; i < kRoseShapeOptions; ++i)
    ShowButton(optRoseOptions[static_cast<std::size_t>(i)], m.optRoseOptions(i));
  for (int i = 0; i < kRoseTypeOptions; ++i)
    ShowButton(optRoseType[static_cast<std::size_t>(i)], m.optRoseType(i));
  lblCheckSectorSize->setText(FromCore(m.lblCheckSectorSize().caption));
  lblCheckSectorSize->setVisible(m.lblCheckSectorSize().visible);
  ShowCombo(cboNumSectors, m.cboNumSectors());
  QLineEdit* boxes[] = {txtRoseSectSize, txtRoseStartAz, txtSectorWidth, txtZeroCircle};
  QSlider* sliders[] = {sldRoseSectSize, sldRoseStartAz, sldrSectorWidth, sldrZeroCircle};
  for (RoseSetting setting : kSettings) {
    const auto i = static_cast<std::size_t>(setting);
    ShowText(boxes[i], m.Box(setting));
    // setValue emits valueChanged when the value differs. The handler sees refreshing_ and drops
    // it; otherwise showing a value would come back to the model as a slider move.
    sliders[i]->setValue(m.Slider(setting).value);
  }
  for (int set = 0; set < 2; ++set)
    ShowCombo(cboNumClasses[static_cast<std::size_t>(set)], m.cboNumClasses(set));
  ShowCombo(cboRange, m.cboRange());
  ShowCombo(cboType, m.cboType());
  ShowLimitRows(false);
  ShowLimitRows(true);
  // The type names are numbered from 1, as the array is filled by BuildTypeNames; slot 0 has no
  // widget and must not be touched.
  for (int box = 1; box <= kRoseTypeBoxes; ++box)
    ShowText(txtType[static_cast<std::size_t>(box)], m.txtType(box));
  for (int i = 0; i < 4; ++i)
    ShowButton(chkShowOthers[static_cast<std::size_t>(i)], m.chkShowOthers(i));
  ShowButton(chkTypeNumeric, m.chkTypeNumeric());
  ShowButton(chkCaseSensitive, m.chkCaseSensitive());
  for (int i = 0; i < 2; ++i)
    ShowButton(optSegShape[static_cast<std::size_t>(i)], m.optSegShape(i));
  ShowButton(chkRoseOuterCircle, m.chkRoseOuterCircle());
  for (int i = 0; i < 2; ++i) ShowButton(optScale[static_cast<std::size_t>(i)], m.optScale(i));
  ShowCombo(cboScaleInt, m.cboScaleInt());
  for (int i = 0; i < 4; ++i)
    ShowButton(optHistStyle[static_cast<std::size_t>(i)], m.optHistStyle(i));
  ShowButton(chkRoseWeight, m.chkRoseWeight());
  // Disabling a group box disables everything inside it, so the options and boxes below can be
  // used only while both the frame and their own state are enabled.
  fraBias->setEnabled(m.fraBias().enabled);
  for (int i = 0; i < 4; ++i) ShowButton(optBias[static_cast<std::size_t>(i)], m.optBias(i));
  ShowButton(chkBiasAppended, m.chkBiasAppended());
  lblBiasLine->setText(FromCore(m.lblBiasLine().caption));
  lblBiasLine->setEnabled(m.lblBiasLine().enabled);
  for (int i = 0; i < 3; ++i) ShowText(txtBias[static_cast<std::size_t>(i)], m.txtBias(i));
  ShowPreviews();
  refreshing_ = false;
}

// ---------------------------------------------------------------- window

void frmRoseDiag::PlaceWindow() {
  const QScreen* screen = QApplication::primaryScreen();
  // Without a screen the window stays where it is.
  if (!screen) return;
  const QRect area = screen->geometry();
  // Puts the corner two thirds across and a quarter down the primary screen: (1280, 270) on one of
  // 1920 by 1080 that starts at the origin. The screen's own left and top are added because
  // positions are counted over the whole desktop.
  MoveOnScreen(this, QPoint(area.left() + area.width() * 2 / 3, area.top() + area.height() / 4));
}

void frmRoseDiag::ShowView() {
  // The minimised state is cleared first, since show() alone would bring the window back still
  // minimised. The other state bits are kept.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
}

void frmRoseDiag::HideView() { hide(); }

void frmRoseDiag::Beep() { QApplication::beep(); }

// Moves the keyboard to the box of a setting; None leaves the focus alone. A focus that really
// moves comes back through eventFilter, which calls FocusBox on the model and then Refresh.
void frmRoseDiag::GiveFocus(RoseFocus control) {
  QLineEdit* edit = nullptr;
  switch (control) {
    case RoseFocus::SectSize:
      edit = txtRoseSectSize;
      break;
    case RoseFocus::StartAz:
      edit = txtRoseStartAz;
      break;
    case RoseFocus::SectorWidth:
      edit = txtSectorWidth;
      break;
    case RoseFocus::ZeroCircle:
      edit = txtZeroCircle;
      break;
    case RoseFocus::None:
      break;
  }
  if (edit) edit->setFocus();
}

// Hiding, showing again and unloading are asked of the model, so that its state stays right,
// whereas HideView and ShowView act on the widget itself. Calling hide() here would leave the
// model unaware of it.
void frmRoseDiag::HideWindow() { model_->Hide(); }

void frmRoseDiag::ShowModeless() { model_->ShowAgain(); }

void frmRoseDiag::Minimise() { setWindowState(windowState() | Qt::WindowMinimized); }

void frmRoseDiag::Unload() { model_->Unload(); }

void frmRoseDiag::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Qt sends ActivationChange both when the window gains the activation and when it loses it; the
  // second test lets only the gain through.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) model_->Activate();
}

void frmRoseDiag::closeEvent(QCloseEvent* event) {
  model_->Unload();
  event->accept();
}

// Turns focus changes into calls on the model. Events other than focus changes go straight to the
// base class, and so do those that occur during Refresh: hiding or disabling the focused box moves
// the focus, and reporting that would change the model while it is being shown.
bool frmRoseDiag::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || refreshing_)
    return QWidget::eventFilter(watched, event);
  const bool in = type == QEvent::FocusIn;
  if (!in && qobject_cast<QComboBox*>(watched) && !leavingCombo_) {
    // A combo left with a typed text that matches an entry of its list selects
    // that entry and reports it as picked; only the user's picks count, so the
    // combo's own leaving runs first with the picks ignored.
    leavingCombo_ = true;
    static_cast<QObject*>(watched)->event(event);
    leavingCombo_ = false;
    // Only the two procedure combos are validated on leaving. The other combos just have their own
    // handling run above.
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      // Opening a combo's list is no leaving it.
      if (watched == cboRange) model_->ValidateRangeProcedure();
      if (watched == cboType) model_->ValidateTypeProcedure();
    }
    // The combo has already had this event through the direct call to event(). Returning true
    // stops Qt from delivering it a second time.
    return true;
  }
  QLineEdit* boxes[] = {txtRoseSectSize, txtRoseStartAz, txtSectorWidth, txtZeroCircle};
  for (RoseSetting setting : kSettings) {
    if (watched != boxes[static_cast<std::size_t>(setting)]) continue;
    if (in)
      model_->FocusBox(setting);
    else
      model_->LeaveBox(setting);
    // Shown after entering as well as after leaving, so that whatever the model made of the text
    // or of related controls is visible at once.
    Refresh();
  }
  // The bias boxes matter only when they are left; entering one is not reported.
  for (int i = 0; i < 3; ++i) {
    if (watched == txtBias[static_cast<std::size_t>(i)] && !in) {
      model_->LeaveBiasBox(i);
      Refresh();
    }
  }
  if (in) {
    // Either the combo or its line edit may be the object that gets the focus, so both are
    // compared. These entry calls are not followed by a Refresh here.
    if (watched == cboNumSectors || watched == cboNumSectors->lineEdit()) model_->FocusNumSectors();
    for (int set = 0; set < 2; ++set) {
      QComboBox* count = cboNumClasses[static_cast<std::size_t>(set)];
      if (watched == count || watched == count->lineEdit()) model_->FocusCount(set);
    }
    FocusLimitBox(*model_, watched, txtRange, txtTypeRange);
  }
  // The base class does not consume the event, so the widget still handles its own focus change,
  // after the model has been told.
  return QWidget::eventFilter(watched, event);
}

}  // namespace tv
