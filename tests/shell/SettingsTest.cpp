/*
 * Drives LoadSettings and SaveSettings against an in-memory key store and checks how stored text
 * becomes typed values and back. Most tests write raw strings under a section and key, load them
 * into a Settings object and compare single fields, so ranges, fallbacks and number formats are
 * pinned one by one. Saving goes by numbered groups, and the tests compare the keys a group
 * writes, often with their order. Loading can itself write: a first start leaves a marker in the
 * store, so a second load from the same store may read more than the first did. A round trip under
 * both decimal separators ties the two directions together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "geometry/Numbers.h"
#include "platform/testing/MemorySettingsStore.h"
#include "shell/Settings.h"

namespace tv {
namespace {

// Values no default has, so that a load visibly replaces them.
Settings Scrambled() {
  // The result is loaded over, not saved: a field the loader forgot to assign would keep its value
  // from here and fail the comparison with the default.
  Settings s;
  s.gMaxPlots = 42;
  s.mainWindow = {2, 1, 2, 3, 4};
  s.gPlotWinLast = true;
  s.PlotWinWidth = 7;
  s.PlotWinAspect = 0.1f;
  s.PitchName = "x";
  s.PlotAxesStyle = 3;
  s.RoseOuterCircle = false;
  s.ShowCompassPoints = true;
  s.FilesDirectory = "/old";
  s.LastUsedPath = "/old";
  s.ConvertDecimals = true;
  s.MIToolbarShow = false;
  s.RoseScaleType = "circ";
  s.gRoseSectorSize = 3;
  s.gRoseSectorFraction = 9;
  s.Conventions = 4;
  s.PlaneSeparator = s.LineSeparator = s.gFileDelimiter = ";";
  s.gPrimaryDataType = PrimaryDataType::kLines;
  s.gFileNumericAppended = true;
  s.gFileAppNumName = "n";
  s.SymbolArray.fill(1);
  s.ColourArray.fill(1);
  s.gGirdleStyles.fill(1);
  s.gShowIsolatedPts = 2;
  // Slot 0 holds the number of paths as text and slots 1 to 6 hold the paths, so "2" goes with two
  // filled slots and four empty ones.
  s.gRecentFiles = {"2", "a", "b", "", "", "", ""};
  return s;
}

// Starting from scrambled values shows that the loader assigns the defaults itself. With a fresh
// Settings object the member initialisers could hide a field that the loader skips.
TEST(Settings, AnEmptyStoreGivesEveryDefault) {
  MemorySettingsStore store;
  Settings s = Scrambled();
  LoadSettings(s, store);

  EXPECT_EQ(s.gMaxPlots, 10);
  EXPECT_EQ(s.mainWindow.state, 2);
  EXPECT_FALSE(s.gPlotWinLast);
  EXPECT_EQ(s.PlotWinWidth, 50);
  EXPECT_FLOAT_EQ(s.PlotWinAspect, 0.75f);
  EXPECT_EQ(s.PitchName, "pitch");
  EXPECT_EQ(s.PlotAxesStyle, 0);
  EXPECT_TRUE(s.RoseOuterCircle);
  EXPECT_FALSE(s.ShowCompassPoints);
  EXPECT_EQ(s.FilesDirectory, "");
  EXPECT_EQ(s.LastUsedPath, "");
  EXPECT_FALSE(s.ConvertDecimals);
  EXPECT_TRUE(s.MIToolbarShow);
  EXPECT_EQ(s.RoseScaleType, "tickauto");
  EXPECT_EQ(s.gRoseSectorSize, 10);
  EXPECT_EQ(s.gRoseSectorFraction, 100);
  EXPECT_EQ(s.Conventions, 1);
  EXPECT_EQ(s.PlaneSeparator, "/");
  EXPECT_EQ(s.LineSeparator, "-");
  EXPECT_EQ(s.gFileDelimiter, "\t");
  EXPECT_EQ(s.gPrimaryDataType, PrimaryDataType::kPlanes);
  EXPECT_FALSE(s.gFileNumericAppended);
  EXPECT_EQ(s.gFileAppNumName, "value");
  EXPECT_EQ(s.gFileAppNonNumName, "type");
  for (const Tagged& c : s.gFileColumnSettings) EXPECT_EQ(c, Tagged(0.0));
  EXPECT_EQ(s.SymbolArray, s.gDefaultSymbols);
  EXPECT_EQ(s.ColourArray, s.gDefaultPalette);
  // Row 10 has defaults of its own, 7, 17 and 7, where the other rows have 5, 2 and 1. It is also
  // stored under separate BetaAxis keys.
  for (int row = 0; row < kGirdleStyleRows; ++row) {
    const int16_t want[3] = {static_cast<int16_t>(row == 10 ? 7 : 5),
                             static_cast<int16_t>(row == 10 ? 17 : 2),
                             static_cast<int16_t>(row == 10 ? 7 : 1)};
    for (int f = 0; f < 3; ++f) EXPECT_EQ(s.gGirdleStyles(f, row), want[f]) << row << "," << f;
  }
  EXPECT_EQ(s.gShowIsolatedPts, 0);
  for (const FontSpec& f : s.gFonts) EXPECT_EQ(f, IntroFont());
  EXPECT_EQ(s.gRecentFiles[0], "0");
  EXPECT_EQ(s.gRecentFiles[1], "");
  // In the third column, rows 0 and 12 hold numbers while the rows between hold text, hence
  // Tagged("0") for row 5 but Tagged(0.0) for row 0.
  EXPECT_EQ(s.gLastClasses(0, 0), Tagged(10.0));
  EXPECT_EQ(s.gLastClasses(12, 0), Tagged(2.0));
  EXPECT_EQ(s.gLastClasses(0, 1), Tagged(10.0));
  EXPECT_EQ(s.gLastClasses(12, 1), Tagged(1.0));
  EXPECT_EQ(s.gLastClasses(5, 0), Tagged(0.0));
  EXPECT_EQ(s.gLastClasses(5, 2), Tagged("0"));
  EXPECT_EQ(s.gLastClasses(0, 2), Tagged(0.0));

  // Loading from an empty store writes exactly one key. This marker is what makes the next load
  // from the same store count as a later start.
  ASSERT_EQ(store.writes.size(), 1u);
  EXPECT_EQ(store.writes[0], (MemorySettingsStore::Write{"StartUp", "First93ver", "False"}));
}

// Both loads use a fresh Settings object, so the difference between them comes from the store: the
// first load finds no First93ver marker, ignores the stored directory and leaves the marker behind
// for the second.
TEST(Settings, FilesDirectoryIsReadFromTheSecondStartOn) {
  MemorySettingsStore store;
  store.write("StartUp", "FilesDirectory", "/data");
  Settings first;
  LoadSettings(first, store);
  EXPECT_EQ(first.FilesDirectory, "");
  Settings second;
  LoadSettings(second, store);
  EXPECT_EQ(second.FilesDirectory, "/data");
}

// The saver spells the left edge "Winleft" and the loader asks for "WinLeft", so a store that told
// cases apart would lose the window's position between runs. Section names are matched the same
// way, as "startup" shows.
TEST(Settings, KeysAreOneWhateverTheirCase) {
  MemorySettingsStore store;
  store.write("StartUp", "WinState", "0");
  store.write("StartUp", "Winleft", "300");
  store.write("startup", "WINTOP", "450");
  Settings s;
  LoadSettings(s, store);
  EXPECT_EQ(s.mainWindow.state, 0);
  EXPECT_EQ(s.mainWindow.left, 300);
  EXPECT_EQ(s.mainWindow.top, 450);
}

// The placement keys count only when the stored state reads as 0. "x" has no leading number, reads
// as 0 and so is placed. "7" also ends as state 0, but its rectangle stays at the defaults. A
// minimised window, "1", comes back maximised, as 2.
TEST(Settings, MainWindowStateAndPlacement) {
  struct Case {
    const char* state;
    int16_t want;
    bool placed;
  } cases[] = {{"1", 2, false}, {"0", 0, true}, {"2", 2, false}, {"7", 0, false}, {"x", 0, true}};
  for (const Case& c : cases) {
    MemorySettingsStore store;
    store.write("StartUp", "WinState", c.state);
    store.write("StartUp", "WinTop", "150");
    store.write("StartUp", "WinLeft", "-90");
    store.write("StartUp", "WinWidth", "0");  // not a size: kept as it was
    // Far too large, but still a number, so it is capped at 1,000,000 instead of being dropped
    // like the zero width above.
    store.write("StartUp", "WinHeight", "9e9");
    Settings s;
    LoadSettings(s, store);
    EXPECT_EQ(s.mainWindow.state, c.want) << c.state;
    if (c.placed) {
      EXPECT_EQ(s.mainWindow.top, 150) << c.state;
      EXPECT_EQ(s.mainWindow.left, -90) << c.state;
      EXPECT_EQ(s.mainWindow.width, 10000) << c.state;
      EXPECT_EQ(s.mainWindow.height, 1'000'000) << c.state;
    } else {
      EXPECT_EQ(s.mainWindow, (MainWindowPlacement{c.want, 0, 0, 10000, 3000})) << c.state;
    }
  }
}

class SettingsBothRegions : public ::testing::TestWithParam<bool> {
 protected:
  // Built with the fixture, before the test body runs, so everything a test loads or saves happens
  // under the chosen separator. The parameter true selects the decimal comma.
  ScopedDecimalComma region_{GetParam()};
};

// An aspect above 1 is taken as a percentage: "75" gives 0.75, "150" gives 1.5 and "1.5" gives
// 0.015, while "1" stays 1.0. Negative, unreadable and overflowing text falls back to 0.75. Widths
// stop at 100, and a width of 0 gives the default 50, not the lower limit.
TEST_P(SettingsBothRegions, PlotWindowWidthAndAspect) {
  struct Case {
    const char* width;
    int16_t wantWidth;
    const char* aspect;
    float wantAspect;
  } cases[] = {{"0", 50, "75", 0.75f},      {"150", 100, "0.6", 0.6f},  {"x", 50, "-3", 0.75f},
               {"60.5", 60, "0,6", 0.6f},   {"61,5", 62, "abc", 0.75f}, {"1", 1, "150", 1.5f},
               {"100", 100, "1.5", 0.015f}, {"99", 99, "1", 1.0f},      {"98", 98, "1e300", 0.75f}};
  for (const Case& c : cases) {
    MemorySettingsStore store;
    store.write("StartUp", "PlotWinWidth", c.width);
    store.write("StartUp", "PlotWinAspect", c.aspect);
    Settings s;
    LoadSettings(s, store);
    // How a width with a fraction reads depends on the region, so these rows check only the
    // aspect; the next test covers fractional widths.
    if (std::string(c.width).find_first_of(".,") == std::string::npos) {
      EXPECT_EQ(s.PlotWinWidth, c.wantWidth) << c.width;
    }
    EXPECT_FLOAT_EQ(s.PlotWinAspect, c.wantAspect) << c.aspect;
  }
}

TEST_P(SettingsBothRegions, RegionalWidthReadsOnlyTheRegionalSeparator) {
  MemorySettingsStore store;
  // The text is spelled with the separator in force, so both runs hand the loader the same number,
  // 60.5, which lies exactly between 60 and 61.
  store.write("StartUp", "PlotWinWidth", GetParam() ? "60,5" : "60.5");
  Settings s;
  LoadSettings(s, store);
  EXPECT_EQ(s.PlotWinWidth, 60);  // halves to even
}

// Numbers are held between 1 and 360, so "0" and "-20" become 1 and "400" becomes 360. Only text
// that is no number at all gives the default of 10. This differs from the plot window's width,
// where 0 also means the default.
TEST_P(SettingsBothRegions, RoseSectorReadsEitherSeparator) {
  for (auto [text, want] : {std::pair{"7,5", 7.5},
                            {"7.5", 7.5},
                            {"abc", 10.0},
                            {"0", 1.0},
                            {"0.5", 1.0},
                            {"-20", 1.0},
                            {"400", 360.0},
                            {"360", 360.0},
                            {"1", 1.0}}) {
    MemorySettingsStore store;
    store.write("StartUp", "gRoseSectorSize", text);
    Settings s;
    LoadSettings(s, store);
    EXPECT_EQ(s.gRoseSectorSize, want) << text;
  }
}

// Every value set here must lie inside the range the loader accepts, or it would come back
// changed. The priming load matters for FilesDirectory, which a first start ignores: without it
// the final comparison would fail on that field.
TEST_P(SettingsBothRegions, SaveThenLoadKeepsEveryValue) {
  MemorySettingsStore store;
  Settings before;
  LoadSettings(before, store);  // a first start: the store is primed as after one run

  before.gMaxPlots = 25;
  before.mainWindow = {0, 120, -45, 9000, 6000};
  before.gPlotWinLast = true;
  before.PlotWinWidth = 66;
  before.PlotWinAspect = 0.6f;
  before.PitchName = "rake";
  before.PlotAxesStyle = 2;
  before.RoseAxesStyle = 3;
  before.RoseOuterCircle = false;
  before.ShowCompassPoints = true;
  before.FilesDirectory = "/home/u/data";
  before.LastUsedPath = "/home/u/last";
  before.LastUsedWorkSpacePath = "/home/u/ws";
  before.LastUsedWorkSpaceFileName = "/home/u/ws/a.twk";
  before.LastUsedWSpaceFileTitle = "a.twk";
  before.ConvertDecimals = true;
  before.MIToolbarShow = false;
  before.RoseScaleType = "circ 5";
  before.gRoseSectorSize = 12.5;
  before.gRoseSectorFraction = 80;
  before.Conventions = -13;
  before.PlaneSeparator = "\\";
  before.LineSeparator = " ";
  before.gFileDelimiter = ",";
  before.gPrimaryDataType = PrimaryDataType::kLines;
  before.gSecondaryDataType = SecondaryDataType::kPlane;
  before.gFileLineAppended = true;
  before.gFileNumericAppended = true;
  before.gFileNonNumericAppended = true;
  before.gFileAppNumName = "Dip (deg)";
  before.gFileAppNonNumName = "rock";
  // Counting down from 9 gives each column its own value, so two columns swapped on the way would
  // show.
  for (int i = 0; i < 10; ++i)
    before.gFileColumnSettings[static_cast<std::size_t>(i)] = Tagged(double(9 - i));
  // The moduli keep each field valid for whatever kind of symbol the slot holds: colour indices
  // reach at most 24, the end of the palette, styles stay below 4, which suits both line styles
  // and fill patterns, and sizes stay below 10.
  for (int slot = 0; slot < kSymbolSlots; ++slot) {
    before.SymbolArray(slot, 0) = static_cast<int16_t>(slot % 25);
    before.SymbolArray(slot, 1) = static_cast<int16_t>(slot % 4);
    before.SymbolArray(slot, 2) = static_cast<int16_t>(slot % 10);
  }
  for (int i = 0; i < kPaletteSize; ++i)
    before.ColourArray[static_cast<std::size_t>(i)] = RgbColour(i, 2 * i, 3 * i);
  // The style is taken modulo 5 because the loader replaces a line style above 4 by the default.
  // Row 10 alone accepts larger ones.
  for (int row = 0; row < kGirdleStyleRows; ++row) {
    before.gGirdleStyles(0, row) = static_cast<int16_t>(row + 3);
    before.gGirdleStyles(1, row) = static_cast<int16_t>(row % 5);
    before.gGirdleStyles(2, row) = static_cast<int16_t>(row + 1);
  }
  before.gShowIsolatedPts = 2;
  // The quarter in each size, 8.25 to 17.25, makes the round trip depend on the decimal separator,
  // and the flags follow different patterns so that one cannot stand in for another.
  for (int i = 0; i < kFontCount; ++i)
    before.gFonts[static_cast<std::size_t>(i)] =
        FontSpec{"Font " + std::to_string(i),
                 8.25f + i,
                 i % 2 == 0,
                 i % 3 == 0,
                 i == 4,
                 static_cast<int16_t>(i % 2 == 0 ? 700 : 400)};
  for (int i = 0; i < kFontCount; ++i)
    before.gFontColours[static_cast<std::size_t>(i)] = RgbColour(0, 0, 20 * i);
  // Rows 0 and 12 carry a number in the third column and the rest carry text, the same split the
  // loader makes. The first column has fractions, such as 2.25 in row 1, to exercise the
  // separator.
  for (int row = 0; row < kClassRows; ++row) {
    before.gLastClasses(row, 0) = Tagged(row * 1.25 + 1);
    before.gLastClasses(row, 1) = Tagged(row + 100.0);
    before.gLastClasses(row, 2) =
        (row == 0 || row == 12) ? Tagged(-1.0) : Tagged("type " + std::to_string(row));
  }
  before.gRecentFiles = {"3", "/a b/one.txt", "/two.tpx", "/x&y.txt", "", "", ""};

  // Each group saves only part of the settings, so the full comparison below needs all of these.
  // Group 2 is left out because it writes no keys.
  for (int16_t group : {0, 1, 3, 4, 5, 6, 7}) SaveSettings(before, store, group);
  Settings after;
  LoadSettings(after, store);
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(PeriodAndComma, SettingsBothRegions, ::testing::Bool());

// Key "1" decides whether a list exists at all: with only "2" and "3" stored the count is "0".
// From there the keys are followed in number order until a path is empty, so "/a", "", "/c" gives
// a count of "1". A key "7" lies past the six slots and is not taken.
TEST(Settings, RecentFilesNeedKeyOneAndStopAtTheFirstEmptyPath) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> keys;
    std::vector<std::string> want;
  } cases[] = {
      {{{"2", "/b"}, {"3", "/c"}}, {"0"}},
      {{{"1", "/a"}, {"2", "/b"}, {"3", "/c"}}, {"3", "/a", "/b", "/c"}},
      {{{"1", "/a"}, {"2", ""}, {"3", "/c"}}, {"1", "/a"}},
      {{{"3", "/c"}, {"1", "/a"}}, {"1", "/a"}},  // key order, not stored order
      {{{"2", "/b"}, {"1", "/a"}}, {"2", "/a", "/b"}},
      {{{"1", "/a"}, {"x", "/stray"}, {"2", "/b"}}, {"2", "/a", "/b"}},
      {{{"x", "/stray"}, {"1", "/a"}}, {"1", "/a"}},
      {{{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}, {"6", "f"}, {"7", "g"}},
       {"6", "a", "b", "c", "d", "e", "f"}},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    for (auto [k, v] : c.keys) store.write("FileMenuArray", k, v);
    Settings s;
    LoadSettings(s, store);
    // Slots beyond the wanted entries must be empty strings, so a leftover path after the count is
    // caught too.
    for (std::size_t i = 0; i < s.gRecentFiles.size(); ++i)
      EXPECT_EQ(s.gRecentFiles[i], i < c.want.size() ? c.want[i] : "") << c.want[0] << " #" << i;
  }
}

// A key the list does not own is never read, so saving cannot copy it into
// the list again and again.
TEST(Settings, AStrayRecentFileKeyIsNeverTakenIntoTheList) {
  MemorySettingsStore store;
  store.write("FileMenuArray", "1", "/a");
  store.write("FileMenuArray", "Recent", "/stray");
  store.write("FileMenuArray", "2", "/b");
  // Each round loads what the round before saved. If the stray key were taken in, the list would
  // grow with every pass, which a single load could not show.
  for (int round = 0; round < 3; ++round) {
    Settings s;
    LoadSettings(s, store);
    EXPECT_EQ(s.gRecentFiles[0], "2");
    EXPECT_EQ(s.gRecentFiles[1], "/a");
    EXPECT_EQ(s.gRecentFiles[2], "/b");
    EXPECT_EQ(s.gRecentFiles[3], "");
    // Group 6, the one saved at exit, writes the list of recent files.
    SaveSettings(s, store, 6);
  }
  EXPECT_EQ(store.read("FileMenuArray", "3", "absent"), "absent");
}

// A store last used by 9.3 has girdle rows 7 to 9 and 11 upwards put back to 5, 2, 1 even though
// it holds 12, 3, 3 for them. With "9.51 ", the text that the exit group saves, trailing space
// included, the stored rows are kept.
TEST(Settings, AnOlderVersionResetsTheNewerGirdleRows) {
  for (const char* version : {"9.3", "9.51 "}) {
    MemorySettingsStore store;
    store.write("StartUp", "LastUsedVersion", version);
    // The key ends in the field digit followed by the row, so "GirdleStyle212" is field 2 of row
    // 12. Row 10 is skipped because its values live under the three BetaAxis keys below, and the
    // version does not affect them.
    for (int row = 0; row < kGirdleStyleRows; ++row)
      if (row != 10)
        for (int f = 0; f < 3; ++f)
          store.write("SymbolArray", "GirdleStyle" + std::to_string(f) + std::to_string(row),
                      std::to_string(f == 0 ? 12 : 3));
    store.write("SymbolArray", "BetaAxisColor", "9");
    store.write("SymbolArray", "BetaAxisType", "4");
    store.write("SymbolArray", "BetaAxisSize", "6");
    Settings s;
    LoadSettings(s, store);
    bool old = std::string(version) == "9.3";
    for (int row = 0; row < kGirdleStyleRows; ++row) {
      bool reset = old && ((row >= 7 && row <= 9) || row >= 11);
      int16_t want[3] = {12, 3, 3};
      if (row == 10)
        want[0] = 9, want[1] = 4, want[2] = 6;
      else if (reset)
        want[0] = 5, want[1] = 2, want[2] = 1;
      for (int f = 0; f < 3; ++f)
        EXPECT_EQ(s.gGirdleStyles(f, row), want[f]) << version << " row " << row << " field " << f;
    }
  }
}

// A key holds a two-digit slot and then the field, so "SymbolArray171" is field 1 of slot 17. What
// field 1 may hold depends on the slot: a point shape, a line style, a fill pattern or, in slot
// 17, a colour index.
TEST(Settings, SymbolsAndColoursTakeTheDefaultsForMinusOneAndUnusableValues) {
  MemorySettingsStore store;
  const std::pair<const char*, const char*> stored[] = {
      {"SymbolArray051", "-1"}, {"SymbolArray011", "9"},   {"SymbolArray000", "30"},
      {"SymbolArray171", "40"}, {"SymbolArray171", "24"},  {"SymbolArray091", "7"},
      {"SymbolArray161", "8"},  {"SymbolArray012", "150"}, {"SymbolArray502", "abc"},
      {"ColourArray03", "-1"},  {"ColourArray04", "-5"},   {"ColourArray05", "16777216"},
      {"ColourArray06", "255"}, {"ColourArray07", "1e12"}};
  // Written in order, so for the key that appears twice, "SymbolArray171", the later "24" is what
  // the loader sees.
  for (auto [k, v] : stored) store.write("SymbolArray", k, v);
  Settings s;
  s.ColourArray[7] = 123;  // an overflow leaves what was there
  LoadSettings(s, store);
  const Table2<int16_t>& d = s.gDefaultSymbols;
  EXPECT_EQ(s.SymbolArray(5, 1), d(5, 1));
  EXPECT_EQ(s.SymbolArray(1, 1), 9);          // any shape for a point symbol
  EXPECT_EQ(s.SymbolArray(0, 0), d(0, 0));    // colour index beyond the palette
  EXPECT_EQ(s.SymbolArray(17, 1), 24);        // the axes colour index
  EXPECT_EQ(s.SymbolArray(9, 1), d(9, 1));    // line styles stop at 4
  EXPECT_EQ(s.SymbolArray(16, 1), d(16, 1));  // fill patterns stop at 7
  EXPECT_EQ(s.SymbolArray(1, 2), d(1, 2));    // sizes stop at 99
  EXPECT_EQ(s.SymbolArray(50, 2), 0);         // no leading number reads as 0
  EXPECT_EQ(s.ColourArray[3], s.gDefaultPalette[3]);
  EXPECT_EQ(s.ColourArray[4], s.gDefaultPalette[4]);
  // 16777216 is one more than the largest 24-bit colour, 16777215.
  EXPECT_EQ(s.ColourArray[5], s.gDefaultPalette[5]);
  EXPECT_EQ(s.ColourArray[6], 255);
  EXPECT_EQ(s.ColourArray[7], 123);
}

// Three outcomes are told apart. A number just outside a range may be clamped, as 150 plots become
// 99. One too large for 16 bits, 99999, leaves the default of 10. A code or style that is not
// known gives the default as well. For gShowIsolatedPts the sign is dropped, so -2 gives 2, but
// -32768 has no positive counterpart in 16 bits and ends as 0.
TEST(Settings, OutOfRangeNumbersAreClampedOrLeftAsTheyWere) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    // Returning int lets one table cover fields of different types; flags and enumerations are
    // converted in the lambdas.
    std::function<int(const Settings&)> get;
    int want;
  } cases[] = {
      {"StartUp", "gMaxPlots", "0", [](const Settings& s) { return s.gMaxPlots; }, 1},
      {"StartUp", "gMaxPlots", "-5", [](const Settings& s) { return s.gMaxPlots; }, 1},
      {"StartUp", "gMaxPlots", "150", [](const Settings& s) { return s.gMaxPlots; }, 99},
      {"StartUp", "gMaxPlots", "99999", [](const Settings& s) { return s.gMaxPlots; }, 10},
      {"StartUp", "gMaxPlots", "12.5", [](const Settings& s) { return s.gMaxPlots; }, 12},
      {"DataFormats", "Conventions", "7", [](const Settings& s) { return s.Conventions; }, 1},
      {"DataFormats", "Conventions", "-14", [](const Settings& s) { return s.Conventions; }, -14},
      // Every code whose plane convention is known, as a file's "/C" switch may set it.
      {"DataFormats", "Conventions", "-21", [](const Settings& s) { return s.Conventions; }, -21},
      {"DataFormats", "Conventions", "36", [](const Settings& s) { return s.Conventions; }, 36},
      {"DataFormats", "Conventions", "0", [](const Settings& s) { return s.Conventions; }, 1},
      {"DataFormats", "Conventions", "-10", [](const Settings& s) { return s.Conventions; }, 1},
      {"DataFormats", "Conventions", "19", [](const Settings& s) { return s.Conventions; }, 1},
      {"DataFormats", "gPrimaryDataType", "9",
       [](const Settings& s) { return int(Code(s.gPrimaryDataType)); },
       Code(PrimaryDataType::kPlanes)},
      {"DataFormats", "gSecondaryDataType", "5",
       [](const Settings& s) { return int(Code(s.gSecondaryDataType)); },
       Code(SecondaryDataType::kTrend)},
      {"SymbolArray", "gShowIsolatedPts", "-2",
       [](const Settings& s) { return s.gShowIsolatedPts; }, 2},
      {"SymbolArray", "gShowIsolatedPts", "-32768",
       [](const Settings& s) { return s.gShowIsolatedPts; }, 0},
      {"StartUp", "RoseOuterCircle", "maybe",
       [](const Settings& s) { return int(s.RoseOuterCircle); }, 1},
      {"StartUp", "RoseOuterCircle", "0", [](const Settings& s) { return int(s.RoseOuterCircle); },
       0},
      {"SymbolArray", "GirdleStyle01", "9", [](const Settings& s) { return s.gGirdleStyles(0, 1); },
       9},
      {"SymbolArray", "GirdleStyle01", "25",
       [](const Settings& s) { return s.gGirdleStyles(0, 1); }, 5},
      {"SymbolArray", "GirdleStyle13", "5", [](const Settings& s) { return s.gGirdleStyles(1, 3); },
       2},
      {"SymbolArray", "BetaAxisType", "30",
       [](const Settings& s) { return s.gGirdleStyles(1, 10); }, 30},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    // Storing the current version keeps the handling of older stores, which resets some girdle
    // rows, out of these cases.
    store.write("StartUp", "LastUsedVersion", "9.51 ");
    store.write(c.section, c.key, c.value);
    Settings s;
    LoadSettings(s, store);
    EXPECT_EQ(c.get(s), c.want) << c.key << "=" << c.value;
  }
}

// "FontName0" decides whether stored fonts are used. Until it exists, the name and colour stored
// for font 1 are ignored and every font is the intro font. Once it is written, the same keys take
// effect on the next load.
TEST(Settings, FontsNeedFontZeroStored) {
  MemorySettingsStore store;
  store.write("Fonts", "FontName1", "Arial");
  store.write("Fonts", "FontSetColour1", "255");
  Settings s;
  LoadSettings(s, store);
  for (const FontSpec& f : s.gFonts) EXPECT_EQ(f, IntroFont());
  EXPECT_EQ(s.gFontColours[1], 0);

  store.write("Fonts", "FontName0", "Courier");
  store.write("Fonts", "FontBold1", "True");
  store.write("Fonts", "FontItalic1", "-1");
  store.write("Fonts", "FontSize1", "12.5");
  store.write("Fonts", "FontWeight1", "700");
  store.write("Fonts", "FontUnderLine1", "garbage");
  store.write("Fonts", "FontSize2", "0");  // not a size
  LoadSettings(s, store);
  EXPECT_EQ(s.gFonts[0].name, "Courier");
  EXPECT_EQ(s.gFonts[1], (FontSpec{"Arial", 12.5f, true, true, false, 700}));
  // Once fonts are read, a font without stored keys is not simply the intro font: its name becomes
  // "none" and its weight 8. Its size does stay the intro font's, since the stored "0" is refused.
  EXPECT_EQ(s.gFonts[2].name, "none");
  EXPECT_EQ(s.gFonts[2].size, IntroFont().size);
  EXPECT_EQ(s.gFonts[2].weight, 8);
  EXPECT_EQ(s.gFontColours[1], 255);
}

// The two-digit key is 13 times the column plus the row: "05" is row 5 of column 0, "14" is row 1
// of column 1, and "38" is 26 + 12, row 12 of column 2. In that last cell "True" turns into the
// number -1.
TEST(Settings, ClassTableCells) {
  // The region is fixed to the period, yet the "2,5" below still reads as 2.5, so these cells
  // accept either separator.
  ScopedDecimalComma period(false);
  MemorySettingsStore store;
  for (auto [k, v] : {std::pair{"12", "3"},
                      {"05", "2,5"},
                      {"13", "abc"},
                      {"14", "abc"},
                      {"27", "granite"},
                      {"26", ""},
                      {"38", "True"},
                      {"28", ""}})
    store.write("DataClassifArray", k, v);
  Settings s;
  LoadSettings(s, store);
  EXPECT_EQ(s.gLastClasses(0, 0), Tagged(10.0));  // "00" absent
  EXPECT_EQ(s.gLastClasses(12, 0), Tagged(3.0));
  EXPECT_EQ(s.gLastClasses(5, 0), Tagged(2.5));
  EXPECT_EQ(s.gLastClasses(0, 1), Tagged(10.0));  // unreadable, then empty: 10
  EXPECT_EQ(s.gLastClasses(1, 1), Tagged(""));
  EXPECT_EQ(s.gLastClasses(1, 2), Tagged("granite"));
  EXPECT_EQ(s.gLastClasses(2, 2), Tagged(""));
  EXPECT_EQ(s.gLastClasses(0, 2), Tagged(0.0));
  EXPECT_EQ(s.gLastClasses(12, 2), Tagged(-1.0));
}

// Key names come without their section and in the order written, which the tests below rely on
// when they look at the first, the last or the last five.
std::vector<std::string> Keys(const MemorySettingsStore& store) { return store.writtenKeys(); }

// A store that also notes every key read, as it was spelled.
class ReadLogStore : public MemorySettingsStore {
 public:
  std::string read(const std::string& section, const std::string& key,
                   const std::string& fallback) const override {
    // Noted before the base class looks the key up regardless of case, so a difference in spelling
    // stays visible here.
    reads.insert(section + "/" + key);
    return MemorySettingsStore::read(section, key, fallback);
  }
  // Mutable because read is const in the base class and still has to record the key.
  mutable std::set<std::string> reads;
};

// Every key a group writes is read back under the same spelling, and every key
// read is one a group writes, but for the deliberate pair of the window's left
// edge and the keys start-up keeps to itself.
TEST(Settings, KeysAreReadAndWrittenUnderOneSpelling) {
  ReadLogStore written;
  Settings s;
  // A normal window and a full list of six make the saver write every placement key and every
  // recent file key. Otherwise some keys would be missing from the comparison.
  s.mainWindow.state = 0;
  s.gRecentFiles = {"6", "a", "b", "c", "d", "e", "f"};
  for (int16_t group = 0; group <= 7; ++group) SaveSettings(s, written, group);
  std::set<std::string> writes;
  for (const auto& w : written.writes) writes.insert(w.section + "/" + w.key);

  // A store from which every key is read: fonts stored, a normal window, this version.
  ReadLogStore loaded = written;
  // The copy brings along whatever was read during saving; only the reads of the load below should
  // count.
  loaded.reads.clear();
  Settings back;
  LoadSettings(back, loaded);

  // The loader writes First93ver itself, so no save group does. WinLeft is the loader's spelling
  // of the key that is saved as Winleft.
  std::set<std::string> readOnly = {"StartUp/First93ver", "StartUp/WinLeft"};
  for (const std::string& k : loaded.reads)
    EXPECT_TRUE(writes.count(k) || readOnly.count(k)) << "read, never written: " << k;
  for (const std::string& k : writes)
    EXPECT_TRUE(loaded.reads.count(k) || k == "StartUp/Winleft") << "written, never read: " << k;
  EXPECT_TRUE(writes.count("StartUp/Winleft"));
  EXPECT_TRUE(loaded.reads.count("StartUp/WinLeft"));
  // The left edge survives its two spellings because the store ignores case.
  EXPECT_EQ(back.mainWindow, s.mainWindow);
  EXPECT_EQ(back.gRecentFiles, s.gRecentFiles);
}

// State 0 writes all five placement keys, state 2 writes WinState alone and state 1 writes none.
// The rectangle of a minimised or maximised window would otherwise replace the normal one stored
// earlier.
TEST(Settings, ExitGroupLeavesAMinimisedOrMaximisedPlacementAlone) {
  const std::vector<std::string> placement = {"WinState", "WinTop", "Winleft", "WinWidth",
                                              "WinHeight"};
  for (int16_t state : {0, 1, 2}) {
    MemorySettingsStore store;
    Settings s;
    s.mainWindow = {state, 10, 20, 3000, 4000};
    SaveSettings(s, store, 6);
    std::vector<std::string> keys = Keys(store);
    // Must come before the tail is taken: stepping back five from the end of a shorter list would
    // be undefined.
    ASSERT_GE(keys.size(), 5u);
    EXPECT_EQ(keys.front(), "LastUsedVersion");
    std::vector<std::string> tail(keys.end() - 5, keys.end());
    if (state == 0) {
      EXPECT_EQ(tail, placement);
      EXPECT_EQ(store.read("StartUp", "WinLeft", ""), "20");
    }
    for (const std::string& k : placement) {
      bool written = std::find(keys.begin(), keys.end(), k) != keys.end();
      EXPECT_EQ(written, state == 0 || (state == 2 && k == "WinState")) << state << " " << k;
    }
    EXPECT_EQ(store.read("StartUp", "LastUsedVersion", ""), "9.51 ");
  }
}

// Lists are compared whole, so an extra key or a changed order fails too. Numbers without a group,
// such as 8 and -1, write nothing. Groups 4 and 6 have tests of their own.
TEST(Settings, EachGroupWritesItsKeys) {
  struct Case {
    int16_t group;
    std::vector<std::string> keys;
  } cases[] = {
      {0, {"Conventions", "PlaneSeparator", "LineSeparator", "gFileDelimiter"}},
      {1,
       {"gSecondaryDataType", "gFileLineAppended", "gFileNumericAppended",
        "gFileNonNumericAppended", "gFileColumnSettings0", "gFileColumnSettings1",
        "gFileColumnSettings2", "gFileColumnSettings3", "gFileColumnSettings4",
        "gFileColumnSettings5", "gFileColumnSettings6", "gFileColumnSettings7",
        "gFileColumnSettings8", "gFileColumnSettings9"}},
      {2, {}},
      {3, {"gFileAppNumName", "gFileAppNonNumName"}},
      {5, {"gMaxPlots"}},
      {7, {"FilesDirectory"}},
      {8, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    SaveSettings(Settings(), store, c.group);
    EXPECT_EQ(Keys(store), c.keys) << c.group;
  }
}

TEST(Settings, PreferencesGroupWritesSymbolsColoursGirdlesAndFonts) {
  MemorySettingsStore store;
  SaveSettings(Settings(), store, 4);
  std::vector<std::string> keys = Keys(store);
  auto has = [&](const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
  };
  EXPECT_EQ(keys.front(), "PitchName");
  EXPECT_EQ(keys.back(), "gShowIsolatedPts");
  EXPECT_TRUE(has("SymbolArray172") && has("SymbolArray240") && has("SymbolArray502"));
  EXPECT_FALSE(has("SymbolArray180") || has("SymbolArray232"));  // written at exit instead
  EXPECT_TRUE(has("ColourArray00") && has("ColourArray24"));
  EXPECT_TRUE(has("GirdleStyle00") && has("GirdleStyle214") && has("BetaAxisSize"));
  EXPECT_FALSE(has("GirdleStyle010"));
  EXPECT_TRUE(has("FontUnderLine9") && has("FontSetColour9"));
  // Seven leading keys, 45 symbol slots of three fields, 25 colours, 15 girdle rows of three, ten
  // fonts of six attributes, ten font colours and gShowIsolatedPts: 283 in all. Adding a
  // preference to this group means changing this sum.
  EXPECT_EQ(keys.size(), 7u + 45 * 3 + 25 + 15 * 3 + 60 + 10 + 1);
  EXPECT_EQ(store.read("Fonts", "FontSize0", ""), "8.25");
}

}  // namespace
}  // namespace tv
