/*
 * Builds and shows the data classification window, a view over a ClassificationDialogModel that
 * holds the state. The constructor lays out the controls at fixed pixel positions and then
 * attaches the window to the model. User actions reach the model through wiring_, direct button
 * connections and the event filter; in the other direction Refresh copies the model's captions,
 * texts, flags and row positions into the widgets. Class symbols take a path of their own: they
 * are drawn on the off-screen surfaces that SymbolBox hands out, and reach the screen when Refresh
 * passes their images to the symbol boxes.
 */
#include "analysis/ui/ClassificationDialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "AppState.h"
#include "analysis/Classification.h"
#include "platform/qt/ScreenPlace.h"
#include "platform/qt/Text1252.h"
#include "rose/ui/ClassRowWidgets.h"

namespace tv {

namespace {

// The dialog is laid out in pixels of 12 twips (its heights are given in twips).
constexpr int kTwipsPerPixel = 12;
constexpr int kWidth = 700;
constexpr int kRowHeight = 21;  // one class row
constexpr int kBoxWidth = 50;
constexpr int kBoxHeight = 20;
constexpr int kRowLabelWidth = 18;
constexpr int kFrameTitle = 18;
// Rows count upwards while y grows downwards, so RowTop(11) is 18, just below the frame title, and
// RowTop(0) is 18 + 11 * 21 = 249.
constexpr int kTopRow = 11;  // the row above the tenth class
constexpr int kLimitFrameWidth = 136;
constexpr int kSymbolPixels = 22;

// The top of class row `row` (0 under the first class, 11 above the tenth) in
// a limit frame.
int RowTop(int row) { return kFrameTitle + (kTopRow - row) * kRowHeight; }

// Shared by the value limits, the type limits and the type names, so that the same class stands at
// the same height in each frame.
constexpr ClassRowLayout kLimitRows{RowTop, kBoxWidth, kBoxHeight, 6, kRowLabelWidth, nullptr};

using mirror::Indexed;
using mirror::Place;
using mirror::ShowText;

void ShowControl(QAbstractButton* button, const ClassifControl& state) {
  mirror::ShowButton(button, state, true);
}

}  // namespace

// ---------------------------------------------------------------- symbol box

ClassSymbolBox::ClassSymbolBox(int width, int height, QWidget* parent) : QWidget(parent) {
  setFixedSize(width, height);
}

void ClassSymbolBox::SetPicture(const QImage& image) {
  // The box keeps its own QImage, so a repaint needs neither the surface nor the model. update()
  // only queues the painting.
  image_ = image;
  update();
}

void ClassSymbolBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!image_.isNull()) p.drawImage(0, 0, image_);
  p.setPen(Qt::gray);
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size.
  // Shrinking it by one keeps them inside the widget: a 22 by 18 box gets a 21 by 17 rectangle.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ClassSymbolBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The callback is an empty std::function until the owner sets it, and calling it then would
  // throw.
  if (event->button() == Qt::LeftButton && doubleClicked) doubleClicked();
}

// ---------------------------------------------------------------- window

frmDataClassification::frmDataClassification(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  ClassificationDialog();
  model_ = App().analysis.classificationDialog;
  setObjectName("frmDataClassification");
  // Asks the platform to show the window without activating it; changeEvent may pass an activation
  // on to the model.
  setAttribute(Qt::WA_ShowWithoutActivating);
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
  // One surface for each symbol box, of the same 22 by 18 pixels, because paintEvent draws the
  // image unscaled at the top left corner.
  symbolSurfaces_.reserve(kSymbolBoxes);
  for (int i = 0; i < kSymbolBoxes; ++i)
    symbolSurfaces_.push_back(std::make_unique<QImageSurface>(kSymbolPixels, kSymbolPixels - 4));

  BuildClassifFrame();
  BuildCountsAndProcedures();
  BuildRangesFrame();
  BuildButtons();
  BuildPlotTypeFrame();
  BuildStatsFrame();
  BuildNullValueFrame();

  // Attached only after the builders have run: Refresh uses most widget pointers without a null
  // check, so a call from the model before this point would fail.
  model_->AttachView(this);
  App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Classification)] = this;
}

