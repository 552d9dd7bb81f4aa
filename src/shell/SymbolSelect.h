#pragma once
// frmSymbolSelect ("Select Symbol"): the pair of point symbols for data of
// positive and of negative dip or plunge, each a palette colour, a shape and a
// size. The caller sets the six properties, shows the dialog modally and, when
// gDialogCancelled is clear afterwards, reads them back. The dialog is only
// hidden between showings: its working table lasts the run, and each showing
// starts on the down symbol with the values the caller set.
#include <cstdint>

#include "geometry/Table2.h"
#include "platform/Colour.h"
#include "platform/DialogRunner.h"

namespace tv {

class Surface;

class SymbolSelectView {
 public:
  virtual ~SymbolSelectView() = default;
  virtual void Refresh() = 0;
  // Shows the window modally; returns once HideWindow has been called.
  virtual void ExecWindow() = 0;
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
};

inline constexpr int kSymbolSizeMin = 1;  // sldSymbSize
inline constexpr int kSymbolSizeMax = 20;
inline constexpr int kSymbolTypeBoxes = 18;  // shapes 0..17

// A symbol type box: scaled -50..50 with y up, cleared in `background`, shape
// `type` in palette colour 5 at size 5 at its centre; shape 0 draws nothing and
// shows the word "null".
void PaintSymbolTypeBox(Surface& box, int16_t type, Rgb background);

class SymbolSelectModel : public ModalDialog {
 public:
  static constexpr const char* kCaption = "Select Symbol";
  static constexpr int kOkButton = 1;
  static constexpr int kCancelButton = 0;

  SymbolSelectModel();

  // The properties: row 0 the down symbol (positive values), row 1 the up one.
  int16_t DownSymbolColourIndex() const { return symbols_(0, 0); }
  int16_t DownSymbolShape() const { return symbols_(0, 1); }
  int16_t DownSymbolSize() const { return symbols_(0, 2); }
  int16_t UpSymbolColourIndex() const { return symbols_(1, 0); }
  int16_t UpSymbolShape() const { return symbols_(1, 1); }
  int16_t UpSymbolSize() const { return symbols_(1, 2); }
  void SetDownSymbolColourIndex(int16_t v) { symbols_(0, 0) = v; }
  void SetDownSymbolShape(int16_t v) { symbols_(0, 1) = v; }
  void SetDownSymbolSize(int16_t v) { symbols_(0, 2) = v; }
  void SetUpSymbolColourIndex(int16_t v) { symbols_(1, 0) = v; }
  void SetUpSymbolShape(int16_t v) { symbols_(1, 1) = v; }
  void SetUpSymbolSize(int16_t v) { symbols_(1, 2) = v; }

  void AttachView(SymbolSelectView* view) { view_ = view; }

  // ModalDialog. The close box leaves as Cancel does. Exec without a window
  // cannot wait for a user: it leaves as the close box does.
  void Exec() override;
  void Open() override;
  bool IsShown() const override { return shown_; }
  void Dismiss() override;

  // Starts editing the down symbol and draws both symbols.
  void InitializeSymbols();
  // Stores the edit state into the selected row and draws that symbol.
  void PlotInSymbolBox();

  // State for the window.
  const Table2<int16_t>& WorkingSymbols() const { return symbols_; }
  int SelectedRow() const { return selected_; }
  int16_t EditColour() const { return colour_; }
  int16_t EditShape() const { return shape_; }
  int16_t EditSize() const { return size_; }
  // The size slider's position (a size it cannot show is shown at its nearest end).
  int SliderValue() const { return slider_; }

  // Draws symbol box k (0 down, 1 up): scaled -80..80 with y up, in the plot's
  // background and axes colours, the row's symbol at its centre.
  void PaintSymbolBox(Surface& box, int k) const;

  // What the user does.
  void ClickSymbolBox(int k);
  void ClickColour(int index);  // picColour 1..24
  void DoubleClickColour(int index);
  void ClickType(int type);  // picSymbolTypes 0..17
  void DoubleClickType(int type);
  void MoveSizeSlider(int value);
  void PressButton(int index);  // cmdOK: 1 OK, 0 Cancel

 private:
  void Activate();
  void Hide();
  void Refresh();

  SymbolSelectView* view_ = nullptr;
  bool shown_ = false;
  Table2<int16_t> symbols_{2, 3};
  int selected_ = 0;
  int16_t colour_ = 0, shape_ = 0, size_ = 0;
  int slider_ = kSymbolSizeMin;
};

// The program's one symbol choice dialog, made when first asked for.
SymbolSelectModel& SymbolSelect();
// The dialog on a pair given as rows 0 (down) and 1 (up) of (colour, shape,
// size): shown modally through the platform's dialog runner; on OK the pair
// chosen is written back. False when cancelled (gDialogCancelled set) or when
// the table is not 2 by 3.
bool ChooseSymbols(Table2<int16_t>& symbols);

}  // namespace tv
