/*
 * Builds the preferences window and keeps it in step with a PreferencesModel, which holds the
 * state and makes the decisions. The constructor builds the tab pages once through small factory
 * methods, which record the controls in arrays indexed by the model's own numbers. User input goes
 * from a control's signal to a model call, and Refresh carries the model's state back to the
 * controls, previews and selection frames. The flag refreshing_ keeps that second path from
 * feeding the first. The window stays disabled until Attach gives it a model, and the handlers do
 * nothing while there is none.
 */
#include "shell/ui/PreferencesDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AppState.h"
#include "platform/qt/QtFontColourDialogs.h"
#include "platform/qt/QtModalDialog.h"
#include "platform/qt/Text1252.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PickerBox.h"
#include "shell/ui/PlotForm.h"
#include "shell/ui/SmallDialogs.h"

namespace tv {

namespace {

// Side lengths in pixels of the square boxes for symbol slots, symbol types and palette colours.
constexpr int kSlotPixels = 34;
constexpr int kTypePixels = 28;
constexpr int kPalettePixels = 20;

// The format is fixed to plain text because QLabel otherwise guesses, and captions such as "<1"
// must not be taken for markup.
QLabel* Caption(const QString& text, QWidget* parent, Qt::Alignment align = Qt::AlignCenter) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(align);
  return label;
}

// A box with its caption above it.
QWidget* Labelled(const QString& caption, QWidget* box, QWidget* parent) {
  // Adding the box to the layout makes it a child of the new widget, whatever parent it was
  // created with. The centred alignment keeps the box at its own size when the caption is wider.
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(1);
  l->addWidget(Caption(caption, w));
  l->addWidget(box, 0, Qt::AlignHCenter);
  return w;
}

// The data folder is a path: the file system's bytes, shown as it names them.
QString ShownText(PrefText which, const std::string& text) {
  return which == PrefText::Directory ? FromCoreWithNames(text) : FromCore(text);
}
// The reverse of ShownText. Both must choose by the same PrefText, or a folder path would go out
// through one conversion and come back through the other.
std::string CoreText(PrefText which, const QString& text) {
  return which == PrefText::Directory ? ToCorePath(text) : ToCore(text);
}

// How each of shpSelect 0..10 looks: selections red, markers of a choice green.
constexpr PickerFrame kFrameLooks[kPrefSelectionFrames] = {
    PickerFrame::Selection, PickerFrame::Selection, PickerFrame::Selection, PickerFrame::Selection,
    PickerFrame::Marker,    PickerFrame::Marker,    PickerFrame::Marker,    PickerFrame::Marker,
    PickerFrame::Selection, PickerFrame::Selection, PickerFrame::Selection};

}  // namespace

// Pages come first, then the palette and the buttons, because the layouts at the end need the
// finished widgets. No model is attached yet, so signals raised while building have no effect.
frmPreferences::frmPreferences(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPreferences");
  setWindowTitle(PreferencesModel::kCaption);
  // exec() is modal in any case; this makes the window opened with show() in OpenWindow modal too.
  setModal(true);

  tabPreferences = new QTabWidget(this);
  tabPreferences->setObjectName("tabPreferences");
  tabPreferences->addTab(BuildSymbolsPage(), "Symbols");
  tabPreferences->addTab(BuildLinesPage(), "Lines");
  tabPreferences->addTab(BuildRosesPage(), "Roses");
  tabPreferences->addTab(BuildPlotStylePage(), "Plot style");
  tabPreferences->addTab(BuildFontsPage(), "Fonts");
  tabPreferences->addTab(BuildGeneralPage(), "General");
  // Qt also emits currentChanged when the program switches pages, so the refreshing_ test keeps
  // Refresh's own page change from returning to the model as a click.
  connect(tabPreferences, &QTabWidget::currentChanged, this, [this](int page) {
    if (!refreshing_ && model_) model_->ClickTab(page);
  });

  // The palette stands below the tabs and not on a page, so one set of colour boxes serves the
  // pages that need it. Refresh shows or hides it as the model says.
  fraColours = BuildPalette();
  checks[static_cast<std::size_t>(PrefCheck::SaveSettings)] =
      MakeCheck(PrefCheck::SaveSettings, "Save settings", this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(checks[static_cast<std::size_t>(PrefCheck::SaveSettings)]);
  buttons->addStretch();
  buttons->addWidget(MakeButton(kPrefOkButton, "OK", this));
  buttons->addWidget(MakeButton(kPrefCancelButton, "Cancel", this));
  buttons->addWidget(MakeButton(kPrefDefaultsButton, "Defaults", this));
  buttons->addWidget(MakeButton(kPrefHelpButton, "Help...", this));
  cmdOK[kPrefHelpButton]->setToolTip("Get help with this dialog");

  auto* all = new QVBoxLayout(this);
  all->addWidget(tabPreferences);
  all->addWidget(fraColours);
  all->addLayout(buttons);
  setEnabled(false);  // until a dialog attaches
}

// The shared pointer is cleared only if it still names this window, so the entry of another window
// registered in the meantime survives.
frmPreferences::~frmPreferences() {
  if (App().shell.preferencesWindow == this) App().shell.preferencesWindow = nullptr;
}

// ---------------------------------------------------------------- building

PickerBox* frmPreferences::MakeBox(const QString& name, int width, int height, QWidget* parent,
                                   const std::function<void(PreferencesModel&)>& click) {
  auto* box = new PickerBox(width, height, parent);
  box->setObjectName(name);
  // The action is copied into the handler, but model_ is read at the moment of the click. Boxes
  // made in the constructor therefore work with whichever model is attached later.
  box->onClick = [this, click] {
    if (model_) click(*model_);
  };
  return box;
}

// Uses clicked and not toggled, as clicked is not emitted by setChecked. Refresh reads an entry of
// checks for each number below kPrefChecks, so a new PrefCheck value needs a box made here before
// the first Refresh.
QCheckBox* frmPreferences::MakeCheck(PrefCheck which, const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  connect(box, &QCheckBox::clicked, this, [this, which](bool value) {
    if (!refreshing_ && model_) model_->ClickCheck(which, value);
  });
  checks[static_cast<std::size_t>(which)] = box;
  return box;
}

// Typing reaches the model through textEdited, which setText does not emit. As with the check
// boxes, Refresh expects an entry for each number below kPrefTexts.
QLineEdit* frmPreferences::MakeText(PrefText which, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  connect(edit, &QLineEdit::textEdited, this, [this, which](const QString& text) {
    if (!refreshing_ && model_) model_->TypeText(which, CoreText(which, text));
  });
  // Leaving the field is reported separately: eventFilter turns the loss of focus into LeaveText.
  edit->installEventFilter(this);
  texts[static_cast<std::size_t>(which)] = edit;
  return edit;
}

// The index is both the number the model receives and the place in cmdOK, so it must be unique
// among the buttons and within the array.
QPushButton* frmPreferences::MakeButton(int index, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString("cmdOK_%1").arg(index));
  // In a QDialog push buttons are auto-default, and Enter in a text field would press one of them.
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [this, index] {
    if (model_) model_->PressButton(index);
  });
  cmdOK[static_cast<std::size_t>(index)] = b;
  return b;
}

