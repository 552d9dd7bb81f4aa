/*
 * Turns mouse events on a plot picture into marquee selections, moves of the selection, annotation
 * lines, small-circle picks and girdle changes. Press, move and release share two records: the
 * plot's own PlotGestureState and the program-wide gMarquee, whose slots change meaning between
 * phases. A plain left press notes how the gesture began, the moves draw it and the release
 * completes it. An outline is drawn again at its old place to take it off before it is drawn at
 * the new one, so the stored coordinates must match what is on the screen. Undoing a move puts the
 * marquee back from the same gesture record.
 */
#include "shell/PlotGestures.h"

#include <cmath>
#include <string>

#include "AppState.h"
#include "Hooks.h"
#include "analysis/SmallCircleDialog.h"
#include "editing/AnnotationEdits.h"
#include "editing/Annotations.h"
#include "editing/EditUndo.h"
#include "editing/PointEdits.h"
#include "editing/Selection.h"
#include "geometry/Numbers.h"
#include "mapinfo/LinkedSelection.h"
#include "replot/Replot.h"
#include "shell/ControlState.h"
#include "shell/PlotMouseData.h"
#include "shell/ToolDialogs.h"
#include "stereonet/NetFrame.h"

namespace tv {

namespace {

constexpr int16_t kLeft = 1;
constexpr int16_t kShift = 1;
constexpr int16_t kShiftCtrl = 3;
constexpr int16_t kAlt = 4;
constexpr int16_t kRubberBandColour = 7;
constexpr int32_t kFewDataForLiveGirdles = 400;

// A value that RoundToInt16 cannot give as 16 bits becomes 0, not a clipped limit.
int16_t Whole(float v) { return RoundToInt16(v).value_or(0); }

// The pointer leads into the plot's form, so it must not be kept past UnloadPlotForm, which erases
// that form. Callers treat null as a plot without a window.
PlotGestureState* GesturesOf(int32_t plot) {
  PlotFormControls* form = PlotFormOf(plot);
  return form ? &form->gestures : nullptr;
}

bool IsStereonet(int32_t plot) {
  const PlotStore& plots = App().plots;
  return plot >= 1 && plots.IsSlot(plot) && plots.gPlotData(plot).PlotType < PlotType::kRose;
}

bool CurrentIsStereonet() {
  const PlotRecord* r = App().plots.CurrentRecord();
  return r && r->PlotType < PlotType::kRose;
}

bool AnnotationLayerChosen(int32_t plot) { return SelectedLayerTab(plot) == kAnnotationLayer; }

// The first entry of gSelection is a plot number, not a point; DragWithLeftButton puts it there
// when a new rectangle starts. An empty selection has owner 0, which is no valid plot.
int32_t SelectionOwner() {
  const std::vector<int32_t>& s = App().edit.gSelection;
  return s.empty() ? 0 : s[0];
}

void DrawMarqueeOn(int32_t plot) {
  const auto& m = App().edit.gMarquee;
  DrawMarquee(plot, m[1], m[2], m[3], m[4]);
}

// ---- press

void StartMove(PlotGestureState& g, float x, float y) {
  // The undo code is left to the move itself: a move cancelled by leaving the
  // net must not take the place of the edit that can be undone now. Points
  // moved before are moved again, not what lies under the marquee now.
  if (App().edit.gEditLayer == kAnnotationLayer)
    SelectInMarquee();
  else
    SelectInFreshMarquee();
  // Slot 0 is the flag of a move under way, slots 1 and 2 the press position, slots 3 and 4 the
  // marquee corner relative to it. A press at (100, 50) with the corner at (90, 60) stores -1,
  // 100, 50, -10, 10, and the corner then follows the pointer by adding the last two.
  const auto& m = App().edit.gMarquee;
  g.MoveDragRecord = {-1, x, y, m[1] - x, m[2] - y};
}

// ---- move

// The marquee dragged by a move goes back to where the move started.
void CancelMove(PlotGestureState& g) {
  if (g.MoveDragRecord[0] == 0) return;
  g.MoveDragRecord[0] = 0;
  EditState& edit = App().edit;
  const int32_t owner = SelectionOwner();
  DrawMarqueeOn(owner);
  // Offset plus press position gives the corner before the move: -10 + 100 = 90. The outline has
  // to come off at the dragged place before these slots change.
  edit.gMarquee[1] = g.MoveDragRecord[3] + g.MoveDragRecord[1];
  edit.gMarquee[2] = g.MoveDragRecord[4] + g.MoveDragRecord[2];
  DrawMarqueeOn(owner);
}

// The size-all pointer over the edge band of this plot's standing marquee.
void TrackSelectionPointer(int32_t plot, float x, float y) {
  AppState& app = App();
  const EditState& edit = app.edit;
  // Without a standing marquee of this plot the pointer is left as it is, not reset. Slot 6 holds
  // the mark only while a marquee stands.
  if (app.plots.gPlotData(plot).SymbolMode == SymbolMode::kBetaIntersections ||
      SelectionOwner() != plot || edit.gMarquee[6] != kMarqueeMark || edit.gMovingSelection == 0)
    return;
  // FinishMarquee leaves t as the upper edge and h zero or negative, so t + h is the lower edge.
  // With l = 0, t = 50, w = 100, h = -40 and a band of 10, the point (5, 30) is on the left edge
  // and gets the size-all pointer, while (50, 30) is 20 from the nearest edge and gets the plain
  // one.
  const float l = edit.gMarquee[1], t = edit.gMarquee[2];
  const float w = edit.gMarquee[3], h = edit.gMarquee[4];
  const float band = kMarqueeEdgeBand;
  int16_t& pointer = app.shell.gScreenPointer;
  // Away from the marquee and inside it both keep the plain pointer.
  // NOLINTNEXTLINE(bugprone-branch-clone)
  if (x <= l - band || x >= l + w + band || y >= t + band || y <= t + h - band) {
    pointer = kDefaultPointer;
  } else if (std::fabs(x - l) < band || std::fabs(x - l - w) < band || std::fabs(y - t) < band ||
             std::fabs(y - t - h) < band) {
    pointer = kSizeAllPointer;
  } else {
    pointer = kDefaultPointer;
  }
}

void DragWithLeftButton(int32_t plot, PlotGestureState& g, float x, float y) {
  EditState& edit = App().edit;
  auto& m = edit.gMarquee;
  // A move under way comes first: the marquee keeps its size and only its corner follows the
  // pointer.
  if (g.MoveDragRecord[0] != 0) {
    const int32_t owner = SelectionOwner();
    DrawMarqueeOn(owner);
    m[1] = x + g.MoveDragRecord[3];
    m[2] = y + g.MoveDragRecord[4];
    DrawMarqueeOn(owner);
    return;
  }
  // Only a plain left press on this picture starts a rubber rectangle.
  if (m[5] != kMarqueeMark && m[0] != 1) return;
  // Slot 5 still holds the mark on the first drag after a press, when there is no rubber rectangle
  // yet. On later drags slots 5 and 6 hold the last corner drawn, which is what the old outline is
  // taken off with.
  if (m[5] != kMarqueeMark) {
    DrawMarquee(App().plots.gCurrentPlot, m[1], m[2], m[5] - m[1], m[6] - m[2]);
  } else {
    // The standing marquee must come off here, while slots 1 and 2 and the selection's owner still
    // describe it; the lines below overwrite them.
    if (m[6] == kMarqueeMark) DrawMarqueeOn(SelectionOwner());
    m[0] = 1;
    m[1] = m[7];
    m[2] = m[8];
    // Drops the points or annotations selected before and leaves just the owning plot's number.
    edit.gSelection.assign(1, plot);
    edit.marqueeFresh = false;
  }
  DrawMarquee(plot, m[1], m[2], x - m[1], y - m[2]);
  m[5] = x;
  m[6] = y;
}

void DragAnnotationLine(int32_t plot, PlotGestureState& g, float x, float y) {
  if (!g.AnnotationLineStarted) return;
  const auto& s = g.AnnotationLineStart;
  auto& e = g.AnnotationLineEnd;
  // Nothing was drawn yet while the line has no length.
  if (e != s) DrawRubberBandLine(plot, s[0], s[1], e[0], e[1], kRubberBandColour);
  // The new end is stored in the whole units it is drawn with, so that the next call takes off
  // exactly this line.
  e = {Whole(x), Whole(y)};
  if (e != s) DrawRubberBandLine(plot, s[0], s[1], e[0], e[1], kRubberBandColour);
}

// ---- release

void FinishSmallCircle(PlotGestureState& g) {
  DragSmallCircle(0, 0, 1, true);
  g.SmallCircleDrawn = false;
  g.SmallCirclePressed = false;
  SmallCircleDialog().StorePickedCircle();
}

void FinishMove(int32_t plot, PlotGestureState& g) {
  // Only the flag is cleared. The press position and offsets stay, because the distance below and
  // UndoEdits still read them.
  g.MoveDragRecord[0] = 0;
  const auto& m = App().edit.gMarquee;
  // The distance is the corner now less the corner at the press. With a stored press at (100, 50)
  // and offsets -10 and 10, a corner now at (120, 50) gives dx = 120 + 10 - 100 = 30 and dy = 50 -
  // 10 - 50 = -10.
  const float dx = m[1] - g.MoveDragRecord[3] - g.MoveDragRecord[1];
  const float dy = m[2] - g.MoveDragRecord[4] - g.MoveDragRecord[2];
  // Positions are whole units: a press and release on the edge band without a
  // drag moves nothing and records no edit.
  if (std::fabs(dx) < 0.5f && std::fabs(dy) < 0.5f) return;
  if (AnnotationLayerChosen(plot))
    MoveSelectedAnnotations(dx, dy);
  else
    MoveSelectedPoints(dx, dy);
}

void FinishMarquee(int32_t plot, float x, float y) {
  AppState& app = App();
  EditState& edit = app.edit;
  auto& m = edit.gMarquee;
  // The rectangle on the picture ends where the button came up.
  if (m[5] != x || m[6] != y) {
    DrawMarquee(plot, m[1], m[2], m[5] - m[1], m[6] - m[2]);
    DrawMarquee(plot, m[1], m[2], x - m[1], y - m[2]);
  }
  // Whichever way the rectangle was dragged, it ends with its upper left corner in slots 1 and 2,
  // a width not below 0 and a height not above 0. A drag from (100, 50) to (40, 80) gives -60 and
  // 30 at first, then the corner (40, 80) with width 60 and height -30. TrackSelectionPointer
  // relies on these signs.
  m[3] = x - m[1];
  m[4] = y - m[2];
  if (m[3] < 0) {
    m[1] += m[3];
    m[3] = -m[3];
  }
  if (m[4] > 0) {
    m[2] += m[4];
    m[4] = -m[4];
  }
  m[0] = 0;
  // The layer is taken from the plot's tab at the release. A plot without a form gives 0, which is
  // neither layer below, so nothing is selectable.
  edit.gEditLayer = SelectedLayerTab(plot);

  PlotRecord* r = app.plots.CurrentRecord();
  bool selectable = false;
  if (r) {
    // One annotation is enough to select.
    const int32_t annotations = AnnotationsOf(*r).Count();
    selectable = (edit.gEditLayer == kAnnotationLayer && annotations >= 1) ||
                 (edit.gEditLayer > kAnnotationLayer && r->NumData > 0);
  }
  if (selectable) {
    m[6] = kMarqueeMark;
    // From here TrackSelectionPointer may show the size-all pointer, which lets the next press
    // start a move.
    edit.gMovingSelection = kTrue16;
    edit.gNoSelectionYet = false;
    edit.marqueeFresh = true;
    if (edit.gHighlightShown != 0) HighlightSelection(false);
    if (r->LinkedToMapInfo != kFalse16) SelectMIRowsFromPlot();
  } else {
    m[6] = 0;
    edit.gMovingSelection = kFalse16;
    // Nothing can be selected, so the rubber rectangle is drawn once more to take it off.
    DrawMarqueeOn(SelectionOwner());
  }
  // With slots 0 and 5 both cleared, DragWithLeftButton ignores further moves until the next
  // press.
  m[5] = 0;
  SetEditMenus();
}

bool RotationDialogMinimised() {
  // Without a dialog window the answer is false, so PlotPictureGotFocus still shows its hint.
  const ToolDialogWindow* w =
      App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rotation)];
  return w && w->IsMinimised();
}

}  // namespace

