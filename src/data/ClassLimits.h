#pragma once
// The procedures that propose class limits from the statistics of a plot's
// values: equal ranges and splits at multiples of the standard deviation. The
// classification dialog and the rose dialog fill their limit boxes with them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// Statistics a numeric limit procedure works from.
struct ValueSource {
  double minimum = 0, maximum = 0, mean = 0, deviation = 0;
  // Neither minimum nor maximum was ever found.
  bool Unset() const;
};

// The limit boxes a procedure proposes: lower limits of classes 1..n and the
// top limit, as the boxes show them.
struct ProposedLimits {
  std::vector<std::string> lower;  // n texts
  std::string top;
  // Standard-deviation splits: the limit one step above the lower limit of
  // class n, written as a lower limit is.
  std::string next;
  // Standard-deviation splits: whether the low and high excess classes hold
  // values.
  bool keepLow = false, keepHigh = false;
};

// How an equal-range top limit is written: by the size of the maximum (the
// classification dialog) or by the size of the step (the rose dialog).
enum class TopLimitRule { ByMaximum, ByStep };

// The texts "1".."n" a procedure writes when it has nothing to work from.
std::vector<std::string> CountingTexts(int32_t n);
// Equal ranges from minimum to maximum in n classes.
ProposedLimits EqualRanges(double minimum, double maximum, int32_t n,
                           TopLimitRule rule = TopLimitRule::ByMaximum);
// Limits at whole or simple multiples of the deviation about the mean, the mean
// itself a limit; nullopt when n is below 2. The source must be set and its
// deviation not 0.
std::optional<ProposedLimits> StdDevSplits(const ValueSource& source, int32_t n);

}  // namespace tv