frmDataClassification::~frmDataClassification() {
  ToolDialogWindow*& slot =
      App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Classification)];
  // The slot is cleared only while it still names this window, so another window registered there
  // since keeps its entry.
  if (slot == this) slot = nullptr;
  if (model_) model_->AttachView(nullptr);
}

// Makes a label and files it under its index, which is how Refresh finds it to set the caption and
// enabled state. A label made any other way would not follow the model.
QLabel* frmDataClassification::Label(int index, QWidget* parent, int x, int y, int width) {
  return lblClassifDialog[static_cast<std::size_t>(index)] =
             mirror::PlainLabel(parent, "lblClassifDialog", index, x, y, width);
}

void frmDataClassification::BuildClassifFrame() {
  auto* frame = Place(new QGroupBox(this), 6, 4, 210, 86);
  frame->setObjectName(Indexed("fraClassifDialog", kFrameClassif));
  fraClassifDialog[kFrameClassif] = frame;
  for (int i = 0; i < 3; ++i) {
    auto* option = Place(new QRadioButton(frame), 10, 20 + i * 21, 194, 20);
    option->setObjectName(Indexed("optDataClassif", i));
    // Qt does not let the checked button of an exclusive group be cleared by itself. Exclusion is
    // off so that Refresh can show each button's state separately, and the model alone decides
    // which one is chosen.
    option->setAutoExclusive(false);
    wiring_.Click(option, [i](ClassificationDialogModel& m) { m.ClickClassif(i); });
    optDataClassif[static_cast<std::size_t>(i)] = option;
  }
}

void frmDataClassification::BuildCountsAndProcedures() {
  Label(7, this, 6, 94, 210);
  Label(20, this, 6, 110, 100);
  Label(19, this, 110, 110, 100);
  const char* countTips[] = {"Select base number of classes EXCLUDING excess value classes",
                             "Select base number of classes EXCLUDING excess value class"};
  for (int list = 0; list < 2; ++list) {
    QComboBox* combo = mirror::ChoiceCombo(this, 6 + list * 104, 126, 60, countTips[list]);
    combo->setObjectName(Indexed("cboNumClasses", list));
    // eventFilter compares the watched object with the combo's line edit, so the filter is
    // installed there and not on the combo.
    combo->lineEdit()->installEventFilter(this);
    WireCountCombo(wiring_, combo, list);
    cboNumClasses[static_cast<std::size_t>(list)] = combo;
  }

  Label(5, this, 6, 154, 210);
  cboRange = mirror::ChoiceCombo(this, 6, 170, 150, "Select procedure for selecting ranges");
  cboRange->setObjectName("cboRange");
  Label(6, this, 6, 198, 210);
  cboType = mirror::ChoiceCombo(this, 6, 214, 150, "Select procedure for selecting classes");
  cboType->setObjectName("cboType");
  for (QComboBox* combo : {cboRange, cboType}) combo->lineEdit()->installEventFilter(this);
  WireProcedureCombos(wiring_, cboRange, cboType);

  chkTypeNumeric = Place(new QCheckBox(this), 6, 242, 200, 20);
  chkTypeNumeric->setObjectName("chkTypeNumeric");
  wiring_.Click(chkTypeNumeric, [](ClassificationDialogModel& m) { m.ClickTypeNumeric(); });
  chkCaseSensitive = Place(new QCheckBox(this), 6, 264, 200, 20);
  chkCaseSensitive->setObjectName("chkCaseSensitive");
  // Hands the new checked state to the model, whereas the numeric check box above reports only
  // that it was clicked.
  wiring_.Toggle(chkCaseSensitive,
                 [](ClassificationDialogModel& m, bool checked) { m.SetCaseSensitive(checked); });
}

