/*
 * Turns the results stored in a plot record into the lines of the plot's two statistics boxes;
 * apart from a few derived figures, nothing is computed from the data here. NormalStatisticsText
 * picks the rose or the stereonet text, and AdvancedStatisticsText adds a second block below it.
 * The user's notation is read from the settings once per build and handed down as TextConventions.
 * BuildStatisticsText must run before BuildAdvancedStatisticsText, which extends what the first
 * left in box 1, while RewriteStatisticsTexts makes both texts afresh. Angles are held in radians
 * and become degrees only as they are written.
 */
#include "density/StatisticsText.h"

#include <cmath>
#include <limits>

#include "AppState.h"
#include "Hooks.h"
#include "data/PlotRecord.h"
#include "density/OrientationStats.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "rose/RoseCode.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTab = "\t";
// The degree and plus-minus signs are single Latin-1 bytes, not UTF-8, so whatever shows or stores
// these texts has to read them in a one-byte character set.
constexpr const char* kDegree = "\xB0";
constexpr const char* kPlusMinus = "\xB1";
constexpr const char* kAdvancedRule = "_________________________";
constexpr const char* kGridRule = "______________";
constexpr const char* kNotComputableText = "99999";

bool Unusable(double x) { return !std::isfinite(x) || IsNotComputable(x); }

// The appended numbers are 32-bit floats: a float's value is written as the
// program writes floats, not with the digits of its double widening.
std::string AppendedNumberText(double x) {
  // Written as a negated <= so that NaN takes this exit too. It also keeps values beyond the float
  // range away from the cast below, where the conversion would be undefined.
  if (!(std::fabs(x) <= std::numeric_limits<float>::max())) return GeneralNumber(x);
  const auto single = static_cast<float>(x);
  // A float 0.1 widened to double is 0.10000000149..., which survives the round trip and is
  // written as a float. A true double 0.1 does not come back equal and keeps its own digits.
  return static_cast<double>(single) == x ? SingleText(single) : GeneralNumber(x);
}

// Whole degrees, plain ("45") or three digits ("045").
std::string WholeDegrees(double radians) {
  if (Unusable(radians)) return kNotComputableText;
  return RadToDegIntText(Tagged(radians)).value_or(kNotComputableText);
}
std::string ThreeDigitDegrees(double radians) {
  if (Unusable(radians)) return kNotComputableText;
  return RadToDegText(Tagged(radians)).value_or(kNotComputableText);
}
// Degrees with a pattern; the marker stays the marker.
std::string Degrees(double radians, std::string_view pattern) {
  // The marker is tested before the conversion, since RadToDeg would scale it into an
  // ordinary-looking number.
  if (IsNotComputable(radians)) return FormatNumber(radians, pattern);
  return FormatNumber(RadToDeg(radians), pattern);
}

std::string PlaneText(const std::string& dip, const std::string& dipDir,
                      const TextConventions& tc) {
  return OrientationText(dip, tc.planeSeparator, dipDir, kPlaneKind, tc.code, tc.comma);
}
std::string LineText(const std::string& plunge, const std::string& trend,
                     const TextConventions& tc) {
  return OrientationText(plunge, tc.lineSeparator, trend, 2, tc.code, tc.comma);
}
std::string DirectionText(const std::string& direction, const TextConventions& tc) {
  // The marker text is passed through bare; OrientationText would otherwise write it in the user's
  // notation as if it were a direction.
  if (direction == kNotComputableText) return direction;
  return OrientationText("", tc.lineSeparator, direction, kDirectionKind, tc.code, tc.comma);
}
// The plane of a pole, written in whole degrees.
std::string PoleAsPlaneText(double plunge, double azimuth, bool threeDigitDipDir,
                            const TextConventions& tc) {
  // The test comes before PoleToPlane because a marker or NaN in either angle would be worked into
  // both results and could no longer be told from a real dip.
  if (Unusable(plunge) || Unusable(azimuth)) return kNotComputableText;
  double dip = 0, dipDir = 0;
  PoleToPlane(plunge, azimuth, dip, dipDir);
  return PlaneText(WholeDegrees(dip),
                   threeDigitDipDir ? ThreeDigitDegrees(dipDir) : WholeDegrees(dipDir), tc);
}

