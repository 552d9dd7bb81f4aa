#pragma once
// The raw and processed data windows as modeless windows: each mirrors its
// model (editing/DataWindows.h), passes typing, cell changes and row choices
// back to it, and selects rows when the other window asks.
class QWidget;

namespace tv {

// Installs showDataWindow and selectDataWindowRows; the windows are made on
// first use as top-level windows owned by parent.
void InstallDataWindowHooks(QWidget* parent);

}  // namespace tv
