/*
 * Works out the data-format dialog's decisions from plain values, reading no controls and keeping
 * no state between calls. For column boxes the path runs through two steps: one lays the columns
 * out in the order the conventions write the values, the other cuts that layout down to what the
 * preview can offer. When two boxes name one column, the pair is first classified and the class
 * then picks the message. Box numbers carry meaning throughout: 0 to 2 hold the primary dip,
 * azimuth and sense, 3 to 5 the secondary ones, and 6 to 9 the appended data.
 */
#include "data/FormatRules.h"

#include "data/ColumnMap.h"
#include "data/DataFormatState.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"

namespace tv {

SettingsPages PagesOfSettingsMode(int16_t mode) {
  SettingsPages pages;
  const int single = mode % 10;
  // Mode 12 gives 2 and opens page 2 alone. A mode ending in 0 must not get in here, or page 0
  // would open.
  if (mode < kFormatSettingsMode && single != 0) {
    pages.open[static_cast<std::size_t>(single)] = true;
    pages.first = static_cast<int16_t>(single);
  } else {
    pages.open[kDataFormatsPage] = pages.open[kAppendedDataPage] = true;
    pages.open[kConventionsPage] = mode != kFormatWithoutConventionsMode;
    pages.first = kDataFormatsPage;
  }
  return pages;
}

namespace {

bool DipFirst(int planeConvention) {
  return planeConvention == kDipDipDirection || planeConvention == kDipSenseStrike ||
         planeConvention == kDipStrikeRH;
}

// The columns of one plane from column n on (n the first); n ends on its last.
void PlaneColumns(std::array<int32_t, 10>& c, std::size_t b, int planeConvention, int32_t& n) {
  // On entry n is the plane's first column. With n = 1, kDipSenseStrike gives dip 1, sense 2,
  // strike 3, while kStrikeDipSense gives strike 1, dip 2, sense 3.
  if (DipFirst(planeConvention)) {
    c[b] = n;
    if (planeConvention == kDipSenseStrike) {
      c[b + 1] = n + 2;
      c[b + 2] = n + 1;
      n += 2;
    } else {
      c[b + 1] = n + 1;
      c[b + 2] = 0;
      n += 1;
    }
  } else {
    c[b] = n + 1;
    c[b + 1] = n;
    if (planeConvention == kStrikeDipSense) {
      c[b + 2] = n + 2;
      n += 2;
    } else {
      n += 1;
    }
  }
}

}  // namespace

std::array<int32_t, 10> DefaultColumns(const ColumnLayout& layout, int32_t previewColumns) {
  std::array<int32_t, 10> c{};
  int32_t n = 0;
  if (layout.primaryType == Code(PrimaryDataType::kDirections)) {
    c[kAzimuthSlot] = 1;
    n = 1;
  } else {
    for (std::size_t b : {std::size_t{kDipSlot}, std::size_t{kSecondDipSlot}}) {
      const bool secondary = b == kSecondDipSlot;
      if (secondary && layout.secondaryType == Code(SecondaryDataType::kNone)) break;
      // Between rounds n is the last column used, so a dip and dip direction in columns 1 and 2
      // put the secondary data at 3.
      n += 1;
      const bool plane = secondary ? layout.secondaryType == Code(SecondaryDataType::kPlane)
                                   : layout.primaryType == Code(PrimaryDataType::kPlanes);
      if (plane) {
        PlaneColumns(c, b, layout.planeConvention, n);
      } else if (secondary &&
                 IsLineInPrimaryPlane(static_cast<SecondaryDataType>(layout.secondaryType))) {
        // The line lies in the primary plane, so one value fixes it and its dip box stays 0; a
        // pitch also takes the next column for its sense.
        c[kSecondAzimuthSlot] = n;
        if (layout.secondaryType == Code(SecondaryDataType::kPitch)) {
          c[kSecondSenseSlot] = n + 1;
          n += 1;
        }
      } else if (layout.plungeFirst) {
        c[b] = n;
        c[b + 1] = n + 1;
        n += 1;
      } else {
        c[b] = n + 1;
        c[b + 1] = n;
        n += 1;
      }
    }
  }
  if (previewColumns > 1) {
    if (layout.line) {
      c[kLinePlungeSlot] = n + 1;
      c[kLineTrendSlot] = n + 2;
      n += 2;
    }
    if (layout.number) c[kNumberSlot] = ++n;
    if (layout.text) c[kTextSlot] = ++n;
  }
  return c;
}

std::array<int32_t, 10> FitColumnsToPreview(const std::array<int32_t, 10>& columns,
                                            const std::array<bool, 10>& shown,
                                            int32_t previewColumns) {
  std::array<int32_t, 10> entries{};
  int32_t given = 0;
  for (std::size_t j = 0; j < entries.size(); ++j) {
    if (!shown[j] || columns[j] == 0 || given >= previewColumns) continue;
    // A column beyond the preview still counts as given. Columns 2 and 1 against a one-column
    // preview leave both boxes at 0: the first fails the range check and the second finds nothing
    // left.
    ++given;
    entries[j] = columns[j] <= previewColumns ? columns[j] : 0;
  }
  return entries;
}

int32_t ProposedAppendedColumn(int32_t lastUsed, int32_t previewColumns, int index) {
  if (lastUsed == 0) return 1;
  if (lastUsed < previewColumns) return lastUsed + 1;
  if (lastUsed > previewColumns) return 0;
  // With four columns and the last one used, the box shares column 4; with a single column, an
  // appended box gets 0.
  return (previewColumns == 1 && index > kSecondSenseSlot) ? 0 : lastUsed;
}

ColumnClash ClassifyClash(int i, int j) {
  auto pair = [i, j](int a, int b) { return i == a && j == b; };
  // Expects i < j, so j < 2 can only be boxes 0 and 1.
  if (j < 2 || pair(kSecondDipSlot, kSecondAzimuthSlot) || pair(kLinePlungeSlot, kLineTrendSlot))
    return ColumnClash::SameOrientation;
  if (pair(kDipSlot, kSenseSlot) || pair(kSecondDipSlot, kSecondSenseSlot))
    return ColumnClash::DipAndSense;
  // The line's own two boxes were caught above, so i is an orientation box here.
  if ((j == kLinePlungeSlot || j == kLineTrendSlot) && i < kLinePlungeSlot)
    return ColumnClash::AppendedLine;
  if (pair(kNumberSlot, kTextSlot)) return ColumnClash::LengthAndWeighting;
  return ColumnClash::DifferentItems;
}

std::string ClashMessage(ColumnClash clash, int32_t column) {
  const std::string n = IntText(column);
  const std::string go = "\r\nDo you want to plot this data with this setting?";
  switch (clash) {
    // The only message that asks nothing, because this clash is refused; the others end in a
    // question.
    case ColumnClash::SameOrientation:
      return "Column" + n +
             " is used more than once for the same orientation data\r\n"
             "This must be resolved before the data can be plotted";
    case ColumnClash::DipAndSense:
      return "You have indicated that column" + n +
             " contains both the Dip and the Sense. Tarvelin can handle this " +
             "and strip the sense information from the dip.\r\n" +
             "Do you want to proceed with these settings?";
    case ColumnClash::AppendedLine:
      return "Column" + n + " is used both for the appended line and for " +
             "other orientation data" + go;
    case ColumnClash::LengthAndWeighting:
      return "Column" + n + " is used both for the appended Length and for " +
             "the appended weighting in this data set" + go;
    case ColumnClash::DifferentItems:
      break;
  }
  return "Column" + n + " is used to refer to different orientation " + "data items" + go;
}

bool ShowsMismatch(bool typeToChoose, int primaryType, int planeConvention, int32_t dipEntry,
                   int32_t azimuthEntry, int32_t senseEntry) {
  if (!typeToChoose) return false;
  // Directions pass both tests, and a sense box at 0 matters only for planes.
  return (primaryType != Code(PrimaryDataType::kDirections) &&
          (dipEntry == 0 || azimuthEntry == 0)) ||
         (primaryType == Code(PrimaryDataType::kPlanes) && HasSense(planeConvention) &&
          senseEntry == 0);
}

}  // namespace tv