// A cell that holds no number reads as 0. So an empty mark counts as not set, and an empty angle
// is written as 0 and not as the marker.
double CellNumber(const Tagged& cell) { return cell.number().value_or(0); }

// The mean resultant length of the net's own data: one minus its 'Variance'.
// CircMeanLength holds the length a rose of the plot found last, and a plot
// with overlays goes back to the net without its statistics counted again.
double StereonetMeanLength(const PlotRecord& r) {
  return static_cast<double>(1.0f - r.ResultantStats[2]);
}

// ---------------------------------------------------------------- stereonet

std::string StereonetText(const PlotRecord& r, const TextConventions& tc) {
  const bool planes = r.DataType == DataType::kPlanes;
  std::string s = "No. of Data = " + GeneralNumber(r.NumData) + kCrLf;

  if (planes) {
    // The record holds the mean as a pole, and the plane is at right angles to it: a pole of
    // plunge 30 and azimuth 250 gives dip 90 - 30 = 60 and dip direction 250 + 180 = 430, reduced
    // to 70. The sign of the plunge is dropped first, so the dip does not pass 90.
    const double dip = kHalfPi - std::fabs(static_cast<double>(r.MeanPlunge));
    const double dipDir = NormaliseRadians(static_cast<double>(r.MeanAzimuth) + kPi);
    s += "Mean Principal Orientation = " + PlaneText(WholeDegrees(dip), WholeDegrees(dipDir), tc);
  } else {
    s += "Mean Principal Direction = " +
         LineText(WholeDegrees(r.MeanPlunge), WholeDegrees(r.MeanAzimuth), tc);
  }
  s += kCrLf;

  s += "Mean Resultant dir'n = ";
  const double plunge = r.ResultantStats[0], trend = r.ResultantStats[1];
  // Tested on the stored values, before the pole is turned into a plane: 90 degrees minus the
  // marker is no longer the marker and would be printed as an angle.
  if (Unusable(plunge) || Unusable(trend)) {
    s += kNotComputableText;
  } else if (planes) {
    s += PlaneText(WholeDegrees(kHalfPi - plunge), WholeDegrees(NormaliseRadians(trend + kPi)), tc);
  } else {
    s += LineText(WholeDegrees(plunge), WholeDegrees(trend), tc);
  }
  s += kCrLf;
  s += "Mean Resultant length = " + FormatNumber(StereonetMeanLength(r), "Fixed") + kCrLf;
  s += "         (Variance = " + FormatNumber(r.ResultantStats[2], "Fixed") + ")";

  if (r.PrimaryDataType != PrimaryDataType::kDirections) {
    // The first index of Girdles picks the item: 0 the mark of a girdle in use, 1 its text, 2 and
    // 3 the plunge and azimuth of its pole. The second picks the girdle, with 0 for the calculated
    // one. That pole is also the beta axis, so for planes the same two angles are written once as
    // a plane and once as a line.
    const double gPlunge = CellNumber(r.Girdles(2, 0)), gAzimuth = CellNumber(r.Girdles(3, 0));
    s += kCrLf;
    s += "Calculated. girdle: " + PoleAsPlaneText(gPlunge, gAzimuth, true, tc) + kCrLf;
    if (planes)
      s += "Calculated beta axis: " +
           LineText(WholeDegrees(gPlunge), ThreeDigitDegrees(gAzimuth), tc) + kCrLf;
    for (int g = 1; g <= 8; ++g) {
      // Unused places among the eight are skipped, not closed up, so the number printed stays the
      // girdle's place in the table.
      if (CellNumber(r.Girdles(0, g)) == 0) continue;
      s += "Girdle" + IntText(g) + ": " + r.Girdles(1, g).text();
      if (planes)
        s += " [axis: " +
             LineText(WholeDegrees(CellNumber(r.Girdles(2, g))),
                      WholeDegrees(CellNumber(r.Girdles(3, g))), tc) +
             "]";
      s += kCrLf;
    }
  }

  if (r.ClassifMode == ClassifMode::kByValueRanges) {
    s += kCrLf;
    s += "Min.Appended value: " + AppendedNumberText(r.AppendedRange(0, 0)) + kCrLf;
    s += "Max.Appended value: " + AppendedNumberText(r.AppendedRange(0, 1)) + kCrLf;
    s += "Mean Appended value: " + FormatNumber(r.AppendedMean, "0.####") + kCrLf;
    s += "StdDev. of Appended values: " + FormatNumber(r.AppendedStdDev, "0.##") + kCrLf;
    // GridValueRange holds the means in row 0 and the cumulative values in row 1, each as minimum
    // and maximum. With a smallest mean of 1.5 both means are written with a decimal; with one of
    // 5 both are whole numbers, even if the largest is not.
    if (r.ClassifPlotType > 0) {
      // One pattern for both means, chosen by the smallest.
      const char* means = std::fabs(r.GridValueRange(0, 0)) < 2 ? "0.#" : "###";
      s += std::string(kGridRule) + kCrLf;
      s += "Min. mean grid value: " + FormatNumber(r.GridValueRange(0, 0), means) + kCrLf;
      s += "Max. mean grid value: " + FormatNumber(r.GridValueRange(0, 1), means) + kCrLf;
      s += "Min. cumulative grid value: " + FormatNumber(r.GridValueRange(1, 0), "0.#") + kCrLf;
      s += "Max. cumulative grid value: " + FormatNumber(r.GridValueRange(1, 1), "0.#") + kCrLf;
    }
  }
  return s;
}

