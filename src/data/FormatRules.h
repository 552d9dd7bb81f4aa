#pragma once
// The rules of the data-format dialog as plain functions of the values they
// decide on: which pages a showing opens, the columns the dialog proposes, how
// it judges boxes that share a column, and when it warns of a mismatch. The
// dialog (FormatDialogModel) reads its controls and the program's state and
// applies what these give.
#include <array>
#include <cstdint>
#include <string>

namespace tv {

// The pages of the dialog.
inline constexpr int kPlotAsPage = 0;
inline constexpr int kDataFormatsPage = 1;
inline constexpr int kAppendedDataPage = 2;
inline constexpr int kConventionsPage = 3;
inline constexpr int kPageCount = 4;

// The page a column box (0..9) sits on.
constexpr int PageOfColumnBox(int box) { return box <= 5 ? kDataFormatsPage : kAppendedDataPage; }

// A showing for settings only (gFormatDialogMode 10 and up): the open pages and
// the first of them, where the showing starts. Page 0 is always closed; modes
// 11 to 13 open page mode mod 10 alone, 15 pages 1 and 2, any other mode 1 to 3.
struct SettingsPages {
  std::array<bool, kPageCount> open{};
  int16_t first = kDataFormatsPage;
};
SettingsPages PagesOfSettingsMode(int16_t mode);

// The choices the proposed columns follow: the selected options (0 when none
// of a group is selected, -1 for the secondary group) and the ticked appended
// boxes.
struct ColumnLayout {
  int primaryType = 0;       // 1 directions, 2 plane, 3 line
  int secondaryType = -1;    // 0 none .. 5 trend in the plane
  int planeConvention = 0;   // 1..6
  bool plungeFirst = false;  // "Plunge, Trend"
  bool line = false, number = false, text = false;
};

// The column each box 0..9 would read, counted from the first column in the
// order the conventions write the values (0: not read). Appended columns are
// proposed only for a preview of more than one column.
std::array<int32_t, 10> DefaultColumns(const ColumnLayout& layout, int32_t previewColumns);

// The entry each box takes: shown boxes that have a column take it in box
// order while the preview has columns to give (0 for a column beyond the
// preview); every other box 0.
std::array<int32_t, 10> FitColumnsToPreview(const std::array<int32_t, 10>& columns,
                                            const std::array<bool, 10>& shown,
                                            int32_t previewColumns);

// The entry proposed for appended box `index` when it is ticked while it
// reads nothing, from the last column another enabled box reads (0 for none):
// the next column while the preview has one, else 0, but the last one again
// when the preview ends there (and has more than one column or the box is no
// appended box).
int32_t ProposedAppendedColumn(int32_t lastUsed, int32_t previewColumns, int index);

// Two boxes i < j that name one column.
enum class ColumnClash {
  SameOrientation,     // boxes 0 and 1, 3 and 4, 6 and 7: refused
  DipAndSense,         // 0 and 2, 3 and 5: the sense is stripped from the dip
  AppendedLine,        // the appended line and other orientation data
  LengthAndWeighting,  // the appended number and the appended text
  DifferentItems,      // any other pair
};
ColumnClash ClassifyClash(int i, int j);
// The message about a clash in column `column`.
std::string ClashMessage(ColumnClash clash, int32_t column);

// Whether the data format contradicts the data type while a type is to be
// chosen: the dip or direction box reads nothing (unless directions), or the
// sense box of planes written with a sense reads nothing. Entries are list
// indexes, 0 for "not read".
bool ShowsMismatch(bool typeToChoose, int primaryType, int planeConvention, int32_t dipEntry,
                   int32_t azimuthEntry, int32_t senseEntry);

}  // namespace tv
