#include "rose/RoseStatistics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "AppState.h"
#include "geometry/Angles.h"
#include "geometry/CircularMedian.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "platform/MessageBoxes.h"

namespace tv {

namespace {

constexpr char kSkipMedianQuestion[] =
    "Skip calculation of the median?\r\n"
    "(It will take a long time with this large data set)\r\n"
    "The median will be set to zero if you press Yes";

// Above this many weighted data the user may skip the median.
constexpr double kMedianQuestionAbove = 2000;

// A rose without statistics of its own (a mean-value or variance rose, or no
// total counted) keeps none of the data it showed before: every figure is 0,
// the median "not calculated".
void ClearStatistics(PlotRecord& r) {
  r.MeanResultantDir = {0, 0};
  r.CircVariance = 0;
  r.CircStdDev = 0;
  r.CircMedian = 0;
  r.CircMeanDeviation = 0;
  r.CircDispersion = 0;
  r.MeanMoments = {0, 0};
  r.MeanResultantLength = {0, 0};
  r.KappaEstimate = 0;
  r.CircSkewness = 0;
  r.CircKurtosis = 0;
}

// The table of sector edges and weighted counts the grouped median reads.
Table2<double> SectorEdges(const PlotRecord& r, const SectorClassTotals& sct) {
  const int nS = sct.Sectors();
  Table2<double> m(2, static_cast<std::size_t>(nS) + 1, 0.0);
  m(0, 0) = nS;
  for (int k = 1; k <= nS; ++k) {
    m(0, k) = DegToRad(NormaliseDegrees(r.RoseStartAz - (k - 1) * r.SectorSize));
    m(1, k) = sct(k, 0, 0);
  }
  return m;
}

bool UserSkipsMedian() {
  return ShowMessage("Tarvelin", kSkipMedianQuestion, MsgIcon::None, MsgButtons::YesNo) ==
         MsgAnswer::Yes;
}

}  // namespace

double KappaEstimate(double R) {
  if (R < 0.53) return 2 * R + R * R * R + 5 * std::pow(R, 5) / 6;
  if (R >= 1) return kNotComputable;
  if (R < 0.85) return -0.4 + 1.39 * R + 0.43 / (1 - R);
  return 1 / (2 * (1 - R));
}

void CalcRoseStatistics(int16_t baseType) {
  AppState& app = App();
  PlotRecord* record = app.plots.CurrentRecord();
  if (!record) return;
  PlotRecord& r = *record;
  const RoseState& rose = app.rose;
  const SectorClassTotals& sct = rose.gSectorClassTotals;
  if (sct.Sectors() < 1) return;
  const double W = sct(0, 0, 1);
  const double Vt = sct(0, 1, 1);

  // 1. The sums of the base type.
  int row = 0;
  double total = 0;
  switch (baseType) {
    case 0:
      if (W == 0) return ClearStatistics(r);
      row = 0;
      total = W;
      break;
    case 1:
    case 4:
    case 5:
      if (Vt == 0) return ClearStatistics(r);
      row = 1;
      total = Vt;
      break;
    default:
      return ClearStatistics(r);
  }
  const Table2<double>& sums = rose.gRoseVectorSums;
  const double S = sums(row, 0) / total, C = sums(row, 1) / total;
  const double S2 = sums(row, 2) / total, C2 = sums(row, 3) / total;
  if (!std::isfinite(S) || !std::isfinite(C) || !std::isfinite(S2) || !std::isfinite(C2))
    return ClearStatistics(r);

  // 2, 3. Resultants; rounding can carry a length a hair past 1.
  const double R = std::min(1.0, std::sqrt(S * S + C * C));
  const double R2 = std::min(1.0, std::sqrt(S2 * S2 + C2 * C2));
  r.MeanResultantLength[0] = R;
  r.MeanResultantLength[1] = R2;
  r.MeanMoments[0] = C;
  r.MeanMoments[1] = S;
  const double theta1 = AzimuthFromComponents(S, C);
  const double theta2 = AzimuthFromComponents(S2, C2);
  const bool polar = rose.gRosePolarData != kFalse16;

  // 4. Variance and standard deviation; axial data report the undoubled variance.
  double V = 0, csd = 0;
  if (polar) {
    V = 1 - R;
    csd = V == 1 ? kPi : std::sqrt(-2 * std::log(1 - V));
  } else {
    V = 1 - std::pow(R, 0.25);
    csd = (1 - R == 1 ? kPi : std::sqrt(-2 * std::log(R))) / 2;
  }

  // 5, 6.
  r.KappaEstimate = KappaEstimate(R);
  r.CircDispersion = R == 0 ? kNotComputable : (1 - R2) / (2 * R * R);

  // 7. Skewness and kurtosis are moments of the analysed (for axial data the
  // doubled) angles, so they take that variance, 1 - R.
  const double Vm = 1 - R;
  if (Vm == 1 || Vm == 0) {
    r.CircSkewness = 0;
    r.CircKurtosis = 0;
  } else {
    const double d = theta2 - 2 * theta1;
    r.CircSkewness = R2 * std::sin(d) / std::pow(Vm, 1.5);
    r.CircKurtosis = (R2 * std::cos(d) - std::pow(1 - Vm, 4)) / (Vm * Vm);
  }

  // 8.
  r.MeanResultantDir[0] = polar ? theta1 : theta1 / 2;
  r.MeanResultantDir[1] = polar ? theta2 : theta2 / 2;
  r.CircVariance = V;
  r.CircStdDev = csd;

  // 9. The median: from the sector table for grouped data in equal sectors,
  // otherwise from the azimuths.
  const bool axial = !polar;
  const bool groupedRoute = r.OddSectorSize == 0 && r.GroupedData != kFalse16;
  const auto& azimuths = rose.gRoseAzimuths;
  auto listMedian = [&] { return CircularMedianA(azimuths, r.MeanResultantDir[0], axial); };
  std::optional<Table2<double>> edges;
  double med = -1;
  if (groupedRoute) {
    edges = SectorEdges(r, sct);
    if (const auto wholeW = RoundToInt32(W))
      med = CircularMedianB(*edges, sct.Sectors(), *wholeW, theta1, axial);
    if (med == -1 && W > kMedianQuestionAbove) med = UserSkipsMedian() ? -1 : listMedian();
  } else {
    med = W > kMedianQuestionAbove && UserSkipsMedian() ? -1 : listMedian();
  }

  // 10. A median found exactly at north is kept as a full turn (half a turn for
  // axes), so that 0 keeps meaning "not calculated".
  if (med < 0 || !std::isfinite(med)) {
    r.CircMedian = 0;
    r.CircMeanDeviation = 0;
    return;
  }
  if (med == 0) med = polar ? kTwoPi : kPi;

  // 11.
  r.CircMedian = med;
  const double deviation = groupedRoute ? CircularMeanDeviation(*edges, W, med, axial)
                                        : CircularMeanDeviation(azimuths, med, axial);
  r.CircMeanDeviation = deviation == -1 || !std::isfinite(deviation) ? 0 : deviation;
}

}  // namespace tv
