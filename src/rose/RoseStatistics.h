#pragma once
// Circular statistics of a rose, from the sector table just built: mean
// direction and resultant, variance, standard deviation, kappa, dispersion,
// skewness, kurtosis, the median and the mean deviation about it. Axial data are
// analysed on doubled angles and their directions halved again.
#include <cstdint>

#include "density/OrientationStats.h"  // kNotComputable

namespace tv {

// The von Mises concentration estimate of a mean resultant length; R of 1 (every
// datum alike) has no finite estimate and gives kNotComputable.
double KappaEstimate(double meanLength);

// Fills the current plot's circular statistics for the rose's base type (0
// frequency, 1 value, 4 and 5 wind). Mean and variance roses (2 and 3) have
// none, nor has a rose whose total is 0: every figure is then 0. Above 2000
// weighted data asks whether to skip the median.
void CalcRoseStatistics(int16_t baseType);

}  // namespace tv
