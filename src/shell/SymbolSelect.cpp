/*
 * Edits a pair of point symbols held in a two-row working table, with a separate edit state for
 * the colour, shape and size of the selected row. A click on a symbol box loads a row into the
 * edit state; choosing a colour or type, or moving the slider, changes one value and writes the
 * edit state straight back to that row. Cancel therefore does not restore the table: it sets
 * gDialogCancelled, and ChooseSymbols tests that flag after the modal run before it copies
 * anything to the caller.
 */
#include "shell/SymbolSelect.h"

#include <algorithm>
#include <memory>

#include "AppState.h"
#include "platform/Services.h"
#include "platform/Surface.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

constexpr int16_t kTypeBoxColour = 5;
constexpr int16_t kTypeBoxSize = 5;
constexpr int kPaletteBoxes = 24;  // picColour 1..24; colour 0 is not offered

// Limits the slider position only, not the stored size: a size of 25 puts the slider at 20, while
// size_ stays 25 until the slider is moved.
int SliderPosition(int16_t size) { return std::clamp<int>(size, kSymbolSizeMin, kSymbolSizeMax); }

}  // namespace

void PaintSymbolTypeBox(Surface& box, int16_t type, Rgb background) {
  box.Scale(-50, 50, 50, -50);
  box.SetBackColor(background);
  box.Cls();
  PlotSymbol(box, 0, 0, kTypeBoxColour, type, kTypeBoxSize, 0, 0);
  if (type == 0) {
    box.SetForeColor(kBlack);
    box.SetCurrentX(-40);
    box.SetCurrentY(20);
    box.Print("null");
  }
}

SymbolSelectModel::SymbolSelectModel() = default;

void SymbolSelectModel::Refresh() {
  if (view_) view_->Refresh();
}

void SymbolSelectModel::InitializeSymbols() {
  selected_ = 0;
  colour_ = symbols_(0, 0);
  shape_ = symbols_(0, 1);
  size_ = symbols_(0, 2);
  slider_ = SliderPosition(size_);
  Refresh();
}

void SymbolSelectModel::PlotInSymbolBox() {
  // Writes all three values, so the edit state must already belong to the selected row;
  // InitializeSymbols and ClickSymbolBox load it whenever they change selected_.
  symbols_(selected_, 0) = colour_;
  symbols_(selected_, 1) = shape_;
  symbols_(selected_, 2) = size_;
  Refresh();
}

void SymbolSelectModel::PaintSymbolBox(Surface& box, int k) const {
  if (k < 0 || k > 1) return;
  const Settings& s = App().settings;
  box.Scale(-80, 80, 80, -80);
  box.SetBackColor(static_cast<Rgb>(s.PaletteColour(s.SymbolArray(17, 0))));
  box.SetForeColor(static_cast<Rgb>(s.PaletteColour(s.SymbolArray(17, 1))));
  box.Cls();
  PlotSymbol(box, 0, 0, symbols_(k, 0), symbols_(k, 1), symbols_(k, 2), 0, 0);
}

void SymbolSelectModel::ClickSymbolBox(int k) {
  if (!shown_ || k < 0 || k > 1) return;
  selected_ = k;
  colour_ = symbols_(k, 0);
  shape_ = symbols_(k, 1);
  size_ = symbols_(k, 2);
  slider_ = SliderPosition(size_);
  Refresh();
}

void SymbolSelectModel::ClickColour(int index) {
  if (!shown_ || index < 1 || index > kPaletteBoxes) return;
  colour_ = static_cast<int16_t>(index);
  PlotInSymbolBox();
}

void SymbolSelectModel::DoubleClickColour(int index) {
  if (!shown_ || index < 1 || index > kPaletteBoxes) return;
  ClickColour(index);
  // The click has already stored the colour in the table, so OK only has to close the dialog.
  PressButton(kOkButton);
}

void SymbolSelectModel::ClickType(int type) {
  if (!shown_ || type < 0 || type >= kSymbolTypeBoxes) return;
  shape_ = static_cast<int16_t>(type);
  PlotInSymbolBox();
}

void SymbolSelectModel::DoubleClickType(int type) {
  if (!shown_ || type < 0 || type >= kSymbolTypeBoxes) return;
  ClickType(type);
  PressButton(kOkButton);
}

void SymbolSelectModel::MoveSizeSlider(int value) {
  if (!shown_ || value < kSymbolSizeMin || value > kSymbolSizeMax) return;
  slider_ = value;
  size_ = static_cast<int16_t>(value);
  PlotInSymbolBox();
}

void SymbolSelectModel::PressButton(int index) {
  if (!shown_) return;
  // Cancel and OK both end in Hide and differ only in the flag; an index that is neither leaves
  // the dialog open.
  if (index == kCancelButton)
    App().format.gDialogCancelled = true;
  else if (index != kOkButton)
    return;
  Hide();
}

void SymbolSelectModel::Activate() {
  // Cleared at each showing, because a flag left from an earlier cancel would make ChooseSymbols
  // drop the new choice.
  App().format.gDialogCancelled = false;
  InitializeSymbols();
}

void SymbolSelectModel::Open() {
  // Set before the window opens, since the click handlers return at once while shown_ is false.
  shown_ = true;
  Activate();
  if (view_) view_->OpenWindow();
}

void SymbolSelectModel::Exec() {
  shown_ = true;
  Activate();
  if (view_) view_->ExecWindow();
  // Still shown here means that no button ended the run, as when no view is attached.
  if (shown_) Dismiss();
}

// Leaving by the close box must not hand back the edits as a choice.
void SymbolSelectModel::Dismiss() { PressButton(kCancelButton); }

void SymbolSelectModel::Hide() {
  shown_ = false;
  if (view_) view_->HideWindow();
}

SymbolSelectModel& SymbolSelect() {
  std::shared_ptr<SymbolSelectModel>& dialog = App().shell.symbolSelect;
  if (!dialog) dialog = std::make_shared<SymbolSelectModel>();
  return *dialog;
}

bool ChooseSymbols(Table2<int16_t>& symbols) {
  if (symbols.size1() != 2 || symbols.size2() != 3) return false;
  // Called for its effect: it makes the dialog if there is none, so the pointer copied next is not
  // null.
  SymbolSelect();
  // A share of its own keeps the model alive through the modal run, even if the shell's pointer is
  // reset meanwhile.
  std::shared_ptr<SymbolSelectModel> keep = App().shell.symbolSelect;
  SymbolSelectModel& d = *keep;
  d.SetDownSymbolColourIndex(symbols(0, 0));
  d.SetDownSymbolShape(symbols(0, 1));
  d.SetDownSymbolSize(symbols(0, 2));
  d.SetUpSymbolColourIndex(symbols(1, 0));
  d.SetUpSymbolShape(symbols(1, 1));
  d.SetUpSymbolSize(symbols(1, 2));
  if (DialogRunner* runner = Platform().dialogs)
    runner->RunModal(d);
  else
    d.Exec();
  if (App().format.gDialogCancelled) return false;
  symbols(0, 0) = d.DownSymbolColourIndex();
  symbols(0, 1) = d.DownSymbolShape();
  symbols(0, 2) = d.DownSymbolSize();
  symbols(1, 0) = d.UpSymbolColourIndex();
  symbols(1, 1) = d.UpSymbolShape();
  symbols(1, 2) = d.UpSymbolSize();
  return true;
}

}  // namespace tv
