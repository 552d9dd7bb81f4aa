/*
 * Builds the symbol choice window and keeps it in step with a SymbolSelectModel shared through
 * App(). User actions go to the model, which reaches the window through the view it was given;
 * Refresh then redraws the boxes and the slider from the model and the settings. The window keeps
 * no copy of the choice, only a flag that stops its own refreshing from being taken for user
 * input. Controls are built before the view is attached, and the view is detached on destruction.
 */
#include "shell/ui/SymbolSelectDialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "AppState.h"
#include "shell/ui/PickerBox.h"

namespace tv {

namespace {
constexpr int kSymbolPixels = 48;
constexpr int kTypePixels = 34;
constexpr int kColourPixels = 24;
}  // namespace

frmSymbolSelect::frmSymbolSelect(QWidget* parent) : QDialog(parent) {
  // Must come before the pointer is copied: the rest of the class uses model_ unchecked, except in
  // the destructor.
  SymbolSelect();
  model_ = App().shell.symbolSelect;
  setObjectName("frmSymbolSelect");
  setWindowTitle(SymbolSelectModel::kCaption);
  setModal(true);

  panSymbols = new QWidget(this);
  panSymbols->setObjectName("panSymbols");
  auto* symbols = new QGridLayout(panSymbols);
  const char* tips[2] = {"symbol for +ve dip/plunge values", "Symbol for -ve dip/plunge values"};
  const char* captions[2] = {"'+ve'", "'-ve'"};
  for (int k = 0; k < 2; ++k) {
    auto* label = new QLabel(captions[k], panSymbols);
    label->setObjectName(QString("lblSymbols_%1").arg(k));
    label->setAlignment(Qt::AlignCenter);
    lblSymbols[static_cast<std::size_t>(k)] = label;
    auto* box = new PickerBox(kSymbolPixels, kSymbolPixels, panSymbols);
    box->setObjectName(QString("picSymbolArray_%1").arg(k));
    box->setToolTip(tips[k]);
    box->onClick = [this, k] { model_->ClickSymbolBox(k); };
    picSymbolArray[static_cast<std::size_t>(k)] = box;
    symbols->addWidget(label, 0, k, Qt::AlignCenter);
    symbols->addWidget(box, 1, k, Qt::AlignCenter);
  }

  sldSymbSize = new QSlider(Qt::Horizontal, this);
  sldSymbSize->setObjectName("sldSymbSize");
  // Set before the signal is connected, so that a value moved into the range here does not reach
  // the model as a user's choice.
  sldSymbSize->setRange(kSymbolSizeMin, kSymbolSizeMax);
  sldSymbSize->setSingleStep(1);
  sldSymbSize->setPageStep(2);
  sldSymbSize->setToolTip("Set size of symbol");
  connect(sldSymbSize, &QSlider::valueChanged, this, [this](int value) {
    if (!refreshing_) model_->MoveSizeSlider(value);
  });

  fraColours = new QGroupBox("Colours", this);
  fraColours->setObjectName("fraColours");
  auto* colours = new QGridLayout(fraColours);
  colours->setSpacing(2);
  // Numbered from 1 like the palette, so element 0 of picColour stays null and must not be used.
  for (int i = 1; i <= 24; ++i) {
    auto* box = new PickerBox(kColourPixels, kColourPixels, fraColours);
    box->setObjectName(QString("picColour_%1").arg(i));
    box->onClick = [this, i] { model_->ClickColour(i); };
    box->onDoubleClick = [this, i] { model_->DoubleClickColour(i); };
    picColour[static_cast<std::size_t>(i)] = box;
    // Fills row by row, four to a row: box 6 lands in row 1, column 1.
    colours->addWidget(box, (i - 1) / 4, (i - 1) % 4);
  }

  fraSymbols = new QGroupBox("Symbols", this);
  fraSymbols->setObjectName("fraSymbols");
  auto* types = new QGridLayout(fraSymbols);
  types->setSpacing(2);
  for (int i = 0; i < kSymbolTypeBoxes; ++i) {
    auto* box = new PickerBox(kTypePixels, kTypePixels, fraSymbols);
    box->setObjectName(QString("picSymbolTypes_%1").arg(i));
    box->onClick = [this, i] { model_->ClickType(i); };
    box->onDoubleClick = [this, i] { model_->DoubleClickType(i); };
    picSymbolTypes[static_cast<std::size_t>(i)] = box;
    // Fills column by column, six to a column: box 8 lands in row 2, column 1.
    types->addWidget(box, i % 6, i / 6);
  }

  const char* buttons[2] = {"Cancel", "OK"};
  // OK is made first because the Tab order follows the order of creation; the index stays the one
  // PressButton expects.
  for (int i : {1, 0}) {
    auto* b = new QPushButton(buttons[i], this);
    b->setObjectName(QString("cmdOK_%1").arg(i));
    // Otherwise Qt could make one of these the dialog's default button and press it on Enter.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] { model_->PressButton(i); });
    cmdOK[static_cast<std::size_t>(i)] = b;
  }

  auto* left = new QVBoxLayout;
  left->addWidget(panSymbols);
  left->addWidget(new QLabel("Size", this));
  left->addWidget(sldSymbSize);
  left->addStretch();
  left->addWidget(cmdOK[1]);
  left->addWidget(cmdOK[0]);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left);
  all->addWidget(fraColours);
  all->addWidget(fraSymbols);