// Slots 0 and 1 are for points, 2 to 8 for density levels, 9 to 20 for classes, 21 and 22 for
// annotations and 23 for the beta axis. ShowFrames and PaintPreviews go through the slots by
// number, so none below kPrefSymbolSlots may be left without a box.
QWidget* frmPreferences::BuildSymbolsPage() {
  auto* page = new QWidget;
  auto* frame = new QGroupBox("Current Symbol Array", page);
  auto* grid = new QGridLayout(frame);
  // Makes slot k, records it and returns it wrapped with its caption. The array entry exists only
  // after this call, which is why the tooltips below are set afterwards.
  auto slot = [this, frame](int k, const QString& caption) {
    PickerBox* box = MakeBox(QString("picSymbolArray_%1").arg(k), kSlotPixels, kSlotPixels, frame,
                             [k](PreferencesModel& m) { m.ClickSymbolSlot(k); });
    picSymbolArray[static_cast<std::size_t>(k)] = box;
    return Labelled(caption, box, frame);
  };

  auto* points = new QHBoxLayout;
  QWidget* up = slot(0, "+ve plunges");
  picSymbolArray[0]->setToolTip("Symbol for single point plots");
  QWidget* down = slot(1, "-ve plunges");
  picSymbolArray[1]->setToolTip("Symbol for -ve plunge single point plots");
  points->addWidget(up);
  points->addWidget(down);
  grid->addWidget(Caption("Point plots", frame, Qt::AlignLeft), 0, 0);
  grid->addLayout(points, 1, 0);

  auto* density = new QHBoxLayout;
  // Captions count levels from 1, so slot 2 reads "1" and slot 8 reads "7".
  for (int k = 2; k <= 8; ++k) density->addWidget(slot(k, QString::number(k - 1)));
  grid->addWidget(Caption("density level symbols", frame, Qt::AlignLeft), 0, 1);
  grid->addLayout(density, 1, 1);

  auto* classes = new QHBoxLayout;
  // The end slots are open ranges: slot 9 reads "<1" and slot 20 ">10", while slots 10 to 19 read
  // "1" to "10".
  for (int k = 9; k <= 20; ++k)
    classes->addWidget(slot(k, k == 9    ? QString("<1")
                               : k == 20 ? QString(">10")
                                         : QString::number(k - 9)));
  grid->addWidget(Caption("Class range settings for classified plots", frame, Qt::AlignLeft), 2, 0,
                  1, 2);
  grid->addLayout(classes, 3, 0, 1, 2);

  auto* annotations = new QHBoxLayout;
  annotations->addWidget(slot(21, "(left button)"));
  annotations->addWidget(slot(22, "(right button)"));
  for (int k : {21, 22})
    picSymbolArray[static_cast<std::size_t>(k)]->setToolTip("Symbol for added annotation points");
  grid->addWidget(Caption("Annotation points", frame, Qt::AlignLeft), 4, 0);
  grid->addLayout(annotations, 5, 0);
  auto* beta = new QHBoxLayout;
  beta->addWidget(slot(23, "Beta axis"));
  beta->addStretch();
  grid->addLayout(beta, 5, 1);

  auto* isolated = new QVBoxLayout;
  isolated->addWidget(
      MakeCheck(PrefCheck::IsolatedPts0, "&Show single isolated pts with contours", frame));
  isolated->addWidget(MakeCheck(PrefCheck::IsolatedPts1, "Show ALL data pts with contours", frame));
  grid->addLayout(isolated, 6, 0, 1, 2);

  auto* typesFrame = new QGroupBox(page);
  auto* types = new QGridLayout(typesFrame);
  types->setSpacing(2);
  for (int k = 0; k < 18; ++k) {
    PickerBox* box = MakeBox(QString("picSymbolTypes_%1").arg(k), kTypePixels, kTypePixels,
                             typesFrame, [k](PreferencesModel& m) { m.ClickSymbolType(k); });
    picSymbolTypes[static_cast<std::size_t>(k)] = box;
    // Fills column by column, six to a column: type 7 goes to row 1, column 1 and type 17 to row
    // 5, column 2. Column 3 stays free for the size slider.
    types->addWidget(box, k % 6, k / 6);
  }
  sldSymbSize = new QSlider(Qt::Vertical, typesFrame);
  sldSymbSize->setObjectName("sldSymbSize");
  sldSymbSize->setRange(1, kPrefSymbolSizeMax);
  sldSymbSize->setInvertedAppearance(true);  // position 1 at the top
  // With position 1 at the top, the keys and the wheel must be inverted as well, or moving up
  // would send the handle down.
  sldSymbSize->setInvertedControls(true);
  sldSymbSize->setToolTip("Set the size of the selected symbol");
  // Unlike the signals used for check boxes and texts, valueChanged also fires when the program
  // sets the value, so the refreshing_ test matters here.
  connect(sldSymbSize, &QSlider::valueChanged, this, [this](int value) {
    if (!refreshing_ && model_) model_->MoveSymbolSize(value);
  });
  types->addWidget(Caption("Size", typesFrame), 0, 3);
  types->addWidget(sldSymbSize, 1, 3, 5, 1, Qt::AlignHCenter);

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(frame, 1);
  layout->addWidget(typesFrame);
  return page;
}

