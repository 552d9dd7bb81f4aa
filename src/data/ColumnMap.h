#pragma once
// Which column of a data line holds which value, and the data kinds that decide
// the layout. Columns count from 1; a slot of 0 or an empty slot is not read.
#include <array>
#include <cstdint>
#include <span>

#include "data/DataKinds.h"
#include "geometry/Tagged.h"

namespace tv {

// Slots 0..9: primary dip, azimuth, sense; secondary dip, azimuth (or pitch,
// hade, trend in the plane), sense; appended line plunge, trend; appended
// number; appended text.
using ColumnMap = std::array<Tagged, 10>;

inline constexpr int kColumnSlots = 10;

// The slots by what they read.
inline constexpr int kDipSlot = 0;  // primary dip or plunge
inline constexpr int kAzimuthSlot = 1;
inline constexpr int kSenseSlot = 2;
inline constexpr int kSecondDipSlot = 3;
inline constexpr int kSecondAzimuthSlot = 4;  // or the pitch, hade or trend in the plane
inline constexpr int kSecondSenseSlot = 5;
inline constexpr int kLinePlungeSlot = 6;  // the appended line
inline constexpr int kLineTrendSlot = 7;
inline constexpr int kNumberSlot = 8;  // the appended number
inline constexpr int kTextSlot = 9;    // the appended text
// The most leading columns a map can give: every slot must still fit 16 bits.
inline constexpr int16_t kMaxLeadingColumns = INT16_MAX - kColumnSlots;

// Lays out the slots from the data kinds, the convention code and the number of
// leading columns; slots the kinds do not use keep what they held. With
// primaryOnly (truth value, -1/0) the secondary slots 3..5 are lowered by 3 when
// there are secondary data, and nothing secondary or appended is assigned.
void BuildColumnMap(int16_t primaryOnly, PrimaryDataType primaryType,
                    SecondaryDataType secondaryType, int16_t leadingColumns, int16_t lineAppended,
                    int16_t numericAppended, int16_t textAppended, ColumnMap& map,
                    int16_t convention);

// The primary and secondary data types of an input kind (the "/I" switch).
void DataTypeToKinds(InputKind inputKind, DataType dataType, PrimaryDataType& primaryType,
                     SecondaryDataType& secondaryType);

// The largest value, as a 16-bit integer, of the elements that read as numbers
// and fit 16 bits; 0 when none is positive.
int16_t MaxArrayValue(std::span<const Tagged> values);

// The column a slot names (rounded as a 16-bit integer); 0 for a value that is
// not a whole-enough number or does not fit.
int32_t SlotColumn(const Tagged& slot);

}  // namespace tv