void PlotPictureMouseDown(int32_t plot, int16_t button, int16_t modifiers, float x, float y) {
  AppState& app = App();
  PlotGestureState* g = GesturesOf(plot);
  if (!g) return;
  // The modifiers are compared as a whole sum, so Ctrl alone or Shift with Alt matches no branch
  // here and the press is dropped.
  if (modifiers == kShift || modifiers == kShiftCtrl) {
    ChangeUserGirdle(button, modifiers, Whole(x), Whole(y));
    return;
  }
  if (modifiers == kAlt) {
    if (!CurrentIsStereonet() || app.shell.gActiveGirdle != 0) return;
    if (AnnotationLayerChosen(plot)) {
      g->AnnotationLineStarted = true;
      // Both ends start equal, which DragAnnotationLine and the release take to mean that no line
      // is on the screen.
      g->AnnotationLineStart = g->AnnotationLineEnd = {Whole(x), Whole(y)};
    } else {
      // Points are added at the press, annotations only at the release, once the line's end is
      // known.
      AddStereoPoint(button, x, y);
    }
    return;
  }
  if (modifiers != 0 || button != kLeft || !IsStereonet(plot)) return;
  if (app.analysis.gSmallCirclePick) {
    g->SmallCirclePressed = true;
    return;
  }
  // The pointer shape, set by the moves before this press, decides between moving the selection
  // and starting a new marquee.
  if (app.shell.gScreenPointer == kSizeAllPointer) {
    StartMove(*g, x, y);
    return;
  }
  auto& m = app.edit.gMarquee;
  g->MoveDragRecord[0] = 0;
  // The press goes to slots 7 and 8 and not to 1 and 2, so a click without a drag leaves a
  // standing marquee as it was.
  m[7] = x;
  m[8] = y;
  m[5] = kMarqueeMark;
}