QWidget* frmPreferences::BuildLinesPage() {
  auto* page = new QWidget;
  auto* styles = new QGroupBox("Available Line Styles", page);
  auto* styleGrid = new QGridLayout(styles);
  for (int k = 0; k < kPrefLineStyles; ++k) {
    PickerBox* box = MakeBox(QString("panLineStyle_%1").arg(k), 90, 18, styles,
                             [k](PreferencesModel& m) { m.ClickLineStyle(k); });
    panLineStyle[static_cast<std::size_t>(k)] = box;
    // Styles start in row 1, leaving row 0 to the "Width" caption in the next column. The slider
    // then spans exactly the rows of the styles.
    styleGrid->addWidget(box, k + 1, 0);
  }
  sldLineWidth = new QSlider(Qt::Vertical, styles);
  sldLineWidth->setObjectName("sldLineWidth");
  sldLineWidth->setRange(1, kPrefLineWidthMax);
  sldLineWidth->setInvertedAppearance(true);
  sldLineWidth->setInvertedControls(true);
  connect(sldLineWidth, &QSlider::valueChanged, this, [this](int value) {
    if (!refreshing_ && model_) model_->MoveLineWidth(value);
  });
  styleGrid->addWidget(Caption("Width", styles), 0, 1);
  styleGrid->addWidget(sldLineWidth, 1, 1, kPrefLineStyles, 1, Qt::AlignHCenter);

  // Builds a group with a captioned box for each line item from "from" to "to", both included.
  // Rows count from the start of the group, while the click and the array use the item's own
  // number: contour item 10 stands in row 0 but is stored at 10.
  auto items = [this](const QString& title, int from, int to,
                      const std::function<QString(int)>& caption, QWidget* parent) {
    auto* frame = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(frame);
    for (int k = from; k <= to; ++k) {
      PickerBox* box = MakeBox(QString("picLineBox_%1").arg(k), 70, 18, frame,
                               [k](PreferencesModel& m) { m.ClickLineItem(k); });
      picLineBox[static_cast<std::size_t>(k)] = box;
      grid->addWidget(Caption(caption(k), frame, Qt::AlignRight | Qt::AlignVCenter), k - from, 0);
      grid->addWidget(box, k - from, 1);
    }
    return frame;
  };
  // Items 0 to 9: the first reads "Calc.", the last "Mean", and those between show their number.
  QGroupBox* girdles = items(
      "Girdles", 0, 9,
      [](int k) {
        return k == 0 ? QString("Calc.") : k == 9 ? QString("Mean") : QString::number(k);
      },
      page);
  // Items 10 to 16 carry on the same numbering: item 10 reads "level 1", item 15 "level 6" and
  // item 16 ">6".
  QGroupBox* contours = items(
      "Contours", 10, 16,
      [](int k) { return k == 16 ? QString(">6") : QString("level %1").arg(k - 9); }, page);

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(styles, 0, Qt::AlignTop);
  layout->addWidget(girdles, 0, Qt::AlignTop);
  layout->addWidget(contours, 0, Qt::AlignTop);
  layout->addStretch();
  return page;
}