std::string AdvancedStereonetBlock(const PlotRecord& r, const TextConventions& tc) {
  // Rows 1 to 3 of EigenStats belong to the three eigenvectors: column 0 is the eigenvalue,
  // columns 1 to 3 the components. The table written further down reads the same layout.
  const float e1 = r.EigenStats(1, 0), e2 = r.EigenStats(2, 0), e3 = r.EigenStats(3, 0);
  const float r1 = EigenLogRatio(e2, e1), r2 = EigenLogRatio(e3, e2);
  const std::string& ps = tc.planeSeparator;
  std::string s;

  const double plunge = r.ShapeStats(3, 1), trend = r.ShapeStats(3, 2);
  // The angles of this block are joined with the plane separator alone and do not pass through
  // OrientationText. The convention code therefore has no effect on them, unlike in the normal
  // text above the block.
  s += "Principal Eigenvector: " + Degrees(plunge, "Fixed") + ps + Degrees(trend, "Fixed") + kCrLf;
  if (r.DataType == DataType::kPlanes) {
    const float dip = static_cast<float>(kHalfPi - std::fabs(plunge));
    const float dipDir = static_cast<float>(NormaliseRadians(trend + kPi));
    s += "(i.e. normal to plane dipping: " + Degrees(dip, "Fixed") + ps + Degrees(dipDir, "Fixed") +
         ")" + kCrLf;
  }

  if (r.UniformityStat != kNoUniformity) {
    // A standard error of 0.05 gives arcsin(1.731 * 0.05) = 0.0867 radians, written as a
    // semi-angle of about 4.97 degrees. When no error is stored, the branch below says so only for
    // more than kMinSymmetryData data; a smaller set gets neither line.
    const double cone = ArcSin(1.731 * r.UniformityStat);
    s += "Spherical standard error: " + FormatNumber(r.UniformityStat, "0.000") + kCrLf;
    s += "95% conf. cone semi-angle: " + FormatNumber(RadToDeg(cone), "Fixed") + kDegree + kCrLf +
         kCrLf;
  } else if (r.NumData > kMinSymmetryData) {
    s += std::string("(non-symmetric distribution)") + kCrLf + kCrLf;
  }

  s += "Mean Direction:  " + Degrees(r.ResultantStats[0], "Fixed") + " - " +
       Degrees(r.ResultantStats[1], "Fixed") + kCrLf;
  s += "Mean Resultant = " + FormatNumber(StereonetMeanLength(r), "0.000") + kCrLf;
  s += "('Variance' = " + FormatNumber(r.ResultantStats[2], "0.000") + ")" + kCrLf;

  double dip = 0, dipDir = 0;
  PoleToPlane(CellNumber(r.Girdles(2, 0)), CellNumber(r.Girdles(3, 0)), dip, dipDir);
  s += "E2-E3 (girdle) plane: " + Degrees(dip, "Fixed") + ps + Degrees(dipDir, "Fixed") + kCrLf +
       kCrLf;

  s += std::string(kTab) + kTab + kTab + "(Normalised)" + kCrLf;
  s += std::string(" Eigenvectors") + kTab + kTab + "(Eigenvalue)" + kCrLf;
  for (int k = 1; k <= 3; ++k) {
    // Each row of the table is one eigenvector: its three components, each followed by a tab, then
    // its eigenvalue in brackets.
    for (int c = 1; c <= 3; ++c) s += FormatNumber(r.EigenStats(k, c), "#0.000") + kTab;
    s += " (" + FormatNumber(r.EigenStats(k, 0), "##0.000") + ")" + kCrLf;
  }

  s += "Shape parameter, gamma = " + FormatNumber(r.ShapeStats(0, 1), "Fixed") + kCrLf;
  s += "Strength parameter, zeta   = " + FormatNumber(r.ShapeStats(0, 2), "Fixed") + kCrLf;
  s += std::string("Eigenvalue log ratios:") + kCrLf;
  s += std::string("(E2/E1") + kTab + "|    E3/E2)" + kCrLf;
  s += " " + FormatNumber(r1, "Fixed") + kTab + "|      " + FormatNumber(r2, "Fixed");
  return s;
}