void PlotPictureMouseMove(int32_t plot, int16_t button, int16_t modifiers, float x, float y) {
  AppState& app = App();
  if (plot != app.plots.gCurrentPlot) return;
  PlotGestureState* g = GesturesOf(plot);
  if (!g || !app.plots.CurrentRecord()) return;
  // Outside a radius of 1000 net units, tracking and dragging stop. A rubber rectangle is only
  // paused there and goes on when the pointer returns.
  if (std::sqrt(x * x + y * y) > 1000) {
    if (app.shell.gScreenPointer == kSizeAllPointer) {
      app.shell.gScreenPointer = kDefaultPointer;
      CancelMove(*g);
    }
    return;
  }
  TrackPlotMouse(plot, button, modifiers, x, y);
  if (app.plots.gPlotData(plot).PlotType >= PlotType::kRose) return;
  if (modifiers == 0) {
    // During a small-circle pick the event goes no further than TrackPlotMouse, so the drag starts
    // no marquee.
    if (app.analysis.gSmallCirclePick) return;
    TrackSelectionPointer(plot, x, y);
    if (button == kLeft) DragWithLeftButton(plot, *g, x, y);
  } else if (modifiers == kAlt) {
    DragAnnotationLine(plot, *g, x, y);
  }
}

void PlotPictureMouseUp(int32_t plot, int16_t button, int16_t modifiers, float x, float y) {
  AppState& app = App();
  PlotGestureState* g = GesturesOf(plot);
  if (!g) return;
  if (modifiers == 0 && button == kLeft) {
    if (!IsStereonet(plot)) return;
    if (app.analysis.gSmallCirclePick && g->SmallCirclePressed) {
      FinishSmallCircle(*g);
    } else if (g->MoveDragRecord[0] != 0) {
      FinishMove(plot, *g);
    } else if (app.edit.gMarquee[0] == 1) {
      // Slot 0 is 1 only after an actual drag, so a plain click ends here without a selection.
      FinishMarquee(plot, x, y);
    }
    return;
  }
  if (modifiers == 0) {
    // The window is activated before its Edit menu opens, so that the menu acts on the plot
    // clicked.
    hook::ActivatePlotWindow(plot);
    hook::PopupPlotMenu(plot, PlotMenu::Edit);
    return;
  }
  if (modifiers == kAlt) {
    if (CurrentIsStereonet() && app.shell.gActiveGirdle == 0 && AnnotationLayerChosen(plot)) {
      if (g->AnnotationLineStarted && g->AnnotationLineEnd != g->AnnotationLineStart) {
        const auto& s = g->AnnotationLineStart;
        const auto& e = g->AnnotationLineEnd;
        // The last rubber line comes off before the annotation is added; a line without length was
        // never drawn.
        DrawRubberBandLine(plot, s[0], s[1], e[0], e[1], kRubberBandColour);
      }
      AddStereoPoint(button, x, y);
    }
    // Cleared even when the conditions above failed, so that a later Alt drag cannot continue an
    // old line.
    g->AnnotationLineStarted = false;
    return;
  }
  if (modifiers == kShift && button == kLeft) {
    const PlotRecord* r = app.plots.CurrentRecord();
    const int16_t girdle = app.shell.gActiveGirdle;
    // The full redraw waits for the release and for small plots: 399 data are replotted, 400 are
    // not.
    if (r && r->PlotType < PlotType::kRose && girdle >= 1 && girdle <= 8 &&
        r->NumData < kFewDataForLiveGirdles && r->SymbolMode < SymbolMode::kContours)
      ReplotActivePlot(false);
  }
}