// Makes plot boxes 0 and 3 to 17. Numbers 1 and 2 of the same array are made by
// BuildPlotStylePage, so the array is complete only when both pages are built.
QWidget* frmPreferences::BuildRosesPage() {
  auto* page = new QWidget;
  auto fill = [this](int k, QWidget* parent) {
    PickerBox* box = MakeBox(QString("picPlotBox_%1").arg(k), 40, 20, parent,
                             [k](PreferencesModel& m) { m.ClickPlotBox(k); });
    picPlotBox[static_cast<std::size_t>(k)] = box;
    return box;
  };

  auto* simple = new QGroupBox("Simple rose", page);
  auto* simpleLayout = new QVBoxLayout(simple);
  simpleLayout->addWidget(fill(0, simple), 0, Qt::AlignHCenter);
  simpleLayout->addWidget(Caption("sectors", simple));
  simpleLayout->addStretch();

  auto* classified = new QGroupBox("Classified rose", page);
  auto* classGrid = new QGridLayout(classified);
  classGrid->setVerticalSpacing(1);
  // Runs downwards so that the highest class is at the top: box 14 lands in row 0 and box 3 in row
  // 11, beside the "highest" and "lowest" captions.
  for (int k = 14; k >= 3; --k) classGrid->addWidget(fill(k, classified), 14 - k, 0);
  classGrid->addWidget(Caption("highest", classified, Qt::AlignLeft), 0, 1);
  classGrid->addWidget(Caption("segment range", classified, Qt::AlignLeft), 5, 1);
  classGrid->addWidget(Caption("lowest", classified, Qt::AlignLeft), 11, 1);

  auto* overlaid = new QGroupBox("Overlayed", page);
  auto* overGrid = new QGridLayout(overlaid);
  overGrid->addWidget(Caption("Wind Rose", overlaid, Qt::AlignLeft), 0, 0, 1, 2);
  const char* wind[3] = {"frequency", "mean wind speed", "energy"};
  // Box 15 takes row 1 and the first wind caption, box 17 row 3 and the last; row 0 holds the
  // heading.
  for (int k = 15; k <= 17; ++k) {
    overGrid->addWidget(fill(k, overlaid), k - 14, 0);
    overGrid->addWidget(Caption(wind[k - 15], overlaid, Qt::AlignLeft), k - 14, 1);
  }
  overGrid->setRowStretch(4, 1);

  auto* styles = new QGroupBox("Styles", page);
  auto* styleGrid = new QGridLayout(styles);
  styleGrid->addWidget(Caption("Available Fill", styles), 0, 0, 1, 2);
  for (int k = 0; k < kPrefPatternBoxes; ++k) {
    PickerBox* box = MakeBox(QString("picPatternStyles_%1").arg(k), 28, 28, styles,
                             [k](PreferencesModel& m) { m.ClickPattern(k); });
    picPatternStyles[static_cast<std::size_t>(k)] = box;
    // Two patterns to a row, below the heading in row 0. Boxes 0 and 1 share row 1 with the
    // "solid" caption, and numbers 6 and 7 fall in row 4, beside "transparent". A change of order
    // must move the captions too.
    styleGrid->addWidget(box, 1 + k / 2, k % 2);
  }
  styleGrid->addWidget(Caption("solid", styles, Qt::AlignLeft), 1, 2);
  styleGrid->addWidget(Caption("transparent", styles, Qt::AlignLeft), 4, 2);

  auto* layout = new QHBoxLayout(page);
  for (QGroupBox* g : {simple, classified, overlaid, styles}) layout->addWidget(g, 0, Qt::AlignTop);
  layout->addStretch();
  return page;
}

