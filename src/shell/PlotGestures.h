#pragma once
// The plot picture's mouse gestures: one state machine per plot window, driven
// by press, move and release in net units (button 1 left, 2 right; during a
// move the buttons held; modifiers 1 Shift, 2 Ctrl, 4 Alt, summed). The window
// only forwards its events; everything it does lives here.
//
// On a stereonet a plain left press either prepares a new marquee or, on the
// edge band of a standing one (the size-all pointer), starts a move of the
// selection; the drag then draws the rubber rectangle or drags the marquee,
// and the release stands the marquee as the selection or moves the selected
// points or annotations. Leaving the net cancels a move. A right release pops
// up the Edit menu. Shift, Shift+Ctrl and Alt presses fit the active girdle,
// add points and annotations and start annotation lines; a small-circle pick
// of the small-circle dialog takes the left drag.
#include <cstdint>
#include <string>

namespace tv {

inline constexpr int16_t kDefaultPointer = 0;
inline constexpr int16_t kSizeAllPointer = 5;
// How near the marquee's edges the size-all pointer shows, in net units.
inline constexpr float kMarqueeEdgeBand = 10;

void PlotPictureMouseDown(int32_t plot, int16_t button, int16_t modifiers, float x, float y);
void PlotPictureMouseMove(int32_t plot, int16_t button, int16_t modifiers, float x, float y);
void PlotPictureMouseUp(int32_t plot, int16_t button, int16_t modifiers, float x, float y);

// The hint the main window's information line shows when the picture takes
// the focus.
void PlotPictureGotFocus(int32_t plot);

// The Edit menu's Undo item: undoes the last undoable edit on its plot, in the
// layer it was made on, and leaves nothing to undo.
void UndoEdits();

// The Undo item of a plot's window; every other window's Undo item is disabled.
void SetUndoItem(int32_t plot, const std::string& caption, bool enabled);
// The layer tab selected in a plot's window (0 without one), and a tab chosen:
// tab 1 makes the annotations the edit layer, any other the data.
int16_t SelectedLayerTab(int32_t plot);
void SelectLayerTab(int32_t plot, int16_t tab);

}  // namespace tv
