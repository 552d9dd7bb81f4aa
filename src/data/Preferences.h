#pragma once
// The program's preferences and remembered state, read once at start-up from
// the settings store and written back by groups (shell/Settings.h). Each member
// bears the name of its setting. They sit with the data, the lowest layer that
// reads them.
#include <array>
#include <cstdint>
#include <string>

#include "data/DataKinds.h"
#include "data/DefaultTables.h"
#include "data/Fonts.h"
#include "geometry/Table2.h"
#include "geometry/Tagged.h"

namespace tv {

// The main window's state and normal placement; the main window applies it at
// start-up and brings it up to date before the exit group is written.
struct MainWindowPlacement {
  int16_t state = 0;                                      // 0 normal, 1 minimised, 2 maximised
  float top = 0, left = 0, width = 10000, height = 3000;  // twips
  bool operator==(const MainWindowPlacement&) const = default;
};

inline constexpr int kRecentFiles = 6;
inline constexpr int kClassRows = 13;    // gLastClasses rows 0..12
inline constexpr int kClassColumns = 3;  // gLastClasses columns 0..2

struct Settings {
  Settings();

  // Factory tables: filled once, never changed.
  Palette gDefaultPalette;
  Table2<int16_t> gDefaultSymbols;  // (slot, field)

  // "StartUp"
  int16_t gMaxPlots = 10;
  MainWindowPlacement mainWindow;
  bool gPlotWinLast = false;
  int16_t PlotWinWidth = 50;    // per cent of the main window's client area
  float PlotWinAspect = 0.75f;  // height / width
  std::string PitchName = "pitch";
  int16_t PlotAxesStyle = 0;
  int16_t RoseAxesStyle = 0;
  bool RoseOuterCircle = true;
  bool ShowCompassPoints = false;
  std::string FilesDirectory;
  std::string LastUsedPath;
  std::string LastUsedWorkSpacePath;
  std::string LastUsedWorkSpaceFileName;
  std::string LastUsedWSpaceFileTitle;
  bool ConvertDecimals = false;
  bool MIToolbarShow = true;
  std::string RoseScaleType = "tickauto";
  double gRoseSectorSize = 10;
  int16_t gRoseSectorFraction = 100;

  // "DataFormats"
  int16_t Conventions = 1;
  std::string PlaneSeparator = "/";
  std::string LineSeparator = "-";
  std::string gFileDelimiter = "\t";
  PrimaryDataType gPrimaryDataType = PrimaryDataType::kPlanes;
  SecondaryDataType gSecondaryDataType = SecondaryDataType::kNone;
  bool gFileLineAppended = false;
  bool gFileNumericAppended = false;
  bool gFileNonNumericAppended = false;
  std::string gFileAppNumName = "value";
  std::string gFileAppNonNumName = "type";
  std::array<Tagged, 10> gFileColumnSettings;

  // "SymbolArray"
  Table2<int16_t> SymbolArray;    // (slot 0..50, field 0 colour index | 1 shape | 2 size)
  Palette ColourArray;            // 0x00BBGGRR
  Table2<int16_t> gGirdleStyles;  // (field 0 colour | 1 style | 2 width, row 0..14)
  int16_t gShowIsolatedPts = 0;

  // "Fonts"
  FontTable gFonts;
  std::array<int32_t, kFontCount> gFontColours{};

  // "DataClassifArray": the last-used class table, (row 0..12, column 0..2).
  Table2<Tagged> gLastClasses;

  // "FileMenuArray": element 0 the count as text, 1..6 the paths, newest first.
  std::array<std::string, kRecentFiles + 1> gRecentFiles;

  // The palette colour of a colour index; black for an index outside 0..24.
  int32_t PaletteColour(long long index) const;

  bool operator==(const Settings&) const = default;
};

// The class table from the 39 stored texts, "00" to "38" (column by column).
void SetClassTable(Table2<Tagged>& table, const std::array<std::string, 39>& texts);

}  // namespace tv