void frmDataClassification::BuildRangesFrame() {
  auto* ranges = Place(new QGroupBox(this), 222, 4, 318, 302);
  ranges->setObjectName(Indexed("fraClassifDialog", kFrameRanges));
  fraClassifDialog[kFrameRanges] = ranges;

  // Row 0 is the lowest, so its bottom plus a margin of 6 gives the height: 249 + 21 + 6 = 276.
  // Placed at y = 18 the frame ends at 294, inside the 302 of the outer frame.
  const int limitHeight = RowTop(0) + kRowHeight + 6;
  auto* values = Place(new QGroupBox(ranges), 6, kFrameTitle, kLimitFrameWidth, limitHeight);
  values->setObjectName(Indexed("fraClassifDialog", kFrameValueRanges));
  fraClassifDialog[kFrameValueRanges] = values;
  BuildLimitRows(values, false);

  // The symbol of class i + 1 beside the row the class stands in.
  const int symbolsLeft = 6 + kLimitFrameWidth + 4;
  for (int i = 0; i < kSymbolBoxes; ++i) {
    auto* box = new ClassSymbolBox(kSymbolPixels, kSymbolPixels - 4, ranges);
    // RowTop counts from the top of a limit frame, which itself lies kFrameTitle down in the outer
    // frame. The boxes are children of the outer frame and need that offset added: box 0 stands at
    // 18 + 249 = 267.
    box->move(symbolsLeft, kFrameTitle + RowTop(i));
    box->setObjectName(Indexed("picPlotBox", i));
    box->setToolTip("Double click to change the class symbols");
    box->doubleClicked = [this, i] { model_->DoubleClickSymbolBox(i); };
    picPlotBox[static_cast<std::size_t>(i)] = box;
  }

  const int typesLeft = symbolsLeft + kSymbolPixels + 8;
  // These frames end with row 1, at 228 + 21 + 6 = 255, as the check box of row 0 is placed in the
  // outer frame instead.
  const int typeHeight = RowTop(1) + kRowHeight + 6;
  auto* typeRanges =
      Place(new QGroupBox(ranges), typesLeft, kFrameTitle, kLimitFrameWidth, typeHeight);
  typeRanges->setObjectName(Indexed("fraClassifDialog", kFrameTypeRanges));
  fraClassifDialog[kFrameTypeRanges] = typeRanges;
  BuildLimitRows(typeRanges, true);
  // Lies on exactly the same spot as the type ranges; Refresh shows or hides each of the two by
  // the model's own flag.
  auto* typeNames =
      Place(new QGroupBox(ranges), typesLeft, kFrameTitle, kLimitFrameWidth, typeHeight);
  typeNames->setObjectName(Indexed("fraClassifDialog", kFrameTypeNames));
  fraClassifDialog[kFrameTypeNames] = typeNames;
  BuildTypeNames(typeNames);

  // A child of the outer frame, so hiding the type ranges or the type names does not hide it with
  // them.
  chkShowOthers[2] = Place(new QCheckBox(ranges), typesLeft + 4, kFrameTitle + RowTop(0), 130, 20);
  chkShowOthers[2]->setToolTip("Check to retain excess values as separate class");
  // Must come after both BuildLimitRows calls and the line above: those make boxes 0 and 1, box 3
  // and box 2 in turn, and the loop uses all four pointers.
  for (int i = 0; i < 4; ++i) {
    QCheckBox* check = chkShowOthers[static_cast<std::size_t>(i)];
    check->setObjectName(Indexed("chkShowOthers", i));
    wiring_.Toggle(
        check, [i](ClassificationDialogModel& m, bool checked) { m.SetShowOthers(i, checked); });
  }
}

void frmDataClassification::BuildLimitRows(QGroupBox* frame, bool types) {
  if (types)
    tv::BuildLimitRows(wiring_, this, frame, true, kLimitRows, txtTypeRange, lblTypes);
  else
    tv::BuildLimitRows(wiring_, this, frame, false, kLimitRows, txtRange, lblRanges);
  // Boxes 0 and 1 keep the low and high excess of the value ranges, 2 and 3 those of the types.
  const int low = types ? 2 : 0, high = types ? 3 : 1;
  if (!types) {
    chkShowOthers[low] = Place(new QCheckBox(frame), 6, RowTop(0), 124, 20);
    chkShowOthers[low]->setToolTip("Check to retain excess low values as separate class");
  }
  chkShowOthers[static_cast<std::size_t>(high)] =
      Place(new QCheckBox(frame), 6, RowTop(kTopRow), 124, 20);
  chkShowOthers[static_cast<std::size_t>(high)]->setToolTip(
      "Check to retain excess high values as separate class");
}

