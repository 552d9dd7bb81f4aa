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
  switch (convention) {
    case 1:
    case 5:
      c.Assign(dip);
      c.Assign(azimuth);
      break;
    case 2:
    case 6:
      c.Assign(azimuth);
      c.Assign(dip);
      break;
    case 3:
      c.Assign(azimuth);
      c.Assign(dip);
      c.Assign(sense);
      break;
    default:  // 4, and any code outside 1..6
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

void BuildColumnMap(int16_t primaryOnly, int16_t primaryType, int16_t secondaryType,
                    int16_t leadingColumns, int16_t lineAppended, int16_t numericAppended,
                    int16_t textAppended, ColumnMap& map, int16_t convention) {
  int16_t plane = 0, trendFirstFlag = 0, quadrant = 0;
  DecodeConvention(convention, plane, trendFirstFlag, quadrant);
  const bool trendFirst = trendFirstFlag == 1;

  // Leading columns from outside (a file's switches) must leave every slot a
  // valid column.
  if (leadingColumns < 0) leadingColumns = 0;
  if (leadingColumns > kMaxLeadingColumns) leadingColumns = kMaxLeadingColumns;
  ColumnCursor c(map, static_cast<int16_t>(leadingColumns + 1));

  if (primaryType == 1) {
    c.Assign(1);
  } else if (primaryType == 2) {
    AssignPlane(c, plane, 0, 1, 2);
  } else {
    AssignLine(c, trendFirst, 0, 1);
  }

  if (primaryOnly != 0) {
    if (secondaryType != 0) {
      for (std::size_t slot = 3; slot <= 5; ++slot) {
        const double v = map[slot].number().value_or(0);
        auto lowered = RoundToInt16(v - 3);
        map[slot] = Tagged(lowered.value_or(int16_t{-3}));
      }
    }
    return;
  }

  switch (secondaryType) {
    case 4:
      AssignPlane(c, plane, 3, 4, 5);
      break;
    case 3:
      AssignLine(c, trendFirst, 3, 4);
      break;
    case 1:
      c.Assign(4);
      c.Assign(5);
      break;
    case 2:
    case 5:
      c.Assign(4);
      break;
    default:
      break;
  }

  if (lineAppended != 0) AssignLine(c, trendFirst, 6, 7);
  if (numericAppended != 0) c.Assign(8);
  if (textAppended != 0) c.Assign(9);
}

void DataTypeToKinds(int16_t inputKind, int16_t dataType, int16_t& primaryType,
                     int16_t& secondaryType) {
  switch (inputKind) {
    case 1:
      primaryType = 1;
      secondaryType = 0;
      break;
    case 3:
      primaryType = 2;
      secondaryType = 3;
      break;
    case 4:
      primaryType = 2;
      secondaryType = 1;
      break;
    case 5:
      primaryType = 2;
      secondaryType = 2;
      break;
    case 6:
      primaryType = 2;
      secondaryType = 4;
      break;
    default:
      primaryType = dataType == 1 ? 2 : 3;
      secondaryType = 0;
      break;
  }
}

int16_t MaxArrayValue(std::span<const Tagged> values) {
  double best = 0;
  int16_t result = 0;
  for (const Tagged& v : values) {
    auto n = v.number();
    if (!n || !(*n > best)) continue;
    auto whole = RoundToInt16(*n);
    if (!whole) continue;
    best = *n;
    result = *whole;
  }
  return result;
}

int32_t SlotColumn(const Tagged& slot) {
  auto n = slot.number();
  if (!n) return 0;
  return RoundToInt16(*n).value_or(0);
}

}  // namespace tv
