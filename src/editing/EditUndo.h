#pragma once
// The one level of undo: each undoable edit records its code, what it replaced
// and the caption of the Undo item; undoing restores what was replaced.
#include <cstdint>
#include <memory>
#include <string>

#include "editing/UndoRecord.h"

namespace tv {

struct PlotRecord;

// The captions of the Undo item.
inline constexpr const char* kUndoCaption = "&Undo";

// Records the edit: gUndoCode = code, and the Undo item of the plot's window
// names it when a record says what to restore; otherwise the item is disabled
// (its caption "&Undo"), since undoing would bring nothing back.
void RecordUndo(int16_t code, int32_t plot, std::shared_ptr<UndoRecord> record,
                const std::string& caption);
// Nothing left to undo: code 0, the Undo item "&Undo" and disabled.
void ForgetUndo(int32_t plot);
// Forgets an undo that belongs to a plot whose window closes, or whose data
// were all rewritten (rotated) since the edit.
void ForgetUndoOf(int32_t plot);
// Forgets an undo of the plot that would give point `point` back its values
// from before the edit: the point was written again since, and those values
// stand.
void ForgetUndoOfPoint(int32_t plot, int32_t point);

// The plot the last edit was made on (the selection's plot when no record
// says).
int32_t UndoPlot();

// Whether the record of the last edit can be restored now (see below).
bool UndoRecordFits();

// Restores what the record of the last edit holds and draws the plot again.
// False when there is no record; when the plot's type, data type or shown data
// set changed since the edit, the grid it kept no longer fits: a message says
// so and nothing is restored.
bool RestoreUndoRecord();

// The plot's grid form now.
GridForm GridFormOf(const PlotRecord& record);

}  // namespace tv
