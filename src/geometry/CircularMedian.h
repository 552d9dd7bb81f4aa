#pragma once
// Circular median and mean deviation of directions (radians, clockwise from
// north, 0..2 pi) for the rose statistics. Axial data (lines without a sense)
// are doubled on the way in and halved on the way out. Every operation returns
// -1 when it cannot give a result.
#include <cstdint>
#include <vector>

#include "geometry/Table2.h"

namespace tv {

// A direction counted `weight` times (a frequency: a whole number, at least 1).
struct WeightedAngle {
  double angle = 0;
  double weight = 1;
};

// values[1..n] (element 0 unused). The median from the half circles either side
// of the mean direction (given halved for axial data); no values give the
// direction opposite the mean.
double CircularMedianA(const std::vector<double>& values, int32_t n, double mean,
                       bool axial = false);
// The same over every entry of `values` (element 0 used), each counted its
// weight times, as if repeated in place: the result equals that of the list
// with each entry written out weight times.
double CircularMedianA(const std::vector<WeightedAngle>& values, double mean, bool axial = false);
// A class table: classes(0, i) the direction of class i (stepping anticlockwise
// by the class width), classes(1, i) its count, for i = 1..n. The mean is given
// as the caller analysed it (already doubled for axial data). An odd number of
// classes, or no half-circle split, gives -1.
double CircularMedianB(const Table2<double>& classes, int32_t n, int32_t total, double mean,
                       bool axial = false);
// The mean angular distance of the data from `direction` (given halved for axial
// data): single directions values[1..round(count)] ...
double CircularMeanDeviation(const std::vector<double>& values, double count, double direction,
                             bool axial = false);
// ... or every entry of a weighted list, over the sum of the weights ...
double CircularMeanDeviation(const std::vector<WeightedAngle>& values, double direction,
                             bool axial = false);
// ... or a class table whose cell (0, 0) holds the number of classes, each class
// counted at its middle direction with its count; fewer than two classes give pi.
double CircularMeanDeviation(const Table2<double>& classes, double count, double direction,
                             bool axial = false);

}  // namespace tv