void frmDataClassification::BuildTypeNames(QGroupBox* frame) {
  tv::BuildTypeNames(wiring_, frame, kLimitRows, 8, kLimitFrameWidth - 16, txtType);
}

void frmDataClassification::BuildButtons() {
  OKButton = Place(new QPushButton("OK", this), 574, 10, 110, 26);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  // Passing this as the context object makes Qt drop the connection when the window is destroyed,
  // so the lambda cannot run with a dead pointer.
  connect(OKButton, &QPushButton::clicked, this, [this] { model_->ClickOK(); });
  CancelButton = Place(new QPushButton("Cancel", this), 574, 42, 110, 26);
  CancelButton->setObjectName("CancelButton");
  connect(CancelButton, &QPushButton::clicked, this, [this] { model_->ClickCancel(); });
  cmdPreferences = Place(new QPushButton("Symbols, etc...", this), 574, 90, 110, 26);
  cmdPreferences->setObjectName("cmdPreferences");
  connect(cmdPreferences, &QPushButton::clicked, this, [this] { model_->ClickPreferences(); });
}

void frmDataClassification::BuildPlotTypeFrame() {
  auto* frame = Place(new QGroupBox(this), 6, 312, 286, 146);
  frame->setObjectName(Indexed("fraClassifDialog", kFramePlotType));
  fraClassifDialog[kFramePlotType] = frame;
  for (int i = 0; i < 5; ++i) {
    auto* option = Place(new QRadioButton(frame), 8, 20 + i * 24, 180, 20);
    option->setObjectName(Indexed("optClassifPlotType", i));
    option->setAutoExclusive(false);
    wiring_.Click(option, [i](ClassificationDialogModel& m) { m.ClickPlotType(i); });
    optClassifPlotType[static_cast<std::size_t>(i)] = option;
  }
  // Not one of the indexed frames: its title is fixed here, and it appears and disappears with the
  // plot type frame that holds it.
  auto* grid = Place(new QGroupBox("Grid values used:", frame), 186, 18, 96, 68);
  for (int i = 0; i < 2; ++i) {
    auto* check = Place(new QCheckBox(grid), 6, 20 + i * 22, 88, 20);
    check->setObjectName(Indexed("chkGridValues", i));
    wiring_.Click(check, [i](ClassificationDialogModel& m) { m.ClickGridValues(i); });
    chkGridValues[static_cast<std::size_t>(i)] = check;
  }
}

void frmDataClassification::BuildStatsFrame() {
  auto* frame = Place(new QGroupBox(this), 298, 312, 268, 146);
  frame->setObjectName(Indexed("fraClassifDialog", kFrameStats));
  fraClassifDialog[kFrameStats] = frame;
  // One statistic: the index of its caption label, the index of its value label and the position
  // of the caption. The value stands 70 pixels to the right, so {14, 4, 122, 38} puts label 14 at
  // x = 122 and value 4 at x = 192.
  struct Line {
    int label, stat, x, y;
  };
  // The raw data on the left, the gridded data on the right.
  const Line lines[] = {{0, 0, 8, 38},    {1, 1, 8, 56},    {2, 2, 8, 74},    {3, 3, 8, 92},
                        {14, 4, 122, 38}, {13, 5, 122, 56}, {8, 6, 122, 110}, {9, 7, 122, 128}};
  Label(11, frame, 8, 20, 110);
  Label(12, frame, 122, 20, 142);
  Label(15, frame, 122, 92, 142);
  for (const Line& l : lines) {
    Label(l.label, frame, l.x, l.y, 68);
    auto* value = Place(new QLabel(frame), l.x + 70, l.y, 56, 16);
    value->setTextFormat(Qt::PlainText);
    value->setObjectName(Indexed("lblNumericStats", l.stat));
    lblNumericStats[static_cast<std::size_t>(l.stat)] = value;
  }
}