// Net styles and rose axes styles are separate choices of equal count, kept in picAxes and
// picRoseAxes.
QWidget* frmPreferences::BuildPlotStylePage() {
  auto* page = new QWidget;
  auto* stereo = new QGroupBox("Stereo plot appearance", page);
  auto* stereoLayout = new QHBoxLayout(stereo);
  auto* netStyles = new QGroupBox("circle/axes style", stereo);
  auto* netGrid = new QGridLayout(netStyles);
  for (int k = 0; k < kPrefAxesStyles; ++k) {
    PickerBox* box = MakeBox(QString("picAxes_%1").arg(k), 52, 52, netStyles,
                             [k](PreferencesModel& m) { m.ClickAxes(k); });
    picAxes[static_cast<std::size_t>(k)] = box;
    netGrid->addWidget(box, k / 2, k % 2);
  }
  stereoLayout->addWidget(netStyles);

  auto* allPlots = new QGroupBox("All plots", page);
  auto* allLayout = new QHBoxLayout(allPlots);
  const char* colourItems[2] = {"b'ground", "axes/circle"};
  // These two belong to the array of plot boxes otherwise filled by BuildRosesPage, and report
  // through the same ClickPlotBox with their own numbers.
  for (int k = 1; k <= 2; ++k) {
    PickerBox* box = MakeBox(QString("picPlotBox_%1").arg(k), 44, 44, allPlots,
                             [k](PreferencesModel& m) { m.ClickPlotBox(k); });
    picPlotBox[static_cast<std::size_t>(k)] = box;
    allLayout->addWidget(Labelled(colourItems[k - 1], box, allPlots));
  }

  auto* rose = new QGroupBox("Rose plot appearance", page);
  auto* roseLayout = new QVBoxLayout(rose);
  auto* roseStyles = new QGroupBox("axes style", rose);
  auto* roseGrid = new QGridLayout(roseStyles);
  const char* tips[4] = {"N-S & E-W axes shown", "qudrant ticks shown", "Only a north tick shown",
                         "All octants marked with direction"};
  for (int k = 0; k < kPrefAxesStyles; ++k) {
    PickerBox* box = MakeBox(QString("picRoseAxes_%1").arg(k), 52, 52, roseStyles,
                             [k](PreferencesModel& m) { m.ClickRoseAxes(k); });
    // The tips are indexed by style, so kPrefAxesStyles may not exceed the four texts above.
    box->setToolTip(tips[k]);
    picRoseAxes[static_cast<std::size_t>(k)] = box;
    roseGrid->addWidget(box, 0, k);
  }
  roseLayout->addWidget(roseStyles);
  roseLayout->addWidget(MakeCheck(PrefCheck::RoseOuterCircle, "Show outer circle", rose));
  roseLayout->addWidget(MakeCheck(PrefCheck::ShowCompass, "Show Compass points", rose));

  auto* size = new QGroupBox("Default plot window size", page);
  auto* sizeGrid = new QGridLayout(size);
  QLineEdit* width = MakeText(PrefText::PlotWidth, size);
  width->setObjectName("txtPlotSize_0");
  width->setToolTip("Enter a %age number 1-100");
  QLineEdit* aspect = MakeText(PrefText::PlotAspect, size);
  aspect->setObjectName("txtPlotSize_1");
  aspect->setToolTip("Enter height to width ratio of plot window");
  for (QLineEdit* e : {width, aspect}) e->setMaximumWidth(60);
  sizeGrid->addWidget(width, 0, 0);
  sizeGrid->addWidget(Caption("%age width relative to Tarvelin Window", size, Qt::AlignLeft), 0, 1);
  sizeGrid->addWidget(aspect, 1, 0);
  sizeGrid->addWidget(Caption("Window height/width", size, Qt::AlignLeft), 1, 1);
  // This button lies on the page but shares the cmdOK numbering with the OK and Cancel row, so
  // PressButton receives it as well.
  sizeGrid->addWidget(MakeButton(kPrefDefaultSizeButton, "Default size", size), 2, 0);
  sizeGrid->addWidget(MakeCheck(PrefCheck::PlotLast, "Use last resize", size), 2, 1);

  auto* layout = new QGridLayout(page);
  layout->addWidget(stereo, 0, 0);
  layout->addWidget(allPlots, 1, 0, Qt::AlignTop);
  layout->addWidget(rose, 0, 1);
  layout->addWidget(size, 1, 1, Qt::AlignTop);
  return page;
}

// Font numbers 0 to 3 are the screen fonts, 4 to 7 the printer fonts in the same order, and 8 and
// 9 the two panels. Refresh asks the model for fonts by these numbers.
QWidget* frmPreferences::BuildFontsPage() {
  auto* page = new QWidget;
  auto fontRow = [this](int i, const QString& caption, QWidget* parent, QGridLayout* grid,
                        int row) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString("txtFontBox_%1").arg(i));
    // The box only displays the font's text, in that font and colour; a change goes through the
    // button beside it.
    box->setReadOnly(true);
    box->setMinimumWidth(180);
    txtFontBox[static_cast<std::size_t>(i)] = box;
    auto* button = new QPushButton("Font...", parent);
    button->setObjectName(QString("cmdFont_%1").arg(i));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, i] {
      if (model_) model_->PressFontButton(i);
    });
    cmdFont[static_cast<std::size_t>(i)] = button;
    grid->addWidget(Caption(caption, parent, Qt::AlignRight | Qt::AlignVCenter), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(button, row, 2);
  };
  const char* labels[4] = {"Plot area", "Stats", "Legend", "Fabric label"};
  auto* screen = new QGroupBox("Screen fonts", page);
  auto* screenGrid = new QGridLayout(screen);
  auto* printer = new QGroupBox("Printer fonts", page);
  auto* printerGrid = new QGridLayout(printer);
  // One label serves a screen and a printer font four numbers apart: "Stats" is font 1 on the left
  // and font 5 on the right.
  for (int i = 0; i < 4; ++i) {
    fontRow(i, labels[i], screen, screenGrid, i);
    fontRow(i + 4, labels[i], printer, printerGrid, i);
  }
  auto* panels = new QGridLayout;
  fontRow(8, "Lower left orientation box", page, panels, 0);
  fontRow(9, "Lower infomation bar", page, panels, 1);

  auto* layout = new QGridLayout(page);
  layout->addWidget(screen, 0, 0);
  layout->addWidget(printer, 0, 1);
  layout->addLayout(panels, 1, 0, 1, 2);
  layout->setRowStretch(2, 1);
  return page;
}