void PlotPictureGotFocus(int32_t) {
  AppState& app = App();
  const PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  if (r->PlotType >= PlotType::kRose) {
    hook::ShowInfoLine("Press GO to replot Rose with new settings");
  } else if (app.shell.gActiveGirdle != 0) {
    hook::ShowInfoLine(
        "<Shift>+Left or <Shift>+Right mousebutton to change orientation of active girdle");
  } else if (app.analysis.gRotationDialogOpen != 0) {
    if (!RotationDialogMinimised())
      hook::ShowInfoLine("Press Rotate Plot Button to rotate data with new settings");
  } else {
    hook::ShowInfoLine(app.stereonet.gInfoText);
  }
}

void UndoEdits() {
  AppState& app = App();
  EditState& edit = app.edit;
  const int32_t plot = UndoPlot();
  const int16_t code = edit.gUndoCode;
  if (plot >= 1 && app.plots.IsSlot(plot) && app.plots.gPlotData(plot).SlotClosed == kFalse16) {
    hook::ActivatePlotWindow(plot);
    // Annotation edits use the data codes raised by kAnnotationUndo, so codes up to
    // kAnnotationUndo itself belong to the data layer.
    const int16_t layer = code < kAnnotationUndo + 1 ? kDataLayer : kAnnotationLayer;
    SelectLayerTab(plot, layer);
    // SelectLayerTab sets this too, but returns early when the plot has no form.
    edit.gEditLayer = layer;
    const bool move = code == kUndoMove || code == kAnnotationUndo + kUndoMove;
    PlotGestureState* g = GesturesOf(plot);
    if (move && UndoRecordFits() && g && SelectionOwner() == plot) {
      // The marquee goes back to where the move started, with what it held.
      auto& m = edit.gMarquee;
      if (m[6] != 0) {
        // The outline comes off at the moved place first, and slot 6 stays 0 until the record is
        // restored and the marquee drawn at its old corner.
        DrawMarqueeOn(plot);
        m[6] = 0;
      }
      m[1] = g->MoveDragRecord[3] + g->MoveDragRecord[1];
      m[2] = g->MoveDragRecord[4] + g->MoveDragRecord[2];
      RestoreUndoRecord();
      DrawMarqueeOn(plot);
      m[6] = kMarqueeMark;
    } else {
      RestoreUndoRecord();
    }
  }
  // Runs even if the plot was closed meanwhile, so a stale record cannot be offered again.
  ForgetUndo(plot);
}

void SetUndoItem(int32_t plot, const std::string& caption, bool enabled) {
  // Goes over every form, so a plot number that no form has disables Undo everywhere.
  for (auto& [p, form] : App().shell.plotForms) {
    form.mnuEditUndo.caption = p == plot ? caption : std::string("&Undo");
    form.mnuEditUndo.enabled = p == plot && enabled;
  }
  hook::ControlsChanged();
}

int16_t SelectedLayerTab(int32_t plot) {
  const PlotFormControls* form = PlotFormOf(plot);
  return form ? static_cast<int16_t>(form->selectedTab) : int16_t{0};
}

void SelectLayerTab(int32_t plot, int16_t tab) {
  PlotFormControls* form = PlotFormOf(plot);
  // Tabs count from 1; a number outside the form's tabs changes nothing, not even the edit layer.
  if (!form || tab < 1 || tab > static_cast<int16_t>(form->tabs.size())) return;
  form->selectedTab = tab;
  form->shpAnnUpVisible = tab == kAnnotationLayer;
  App().edit.gEditLayer = tab == kAnnotationLayer ? kAnnotationLayer : kDataLayer;
  hook::ControlsChanged();
}

}  // namespace tv
