#pragma once
// The program-wide selection: which plot owns it, the selected grid rows or
// annotations, the selection rectangle (the marquee) drawn on that plot's
// picture, the edit layer, and the one edit that can be undone.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/PreviewGrid.h"

namespace tv {

// One data window: its grid, the plot it shows (its Tag), its caption, and how
// far (twips) its next load places it left and down of the first.
struct DataWindowModel {
  TableGrid grid{1, 1};
  int32_t tag = 0;
  std::string caption;
  int32_t cascade = 0;
};

class Annotations;
struct UndoRecord;

// gMarquee elements 5 and 6 hold this exact value to mark a press pending and a
// standing marquee.
inline constexpr float kMarqueeMark = 9999.0f;

// gEditLayer and the layer tabs: tab 1 the annotations, every other tab data.
inline constexpr int16_t kAnnotationLayer = 1;
inline constexpr int16_t kDataLayer = 2;

// gUndoCode: the last undoable edit. Annotation edits add 100 to the code of
// the Edit menu's action (1 cut, 2 copy, 4 paste, 5 delete, 6 symbols, 7 select
// all, 8 unselect); 9 is a move.
inline constexpr int16_t kUndoNothing = 0;
inline constexpr int16_t kUndoCut = 1;
inline constexpr int16_t kUndoCopy = 2;
inline constexpr int16_t kUndoPaste = 4;
inline constexpr int16_t kUndoSymbols = 6;
inline constexpr int16_t kUndoMove = 9;
inline constexpr int16_t kAnnotationUndo = 100;

struct EditState {
  // Element 0 the plot that owns the selection, 1.. the selected grid rows.
  std::vector<int32_t> gSelection{0};
  // (0) 1 while dragging; (1) left, (2) top, (3) width, (4) height in net units;
  // (5), (6) the moving corner while dragging, (6) kMarqueeMark while a marquee
  // stands; (7), (8) the press point.
  std::array<float, 9> gMarquee{};
  // The layer the marquee and the Edit menu act on.
  int16_t gEditLayer = kDataLayer;
  // The selected annotations of the owning plot (shared with its collection),
  // and the set an annotation deletion keeps; null until first needed.
  std::shared_ptr<Annotations> gSelectedAnnotations;
  std::shared_ptr<Annotations> gUndoAnnotations;
  int16_t gUndoCode = kUndoNothing;
  // What the undo of gUndoCode restores; null when it restores nothing.
  std::shared_ptr<UndoRecord> undoRecord;
  // The selection rows were chosen in a data window, not by the marquee.
  bool gNoSelectionYet = false;
  // A marquee was drawn (or Select All chosen) and the points under it not yet
  // collected: the next action that needs the selection reads them from it.
  // Once collected the selection is those points, wherever a move takes them
  // and whatever comes to lie under the marquee.
  bool marqueeFresh = false;
  // A standing selection that follows its plot's grid when it is re-sorted.
  int16_t gMovingSelection = 0;
  // The highlight marks of the selection are drawn.
  int16_t gHighlightShown = 0;
  // What the highlight marks stand on: element 0 the plot, 1.. the rows
  // (HighlightSelection's own record).
  std::vector<int32_t> highlightedRows;
  bool highlightRecordMade = false;

  // The raw (0) and processed (1) data windows: what they show, for the
  // widgets to mirror.
  std::array<DataWindowModel, 2> dataWindows;
  // gRawDataShown and gPlotDataShown.
  bool gRawDataShown = false;
  bool gPlotDataShown = false;
  // One window is setting the selection of the other.
  bool gMirroringSelection = false;
};

}  // namespace tv