QWidget* frmPreferences::BuildGeneralPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(MakeCheck(PrefCheck::SaveLinesOption,
                              "Include non-data lines in ASCII Saves [default = No]", page));

  auto* decimals = new QGroupBox("Automatic 'decimal' conversion for Appended data:", page);
  auto* decimalsLayout = new QVBoxLayout(decimals);
  QCheckBox* conv =
      MakeCheck(PrefCheck::DecimalConv,
                "Convert 'invalid' decimal-like numbers to agree with Regional Settings", decimals);
  conv->setToolTip(
      "Check this to force automatic conversion of decimal-like numbers with invalid decimal "
      "delimiter. ");
  decimalsLayout->addWidget(conv);
  layout->addWidget(decimals);

  auto* plots = new QGroupBox("Maximum number of simultaneously open plots (Max. = 99)", page);
  auto* plotsLayout = new QHBoxLayout(plots);
  QLineEdit* count = MakeText(PrefText::NumPlots, plots);
  count->setObjectName("txtNumPlots");
  count->setMaximumWidth(50);
  plotsLayout->addWidget(count);
  auto* note = Caption(
      "(Only adjust as necessary, or to conserve memory ). Save any changes then restart "
      "Tarvelin for the new value to have affect)",
      plots, Qt::AlignLeft);
  note->setWordWrap(true);
  plotsLayout->addWidget(note, 1);
  layout->addWidget(plots);

  auto* directory = new QGroupBox("Default files directory...", page);
  auto* dirGrid = new QGridLayout(directory);
  QLineEdit* path = MakeText(PrefText::Directory, directory);
  path->setObjectName("txtDirectory");
  // The path cannot be typed, so TypeText is not called for it. The field can still take the
  // focus, and losing it calls LeaveText as for the other texts.
  path->setReadOnly(true);
  // Made without MakeButton because it has no number in cmdOK: it reports through
  // PressDirectoryButton, and Refresh sets its enabled state by name.
  cmdDirectory = new QPushButton("Change...", directory);
  cmdDirectory->setObjectName("cmdDirectory");
  cmdDirectory->setAutoDefault(false);
  cmdDirectory->setToolTip("Sets a default directory for searching for files");
  connect(cmdDirectory, &QPushButton::clicked, this, [this] {
    if (model_) model_->PressDirectoryButton();
  });
  dirGrid->addWidget(path, 0, 0);
  dirGrid->addWidget(cmdDirectory, 0, 1);
  dirGrid->addWidget(
      MakeCheck(PrefCheck::UseLastDirectory,
                "Always use last-accessed directory (deselect to set default directory)",
                directory),
      1, 0, 1, 2);
  layout->addWidget(directory);

  auto* pitch = new QGroupBox("pitch/rake nomenclature:", page);
  auto* pitchLayout = new QHBoxLayout(pitch);
  const char* names[2] = {"\"pitch\"", "\"rake\""};
  for (int i = 0; i < 2; ++i) {
    auto* option = new QRadioButton(names[i], pitch);
    option->setObjectName(QString("optPitchName_%1").arg(i));
    // With auto-exclusion Qt ignores setChecked(false) on the option that is on, so Refresh could
    // not show both off. Without it a click changes just the option clicked, and the pair agrees
    // with the model again at the next Refresh.
    option->setAutoExclusive(false);
    connect(option, &QRadioButton::clicked, this, [this, i] {
      if (!refreshing_ && model_) model_->ClickPitchName(i);
    });
    optPitchName[static_cast<std::size_t>(i)] = option;
    pitchLayout->addWidget(option);
  }
  pitchLayout->addStretch();
  layout->addWidget(pitch);
  layout->addStretch();
  return page;
}

QGroupBox* frmPreferences::BuildPalette() {
  auto* frame = new QGroupBox(this);
  frame->setObjectName("fraColours");
  auto* layout = new QHBoxLayout(frame);
  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  // Palette boxes count from 1, so entry 0 of picColour gets no box and loops over the array must
  // start at 1. Twelve go to a row: box 12 ends row 0 and box 13 starts row 1.
  for (int k = 1; k <= kPrefPaletteBoxes; ++k) {
    PickerBox* box = MakeBox(QString("picColour_%1").arg(k), kPalettePixels, kPalettePixels, frame,
                             [k](PreferencesModel& m) { m.ClickColour(k); });
    picColour[static_cast<std::size_t>(k)] = box;
    grid->addWidget(box, (k - 1) / 12, (k - 1) % 12);
  }
  layout->addLayout(grid);
  layout->addStretch();
  // Placed inside the frame so that it appears and disappears together with the colour boxes.
  layout->addWidget(MakeButton(kPrefMoreColoursButton, "more colours ...", frame));
  return frame;
}

// ---------------------------------------------------------------- showing the state

