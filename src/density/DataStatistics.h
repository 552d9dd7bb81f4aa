#pragma once
// The orientation statistics of the active stereonet, read from its data grid:
// the operations the replot's recalculation step runs.

namespace tv {

// The eigen analysis, vector mean and girdle rows 0, 9 and 10 of the active
// plot (planes enter as their poles), then its shape statistics and both
// statistics texts. Nothing changes for a plot without valid data.
void CalcDataStatistics();
// Gamma, zeta and the spherical standard error of the active plot from the
// eigen analysis it holds and the valid data of its grid.
void CalcShapeStatistics();

}  // namespace tv