// --------------------------------------------------------------------- rose

bool Axial(const PlotRecord& r) { return r.DataType < DataType::kPolarLines; }

// What the scale and maximum lines of a rose report.
struct RoseReference {
  std::string label;  // empty: the values are counts of data or unlabelled
  double total = 0;   // the reference total R
  // The form decides the bracket after a percentage: Data writes "[12.0 data]", Labelled puts the
  // label before the number, and Bare writes the number alone.
  enum class Form { Data, Labelled, Bare } form = Form::Data;
  bool withTotal = false;  // the maximum line is followed by "Total <label> = R"
};

RoseReference ReferenceOf(const PlotRecord& r, RoseType t, double n) {
  const Table2<double>& stats = r.RoseTypeStats;
  const bool grouped = r.GroupedData != 0;
  RoseReference ref;
  switch (t) {
    case RoseType::kValue:
      // Grouped data on a value rose are reported as counts, with n as the total. Ungrouped ones
      // fall through and share the labelled total of values with the two overlaid value roses.
      if (grouped) {
        ref.total = n;
        return ref;
      }
      [[fallthrough]];
    case RoseType::kValueFrequency:
    case RoseType::kCumulativeMean:
      ref = {ShortRoseAxisLabel(r.AppNumName), stats(rkValue, rsWeightedTotal),
             RoseReference::Form::Labelled, true};
      return ref;
    case RoseType::kMeanValue:
      ref = {ShortRoseAxisLabel(r.AppNumName), stats(rkMeanValue, rsTotal),
             RoseReference::Form::Labelled, false};
      return ref;
    case RoseType::kVariance:
      ref = {"", stats(rkValueStdDev, rsTotal), RoseReference::Form::Bare, false};
      return ref;
    case RoseType::kWindSpeed:
      ref = {"Speed", stats(rkWindSpeed, rsTotal), RoseReference::Form::Labelled, true};
      return ref;
    case RoseType::kWindEnergy:
    case RoseType::kOverlaidWind:
      ref = {"Energy", stats(rkWindEnergy, rsTotal), RoseReference::Form::Labelled, true};
      return ref;
    default:  // frequency roses, and codes no rose has
      ref.total = n;
      return ref;
  }
}

