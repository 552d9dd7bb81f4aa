/*
 * Compares the statistics texts of stereonets and roses with expected strings, down to spaces and
 * line breaks. Three builder functions return filled plot records; a test changes the fields it is
 * about and passes the record to NormalStatisticsText or AdvancedStatisticsText, the latter also
 * taking the normal text that it extends. The notation of directions comes in as an argument,
 * while the decimal comma is set through ScopedDecimalComma. Only the test of the box builders
 * works on the shared application state, where the normal text has to be built before the advanced
 * one.
 */
#include "density/StatisticsText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AppState.h"
#include "data/PlotRecord.h"
#include "density/OrientationStats.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "rose/RoseCode.h"

namespace tv {
namespace {

double Rad(double degrees) { return degrees * kPi / 180; }
// The stereonet angles are given as floats, those of the rose as doubles through Rad; both are in
// radians and are written in degrees.
float RadF(double degrees) { return static_cast<float>(Rad(degrees)); }

// The first value chooses the notation: 1 writes a direction as 030, -1 as N30E. The next two are
// the separators within a plane (40/120) and within a line (30-045).
const TextConventions kAzimuths{1, "/", "-", false};
const TextConventions kQuadrants{-1, "/", "-", false};

bool EndsWithLineBreak(const std::string& s) {
  // The length test comes first because size() - 2 would wrap round for a shorter string.
  return s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0;
}
bool Contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// A stereonet of 30 lines with its statistics stored.
PlotRecord LineStereonet() {
  PlotRecord r;
  r.PlotType = PlotType::kEqualArea;
  r.DataType = DataType::kLines;
  r.PrimaryDataType = PrimaryDataType::kLines;
  r.NumData = 30;
  r.MeanPlunge = RadF(30);
  r.MeanAzimuth = RadF(45);
  // Plunge, azimuth and variance of the resultant. The length stored below agrees with the
  // variance: 1 - 0.0512 = 0.9488.
  r.ResultantStats = {RadF(31), RadF(44), 0.0512f};
  r.MeanResultantLength[0] = 0.9488;
  // Column 0 holds the axis of the calculated girdle, 10-200. The girdle itself is the plane at
  // right angles to it: dip 90 - 10 = 80 towards 200 - 180 = 20, written 80/020.
  r.Girdles(2, 0) = Tagged(RadF(10));
  r.Girdles(3, 0) = Tagged(RadF(200));
  // A user girdle takes one column: row 0 tells whether it is shown, row 1 is its text, rows 2 and
  // 3 are the plunge and azimuth of its axis. The cells hold different types, hence the tags.
  r.Girdles(0, 3) = Tagged(true);
  r.Girdles(1, 3) = Tagged(std::string("35/090"));
  r.Girdles(2, 3) = Tagged(RadF(55));
  r.Girdles(3, 3) = Tagged(RadF(270));
  // Girdle 5 has a text but is switched off, so the expected texts have no line for it.
  r.Girdles(0, 5) = Tagged(false);
  r.Girdles(1, 5) = Tagged(std::string("12/300"));
  // The advanced statistics.
  const float eigen[4][4] = {{0, 0, 0, 0},
                             {0.05f, 0.1f, -0.2f, 0.9747f},
                             {0.15f, 0.9f, 0.4f, 0.1732f},
                             {0.8f, 0.3213f, -0.5566f, 0.766f}};
  // Each row from 1 to 3 is an eigenvalue followed by its vector, smallest eigenvalue first. Row 0
  // of the local table only pads it so that the indices match.
  for (int k = 1; k <= 3; ++k)
    for (int c = 0; c <= 3; ++c) r.EigenStats(k, c) = eigen[k][c];
  // The principal eigenvector, which the advanced text writes as 50.00/300.00.
  r.ShapeStats(3, 1) = RadF(50);
  r.ShapeStats(3, 2) = RadF(300);
  // The shape parameter gamma, with the strength parameter zeta after it; both are printed as
  // stored, to two decimals.
  r.ShapeStats(0, 1) = 0.9f;
  r.ShapeStats(0, 2) = 2.77f;
  // Printed as the spherical standard error, and the source of the confidence cone's angle.
  r.UniformityStat = 0.0123;
  return r;
}

PlotRecord PlaneStereonet() {
  PlotRecord r = LineStereonet();
  r.DataType = DataType::kPlanes;
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  // For planes the means are those of the normals: 50 towards 300 is written as the plane 90 - 50
  // = 40 dipping towards 300 - 180 = 120.
  r.MeanPlunge = RadF(50);
  r.MeanAzimuth = RadF(300);
  // The fractions show where rounding happens: the normal text rounds the plane 40.4/121.25 to
  // 40/121, while the advanced text writes the normal as 49.60 - 301.25.
  r.ResultantStats = {RadF(49.6), RadF(301.25), 0.1f};
  r.MeanResultantLength[0] = 0.9;
  return r;
}

TEST(StereonetStatisticsText, LinesGiveDirectionsGirdleAndShownUserGirdles) {
  // For lines the girdles are given without their axes, and there is no beta axis line.
  EXPECT_EQ(NormalStatisticsText(LineStereonet(), kAzimuths),
            "No. of Data = 30\r\n"
            "Mean Principal Direction = 30-045\r\n"
            "Mean Resultant dir'n = 31-044\r\n"
            "Mean Resultant length = 0.95\r\n"
            "         (Variance = 0.05)\r\n"
            "Calculated. girdle: 80/020\r\n"
            "Girdle3: 35/090\r\n");
}

TEST(StereonetStatisticsText, PlanesGivePlanesBetaAxisAndGirdleAxes) {
  // Planes add the beta axis, which is the stored girdle axis 10-200, and the axis of the user
  // girdle: 55-270 is the normal of 35/090.
  EXPECT_EQ(NormalStatisticsText(PlaneStereonet(), kAzimuths),
            "No. of Data = 30\r\n"
            "Mean Principal Orientation = 40/120\r\n"
            "Mean Resultant dir'n = 40/121\r\n"
            "Mean Resultant length = 0.90\r\n"
            "         (Variance = 0.10)\r\n"
            "Calculated. girdle: 80/020\r\n"
            "Calculated beta axis: 10-200\r\n"
            "Girdle3: 35/090 [axis: 55-270]\r\n");
}

TEST(StereonetStatisticsText, DirectionsEndWithTheVarianceAndUpwardMeansKeepTheirSign) {
  PlotRecord r = LineStereonet();
  // With this primary type the text stops after the variance, without a line break and without
  // girdles, although the record still holds them.
  r.PrimaryDataType = PrimaryDataType::kDirections;
  r.DataType = DataType::kPolarLines;
  // A negative plunge points upward. Its minus sign stays in front, so it must not be confused
  // with the separator: -30-045.
  r.MeanPlunge = RadF(-30);
  const std::string s = NormalStatisticsText(r, kAzimuths);
  EXPECT_TRUE(Contains(s, "Mean Principal Direction = -30-045\r\n"));
  // The closing piece is 17 characters long, so the comparison also proves that no line break
  // follows.
  EXPECT_EQ(s.substr(s.size() - 17), "(Variance = 0.05)");
  EXPECT_FALSE(Contains(s, "girdle"));
}

TEST(StereonetStatisticsText, AppendedAndGridValues) {
  PlotRecord r = LineStereonet();
  r.PrimaryDataType = PrimaryDataType::kDirections;
  r.ClassifMode = ClassifMode::kByValueRanges;
  r.ClassifPlotType = 1;
  r.AppendedRange(0, 0) = 1.5;
  r.AppendedRange(0, 1) = 22;
  // The mean is written with up to four decimals and the deviation below with two: 7.123456 gives
  // 7.1235, and 2.345 gives 2.35.
  r.AppendedMean = 7.123456;
  r.AppendedStdDev = 2.345;
  r.GridValueRange(0, 0) = 1.5;
  r.GridValueRange(0, 1) = 12.3;
  // Row 1 is the cumulative range, kept to one decimal: 45.67 gives 45.7.
  r.GridValueRange(1, 0) = 3;
  r.GridValueRange(1, 1) = 45.67;
  const std::string s = NormalStatisticsText(r, kAzimuths);
  EXPECT_TRUE(Contains(s,
                       "(Variance = 0.05)\r\n"
                       "Min.Appended value: 1.5\r\n"
                       "Max.Appended value: 22\r\n"
                       "Mean Appended value: 7.1235\r\n"
                       "StdDev. of Appended values: 2.35\r\n"
                       "______________\r\n"
                       "Min. mean grid value: 1.5\r\n"
                       "Max. mean grid value: 12.3\r\n"
                       "Min. cumulative grid value: 3\r\n"
                       "Max. cumulative grid value: 45.7\r\n"))
      << s;
  // Means from 2 on are written without decimals; cumulative values keep one.
  r.GridValueRange(0, 0) = 2.4;
  // Only the minimum has changed, from 1.5 to 2.4, yet the maximum loses its decimal too: 12.3 now
  // reads 12. The smaller value decides the form of both lines.
  const std::string whole = NormalStatisticsText(r, kAzimuths);
  EXPECT_TRUE(Contains(whole, "Min. mean grid value: 2\r\nMax. mean grid value: 12\r\n"));
  EXPECT_TRUE(Contains(whole, "Max. cumulative grid value: 45.7\r\n"));
}

// The appended numbers are 32-bit floats: their range is written with the
// float's own seven digits, not the fifteen of its widening (0.04f is
// 0.0399999991059303 as a double).
TEST(StereonetStatisticsText, AppendedRangeOfFloatsIsWrittenAsFloats) {
  // The last case is the counterpart of the float ones: the double 0.1 differs from the widened
  // 0.1f, and 1e300 is beyond a float's range, so both have to be written as doubles.
  struct Case {
    double minimum, maximum;
    bool comma;
    const char* text;
  } cases[] = {
      {0.04f, 123.456f, false, "Min.Appended value: 0.04\r\nMax.Appended value: 123.456\r\n"},
      {-2.7f, 1e-5f, false, "Min.Appended value: -2.7\r\nMax.Appended value: 1E-05\r\n"},
      {0.04f, 7.25f, true, "Min.Appended value: 0,04\r\nMax.Appended value: 7,25\r\n"},
      // A range not made of floats (a file of older days) keeps its digits.
      {0.1, 1e300, false, "Min.Appended value: 0.1\r\nMax.Appended value: 1E+300\r\n"},
  };
  for (const Case& c : cases) {
    // The same kAzimuths serves all the cases, so the comma expected in the third comes from this
    // setting and not from the conventions.
    ScopedDecimalComma regional(c.comma);
    PlotRecord r = LineStereonet();
    r.ClassifMode = ClassifMode::kByValueRanges;
    r.AppendedRange(0, 0) = c.minimum;
    r.AppendedRange(0, 1) = c.maximum;
    const std::string s = NormalStatisticsText(r, kAzimuths);
    EXPECT_TRUE(Contains(s, c.text)) << s;
  }
}

TEST(StereonetStatisticsText, ZeroResultantIsWrittenAsNotComputable) {
  PlotRecord r = LineStereonet();
  // The normal text writes one marker for the whole direction, whereas the advanced text writes it
  // for each of the two angles with two decimals.
  r.ResultantStats = {kNotComputable, kNotComputable, 1};
  r.MeanResultantLength[0] = 0;
  const std::string s = NormalStatisticsText(r, kAzimuths);
  EXPECT_TRUE(Contains(s, "Mean Resultant dir'n = 99999\r\n"));
  EXPECT_TRUE(Contains(AdvancedStatisticsText(s, r, kAzimuths),
                       "Mean Direction:  99999.00 - 99999.00\r\n"));
}

TEST(AdvancedStatisticsText, PlaneStereonetBlock) {
  // The cone is the arc sine of sqrt(-ln 0.05) * 0.0123, or 1.731 * 0.0123 = 0.0213 radians, which
  // is 1.22 degrees. The log ratios are ln(0.15 / 0.05) = 1.10 and ln(0.8 / 0.15) = 1.67. The
  // E2-E3 plane agrees with the calculated girdle of the normal text, with two decimals.
  EXPECT_EQ(AdvancedStatisticsText("normal\r\n", PlaneStereonet(), kAzimuths),
            "normal\r\n"
            "_________________________\r\n"
            "Principal Eigenvector: 50.00/300.00\r\n"
            "(i.e. normal to plane dipping: 40.00/120.00)\r\n"
            "Spherical standard error: 0.012\r\n"
            "95% conf. cone semi-angle: 1.22\xB0\r\n"
            "\r\n"
            "Mean Direction:  49.60 - 301.25\r\n"
            "Mean Resultant = 0.900\r\n"
            "('Variance' = 0.100)\r\n"
            "E2-E3 (girdle) plane: 80.00/20.00\r\n"
            "\r\n"
            "\t\t\t(Normalised)\r\n"
            " Eigenvectors\t\t(Eigenvalue)\r\n"
            "0.100\t-0.200\t0.975\t (0.050)\r\n"
            "0.900\t0.400\t0.173\t (0.150)\r\n"
            "0.321\t-0.557\t0.766\t (0.800)\r\n"
            "Shape parameter, gamma = 0.90\r\n"
            "Strength parameter, zeta   = 2.77\r\n"
            "Eigenvalue log ratios:\r\n"
            "(E2/E1\t|    E3/E2)\r\n"
            " 1.10\t|      1.67");
}

TEST(AdvancedStatisticsText, StereonetNoticesAndMarkers) {
  PlotRecord lines = LineStereonet();
  const std::string s = AdvancedStatisticsText("", lines, kAzimuths);
  // The plane note belongs to planes only, since a line has no plane that it stands for.
  EXPECT_FALSE(Contains(s, "(i.e. normal to plane dipping: "));
  // Built while box 1 is empty: the rule line starts the text.
  EXPECT_EQ(s.rfind("_________________________\r\nPrincipal Eigenvector: ", 0), 0u);
  EXPECT_FALSE(EndsWithLineBreak(s));

  // A failed symmetry test is noted from 26 data on, not at 25.
  lines.UniformityStat = kNoUniformity;
  // At 25 data both the standard error and the notice are left out, so the text says nothing about
  // the failed test.
  lines.NumData = 25;
  std::string t = AdvancedStatisticsText("", lines, kAzimuths);
  EXPECT_FALSE(Contains(t, "Spherical standard error"));
  EXPECT_FALSE(Contains(t, "(non-symmetric distribution)"));
  lines.NumData = 26;
  t = AdvancedStatisticsText("", lines, kAzimuths);
  EXPECT_TRUE(Contains(t, "(non-symmetric distribution)\r\n\r\nMean Direction:  "));

  // Values that could not be computed print as the marker; the cone is 90.
  lines.UniformityStat = kNotComputable;
  lines.ShapeStats(0, 1) = kNotComputable;
  // A zero smallest eigenvalue leaves E2/E1 without a value, so that ratio shows the marker. E3/E2
  // does not depend on it and stays 1.67.
  lines.EigenStats(1, 0) = 0;
  t = AdvancedStatisticsText("", lines, kAzimuths);
  EXPECT_TRUE(Contains(t, "Spherical standard error: 99999.000\r\n"));
  EXPECT_TRUE(Contains(t, "95% conf. cone semi-angle: 90.00\xB0\r\n"));
  EXPECT_TRUE(Contains(t, "Shape parameter, gamma = 99999.00\r\n"));
  EXPECT_TRUE(Contains(t, " 99999.00\t|      1.67")) << t;
}

// A frequency rose of 100 polar data, tick interval 10 %.
PlotRecord FrequencyRose() {
  PlotRecord r;
  r.PlotType = PlotType::kRose;
  r.DataType = DataType::kPolarLines;
  r.NumData = 100;
  r.RoseCode = 0;
  // With a total of 100, percentages and numbers of data coincide: a tick of 10% stands for 10.0
  // data.
  r.RoseTypeStats(rkFrequency, rsTotal) = 100;
  r.RoseTypeStats(rkFrequency, rsWeightedTotal) = 100;
  r.SectorSize = 10;
  // The tick interval in percent is the number at the end of this text.
  r.RoseScaleSpec = "tick10";
  // Row 0 describes the main rose: its maximum in percent, then the same maximum in the rose's own
  // unit.
  r.RoseScaleValues(0, 0) = 12;
  r.RoseScaleValues(0, 1) = 12;
  // The second direction is that of the doubled angles, twice the first: 60 for a mean of 30.
  r.MeanResultantDir = {Rad(30), Rad(60)};
  r.CircDispersion = 0.5;
  return r;
}

// The polar mean is a single direction padded to three digits, and the text ends without a line
// break.
TEST(RoseStatisticsText, FrequencyRose) {
  // 1.9604 * sqrt(0.5 / 100) = 0.13862; its arc sine is 7.97 degrees.
  EXPECT_EQ(NormalStatisticsText(FrequencyRose(), kAzimuths),
            "No. of Data = 100\r\n"
            "Sector angle = 10\xB0\r\n"
            "Scale: tick interval = 10%  [10.0 data]\r\n"
            "Maximum = 12%  [12 data]\r\n"
            "Mean Resultant dir'n  = 030\r\n"
            "[Approx. 95% Confidence interval = \xB1"
            "8.0\xB0]\r\n"
            "  (valid only for unimodal data)");
}

TEST(RoseStatisticsText, AxialMeanShowsBothEndsAndAHalvedInterval) {
  PlotRecord r = FrequencyRose();
  r.DataType = DataType::kLines;
  const std::string s = NormalStatisticsText(r, kAzimuths);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the text begins with this line.
  EXPECT_EQ(s.rfind("Axial (non-polar) data\r\n", 0), 0u);
  // The second end is the mean plus 180 degrees: 30 gives 210. The interval drops from 7.97 to
  // 3.98 degrees, shown as 4.0.
  EXPECT_TRUE(Contains(s, "Mean Resultant dir'n  = 030-210\r\n"));
  // The dispersion is that of the doubled angles: the interval is halved.
  EXPECT_TRUE(Contains(s,
                       "Confidence interval = \xB1"
                       "4.0\xB0]"));
  EXPECT_TRUE(
      Contains(NormalStatisticsText(r, kQuadrants), "Mean Resultant dir'n  = N30E-S30W\r\n"));
  // A mean that rounds to 180 shows 360 as its second end.
  r.MeanResultantDir[0] = Rad(179.6);
  EXPECT_TRUE(Contains(NormalStatisticsText(r, kAzimuths), "= 180-360\r\n"));
}

TEST(RoseStatisticsText, ConfidenceIntervalNeedsMoreThan25Data) {
  PlotRecord r = FrequencyRose();
  // The limit is exclusive: 25 data show no interval and 26 do. Both totals move together so that
  // neither alone explains the result.
  for (double n : {25.0, 26.0}) {
    r.RoseTypeStats(rkFrequency, rsTotal) = n;
    r.RoseTypeStats(rkFrequency, rsWeightedTotal) = n;
    EXPECT_EQ(Contains(NormalStatisticsText(r, kAzimuths), "Confidence interval"), n > 25) << n;
  }
  // Without a weighted total or a dispersion there is no interval to show.
  r.RoseTypeStats(rkFrequency, rsWeightedTotal) = 0;
  EXPECT_FALSE(Contains(NormalStatisticsText(r, kAzimuths), "Confidence interval"));
  // The total goes back to a sufficient 26, which leaves the missing dispersion as the only reason
  // for having no interval.
  r.RoseTypeStats(rkFrequency, rsWeightedTotal) = 26;
  r.CircDispersion = kNotComputable;
  EXPECT_FALSE(Contains(NormalStatisticsText(r, kAzimuths), "Confidence interval"));
}

// The tick value is 10% of a total that depends on the rose code: 500 gives 50.00 for code 1, 7
// gives 0.70 for code 2, 3 gives 0.30 for code 3, 40 gives 4.00 for code 4 and 60 gives 6.00 for
// code 5. Grouped data turn code 1 back to the count, 10% of 100.
TEST(RoseStatisticsText, ScaleAndMaximumLinesByRoseType) {
  struct Case {
    int16_t code;
    bool grouped;
    const char* scale;
    const char* maximum;
  } cases[] = {
      {1, false, "Scale: tick interval = 10%  [Length: 50.00]",
       "Maximum = 12%  [Length: 12.5]\r\nTotal Length = 500"},
      {1, true, "Scale: tick interval = 10%  [10.0 data]", "Maximum = 12%  [13 data]"},
      {2, false, "Scale: tick interval = 10%  [Length: 0.70]", "Maximum = 12%  [Length: 12.5]"},
      {3, false, "Scale: tick interval = 10%  [0.30]", "Maximum = 12%  [12.50]"},
      {4, false, "Scale: tick interval = 10%  [Speed: 4.00]",
       "Maximum = 12%  [Speed: 12.5]\r\nTotal Speed = 40"},
      {5, false, "Scale: tick interval = 10%  [Energy: 6.00]",
       "Maximum = 12%  [Energy: 12.5]\r\nTotal Energy = 60"},
  };
  for (const Case& c : cases) {
    PlotRecord r = FrequencyRose();
    r.RoseCode = c.code;
    r.GroupedData = TruthFlag(c.grouped);
    // This name labels the values of codes 1 and 2; codes 4 and 5 have fixed labels, and code 3
    // writes bare numbers.
    r.AppNumName = "Length";
    // A maximum halfway between whole numbers shows the difference in form: 12.5 as a value, but
    // 13 as a number of data.
    r.RoseScaleValues(0, 1) = 12.5;
    r.RoseTypeStats(rkValue, rsWeightedTotal) = 500;
    r.RoseTypeStats(rkMeanValue, rsTotal) = 7;
    r.RoseTypeStats(rkValueStdDev, rsTotal) = 3;
    r.RoseTypeStats(rkWindSpeed, rsTotal) = 40;
    r.RoseTypeStats(rkWindEnergy, rsTotal) = 60;
    const std::string s = NormalStatisticsText(r, kAzimuths);
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(Contains(s, std::string(c.scale) + "\r\n" + c.maximum)) << s;
    // Mean-value and value-variance roses end with their maximum.
    EXPECT_EQ(Contains(s, "Mean Resultant dir'n"), c.code != 2 && c.code != 3);
  }
}

TEST(RoseStatisticsText, HeaderLinesAndAutomaticScale) {
  PlotRecord r = FrequencyRose();
  r.BiasOption = 1;
  r.GroupedData = kTrue16;
  // The corrected total gets a line of its own with two decimals, beside the observed 100.
  r.RoseTypeStats(rkFrequency, rsWeightedTotal) = 123.456;
  // An automatic scale has no number in its text, so the tick interval is written as 0% and 0.0
  // data.
  r.RoseScaleSpec = "tickauto";
  const std::string s = NormalStatisticsText(r, kAzimuths);
  EXPECT_EQ(s.rfind("Observed no. of Data = 100 (grouped)\r\n"
                    "(Bias-corrected total = 123.46)\r\n"
                    "Sector angle = 10\xB0\r\n"
                    "Scale: tick interval = 0%  [0.0 data]\r\n",
                    0),
            0u)
      << s;
}

TEST(RoseStatisticsText, OverlaidRosesListTheirLayers) {
  PlotRecord r = FrequencyRose();
  // Code 6 has three layers: row 0 of the scale values is the top one, row 1 the middle and row 2
  // the base. Each layer below the top lists its maximum in percent and in its own unit, so 8 and
  // 3.25 give 8% [3.3].
  r.RoseCode = 6;
  r.RoseScaleValues(1, 0) = 8;
  r.RoseScaleValues(1, 1) = 3.25;
  r.RoseScaleValues(2, 0) = 5.5;
  r.RoseScaleValues(2, 1) = 2;
  const std::string s = NormalStatisticsText(r, kAzimuths);
  EXPECT_TRUE(Contains(s, "Sector angle = 10\xB0\r\n\r\nTop Plot [ Wind Energy]\r\nScale: "));
  EXPECT_TRUE(Contains(s,
                       "\r\n\r\nMiddle plot [Mean Wind Speed]\r\nMaximum = 8% [3.3]"
                       "\r\n\r\nBase plot [Mean Wind Frequency]\r\nMaximum = 5.5% [2]"))
      << s;
  // Code 7 has row 1 as its base layer, and this one counts data. The top layer is headed by the
  // name of the value without its leading "Mean", with a capital after the blank that remains.
  r.RoseCode = 7;
  r.AppNumName = "Mean wind speed";
  const std::string t = NormalStatisticsText(r, kAzimuths);
  EXPECT_TRUE(Contains(t, "Top Plot [ Wind speed]"));
  EXPECT_TRUE(Contains(t, "Base plot [Data Frequency]\r\nMaximum = 8% [3.3 data]"));
}

TEST(AdvancedStatisticsText, RoseBlock) {
  PlotRecord r = FrequencyRose();
  r.DataType = DataType::kLines;
  r.CircMedian = Rad(32.5);
  r.CircMeanDeviation = Rad(12.34);
  r.CircVariance = 0.25;
  r.CircStdDev = Rad(20);
  r.CircSkewness = -0.1;
  r.CircKurtosis = 1.5;
  r.KappaEstimate = 3.333;
  // The mean resultant length, then that of the doubled angles. The full length is the first times
  // the 100 data: 80.00.
  r.MeanResultantLength = {0.8, 0.6};
  // The cosine part, then the sine part. The full sums are these times 100: 69.282 and 40.0.
  r.MeanMoments = {0.69282, 0.4};
  const std::string s = AdvancedStatisticsText("normal", r, kAzimuths);
  // The normal text given here has no line break at its end, and one is added before the rule
  // line; the plane test passes a text that has one and gets no second. For axial data the
  // standard error is halved: sqrt(0.5 / 100) / 2 = 0.0354.
  EXPECT_EQ(s.rfind("normal\r\n_________________________\r\n"
                    "Mean Resultant dir'n  = 030.0 - 210.0\r\n"
                    "Circ.Median = 032.5 - 212.5\r\n"
                    "Circ.Mean Dev.about median = 12.3\xB0\r\n"
                    "Circ. Variance = 0.25\r\n"
                    "Circular Std.Dev. = 20.00\xB0\r\n"
                    "Circ. Dispersion = 0.50\r\n"
                    "Circ.Std Error = 0.0354\r\n"
                    "Circ.Skewness = -0.10\r\n"
                    "Circ.Kurtosis = 1.50\r\n"
                    "kappa = 3.33\r\n"
                    "     (von Mises concentration param. estimate)\r\n"
                    "\r\n"
                    "Resultant length = 80.00\r\n"
                    "Mean Resultant length = 0.8\r\n"
                    "\r\n"
                    "'Mean' Moments: Cbar = 0.6928; Sbar = 0.4\r\n"
                    "'Full' trig. sums: SumCos = 69.282; SumSin = 40.0\r\n"
                    "Mean resultant of doubled angles = 0.6\r\n"
                    "Mean direction of doubled angles = 060\r\n"
                    "\r\n"
                    "(Usage references: ",
                    0),
            0u)
      << s;
  EXPECT_TRUE(Contains(s, ")\r\nNote: The 95% confidence calculation uses\r\n"));
  EXPECT_FALSE(EndsWithLineBreak(s));
}

TEST(AdvancedStatisticsText, RoseVariants) {
  PlotRecord r = FrequencyRose();
  // Polar data: single directions; no median: four notes.
  std::string s = AdvancedStatisticsText("", r, kQuadrants);
  // The quadrant notation reaches the advanced text too, where a polar mean shows just one end.
  EXPECT_TRUE(Contains(s, "Mean Resultant dir'n  = N30E\r\n"));
  EXPECT_TRUE(Contains(s,
                       "Circ.Median = not calculated\r\n"
                       "Circ.Mean Dev.about median = not calculated\r\n"
                       "(Not calculated if too many data, or data are\r\n"
                       "axial (non-polar), and too coarsely grouped\r\n"));
  // Polar standard error: sqrt(0.5 / 100).
  EXPECT_TRUE(Contains(s, "Circ.Std Error = 0.0707\r\n"));
  // Grouped data have an approximate mean deviation.
  r.CircMedian = Rad(10);
  r.GroupedData = kTrue16;
  // The median is now set, so the deviation line gives a value again, marked as approximate.
  EXPECT_TRUE(Contains(AdvancedStatisticsText("", r, kAzimuths), "Approx.Circ.Mean Dev. = "));
  // No weighted total: the error cannot be computed.
  r.RoseTypeStats(rkFrequency, rsWeightedTotal) = 0;
  EXPECT_TRUE(Contains(AdvancedStatisticsText("", r, kAzimuths), "Circ.Std Error = 99999\r\n"));
  // Mean-value and variance roses, classified or not, have no circular
  // statistics: their advanced text is the normal text.
  for (int16_t code : {2, 12, 3}) {
    r.RoseCode = code;
    EXPECT_EQ(AdvancedStatisticsText("normal", r, kAzimuths), "normal") << code;
  }
}

// The field of the mean resultant length is shared with a rose of the plot,
// which a plot with overlays leaves there when it goes back to its net
// uncounted: the net says its own, one minus its 'Variance'.
TEST(StatisticsText, AStereonetSaysItsOwnMeanResultantLength) {
  PlotRecord r = LineStereonet();  // 'Variance' 0.0512
  // A value left by a rose, far from the net's own 1 - 0.0512 = 0.9488. If it were read, the texts
  // would show 0.25.
  r.MeanResultantLength[0] = 0.25;
  EXPECT_TRUE(Contains(NormalStatisticsText(r, kAzimuths),
                       "Mean Resultant length = 0.95\r\n         (Variance = 0.05)"));
  EXPECT_TRUE(Contains(AdvancedStatisticsText("", r, kAzimuths),
                       "Mean Resultant = 0.949\r\n('Variance' = 0.051)"));
}

TEST(StatisticsBoxesText, BuildersFillTheBoxesAndFollowTheBoxMode) {
  // This test has no fixture, so it resets the shared state itself, before and after.
  ResetAppState();
  std::vector<std::string> captions;
  // The hook holds the local list by reference and must not be called once the test has ended.
  App().hooks.setAdvStatsCaption = [&](int32_t, const std::string& c) { captions.push_back(c); };
  App().plots.PrepareSlots(5);
  App().plots.AddSlot();
  App().plots.gCurrentPlot = 1;
  // A reference into the plot store: assigning a whole record to it below replaces the data of
  // plot 1.
  PlotRecord& r = App().plots.gPlotData(1);
  r = PlaneStereonet();
  r.StatsBoxMode = kTrue16;

  BuildStatisticsText();
  const std::string normal = StatisticsBoxText(1, 0);
  // The first builder puts the normal text into both boxes; the second then extends box 1 only, so
  // the order of the two calls matters.
  EXPECT_EQ(StatisticsBoxText(1, 1), normal);
  BuildAdvancedStatisticsText();
  EXPECT_EQ(StatisticsBoxText(1, 0), normal);
  // The conventions taken from the freshly reset settings must equal kAzimuths for this to hold.
  EXPECT_EQ(StatisticsBoxText(1, 1), AdvancedStatisticsText(normal, r, kAzimuths));
  EXPECT_TRUE(StatisticsBoxVisible(1, 1));
  EXPECT_TRUE(App().density.gAdvancedStats);
  // The caption names the box that is not in use, so it changes whenever the mode takes effect.
  EXPECT_EQ(captions.back(), "Use Normal Statistics Box");

  // A rose never keeps the advanced box, whatever its mode; box 1 still holds
  // the advanced rose text.
  r = FrequencyRose();
  r.StatsBoxMode = kTrue16;
  // The rose asks for the advanced box as the stereonet did, so only the plot type can account for
  // the different outcome.
  BuildStatisticsText();
  BuildAdvancedStatisticsText();
  EXPECT_FALSE(StatisticsBoxVisible(1, 1));
  EXPECT_FALSE(App().density.gAdvancedStats);
  EXPECT_EQ(captions.back(), "Use Advanced Statistics Box");
  EXPECT_TRUE(Contains(StatisticsBoxText(1, 1), "kappa = "));
  ResetAppState();
}

TEST(StatisticsText, CommaSeparatorWritesCommas) {
  ScopedDecimalComma comma(true);
  // The separator within a plane is a semicolon here, which keeps it apart from the decimal
  // commas: 50,00;300,00.
  const std::string s =
      AdvancedStatisticsText("", PlaneStereonet(), TextConventions{1, ";", "-", true});
  EXPECT_TRUE(Contains(s, "Principal Eigenvector: 50,00;300,00\r\n"));
  EXPECT_TRUE(Contains(s, "Mean Resultant = 0,900\r\n"));
}

}  // namespace
}  // namespace tv