void frmPreferences::Attach(PreferencesModel* model) {
  // Keeps the bare pointer and takes no ownership. The handlers test it only for null, so a model
  // must be detached with Attach(nullptr) before it is destroyed. Nothing is redrawn here; the
  // controls show the new model at the next Refresh.
  model_ = model;
  setEnabled(model_ != nullptr);
}

// Turns the model's numbered frames into the border of each box. The model must be attached, which
// Refresh has checked.
void frmPreferences::ShowFrames() {
  const PreferencesModel& m = *model_;
  // The look of the frame among `frames` that stands on box `index`.
  auto look = [&m](std::initializer_list<int> frames, int index) {
    // The first visible frame standing on the box decides. If frame 6 is visible on item 2, line
    // style 2 gets the green marker and the other styles get none.
    for (int f : frames) {
      const SelectionFrame& frame = m.Frame(f);
      if (frame.visible && frame.item == index) return kFrameLooks[f];
    }
    return PickerFrame::None;
  };
  for (int k = 0; k < kPrefSymbolSlots; ++k)
    picSymbolArray[static_cast<std::size_t>(k)]->SetFrame(look({0}, k));
  for (int k = 0; k < kPrefLineItems; ++k)
    picLineBox[static_cast<std::size_t>(k)]->SetFrame(look({1, 2}, k));
  for (int k = 0; k < kPrefLineStyles; ++k)
    panLineStyle[static_cast<std::size_t>(k)]->SetFrame(look({6}, k));
  // Four frames share the plot boxes. They have the same look, so their order does not matter when
  // two stand on one box.
  for (int k = 0; k < kPrefPlotBoxes; ++k)
    picPlotBox[static_cast<std::size_t>(k)]->SetFrame(look({3, 8, 9, 10}, k));
  for (int k = 0; k < kPrefAxesStyles; ++k) {
    picAxes[static_cast<std::size_t>(k)]->SetFrame(look({4}, k));
    picRoseAxes[static_cast<std::size_t>(k)]->SetFrame(look({7}, k));
  }
  for (int k = 1; k <= kPrefPaletteBoxes; ++k)
    picColour[static_cast<std::size_t>(k)]->SetFrame(look({5}, k));
}

// Redraws the picture boxes from the model's current state, without tracking what changed. Needs
// an attached model, like ShowFrames.
void frmPreferences::PaintPreviews() {
  const PreferencesModel& m = *model_;
  auto paint = [](PickerBox* box, const std::function<void(Surface&)>& draw) {
    // The drawing is captured by reference and lives only until the enclosing call ends, so it
    // must be used before Repaint returns.
    box->Repaint([&draw](QImageSurface& s) { draw(s); });
  };
  for (int k = 0; k < kPrefSymbolSlots; ++k)
    paint(picSymbolArray[static_cast<std::size_t>(k)],
          [&m, k](Surface& s) { m.PaintSymbolSlot(s, k); });
  for (int k = 0; k < 18; ++k)
    paint(picSymbolTypes[static_cast<std::size_t>(k)],
          [&m, k](Surface& s) { m.PaintSymbolType(s, k); });
  for (int k = 0; k < kPrefLineItems; ++k)
    paint(picLineBox[static_cast<std::size_t>(k)], [&m, k](Surface& s) { m.PaintLineItem(s, k); });
  for (int k = 0; k < kPrefLineStyles; ++k)
    paint(panLineStyle[static_cast<std::size_t>(k)],
          [&m, k](Surface& s) { m.PaintLineStyle(s, k); });
  for (int k = 0; k < kPrefPlotBoxes; ++k)
    paint(picPlotBox[static_cast<std::size_t>(k)], [&m, k](Surface& s) { m.PaintPlotBox(s, k); });
  for (int k = 0; k < kPrefPatternBoxes; ++k)
    paint(picPatternStyles[static_cast<std::size_t>(k)],
          [&m, k](Surface& s) { m.PaintPattern(s, k); });
  for (int k = 0; k < kPrefAxesStyles; ++k) {
    paint(picAxes[static_cast<std::size_t>(k)], [&m, k](Surface& s) { m.PaintAxes(s, k); });
    paint(picRoseAxes[static_cast<std::size_t>(k)], [&m, k](Surface& s) { m.PaintRoseAxes(s, k); });
  }
  // A palette box is one plain colour, so it is painted here from the model's value and not by a
  // paint method of the model. The loop starts at 1 because entry 0 has no box.
  for (int k = 1; k <= kPrefPaletteBoxes; ++k) {
    const Rgb colour = m.PaletteBoxColour(k);
    paint(picColour[static_cast<std::size_t>(k)], [colour](Surface& s) {
      s.SetBackColor(colour);
      s.Cls();
    });
  }
}