std::string RoseText(const PlotRecord& r, const TextConventions& tc) {
  const RoseType t = RoseTypeFromCode(r.RoseCode);
  const Table2<double>& stats = r.RoseTypeStats;
  const double n = RoundHalfEven(stats(rkFrequency, rsTotal));
  const bool axial = Axial(r);
  const bool grouped = r.GroupedData != 0;
  // The tick interval, in percent, is what follows the first four characters of the scale text,
  // read with the user's decimal sign. A text of four characters or fewer has no tick and gives 0.
  const double tick =
      r.RoseScaleSpec.size() > 4 ? ParseLocaleNumber(r.RoseScaleSpec.substr(4), tc.comma) : 0;
  const RoseReference ref = ReferenceOf(r, t, n);
  // The tick in the rose's own unit: 5 % of a total of 240 is 12.
  const double x = tick / 100 * ref.total;
  // RoseScaleValues has a row for each plot of an overlaid rose, with the top or single plot in
  // row 0. Column 0 is the maximum in percent, column 1 the same maximum as a value.
  const double m = r.RoseScaleValues(0, 1);
  std::string s;

  if (axial) s += std::string("Axial (non-polar) data") + kCrLf;
  s += r.BiasOption != 0 ? "Observed no. of Data = " : "No. of Data = ";
  s += GeneralNumber(n);
  if (grouped) s += " (grouped)";
  s += kCrLf;
  if (r.BiasOption != 0)
    s += "(Bias-corrected total = " + FormatNumber(stats(rkFrequency, rsWeightedTotal), "Fixed") +
         ")" + kCrLf;
  s += "Sector angle = " + FormatNumber(r.SectorSize, "#0") + kDegree;
  // This needs the overlaid roses to stand last in RoseType, from kOverlaidWind on. A type added
  // after them would be given the lines of an overlaid rose here and again at the end.
  if (t >= RoseType::kOverlaidWind) {  // the overlaid roses
    s += std::string(kCrLf) + kCrLf + "Top Plot [ ";
    s += t == RoseType::kOverlaidWind ? "Wind Energy]" : ShortRoseAxisLabel(r.AppNumName) + "]";
  }

  s += std::string(kCrLf) + "Scale: tick interval = " + FormatWholeOrTenth(Tagged(tick)) + "%";
  switch (ref.form) {
    case RoseReference::Form::Data:
      s += "  [" + FormatNumber(x, "0.0") + " data]";
      break;
    case RoseReference::Form::Labelled:
      s += "  [" + ref.label + ": " + FormatNumber(x, "Fixed") + "]";
      break;
    case RoseReference::Form::Bare:
      s += "  [" + FormatNumber(x, "Fixed") + "]";
      break;
  }

  s +=
      std::string(kCrLf) + "Maximum = " + FormatWholeOrTenth(Tagged(r.RoseScaleValues(0, 0))) + "%";
  if (grouped || ref.form == RoseReference::Form::Data) {
    s += "  [" + FormatNumber(m, "0") + " data]";
  } else if (ref.form == RoseReference::Form::Bare) {
    s += "  [" + FormatNumber(m, "Fixed") + "]";
  } else {
    s += "  [" + ref.label + ": " + FormatWholeOrTenth(Tagged(m)) + "]";
    if (ref.withTotal)
      s +=
          std::string(kCrLf) + "Total " + ref.label + " = " + FormatWholeOrTenth(Tagged(ref.total));
  }
  // Roses of mean values and of their variance end here, without a line break, as they have no
  // mean direction to report. AdvancedStatisticsText leaves the same two types alone.
  if (t == RoseType::kMeanValue || t == RoseType::kVariance) return s;

  // The second end of an axial mean is the whole-degree number plus 180, not
  // reduced, so a mean that rounds to 180 shows 360.
  const double meanDir = r.MeanResultantDir[0];
  int16_t whole = 0;
  // The degrees must also fit 16 bits: RoundToInt16 yields no value otherwise, and the dereference
  // in the next line relies on this test. For an axial mean of 37.4 degrees the ends are 37 and
  // 217.
  const bool hasMean = !Unusable(meanDir) && RoundToInt16(RadToDeg(meanDir)).has_value();
  if (hasMean) whole = *RoundToInt16(RadToDeg(meanDir));
  s += std::string(kCrLf) + "Mean Resultant dir'n  = ";
  if (hasMean) {
    s += DirectionText(FormatNumber(whole, "000"), tc);
    if (axial) s += "-" + DirectionText(IntText(whole + 180), tc);
  } else {
    s += kNotComputableText;
  }
  s += kCrLf;

  if (ref.total > 25 && hasMean) {
    // The interval is computed from the weighted count, not from ref.total, which may be a sum of
    // values, speeds or energies. The line is left out when no interval can be given.
    const std::optional<double> c =
        MeanDirectionConfidence(stats(rkFrequency, rsWeightedTotal), r.CircDispersion, axial);
    if (c) {
      s += std::string("[Approx. 95% Confidence interval = ") + kPlusMinus +
           FormatNumber(RadToDeg(*c), "##0.0") + kDegree + "]" + kCrLf;
      s += "  (valid only for unimodal data)";
    }
  }

  if (t >= RoseType::kOverlaidWind) {  // the overlaid roses
    s += std::string(kCrLf) + kCrLf;
    if (t == RoseType::kOverlaidWind)
      s += "Middle plot [Mean Wind Speed]";
    else if (t == RoseType::kValueFrequency)
      s += "Base plot [Data Frequency]";
    else
      s += "Base plot [Mean " + ShortRoseAxisLabel(r.AppNumName) + "]";
    // Row 1 is the plot below the top one, which is the middle plot of an overlaid wind rose and
    // the base plot of the other two. Only the wind rose has a third plot, whose maximum is in row
    // 2.
    s += std::string(kCrLf) + "Maximum = " + FormatWholeOrTenth(Tagged(r.RoseScaleValues(1, 0))) +
         "%" + " [" + FormatWholeOrTenth(Tagged(r.RoseScaleValues(1, 1))) +
         (t == RoseType::kValueFrequency ? " data]" : "]");
    if (t == RoseType::kOverlaidWind) {
      s += std::string(kCrLf) + kCrLf + "Base plot [Mean Wind Frequency]" + kCrLf;
      s += "Maximum = " + FormatWholeOrTenth(Tagged(r.RoseScaleValues(2, 0))) + "%" + " [" +
           FormatWholeOrTenth(Tagged(r.RoseScaleValues(2, 1))) + "]";
    }
  }
  return s;
}

