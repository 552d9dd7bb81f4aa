#pragma once
// The current plot's data grid written again after a change of data type or of
// net. Only grid rows change: the stored measurements stay exactly as they are,
// so switching back and forth always returns the same grid.
namespace tv {

// After a change of data type: every valid main row from the stored orientation
// of the set shown, as the pole of a plane (asPoles) or as a line.
void RefillDataGridForPlotType(bool asPoles);

// After a change of net: every valid main row projected again from the stored
// orientation under the present data type and plot type; overlay rows keep
// their plotted orientation and are projected again too.
void StoreGridEditsToData();

}  // namespace tv
