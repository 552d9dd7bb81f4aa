/*
 * Decides which column of a data line feeds each value slot. BuildColumnMap decodes the
 * convention, then a cursor hands out consecutive columns after the leading ones to the primary,
 * secondary and appended values in turn, so the order of the Assign calls is itself the column
 * layout. The other functions turn an input kind into the data types that steer this layout, and
 * read column numbers back out of slots.
 */
#include "data/ColumnMap.h"

#include "geometry/Conventions.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

// Hands out consecutive columns to slots.
class ColumnCursor {
 public:
  ColumnCursor(ColumnMap& map, int16_t first) : map_(map), next_(first) {}
  void Assign(int slot) {
    map_[static_cast<std::size_t>(slot)] = Tagged(next_);
    ++next_;
  }

 private:
  ColumnMap& map_;
  int16_t next_;
};

// Dip, azimuth and sense slots of a plane in the column order of its convention.
void AssignPlane(ColumnCursor& c, int16_t convention, int dip, int azimuth, int sense) {
  // Strike shares the azimuth slot. Starting at column 3, strike-dip-sense gives azimuth 3, dip 4
  // and sense 5; the conventions with two columns leave the sense slot as it was.
  switch (convention) {
    case kDipDipDirection:
    case kDipStrikeRH:
      c.Assign(dip);
      c.Assign(azimuth);
      break;
    case kDipDirectionDip:
    case kStrikeDipRH:
      c.Assign(azimuth);
      c.Assign(dip);
      break;
    case kStrikeDipSense:
      c.Assign(azimuth);
      c.Assign(dip);
      c.Assign(sense);
      break;
    default:  // kDipSenseStrike, and any code outside 1..6
      c.Assign(dip);
      c.Assign(sense);
      c.Assign(azimuth);
      break;
  }
}

void AssignLine(ColumnCursor& c, bool trendFirst, int plunge, int trend) {
  if (trendFirst) {
    c.Assign(trend);
    c.Assign(plunge);
  } else {
    c.Assign(plunge);
    c.Assign(trend);
  }
}

}  // namespace

void BuildColumnMap(int16_t primaryOnly, PrimaryDataType primaryType,
                    SecondaryDataType secondaryType, int16_t leadingColumns, int16_t lineAppended,
                    int16_t numericAppended, int16_t textAppended, ColumnMap& map,
                    int16_t convention) {
  int16_t plane = 0, trendFirstFlag = 0, quadrant = 0;
  DecodeConvention(convention, plane, trendFirstFlag, quadrant);
  const bool trendFirst = trendFirstFlag == 1;

  // Leading columns from outside (a file's switches) must leave every slot a
  // valid column.
  if (leadingColumns < 0) leadingColumns = 0;
  // At the cap of 32757 the ten slots take columns 32758 to 32767, the last being the largest
  // 16-bit value.
  if (leadingColumns > kMaxLeadingColumns) leadingColumns = kMaxLeadingColumns;
  ColumnCursor c(map, static_cast<int16_t>(leadingColumns + 1));

  if (primaryType == PrimaryDataType::kDirections) {
    c.Assign(kAzimuthSlot);
  } else if (primaryType == PrimaryDataType::kPlanes) {
    AssignPlane(c, plane, kDipSlot, kAzimuthSlot, kSenseSlot);
  } else {
    // Lines store their plunge in the dip slot and their trend in the azimuth slot; any type other
    // than directions and planes is laid out this way.
    AssignLine(c, trendFirst, kDipSlot, kAzimuthSlot);
  }

  if (primaryOnly != 0) {
    if (secondaryType != SecondaryDataType::kNone) {
      // These slots are shifted from what the map already holds, not laid out anew, so the map
      // must come from an earlier full layout and each further call lowers them again. Column 6
      // becomes 3; an empty slot counts as 0 and becomes -3.
      for (std::size_t slot = kSecondDipSlot; slot <= kSecondSenseSlot; ++slot) {
        const double v = map[slot].number().value_or(0);
        auto lowered = RoundToInt16(v - 3);
        map[slot] = Tagged(lowered.value_or(int16_t{-3}));
      }
    }
    return;
  }

  switch (secondaryType) {
    case SecondaryDataType::kPlane:
      AssignPlane(c, plane, kSecondDipSlot, kSecondAzimuthSlot, kSecondSenseSlot);
      break;
    case SecondaryDataType::kLine:
      AssignLine(c, trendFirst, kSecondDipSlot, kSecondAzimuthSlot);
      break;
    case SecondaryDataType::kPitch:
      // A pitch takes the secondary azimuth slot and is followed by its sense, while a hade or
      // trend fills that one slot alone.
      c.Assign(kSecondAzimuthSlot);
      c.Assign(kSecondSenseSlot);
      break;
    case SecondaryDataType::kHade:
    case SecondaryDataType::kTrend:
      c.Assign(kSecondAzimuthSlot);
      break;
    default:
      break;
  }

  // Appended values close the line in this fixed order. One leading column, a dip and dip
  // direction plane, a number and a text give dip 2, azimuth 3, number 4, text 5.
  if (lineAppended != 0) AssignLine(c, trendFirst, kLinePlungeSlot, kLineTrendSlot);
  if (numericAppended != 0) c.Assign(kNumberSlot);
  if (textAppended != 0) c.Assign(kTextSlot);
}

void DataTypeToKinds(InputKind inputKind, DataType dataType, PrimaryDataType& primaryType,
                     SecondaryDataType& secondaryType) {
  // Set first because the plane-with cases below change only the secondary type.
  primaryType = PrimaryDataType::kPlanes;
  switch (inputKind) {
    case InputKind::kDirections:
      primaryType = PrimaryDataType::kDirections;
      secondaryType = SecondaryDataType::kNone;
      break;
    case InputKind::kPlaneWithLine:
      secondaryType = SecondaryDataType::kLine;
      break;
    case InputKind::kPlaneWithPitch:
      secondaryType = SecondaryDataType::kPitch;
      break;
    case InputKind::kPlaneWithHade:
      secondaryType = SecondaryDataType::kHade;
      break;
    case InputKind::kPlaneWithPlane:
      secondaryType = SecondaryDataType::kPlane;
      break;
    default:  // InputKind::kByDataType and any other code
      // The one case where dataType matters: whatever is not planes becomes lines.
      primaryType =
          dataType == DataType::kPlanes ? PrimaryDataType::kPlanes : PrimaryDataType::kLines;
      secondaryType = SecondaryDataType::kNone;
      break;
  }
}

int16_t MaxArrayValue(std::span<const Tagged> values) {
  double best = 0;
  int16_t result = 0;
  for (const Tagged& v : values) {
    auto n = v.number();
    // The negated comparison also passes over NaN. A value too large for 16 bits is skipped
    // without raising best, so 40000 followed by 12 gives 12.
    if (!n || !(*n > best)) continue;
    auto whole = RoundToInt16(*n);
    if (!whole) continue;
    best = *n;
    result = *whole;
  }
  return result;
}

int32_t SlotColumn(const Tagged& slot) {
  // The maps the program builds hold 16-bit integers: read for every field.
  if (slot.kind() == Tagged::Kind::Int16) return slot.i16();
  auto n = slot.number();
  if (!n) return 0;
  return RoundToInt16(*n).value_or(0);
}

}  // namespace tv