// A direction of the advanced rose text in degrees "000.0", in the convention.
std::string RoseDirection(double degrees, const TextConventions& tc) {
  return DirectionText(FormatNumber(degrees, "000.0"), tc);
}

// The circular statistics of a rose that has them (not of mean values or their
// variance).
std::string AdvancedRoseBlock(const PlotRecord& r, const TextConventions& tc) {
  const RoseType t = RoseTypeFromCode(r.RoseCode);
  const int16_t base = Code(RoseBaseType(t));
  const Table2<double>& stats = r.RoseTypeStats;
  // The base type's code is the row of RoseTypeStats that holds the total in the rose's own unit.
  // A code outside 0..6 has no row there and gives 0, which also makes the resultant length and
  // the full sums 0.
  const double total = base >= 0 && base < 7 ? stats(base, rsTotal) : 0;
  const double weighted = stats(rkFrequency, rsWeightedTotal);
  const bool axial = Axial(r);
  const double meanDir = r.MeanResultantDir[0], median = r.CircMedian;
  const double meanLength = r.MeanResultantLength[0];
  const double meanCos = r.MeanMoments[0], meanSin = r.MeanMoments[1];
  std::string s;

  s += "Mean Resultant dir'n  = ";
  if (Unusable(meanDir)) {
    s += kNotComputableText;
  } else {
    s += RoseDirection(RadToDeg(meanDir), tc);
    if (axial) s += " - " + RoseDirection(RadToDeg(meanDir + kPi), tc);
  }
  s += kCrLf;

  // Only a median above 0 is written. Otherwise the lines below give the possible reasons, and the
  // mean deviation goes unreported with it, as it is measured about the median.
  if (median > 0) {
    s += "Circ.Median = " + RoseDirection(RadToDeg(median), tc);
    if (axial) s += " - " + RoseDirection(RadToDeg(median) + 180, tc);
    s += kCrLf;
    s += r.GroupedData != 0 ? "Approx.Circ.Mean Dev. = " : "Circ.Mean Dev.about median = ";
    s += Degrees(r.CircMeanDeviation, "##0.0") + kDegree + kCrLf;
  } else {
    s += std::string("Circ.Median = not calculated") + kCrLf;
    s += std::string("Circ.Mean Dev.about median = not calculated") + kCrLf;
    s += std::string("(Not calculated if too many data, or data are") + kCrLf;
    s += std::string("axial (non-polar), and too coarsely grouped") + kCrLf;
  }

  s += "Circ. Variance = " + FormatNumber(r.CircVariance, "Fixed") + kCrLf;
  s += "Circular Std.Dev. = " + Degrees(r.CircStdDev, "Fixed") + kDegree + kCrLf;
  s += "Circ. Dispersion = " + FormatNumber(r.CircDispersion, "Fixed") + kCrLf;
  // Axial data have the dispersion of their doubled angles: the error of the
  // undoubled mean is half of it.
  s += "Circ.Std Error = ";
  // The tests keep the division from a zero count and the root from a negative number. A
  // dispersion of 1 over 100 data gives 0.1 radians, or 0.05 for axial data.
  if (weighted > 0 && !Unusable(r.CircDispersion) && r.CircDispersion >= 0)
    s += FormatNumber(std::sqrt(r.CircDispersion / weighted) / (axial ? 2 : 1), "##0.0###");
  else
    s += kNotComputableText;
  s += kCrLf;
  s += "Circ.Skewness = " + FormatNumber(r.CircSkewness, "Fixed") + kCrLf;
  s += "Circ.Kurtosis = " + FormatNumber(r.CircKurtosis, "Fixed") + kCrLf;
  s += "kappa = " + FormatNumber(r.KappaEstimate, "Fixed") + kCrLf;
  s += std::string("     (von Mises concentration param. estimate)") + kCrLf + kCrLf;
  // The stored lengths and moments are per unit of weight, so multiplying by the total restores
  // the full sums: a mean length of 0.6 over a total of 200 gives 120.
  s += "Resultant length = " + FormatNumber(total * meanLength, "Fixed") + kCrLf;
  s += "Mean Resultant length = " + FormatNumber(meanLength, "0.0###") + kCrLf + kCrLf;
  s += "'Mean' Moments: Cbar = " + FormatNumber(meanCos, "0.0###") +
       "; Sbar = " + FormatNumber(meanSin, "0.0###") + kCrLf;
  s += "'Full' trig. sums: SumCos = " + FormatNumber(total * meanCos, "0.0###") +
       "; SumSin = " + FormatNumber(total * meanSin, "0.0###") + kCrLf;
  s += "Mean resultant of doubled angles = " + FormatNumber(r.MeanResultantLength[1], "0.0###") +
       kCrLf;
  s += "Mean direction of doubled angles = " +
       DirectionText(ThreeDigitDegrees(r.MeanResultantDir[1]), tc) + kCrLf + kCrLf;

  s += std::string("(Usage references: Mardia, K.V. & Jupp, P.E., 2000,") + kCrLf;
  s += std::string("Directional Statistics. John Wiley & Sons, Chichester;") + kCrLf;
  s += std::string("Fisher, N.I., 1993, Statistical Analysis of Circular") + kCrLf;
  s += "Data. Cambridge University Press, Cambridge)";
  s += std::string(kCrLf) + "Note: The 95% confidence calculation uses" + kCrLf;
  s += "the large-sample method of Fisher (1993).";
  return s;
}

}  // namespace

