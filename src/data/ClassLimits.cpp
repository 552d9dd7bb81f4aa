/*
 * Turns a minimum, maximum, mean and deviation into the texts of class limit boxes. EqualRanges
 * divides the span evenly, while StdDevSplits steps outwards from the mean by multiples of the
 * deviation. Rounding happens in the texts, and StdDevSplits reads its own texts back so that its
 * top limit and low excess switch agree with what the boxes show.
 */
#include "data/ClassLimits.h"

#include <algorithm>
#include <cmath>

#include "geometry/Constants.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

// The ladder of deviations per class that the splits round up to.
constexpr double kSplitSteps[] = {0.1, 0.25, 0.5, 1, 1.5, 2};

}  // namespace

bool ValueSource::Unset() const {
  return maximum == kNotComputedLow && minimum == kNotComputedHigh;
}

std::vector<std::string> CountingTexts(int32_t n) {
  std::vector<std::string> texts;
  for (int32_t i = 1; i <= n; ++i) texts.push_back(IntText(i));
  return texts;
}

ProposedLimits EqualRanges(double minimum, double maximum, int32_t n, TopLimitRule rule) {
  ProposedLimits p;
  if (n < 1) n = 1;
  // From 0 to 10 in 4 classes the step is 2.5, so the limits 0, 2.5, 5, 7.5 are cut to 0, 2, 5, 7
  // with top 10.
  const double step = (maximum - minimum) / n;
  for (int32_t i = 0; i < n; ++i) {
    const double value = minimum + i * step;
    if (step < 0.1)
      p.lower.push_back(FormatNumber(value, "0.0##"));
    else if (step > 1.4)
      p.lower.push_back(FormatNumber(std::floor(value), "0"));
    else
      p.lower.push_back(FormatNumber(value, "0.0"));
  }
  // The top is rounded where the lower limits are cut.
  const bool fine = rule == TopLimitRule::ByStep ? step < 0.1 : maximum < 0.1;
  const bool whole = rule == TopLimitRule::ByStep ? step > 1 : maximum > 1;
  if (fine)
    p.top = FormatNumber(maximum, "0.0##");
  else if (whole)
    p.top = FormatNumber(maximum, "0");
  else
    p.top = FormatNumber(maximum, "0.0");
  return p;
}

std::optional<ProposedLimits> StdDevSplits(const ValueSource& source, int32_t n) {
  if (n < 2) return std::nullopt;
  const double range = source.maximum - source.minimum;
  // The share of classes below the mean follows the mean's place in the range, held within 1..n.
  // For 0 to 10, mean 5, deviation 2 and n = 4, k is 2 and the step 1.25 goes up to 1.5, giving
  // limits -1, 2, 5, 8 and top 11.
  double below = range != 0 ? std::floor(n * (source.mean - source.minimum) / range) : 1;
  if (!(below >= 1)) below = 1;
  const auto k = static_cast<int32_t>(std::min<double>(below, n));

  double step = (source.mean - source.minimum) / (k * source.deviation);
  bool onLadder = false;
  for (double rung : kSplitSteps) {
    if (step <= rung) {
      step = rung;
      onLadder = true;
      break;
    }
  }
  // Above the ladder the step moves up to a whole number: 2.3 becomes 2.799 and rounds to 3.
  if (!onLadder) step = RoundHalfEven(step + 0.499);
  const bool whole = step >= 1;
  auto limit = [whole](double value) {
    return whole ? FormatNumber(std::floor(value), "0") : FormatNumber(value, "0.0");
  };

  ProposedLimits p;
  const bool comma = DecimalIsComma();
  double last = 0;
  for (int32_t i = 1; i <= n; ++i) {
    p.lower.push_back(limit(source.mean + (i - 1 - k) * step * source.deviation));
    last = ParseLocaleNumber(p.lower.back(), comma);
  }
  p.next = limit(source.mean + (n - k) * step * source.deviation);
  const double top = last + step * source.deviation;
  p.top = FormatNumber(top, whole ? "0" : "0.0");
  p.keepLow = ParseLocaleNumber(p.lower.front(), comma) > source.minimum;
  p.keepHigh = top < source.maximum;
  return p;
}

}  // namespace tv