void frmPreferences::Refresh() {
  // Setting controls can raise signals that lead back here, so a nested call returns at once, and
  // without a model there is nothing to show.
  if (refreshing_ || !model_) return;
  refreshing_ = true;
  const PreferencesModel& m = *model_;
  if (tabPreferences->currentIndex() != m.Page()) tabPreferences->setCurrentIndex(m.Page());
  fraColours->setVisible(m.PaletteVisible());

  for (int i = 0; i < kPrefChecks; ++i) {
    const PrefControl& c = m.Check(static_cast<PrefCheck>(i));
    checks[static_cast<std::size_t>(i)]->setChecked(c.value);
    checks[static_cast<std::size_t>(i)]->setEnabled(c.enabled);
  }
  for (int i = 0; i < kPrefTexts; ++i) {
    const PrefControl& c = m.Text(static_cast<PrefText>(i));
    QLineEdit* edit = texts[static_cast<std::size_t>(i)];
    const QString text = ShownText(static_cast<PrefText>(i), c.text);
    // setText moves the cursor to the end and drops the selection. Skipping an equal text lets the
    // user go on typing in mid-word when a keystroke leads to a refresh.
    if (edit->text() != text) edit->setText(text);
    // Disabling the field that has the focus makes it lose it, and eventFilter ignores that loss
    // because refreshing_ is set.
    edit->setEnabled(c.enabled);
  }
  for (int i = 0; i < 2; ++i)
    optPitchName[static_cast<std::size_t>(i)]->setChecked(m.PitchName(i).value);
  cmdDirectory->setEnabled(m.DirectoryButtonEnabled());
  for (int i = 0; i < 10; ++i) {
    const FontBox& f = m.Font(i);
    QLineEdit* box = txtFontBox[static_cast<std::size_t>(i)];
    box->setText(FromCore(f.text));
    box->setFont(QtFontOf(f.font));
    // Only the text colour is replaced in a copy of the box's palette, so its other colours stay
    // as they were.
    QPalette p = box->palette();
    p.setColor(QPalette::Text, QtColourOf(f.colour));
    box->setPalette(p);
  }
  {
    // The sliders clamp to their range, so a value of 0 would be shown as 1. With signals blocked,
    // that adjusted value is not announced as if the user had moved the slider.
    const QSignalBlocker a(sldSymbSize), b(sldLineWidth);
    sldSymbSize->setValue(m.SymbolSizeSlider());
    sldLineWidth->setValue(m.LineWidthSlider());
  }
  PaintPreviews();
  ShowFrames();
  refreshing_ = false;
}

// ---------------------------------------------------------------- the window

void frmPreferences::ExecWindow() {
  Refresh();
  exec();
}

// Like ExecWindow but returns at once; other windows are still blocked because the dialog was set
// modal.
void frmPreferences::OpenWindow() {
  Refresh();
  show();
}

void frmPreferences::HideWindow() {
  // done() hides the window and ends the loop of a running ExecWindow. It does not pass through
  // reject(), so closing this way does not call Dismiss on the model. A window already hidden is
  // left alone.
  if (isVisible()) done(QDialog::Accepted);
}

void frmPreferences::ShowHelpWindow() {
  frmPrefHelp help(this);
  QtModalDialog(help).Run();
}

std::optional<PlotWindowSizes> frmPreferences::CurrentPlotWindowSizes() const {
  // The sizes exist only when the parent is the main window and has a window area; under any other
  // parent the result is empty.
  const auto* main = dynamic_cast<const GeolPlotMain*>(parentWidget());
  if (!main || !main->Area()) return std::nullopt;
  const int32_t plot = App().plots.gCurrentPlot;
  // Looks for the child window whose plot number is the current one, passing over those whose
  // unload has run though they are still listed. Sizes are in pixels and include the child
  // window's frame: a 400 by 300 window in a main window 1000 wide gives 400, 300 and 1000.
  for (QMdiSubWindow* w : main->Area()->subWindowList())
    if (auto* sub = dynamic_cast<PlotSubWindow*>(w);
        sub && !sub->Unloaded() && sub->Form()->Tag() == plot)
      return PlotWindowSizes{static_cast<double>(sub->width()), static_cast<double>(sub->height()),
                             static_cast<double>(main->width())};
  return std::nullopt;
}

// Escape arrives here. While the model counts the window as shown, it is told to dismiss and the
// closing is left to it; otherwise the dialog closes in Qt's usual way.
void frmPreferences::reject() {
  if (model_ && model_->IsShown())
    model_->Dismiss();
  else
    QDialog::reject();
}

// Does not call QDialog's version, which would go through reject(). The model is told at most once
// here, and the close is accepted whatever it does.
void frmPreferences::closeEvent(QCloseEvent* event) {
  if (model_ && model_->IsShown()) model_->Dismiss();
  event->accept();
}

bool frmPreferences::eventFilter(QObject* watched, QEvent* event) {
  // Only the fields from MakeText are watched. Qt sends FocusOut also when the whole window loses
  // activation, so LeaveText can come without the user moving to another field.
  if (event->type() == QEvent::FocusOut && !refreshing_ && model_) {
    for (int i = 0; i < kPrefTexts; ++i)
      if (watched == texts[static_cast<std::size_t>(i)])
        model_->LeaveText(static_cast<PrefText>(i));
  }
  // The event is passed on, since the field itself must still handle losing the focus.
  return QDialog::eventFilter(watched, event);
}

}  // namespace tv