TextConventions CurrentTextConventions() {
  const Settings& s = App().settings;
  // The values are given by position, so they must stay in the order of the fields of
  // TextConventions: code, plane separator, line separator, decimal comma.
  return {s.Conventions, s.PlaneSeparator, s.LineSeparator, DecimalIsComma()};
}

std::optional<double> MeanDirectionConfidence(double n, double dispersion, bool axial) {
  // The negated n > 0 refuses NaN as well as zero and negative counts, so what follows divides by
  // a positive, finite number.
  if (!(n > 0) || !std::isfinite(n) || Unusable(dispersion) || dispersion < 0) return std::nullopt;
  // The result is a half-width in radians. A dispersion of 1 with n = 100 gives arcsin(0.196) =
  // 0.197, about 11.3 degrees to each side. For axial data the dispersion is that of the doubled
  // angles, so the half-width is 5.65.
  const double c = ArcSin(1.9604 * std::sqrt(dispersion / n));
  return axial ? c / 2 : c;
}

std::string GirdleRowText(const PlotRecord& r, int row, const TextConventions& tc) {
  const double plunge = CellNumber(r.Girdles(2, row)), azimuth = CellNumber(r.Girdles(3, row));
  // Entry 10 is written as the line itself; the others are taken as poles and written as the plane
  // at right angles to them.
  if (row == 10) {
    if (Unusable(plunge) || Unusable(azimuth)) return kNotComputableText;
    return LineText(WholeDegrees(plunge), WholeDegrees(azimuth), tc);
  }
  return PoleAsPlaneText(plunge, azimuth, false, tc);
}

