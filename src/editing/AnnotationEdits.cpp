/*
 * Carries out the Edit menu's work on annotations: cut, copy, paste, delete, new symbols, select
 * all and unselect, plus moving. EditAnnotationSelection collects what lies in the marquee into
 * gSelectedAnnotations and dispatches to a helper; most modes act on the plot in gSelection[0],
 * whereas paste and move act on gCurrentPlot. Before an annotation is changed or removed, InPlot
 * maps the selected one to the plot's own. Cut, symbol change and move capture their undo state
 * before they alter anything and pass it to RecordUndo afterwards, while paste records the copies
 * it added.
 */
#include "editing/AnnotationEdits.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "editing/AnnotationDisplay.h"
#include "editing/Annotations.h"
#include "editing/EditActions.h"
#include "editing/EditUndo.h"
#include "editing/Selection.h"
#include "geometry/Numbers.h"
#include "platform/BusyPointer.h"
#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "stereonet/NetFrame.h"

namespace tv {

namespace {

// Row of SymbolArray that fills the second row offered to the symbol dialog.
constexpr int kRightButtonAnnotationSlot = 22;

using AnnotationList = std::vector<std::shared_ptr<Annotation>>;

// The selection as a list: the loops below change collections it may share.
AnnotationList Selected() {
  // After Select All the selection is the plot's own collection, so removing from the plot while
  // walking it would change the container under the loop. The shared pointers in this list also
  // keep removed annotations alive.
  AnnotationList list;
  if (const auto& selected = App().edit.gSelectedAnnotations)
    for (const auto& a : *selected) list.push_back(a);
  return list;
}

void Tell(const std::string& text) { ShowMessage("", text, MsgIcon::None, MsgButtons::Ok); }

// Without a platform clipboard nothing is written, and Paste then finds no text and returns
// quietly.
void PutMarkerOnClipboard() {
  if (Clipboard* clipboard = Platform().clipboard) clipboard->setText(kAnnotationMarker);
}

// The plot's own annotation a selected one stands for: the one under its tag,
// or the same object.
std::shared_ptr<Annotation> InPlot(Annotations& plot, const std::shared_ptr<Annotation>& a) {
  // The tag is tried first because a selected annotation may be a different object from the one in
  // the plot. A null result tells callers to skip it.
  if (!a->Tag.empty())
    if (auto own = plot.Item(a->Tag)) return own;
  return plot.PositionOf(a) > 0 ? a : nullptr;
}

// The values are copied out because the annotation is later changed in place; the pointer kept
// beside them says which object they belong to.
AnnotationState StateOf(const std::shared_ptr<Annotation>& a) {
  AnnotationState s;
  s.annotation = a;
  s.X = a->X;
  s.Y = a->Y;
  s.SymbolType = a->SymbolType;
  s.Colour = a->Colour;
  s.Size = a->Size;
  for (const auto& node : *a->LineNodes()) s.nodes.push_back({node->X, node->Y});
  return s;
}

// Walks positions 1 to Count, saving each key with its annotation, so that both the order and the
// keys are preserved for undo.
AnnotationsBefore CollectionOf(const Annotations& annotations) {
  AnnotationsBefore before;
  for (int32_t i = 1; i <= annotations.Count(); ++i)
    before.collection.push_back({annotations.Item(i), annotations.KeyAt(i)});
  return before;
}

std::shared_ptr<UndoRecord> NewRecord(int32_t plot) {
  auto record = std::make_shared<UndoRecord>();
  record->plot = plot;
  return record;
}

void CutOrDelete(EditMode mode, int32_t plot) {
  AppState& app = App();
  EditState& edit = app.edit;
  PlotRecord& r = app.plots.gPlotData(plot);
  Annotations& annotations = AnnotationsOf(r);
  auto record = NewRecord(plot);
  // The whole collection is saved before the loop removes anything from it.
  record->what = CollectionOf(annotations);
  const AnnotationList selected = Selected();
  for (const auto& a : selected) {
    DrawAnnotationSymbol(*a, true);
    if (auto own = InPlot(annotations, a)) annotations.Remove(own);
  }
  if (annotations.Count() == 0) r.AnnotationsShown = kFalse16;
  // A cut leaves gSelectedAnnotations in place, since Paste takes its sources from there; a
  // deletion drops the selection.
  if (mode == EditMode::kCut) {
    if (!selected.empty()) {
      PutMarkerOnClipboard();
      edit.gMovingSelection = kTrue16;
    }
    RecordUndo(kAnnotationUndo + Code(EditMode::kCut), plot, record, "&Undo Cut");
  } else {
    edit.gSelectedAnnotations.reset();
    edit.gMovingSelection = kFalse16;
    RecordUndo(kAnnotationUndo + Code(EditMode::kDelete), plot, record, "&Undo deletion");
  }
  hook::SetToolbarButtons();
  hook::SetEditMenus();
}

// False when the paste was refused or handed to the data layer.
bool Paste() {
  AppState& app = App();
  EditState& edit = app.edit;
  const Clipboard* clipboard = Platform().clipboard;
  const std::string text = clipboard ? clipboard->text() : std::string();
  if (text.empty()) return false;
  // Three tests follow: the nine-character signature at the start, a slash somewhere, and a switch
  // field that begins with "Annotations". kAnnotationMarker meets them all; text that fails just
  // the last is offered to the data layer.
  if (text.compare(0, 9, ";Tarvelin") != 0) {
    Tell("No annotations have been copied yet");
    return false;
  }
  if (text.find('/') == std::string::npos) {
    Tell("The data on the clipboard is not annotation data!");
    return false;
  }
  const int32_t plot = app.plots.gCurrentPlot;
  if (SwitchFieldOfClipboard(text).compare(0, 11, "Annotations") != 0) {
    if (ShowMessage("",
                    "The data on the clipboard is not annotation data. Plot it in the data layer?",
                    MsgIcon::None, MsgButtons::YesNo) == MsgAnswer::Yes) {
      hook::SelectLayerTab(plot, kDataLayer);
      edit.gEditLayer = kDataLayer;
      EditSelection(EditMode::kPaste);
    }
    return false;
  }
  if (!app.plots.CurrentRecord()) return false;
  if (hook::SelectedLayerTab(plot) != kAnnotationLayer) {
    if (ShowMessage(
            "", "The data on the clipboard is annotation data. Plot it in the annotation layer?",
            MsgIcon::None, MsgButtons::OkCancel) != MsgAnswer::Ok)
      return false;
    hook::SelectLayerTab(plot, kAnnotationLayer);
    edit.gEditLayer = kAnnotationLayer;
  }

  PlotRecord& r = app.plots.gPlotData(plot);
  Annotations& annotations = AnnotationsOf(r);
  // New tags continue from the highest numeric tag in the plot: with "3" and "7" present, the
  // first copy gets "8". The wider type lets the count go past the 32-bit maximum if a tag already
  // holds it.
  long long key = 0;
  for (const auto& a : annotations)
    key = std::max<long long>(key, RoundToInt32(Val(a->Tag)).value_or(0));
  PastedAnnotations pasted;
  for (const auto& source : Selected()) {
    auto copy = annotations.Add(source->X, source->Y, source->SymbolType, source->Colour,
                                source->Size, source->lineStyle, IntText(++key));
    // A failed Add ends the loop, but copies made before it stay in the plot and are still
    // recorded for undo.
    if (!copy) {
      Tell("Errors were encountered while pasting the copied annotations.");
      break;
    }
    // Each copy has nodes of its own, so that moving one line leaves the other.
    if (source->LineNodes()->Count() > 0) copy->SetLineNodes(source->LineNodes()->Copy());
    DrawAnnotationSymbol(*copy);
    pasted.added.push_back(copy);
  }
  r.AnnotationsShown = kTrue16;
  if (edit.gSelection.empty()) edit.gSelection.push_back(plot);
  edit.gSelection[0] = plot;
  auto record = NewRecord(plot);
  // Read before the move on the next line, which empties pasted. When nothing was added, a null
  // record is passed.
  const bool any = !pasted.added.empty();
  record->what = std::move(pasted);
  RecordUndo(kAnnotationUndo + Code(EditMode::kPaste), plot, any ? record : nullptr, "&Undo paste");
  hook::SetToolbarButtons();
  hook::SetEditMenus();
  return true;
}

void SelectAll(int32_t owner) {
  AppState& app = App();
  EditState& edit = app.edit;
  if (owner >= 1 && app.plots.IsSlot(owner)) {
    PlotRecord& r = app.plots.gPlotData(owner);
    // Called for its side effect: the collection is made on first use, so PlotAnnotations exists
    // when it is shared on the next line.
    AnnotationsOf(r);
    edit.gSelectedAnnotations = r.PlotAnnotations;  // the plot's own collection
  }
  auto& m = edit.gMarquee;
  m[1] = -1000;
  m[2] = 1000;
  m[3] = 2000;
  m[4] = -2000;
  m[6] = kMarqueeMark;
  m[0] = m[5] = 0;
  const int32_t current = app.plots.gCurrentPlot;
  DrawMarquee(current, m[1], m[2], m[3], m[4]);
  if (edit.gSelection.empty()) edit.gSelection.push_back(current);
  edit.gSelection[0] = current;
  edit.gMovingSelection = kTrue16;
  // The data layer's points are those under the new marquee.
  edit.marqueeFresh = true;
  // Selecting changes no annotation, so no undo record is passed and the caption is empty.
  RecordUndo(kAnnotationUndo + Code(EditMode::kSelectAll), current, nullptr, "");
}

}  // namespace

void EditAnnotationSelection(EditMode mode) {
  AppState& app = App();
  EditState& edit = app.edit;
  // Zero stands for no plot; it fails the ownerOpen test below, so cut, delete and symbol change
  // then leave the plots' annotations alone.
  const int32_t owner = edit.gSelection.empty() ? 0 : edit.gSelection[0];
  if (mode == EditMode::kCut || mode == EditMode::kCopyPoints || mode == EditMode::kDelete ||
      mode == EditMode::kChangeSymbol || mode == EditMode::kSelectAll ||
      mode == EditMode::kUnselect) {
    EraseStandingMarquee();
    SelectInMarquee();
    if (!edit.gSelectedAnnotations || edit.gSelectedAnnotations->Count() == 0) {
      Tell("No annotations were selected for editing from the chosen annotation layer!");
      return;
    }
  } else if (mode != EditMode::kPaste) {
    return;
  }
  SetBusyPointer(false);
  const bool ownerOpen = owner >= 1 && app.plots.IsSlot(owner);
  switch (mode) {
    case EditMode::kCut:
    case EditMode::kDelete:
      if (ownerOpen) CutOrDelete(mode, owner);
      break;
    case EditMode::kCopyPoints:
      PutMarkerOnClipboard();
      RecordUndo(kAnnotationUndo + Code(EditMode::kCopyPoints), owner, nullptr, "");
      break;
    case EditMode::kPaste:
      Paste();
      break;
    case EditMode::kChangeSymbol: {
      // Erased with their old symbols, drawn with the new ones.
      HideAnnotations(true);
      // On success ChangeAnnotationSymbols records the undo itself, so the call after it covers
      // just the cancelled or refused case. The annotations are shown again either way.
      const bool changed = ownerOpen && ChangeAnnotationSymbols(owner);
      HideAnnotations(false);
      if (!changed) RecordUndo(kAnnotationUndo + Code(EditMode::kChangeSymbol), owner, nullptr, "");
      break;
    }
    case EditMode::kSelectAll:
      SelectAll(owner);
      break;
    case EditMode::kUnselect:
      edit.gSelectedAnnotations.reset();
      RecordUndo(kAnnotationUndo + Code(EditMode::kUnselect), owner, nullptr, "");
      break;
    default:
      break;
  }
}

bool ChangeAnnotationSymbols(int32_t plot) {
  AppState& app = App();
  const AnnotationList selected = Selected();
  if (selected.empty() || plot < 1 || !app.plots.IsSlot(plot)) return false;
  const Table2<int16_t>& symbols = app.settings.SymbolArray;
  // Columns are colour, shape and size. Row 0 starts from the first selected annotation and is the
  // row applied afterwards: with sizes 4, 6 and 8 selected, the dialog opens on 4 and all three
  // end with the size left in row 0.
  Table2<int16_t> chosen(2, 3);
  chosen(0, 0) = selected.front()->Colour;
  chosen(0, 1) = selected.front()->SymbolType;
  chosen(0, 2) = selected.front()->Size;
  for (int f = 0; f < 3; ++f) chosen(1, f) = symbols(kRightButtonAnnotationSlot, f);
  if (!hook::ChooseSymbols(chosen)) return false;

  Annotations& annotations = AnnotationsOf(app.plots.gPlotData(plot));
  AnnotationsChanged before;
  for (const auto& a : selected) {
    auto own = InPlot(annotations, a);
    if (!own) continue;
    // The state has to be taken before the three assignments below, or undo would store the new
    // symbol.
    before.annotations.push_back(StateOf(own));
    own->Colour = chosen(0, 0);
    own->SymbolType = chosen(0, 1);
    own->Size = chosen(0, 2);
  }
  auto record = NewRecord(plot);
  record->what = std::move(before);
  RecordUndo(kAnnotationUndo + Code(EditMode::kChangeSymbol), plot, record, "&Undo Change");
  return true;
}

void MoveSelectedAnnotations(float dx, float dy) {
  AppState& app = App();
  const AnnotationList selected = Selected();
  PlotRecord* current = app.plots.CurrentRecord();
  if (selected.empty() || !current) return;
  const int32_t plot = app.plots.gCurrentPlot;
  Annotations& annotations = AnnotationsOf(*current);
  AnnotationsChanged before;
  for (const auto& a : selected) {
    auto own = InPlot(annotations, a);
    if (!own) continue;
    DrawAnnotationSymbol(*a, true);
    // The sum is rounded to whole net units; one that does not fit 16 bits keeps the old
    // coordinate.
    int16_t x = RoundToInt16(a->X + static_cast<double>(dx)).value_or(a->X);
    int16_t y = RoundToInt16(a->Y + static_cast<double>(dy)).value_or(a->Y);
    // Squared as doubles, because two squared 16-bit values can add up to more than an int holds.
    const double rx = x, ry = y;
    // The limit is the squared radius of 1000, so a point exactly on the circle stays. A point
    // moved to (1200, 0) has r = 1200 and comes back at (-800, 0), as 2000 - 1200 = 800.
    if (rx * rx + ry * ry > 1'000'000) {
      // Beyond the primitive: the antipode, at 2000 - r from the centre.
      const double r = RoundToInt32(std::sqrt(rx * rx + ry * ry)).value_or(1000);
      x = RoundToInt16(-rx / r * (2000 - r)).value_or(0);
      y = RoundToInt16(-ry / r * (2000 - r)).value_or(0);
    }
    before.annotations.push_back(StateOf(own));
    // Nodes shift by the distance the annotation really travelled, including a jump to the
    // antipode, so the line keeps its shape. Going from X = 900 to -800 moves each node by -1700.
    const int ddx = x - own->X, ddy = y - own->Y;
    for (const auto& node : *own->LineNodes()) {
      node->X = RoundToInt16(node->X + ddx).value_or(node->X);
      node->Y = RoundToInt16(node->Y + ddy).value_or(node->Y);
    }
    own->X = x;
    own->Y = y;
    DrawAnnotationSymbol(*own);
  }
  // None of the selected annotations belongs to this plot, so nothing moved and there is nothing
  // to undo.
  if (before.annotations.empty()) return;
  auto record = NewRecord(plot);
  record->what = std::move(before);
  RecordUndo(kAnnotationUndo + kUndoMove, plot, record, "&Undo Move");
}

}  // namespace tv
