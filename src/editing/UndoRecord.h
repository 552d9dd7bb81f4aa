#pragma once
// What undoing the last edit brings back: the values the edit replaced, kept
// when it was made, so that the undo restores them exactly rather than running
// an opposite edit (which would round positions again, read the clipboard, or
// find nothing to restore).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/AppendedValues.h"
#include "data/DataKinds.h"
#include "geometry/Table2.h"

namespace tv {

class Annotation;

// The way a plot's grid shows its points, and its rows: grid cells and rows
// kept for an undo are only good while these are as the edit left them.
struct GridForm {
  PlotType plotType{};
  DataType dataType{};
  int16_t useSecondary = 0;
  int16_t overlays = 0;
  int32_t numAllRows = 0;
  bool operator==(const GridForm&) const = default;
};

// A point as the edit found it.
struct PointBefore {
  int32_t point = 0;
  int32_t dip = 0;  // of the set the edit wrote (the secondary set when `secondary`)
  int32_t azimuth = 0;
  bool secondary = false;
  std::array<std::string, 4> cells;  // grid columns 1..4
};

// Points cut: their values and the plot's counts before the cut. On a plot with
// overlays the rows of the last overlay are kept whole, since the cut closes
// the gap it leaves among them.
struct CutPoints {
  std::vector<PointBefore> points;
  int32_t numData = 0, numRows = 0, numAllRows = 0;
  Table2<int16_t> overlays;
  int32_t firstOverlayRow = 0;
  std::vector<std::array<std::string, 5>> overlayRows;
};

// Points pasted: point numbers first..last (rows that hold no datum too), and
// the plot's counts and found values before the paste.
struct PastedPoints {
  int32_t first = 0, last = 0;
  PointsTally before;
};

// Symbols changed: the points' codes and the symbol table rows before.
struct SymbolsBefore {
  std::vector<std::pair<int32_t, std::string>> codes;  // point, gPointSymbol
  std::vector<std::pair<int, std::array<int16_t, 3>>> slots;
};

// Points moved.
struct MovedPoints {
  std::vector<PointBefore> points;
};

// Annotations cut or deleted: the plot's collection as it was, in order.
struct AnnotationsBefore {
  std::vector<std::pair<std::shared_ptr<Annotation>, std::string>> collection;
};

// Annotations pasted: the new ones.
struct PastedAnnotations {
  std::vector<std::shared_ptr<Annotation>> added;
};

// Annotations re-symbolled or moved: each one's look and place as it was.
struct AnnotationState {
  std::shared_ptr<Annotation> annotation;
  int16_t X = 0, Y = 0, SymbolType = 0, Colour = 0, Size = 0;
  std::vector<std::pair<int16_t, int16_t>> nodes;  // X, Y of each line node
};
struct AnnotationsChanged {
  std::vector<AnnotationState> annotations;
};

struct UndoRecord {
  int32_t plot = 0;
  GridForm form;  // of the plot as the edit left it (data edits)
  std::variant<CutPoints, PastedPoints, SymbolsBefore, MovedPoints, AnnotationsBefore,
               PastedAnnotations, AnnotationsChanged>
      what;
};

}  // namespace tv