std::string NormalStatisticsText(const PlotRecord& r, const TextConventions& tc) {
  return r.PlotType == PlotType::kRose ? RoseText(r, tc) : StereonetText(r, tc);
}

std::string AdvancedStatisticsText(const std::string& boxText, const PlotRecord& r,
                                   const TextConventions& tc) {
  if (r.PlotType == PlotType::kRose) {
    // A rose of mean values or their variance has no circular statistics.
    const RoseType t = RoseTypeFromCode(r.RoseCode);
    // The text comes back unchanged, so for these roses both boxes show the same.
    if (t == RoseType::kMeanValue || t == RoseType::kVariance) return boxText;
    return boxText + kCrLf + kAdvancedRule + kCrLf + AdvancedRoseBlock(r, tc);
  }
  return boxText + kAdvancedRule + kCrLf + AdvancedStereonetBlock(r, tc);
}

void BuildStatisticsText() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  const std::string text = NormalStatisticsText(*r, CurrentTextConventions());
  // Both boxes start with the normal text. Box 1 is complete only once BuildAdvancedStatisticsText
  // has added its block below it.
  SetStatisticsBoxText(plot, 0, text);
  SetStatisticsBoxText(plot, 1, text);
}

void RewriteStatisticsTexts() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->NumData <= 0) return;
  const TextConventions tc = CurrentTextConventions();
  const std::string normal = NormalStatisticsText(*r, tc);
  // The advanced text is built on the fresh normal text and not on what box 1 holds, so this can
  // be repeated, for instance after a change of notation, without a second block piling up.
  const std::string texts[] = {normal, AdvancedStatisticsText(normal, *r, tc)};
  // A box whose text stands is not written again, nor its window told.
  for (int box : {0, 1})
    if (StatisticsBoxText(plot, box) != texts[box]) SetStatisticsBoxText(plot, box, texts[box]);
}

void BuildAdvancedStatisticsText() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  // The block is added to the text that box 1 holds now. Called twice without BuildStatisticsText
  // in between, this would write the block twice.
  SetStatisticsBoxText(
      plot, 1, AdvancedStatisticsText(StatisticsBoxText(plot, 1), *r, CurrentTextConventions()));
  // Box 1 is opened here only for a plot that is not a rose; a rose in advanced mode has it hidden
  // until ShowStatisticsAndMeanOverlay sets the visibility from StatsBoxMode. The caption offers
  // the opposite of the state chosen here.
  const bool advanced = r->StatsBoxMode != 0 && r->PlotType != PlotType::kRose;
  SetStatisticsBoxVisible(plot, 1, advanced);
  app.density.gAdvancedStats = advanced;
  hook::SetAdvStatsCaption(plot,
                           advanced ? "Use Normal Statistics Box" : "Use Advanced Statistics Box");
}

}  // namespace tv