void frmDataClassification::BuildNullValueFrame() {
  auto* frame = Place(new QGroupBox(this), 572, 312, 122, 146);
  frame->setObjectName(Indexed("fraClassifDialog", kFrameNullValue));
  fraClassifDialog[kFrameNullValue] = frame;
  QLabel* prompt = Label(10, frame, 8, 20, 108);
  prompt->setWordWrap(true);
  // Room for a wrapped prompt: it ends at 20 + 48 = 68, just above the text box at 72.
  prompt->resize(108, 48);
  txtMinValue = Place(new QLineEdit(frame), 8, 72, 80, 22);
  txtMinValue->setObjectName("txtMinValue");
  txtMinValue->setToolTip("Set the value for background null values for contoured numeric values");
  wiring_.Edit(txtMinValue, [](ClassificationDialogModel& m, const std::string& text) {
    m.SetMinValueText(text);
  });
  Label(4, frame, 8, 98, 108);
}

// ---------------------------------------------------------------- showing the model

void frmDataClassification::ShowLimitRows(bool types) {
  // The model chooses row and column, and this turns them into pixels: column 0 starts at x = 6 +
  // 18 = 24 and column 1 at 24 + 52 = 76.
  const auto place = [](const ClassifBox& state) {
    return QPoint(6 + kRowLabelWidth + state.column * (kBoxWidth + 2), RowTop(state.row));
  };
  if (types)
    tv::ShowLimitRows(*model_, true, txtTypeRange, lblTypes, place);
  else
    tv::ShowLimitRows(*model_, false, txtRange, lblRanges, place);
  QCheckBox* high = chkShowOthers[types ? 3 : 1];
  // The high check box moves with the row the model gives. The limit keeps it inside the frame,
  // since row 12 would give 18 - 21 = -3, above the top edge.
  high->move(6, RowTop(std::min(model_->HighCheckRow(types ? 1 : 0), kTopRow)));
}

void frmDataClassification::Refresh() {
  // Hiding or disabling a control can take the focus from it. While this flag is set, eventFilter
  // does not treat a lost focus as the user leaving a procedure combo.
  refreshing_ = true;
  const ClassificationDialogModel& m = *model_;
  setWindowTitle(FromCore(m.Caption()));
  // The model sets the height, and whole-number division drops any remainder: 5700 twips would
  // give 475 pixels. Being fixed, the size cannot be changed by the user.
  setFixedSize(kWidth, m.HeightTwips() / kTwipsPerPixel);
  for (int i = 0; i < kClassifFrames; ++i) {
    const ClassifControl& state = m.fraClassifDialog(i);
    QGroupBox* frame = fraClassifDialog[static_cast<std::size_t>(i)];
    frame->setTitle(mirror::OutsideText(state.caption));
    frame->setVisible(state.visible);
  }
  for (int i = 0; i < 3; ++i)
    ShowControl(optDataClassif[static_cast<std::size_t>(i)], m.optDataClassif(i));
  for (int i = 0; i < 5; ++i)
    ShowControl(optClassifPlotType[static_cast<std::size_t>(i)], m.optClassifPlotType(i));
  for (int i = 0; i < 2; ++i)
    ShowControl(chkGridValues[static_cast<std::size_t>(i)], m.chkGridValues(i));
  for (int i = 0; i < 4; ++i)
    ShowControl(chkShowOthers[static_cast<std::size_t>(i)], m.chkShowOthers(i));
  ShowControl(chkTypeNumeric, m.chkTypeNumeric());
  ShowControl(chkCaseSensitive, m.chkCaseSensitive());
  for (int i = 0; i < kClassifLabels; ++i) {
    QLabel* label = lblClassifDialog[static_cast<std::size_t>(i)];
    // Not every index has a widget; the builders make no label 16, 17 or 18, for example.
    if (!label) continue;
    const ClassifControl& state = m.lblClassifDialog(i);
    label->setText(FromCore(state.caption));
    label->setEnabled(state.enabled);
  }
  for (int i = 0; i < kNumericStats; ++i)
    lblNumericStats[static_cast<std::size_t>(i)]->setText(FromCore(m.lblNumericStats(i)));
  ShowText(txtMinValue, m.txtMinValue());
  ShowLimitRows(false);
  ShowLimitRows(true);
  // Type boxes count from 1, so element 0 of txtType is left alone.
  for (int box = 1; box <= kTypeBoxes; ++box)
    ShowText(txtType[static_cast<std::size_t>(box)], m.txtType(box));
  mirror::ShowCombo(cboRange, m.cboRange());
  mirror::ShowCombo(cboType, m.cboType());
  for (int list = 0; list < 2; ++list)
    mirror::ShowCombo(cboNumClasses[static_cast<std::size_t>(list)], m.cboNumClasses(list));
  // Symbols drawn on a surface since the last refresh become visible here, not at the time of
  // drawing.
  for (int i = 0; i < kSymbolBoxes; ++i)
    picPlotBox[static_cast<std::size_t>(i)]->SetPicture(
        symbolSurfaces_[static_cast<std::size_t>(i)]->Image());
  refreshing_ = false;
}