  // Last, because Refresh touches every box and the slider, which must all exist by the time the
  // model can call it.
  model_->AttachView(this);
  Refresh();
}

frmSymbolSelect::~frmSymbolSelect() {
  // The model is shared and may outlive the window, so it must not keep a pointer to it.
  if (model_) model_->AttachView(nullptr);
}

// Redraws everything from the current state; a call made while one is running returns at once.
void frmSymbolSelect::Refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  const SymbolSelectModel& m = *model_;
  const Settings& s = App().settings;
  for (int k = 0; k < 2; ++k) {
    PickerBox* box = picSymbolArray[static_cast<std::size_t>(k)];
    box->Repaint([&m, k](Surface& surface) { m.PaintSymbolBox(surface, k); });
    box->SetFrame(m.SelectedRow() == k ? PickerFrame::Selection : PickerFrame::None);
  }
  // The palette and the shapes as they are now, which the preferences may have changed.
  for (int i = 1; i <= 24; ++i) {
    const Rgb colour = static_cast<Rgb>(s.PaletteColour(i));
    picColour[static_cast<std::size_t>(i)]->Repaint([colour](Surface& surface) {
      surface.SetBackColor(colour);
      surface.Cls();
    });
  }
  for (int i = 0; i < kSymbolTypeBoxes; ++i)
    picSymbolTypes[static_cast<std::size_t>(i)]->Repaint(
        [i](Surface& surface) { PaintSymbolTypeBox(surface, static_cast<int16_t>(i), kWhite); });
  {
    // refreshing_ already keeps this value from going back to the model; blocking the signal also
    // keeps it from any other listener.
    const QSignalBlocker block(sldSymbSize);
    sldSymbSize->setValue(m.SliderValue());
  }
  refreshing_ = false;
}

void frmSymbolSelect::ExecWindow() {
  // The window is reused, so what it last painted may be out of date. OpenWindow does the same,
  // but returns without waiting for the user.
  Refresh();
  exec();
}

void frmSymbolSelect::OpenWindow() {
  Refresh();
  show();
}

void frmSymbolSelect::HideWindow() {
  // done() ends a running exec() and does not pass through reject(), so hiding is not mistaken for
  // a cancel. The result is Accepted however the dialog was left, so it does not tell OK from
  // Cancel.
  if (isVisible()) done(QDialog::Accepted);
}

// While the model counts itself as shown, the cancel is left to it; otherwise Qt's own reject
// closes the window.
void frmSymbolSelect::reject() {
  if (model_->IsShown())
    model_->Dismiss();
  else
    QDialog::reject();
}

// Replaces QDialog's handler, which would call reject(). The model is told first, and the event is
// then accepted so that the window closes in either case.
void frmSymbolSelect::closeEvent(QCloseEvent* event) {
  if (model_->IsShown()) model_->Dismiss();
  event->accept();
}

}  // namespace tv
