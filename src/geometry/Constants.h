#pragma once
// The library's angle constants are decimal literals, not full-precision values:
// stored files and results depend on them, so every module uses these.
#include <cstdint>

namespace tv {

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;
inline constexpr double kHalfPi = 3.14159265358979 / 2;
inline constexpr double kThreeHalfPi = 9.42477796076937 / 2;
inline constexpr double kFiveHalfPi = 15.70796326794895 / 2;
inline constexpr double kSevenQuarterPi = 21.99114857512853 / 4;

// Markers shared by the whole program.
// The mark of a value a point lacks, in every per-point array and file: the
// dip of a deleted or invalid point, a missing secondary orientation, a
// missing appended number.
inline constexpr int32_t kMissing = -9999;
inline constexpr double kFailedParse = 9999;  // a conversion that failed
inline constexpr double kNotComputedHigh = 999999999999999;
inline constexpr double kNotComputedLow = -999999999999999;
inline constexpr char kFailureMarker = '\x1b';  // text conversions that cannot read their input

}  // namespace tv