// Lends the surface for one class symbol, or null for an index out of range. The window keeps
// ownership, so the pointer must not be used after the window is gone.
Surface* frmDataClassification::SymbolBox(int index) {
  if (index < 0 || index >= kSymbolBoxes) return nullptr;
  return symbolSurfaces_[static_cast<std::size_t>(index)].get();
}

// ---------------------------------------------------------------- window

void frmDataClassification::PlaceWindow() {
  const QScreen* screen = QApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  // Multiplying before dividing keeps the whole-number fraction exact to a pixel: on a 1920 by
  // 1080 screen the offsets are 13440 / 13 = 1033 and 1080 / 5 = 216.
  MoveOnScreen(this, QPoint(area.left() + area.width() * 7 / 13, area.top() + area.height() / 5));
}

void frmDataClassification::OpenWindow() {
  // Only the minimised bit is cleared, before showing, so that the window does not come up as an
  // icon and its other state bits stay as they were.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
}

void frmDataClassification::RestoreWindow() {
  // Unlike OpenWindow this does not call show(), so a hidden window stays hidden.
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
}

void frmDataClassification::HideWindow() { hide(); }

void frmDataClassification::ShowModeless() { show(); }

void frmDataClassification::Minimise() { setWindowState(windowState() | Qt::WindowMinimized); }

void frmDataClassification::Unload() { model_->Unload(); }

// Tells the model when the user comes back to this window, but not when the activation merely
// returns from a modal dialog. Qt sends the same event for gaining and losing activation, so the
// loss records whether a modal widget was open and the next gain reads that record.
void frmDataClassification::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    modalWasActive_ = QApplication::activeModalWidget() != nullptr;
    return;
  }
  const bool back = modalWasActive_;
  // Cleared as soon as it is read, so one modal dialog suppresses one activation only.
  modalWasActive_ = false;
  if (model_->IsLoaded() && !back) model_->ActivateWindow();
}

void frmDataClassification::closeEvent(QCloseEvent* event) {
  model_->Unload();
  event->accept();
}

// Watches focus without consuming it: the event is always handed on to QWidget. Gaining focus
// tells the model which limit box or class count is in use, and losing it makes the model validate
// the procedure combo being left.
bool frmDataClassification::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::FocusIn && type != QEvent::FocusOut)
    return QWidget::eventFilter(watched, event);
  if (type == QEvent::FocusIn) FocusLimitBox(*model_, watched, txtRange, txtTypeRange);
  for (int list = 0; list < 2; ++list)
    if (type == QEvent::FocusIn &&
        watched == cboNumClasses[static_cast<std::size_t>(list)]->lineEdit())
      model_->FocusCount(list);
  // Opening a combo's list is no leaving it.
  if (type == QEvent::FocusOut && !refreshing_ &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    // Reached only for a real loss of focus outside a refresh. The cast in the condition relies on
    // the type test before it, as Qt delivers FocusOut as a QFocusEvent.
    if (watched == cboRange->lineEdit()) model_->ValidateRangeProcedure();
    if (watched == cboType->lineEdit()) model_->ValidateTypeProcedure();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tv
