#pragma once
// The data format of the import in progress, and the call and answer of the
// data-format dialog.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Tagged.h"

namespace tv {

class FileFormatModel;

struct DataFormatState {
  // The column (from 1; 0 = not read) of each value of a data line, slots 0..9.
  std::array<Tagged, 10> gColumnMap;

  // The source the dialog describes: "None" or "" for none, "MapInfo Table:" and
  // a table name, "Tarvelin Clipboard", or a file path.
  std::string gDataSource;
  // Below 10 an import opening at that page (0 "Plot as:-" .. 3); 11..13 settings
  // only with the single page mode mod 10; 14 and up settings only with pages 1..3,
  // 15 with pages 1 and 2. While the dialog is shown it follows the current page.
  int16_t gFormatDialogMode = 0;
  // A new data set whose plot type the user is still to choose.
  bool gTypeToChoose = false;
  bool gDialogCancelled = false;
  // The "Use saved column settings" boxes, kept between showings.
  bool gUseSavedColumns = false;
  // The first row of the source holds column headings.
  bool gTableHeadings = false;
  // A plot type was chosen in the dialog for a plot without overlays.
  bool gDataTypeFromDialog = false;
  // The MapInfo column of each value of a table being linked, slots as gColumnMap.
  std::array<Tagged, 10> gMIColumns;

  // frmFileFormat, made when first shown and kept for the run.
  std::shared_ptr<FileFormatModel> fileFormat;

  // Further data files named by the "X" switches last read: entries 1..n
  // (entry 0 is not used).
  std::vector<std::string> gSwitchValues{std::string()};

  // The file last chosen in the main window's Open dialog: its full path and its
  // name without the folder. Opening data sets them before it hands a "New",
  // "Merge" or "Overlay" load to the text loader.
  std::string gChosenFileName;
  std::string gChosenFileTitle;

  // The file dialogs of saving and of workspaces: their filter lists
  // ("caption|pattern|..."), and whether they start in the process's current
  // folder (set once a dialog has started in the last folder or chosen a file).
  std::string gSaveFileFilter =
      "All files (*.*)|*.*|Text files (*.txt)|*.txt|Tarvelin binary files(*.tpx)|*.tpx";
  std::string gWorkspaceFileFilter = "Tarvelin Workspace files (.twk)|*.twk|All files (*.*)|*.*|";
  bool gUseLastDir = false;
  // Saving as text keeps one line per line read: the heading line, and an empty
  // line for each invalid point (a preference of the run, not stored).
  bool gSaveLinesOption = false;
};

}  // namespace tv
