#pragma once
// The data format of the import in progress, and the call and answer of the
// data-format dialog.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Tagged.h"

namespace tv {

class FileFormatModel;

// gFormatDialogMode: below kFirstSettingsMode an import that opens at that page
// (0 "Plot as:-" .. 3, FormatRules.h); from it on a showing for settings only.
inline constexpr int16_t kFirstSettingsMode = 10;
inline constexpr int16_t kConventionsSettingsMode = 13;  // the main window's "&Data Conventions..."
inline constexpr int16_t kFormatSettingsMode = 14;       // a plot window's format items: pages 1..3
inline constexpr int16_t kFormatWithoutConventionsMode = 15;  // pages 1 and 2

// How text files are read: plain lines a block at a time through the fast
// path, on several threads; when plainLines is off, a line at a time, every
// line through the parser and the store.
// The defaults are the program's; tests and measurements change them.
struct TextLoadOptions {
  bool plainLines = true;
  int threads = 0;  // threads reading plain lines, the loader's own included; 0: one per core
  std::size_t blockBytes = std::size_t(1) << 20;
};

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

  // Opening data: the filter the Open dialog starts with (from 1), whether the
  // warning about decimal separators in appended texts was shown this run, and
  // whether the file dialogs have started in the last folder used.
  int16_t gOpenFilterIndex = 1;
  bool gDecimalWarningShown = false;
  bool gUseLastDir = false;
  // Saving as text keeps one line per line read: the heading line, and an empty
  // line for each invalid point (a preference of the run, not stored).
  bool gSaveLinesOption = false;

  TextLoadOptions loading;
};

}  // namespace tv
