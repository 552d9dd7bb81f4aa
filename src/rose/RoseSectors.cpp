/*
 * Counts the current plot's shown rows into sectors and classes, then derives sector means,
 * spreads, vector sums and the record's statistics from those counts. CalculateRoseSectors drives
 * it: it settles the sector size, then takes a row through place, bias weight, frequency, value
 * and class before adding it to SectorSums and AzimuthBins. Two memos spare repeated trigonometry
 * for whole-degree orientations. When the rows are done, the sums are copied into the tables of
 * the shared RoseState. The start angle must be stored there before the first row is placed,
 * because placing reads it.
 */
#include "rose/RoseSectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/ShownPoints.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "platform/MessageBoxes.h"
#include "rose/RoseClasses.h"
#include "rose/RoseCode.h"

namespace tv {

namespace {

// Sums of one azimuth: frequency, weighted frequency and weighted value.
struct AzimuthSums {
  // The value sum takes v once, whatever the frequency: f = 3, w = 2, v = 10 adds 3, 6 and 20.
  double f = 0, fw = 0, vw = 0;
  // Set by the first datum, so that a bin whose sums happen to be 0 is still visited.
  bool used = false;
  void Add(double freq, double w, double v) {
    f += freq;
    fw += freq * w;
    vw += v * w;
    used = true;
  }
};

// The sums by azimuth. Stored azimuths are whole degrees, so a datum lands in
// one of 361 bins; any other azimuth is kept by its exact value.
class AzimuthBins {
 public:
  // The bin of a whole-degree azimuth 0..360, or -1 for any other.
  static int BinOf(double a) {
    // NaN fails the comparisons and gives -1 too, as does 12.5.
    return a >= 0 && a <= 360 && a == std::floor(a) ? static_cast<int>(a) : -1;
  }
  // The bin must be BinOf(a); callers pass the one kept in Place so that it is not worked out
  // again per row.
  void Add(int bin, double a, double f, double w, double v) {
    if (bin >= 0) {
      whole_[static_cast<std::size_t>(bin)].Add(f, w, v);
    } else {
      other_[a].Add(f, w, v);
    }
  }
  // Every azimuth in ascending order.
  template <typename Fn>
  void ForEach(Fn fn) const {
    // Merges two ordered sources. Keys of the map are never whole degrees within 0..360, so no
    // azimuth can appear in both: 12.5 goes out after bin 12 and before bin 13.
    auto it = other_.begin();
    for (std::size_t d = 0; d < whole_.size(); ++d) {
      for (; it != other_.end() && it->first < static_cast<double>(d); ++it)
        fn(it->first, it->second);
      if (whole_[d].used) fn(static_cast<double>(d), whole_[d]);
    }
    // What is left lies above 360.
    for (; it != other_.end(); ++it) fn(it->first, it->second);
  }

 private:
  std::array<AzimuthSums, 361> whole_{};
  std::map<double, AzimuthSums> other_;
};

// The spread of one sector's weighted values, each counted its frequency times,
// kept as a running (Welford) sum instead of a list of copies.
struct Spread {
  // m2 is the sum of squared distances from the running mean. Adding x = 2 once and x = 6 three
  // times gives count 4, mean 5 and m2 = 3 * 4 * 1 = 12, the same as for the list 2, 6, 6, 6.
  double count = 0, mean = 0, m2 = 0;
  void Add(double x, double f) {
    // The count grows before the division below, so f must be above 0 for the first datum; the row
    // loop lets through 1 or more.
    count += f;
    const double delta = x - mean;
    mean += delta * f / count;
    m2 += f * delta * (x - mean);
  }
  // Sum of squared distances of the copies from `centre`.
  double SquaresAbout(double centre) const {
    // Moves the sum from the running mean to another centre without the data: the example 2, 6, 6,
    // 6 about 4 gives 12 + 4 * 1 = 16. The sector mean in the table divides by the summed
    // frequency but takes a value once, so it can differ from this mean for grouped data.
    const double d = mean - centre;
    return m2 + count * d * d;
  }
};

// The sums of the sector table while the data are counted, in plain arrays:
// weighted frequencies and values by (sector, class), the plain sums of every
// value kind by sector, and the spread of each sector's weighted values. The
// largest sector sums of kinds 0, 1, 4 and 6 are followed as they grow.
struct SectorSums {
  SectorSums(int32_t sectors, int32_t classes, bool windRose)
      : width(static_cast<std::size_t>(classes) + 1),
        fw((static_cast<std::size_t>(sectors) + 1) * width, 0.0),
        vw(fw.size(), 0.0),
        plain((static_cast<std::size_t>(sectors) + 1) * kRoseKinds, 0.0),
        spreads(static_cast<std::size_t>(sectors) + 1),
        wind(windRose) {}

  // Sector and class count from 1. Column 0 of a row holds the sector's sum over its classes, so a
  // datum passed with c = 0 would be added there twice. Indexes are not checked here.
  void Add(int32_t s, int32_t c, double f, double w, double v, double speed, double energy,
           double number) {
    const std::size_t row = static_cast<std::size_t>(s) * width;
    const double fwd = f * w, vwd = v * w;
    fw[row + static_cast<std::size_t>(c)] += fwd;
    vw[row + static_cast<std::size_t>(c)] += vwd;
    fw[row] += fwd;
    vw[row] += vwd;
    totalFw += fwd;
    totalVw += vwd;
    double* k = &plain[static_cast<std::size_t>(s) * kRoseKinds];
    // Plain sums leave the bias weight out. Kinds 2 and 3, mean and standard deviation, stay 0
    // here and are filled in once the counting is over.
    k[0] += f;
    k[1] += v;
    totals[0] += f;
    totals[1] += v;
    if (wind) {
      k[4] += speed;
      k[5] += energy;
      k[6] += number;
      totals[4] += speed;
      totals[5] += energy;
      totals[6] += number;
      max4 = std::max(max4, k[4]);
      max6 = std::max(max6, k[6]);
    }
    // These two follow the weighted sector sums, while max4 and max6 follow plain ones.
    max0 = std::max(max0, fw[row]);
    max1 = std::max(max1, vw[row]);
    // The spread takes the weighted value, with the frequency as its number of copies.
    spreads[static_cast<std::size_t>(s)].Add(vwd, f);
  }

  // The target tables must have been made for the same sector and class counts, since the row
  // width here comes from the constructor.
  void Into(SectorClassTotals& sct, Table2<double>& st) const {
    const int32_t sectors = sct.Sectors(), classes = sct.Classes();
    for (int32_t s = 1; s <= sectors; ++s) {
      const std::size_t row = static_cast<std::size_t>(s) * width;
      for (int32_t c = 0; c <= classes; ++c) {
        sct(s, c, 0) = fw[row + static_cast<std::size_t>(c)];
        sct(s, c, 1) = vw[row + static_cast<std::size_t>(c)];
      }
      for (int k = 0; k < kRoseKinds; ++k)
        st(s, k) = plain[static_cast<std::size_t>(s) * kRoseKinds + static_cast<std::size_t>(k)];
    }
    // The weighted totals go into the header row's value plane. Cell (0, 1, 1) exists only with at
    // least one class; without one the access throws.
    sct(0, 0, 1) = totalFw;
    sct(0, 1, 1) = totalVw;
    for (int k = 0; k < kRoseKinds; ++k) st(0, k) = totals[static_cast<std::size_t>(k)];
  }

  // Members are initialised in this order: width is needed to size fw, and fw's size is used for
  // vw.
  std::size_t width;
  std::vector<double> fw, vw, plain;
  std::vector<Spread> spreads;
  bool wind;
  std::array<double, kRoseKinds> totals{};
  double totalFw = 0, totalVw = 0;
  double max0 = 0, max1 = 0, max4 = 0, max6 = 0;
};

// Where a datum of one azimuth counts: its strike or trend, its azimuth after
// the axial fold, and its sector.
struct Place {
  // The first angle is kept unfolded for the bias weight; the second is the one counted.
  double strikeOrTrend = 0, a = 0;
  int32_t sector = 1;
  int bin = -1;  // AzimuthBins::BinOf(a)
};

// Places by azimuth (whole degrees as stored), each worked out once.
class PlaceMemo {
 public:
  // An entry depends on start azimuth, sector size and data type as well as on the azimuth, so a
  // memo serves a single table and must not outlive it.
  template <typename Compute>
  Place Get(int32_t az, Compute compute) {
    if (az < 0 || az > 360) return compute();
    const auto i = static_cast<std::size_t>(az);
    if (!known_[i]) {
      cells_[i] = compute();
      known_[i] = true;
    }
    return cells_[i];
  }

 private:
  std::array<Place, 361> cells_{};
  std::array<bool, 361> known_{};
};

// Brings an angle down to at most a full turn; exactly 2 pi and negative angles stay as they are.
void Reduce(double& a) {
  while (a > kTwoPi) a -= kTwoPi;
}

// The Terzaghi weight of one datum (whole degrees) against a sampling line
// (radians) by the bias option: 2 strike or trend, 3 dip only, otherwise 3-D.
double BiasWeight(int16_t option, bool planes, double dip, double az, double strikeOrTrend,
                  double linePlunge, double lineTrend, double minAngle) {
  const double dipRad = DegToRad(dip), azRad = DegToRad(az);
  double alpha = 0;
  switch (option) {
    case 2:
      // The strike or trend arrives in degrees, the sampling line's trend already in radians.
      alpha = StrikeTrendAngle(DegToRad(strikeOrTrend), lineTrend);
      break;
    case 3:
      // Dip only: the sampling line taken in the datum's own azimuth, so only its
      // plunge against the datum's dip counts.
      lineTrend = azRad;
      [[fallthrough]];
    default:
      if (planes) {
        // For a plane the angle is measured to its surface, for a line to the line itself, so the
        // two cases cannot share one call.
        alpha = PlaneLineAngle(dipRad, azRad, linePlunge, lineTrend);
      } else {
        AngleBetweenLines(dipRad, azRad, linePlunge, lineTrend, alpha, false);
      }
      break;
  }
  return TerzaghiWeight(alpha, minAngle);
}

// Weights against one sampling line by orientation: a datum's weight depends on
// nothing else, and stored orientations are whole degrees.
class WeightMemo {
 public:
  template <typename Compute>
  double Get(int16_t option, int32_t dip, int32_t az, Compute compute) {
    // The option can change during a run, when direction data force it to 2, and weights of the
    // old option would then be wrong. The sampling line and minimum angle are not part of the key
    // and must stay the same for the memo's life.
    if (option != option_) {
      option_ = option;
      std::fill(cells_.begin(), cells_.end(), kUnset);
    }
    if (dip < -90 || dip > 90 || az < 0 || az > 360) return compute();
    // Dips are shifted by 90 to start at row 0: dip 30, azimuth 45 is cell 120 * 361 + 45 = 43365.
    double& cell = cells_[static_cast<std::size_t>(dip + 90) * 361 + static_cast<std::size_t>(az)];
    if (cell == kUnset) cell = compute();
    return cell;
  }

 private:
  // Cannot clash with a stored weight, because 1 / |sin| is never negative.
  static constexpr double kUnset = -1;
  int16_t option_ = -1;
  std::vector<double> cells_ = std::vector<double>(181 * 361, kUnset);
};

constexpr char kOddSectorQuestion[] =
    "Because you have chosen an odd sector size\r\n"
    "one sector will be smaller than the others.Continue anyway?";

// Rows without an appended number are dropped for these types. Grouped data need the number under
// every type, as it is their frequency.
bool NeedsNumber(RoseType t) {
  return t == RoseType::kValue || t == RoseType::kMeanValue || t == RoseType::kVariance ||
         t == RoseType::kWindEnergy || t == RoseType::kOverlaidWind ||
         t == RoseType::kValueFrequency || t == RoseType::kCumulativeMean;
}

}  // namespace

SectorLayout SettleSectorSize(double size) {
  SectorLayout lay;
  // NaN fails the first comparison and so becomes 1.
  lay.size = size >= 1 ? (size > 360 ? 360 : size) : 1;
  // The allowance saves sizes such as 360/39, whose quotient may come out a hair under 39. A size
  // of 25 gives 14 whole sectors.
  lay.sectors = static_cast<int16_t>(std::floor((360 + 1e-3) / lay.size));
  // For 25 this is 360 - 350 = 10. A gap under half a degree rounds to 0 and counts as none.
  const double r = RoundHalfEven(360 - lay.sectors * lay.size);
  lay.remainder = r > 0 ? r : 0;
  return lay;
}

int32_t SectorCount(double size) {
  const SectorLayout lay = SettleSectorSize(size);
  const int32_t whole = lay.sectors;
  // The gap is compared unrounded here, not through the rounded remainder: 25 leaves 10 degrees,
  // hence 15 sectors.
  return 360 - whole * lay.size > 1e-3 ? whole + 1 : whole;
}

double FoldAxialAzimuth(double azimuth, double startAz, double sectorSize) {
  // fmod keeps the sign of startAz, so a negative start needs one sector size added to reach 0 or
  // above.
  double s0 = std::fmod(startAz, sectorSize);
  if (s0 < 0) s0 += sectorSize;
  double t = std::fmod(azimuth - s0, 180.0);
  // A result of 0 becomes 180 because a sector owns its clockwise edge: the azimuth s0 itself
  // belongs to the sector before the half turn. With start 5 and size 10, azimuths 10 and 190 both
  // give 10, and 5 gives 185.
  if (t <= 0) t += 180;
  double a = s0 + t;
  if (a > 360) a -= 360;
  return a;
}

double RoseStartAngle(double startAz, double sectorSize) {
  // Azimuths run clockwise from north, these angles anticlockwise from east, so sector 1 spans
  // startAz to startAz + sectorSize and its clockwise edge is the far one: start 0, size 10 gives
  // 80.
  double angle = (startAz <= 90 ? 90 : 450) - startAz - sectorSize;
  if (angle < 0) {
    angle += 360;
  } else if (angle > 360) {
    angle -= 360;
  }
  return angle;
}

int32_t SectorOfAzimuth(double azimuth, double startAngle, double sectorSize, int32_t sectors) {
  double theta = (azimuth <= 90 ? 90 : 450) - azimuth;
  // Lifts angles short of the start by a turn, so the difference below is not negative. With start
  // angle 80 and size 10, azimuth 5 is 85 and falls in sector 1; azimuth 15 is 75, becomes 435 and
  // falls in sector 36.
  if (theta < startAngle) theta += 360;
  const double s = std::floor((theta - startAngle) / sectorSize) + 1;
  // Rounding at the circle's end must not reach past the last sector.
  return s < 1 ? 1 : (s > sectors ? sectors : static_cast<int32_t>(s));
}

double TerzaghiWeight(double alpha, double minAngle) {
  if (alpha < minAngle) alpha = minAngle;
  // Applies even when minAngle is 0, which keeps the divisor off 0 and the weight of an angle up
  // to 90 degrees at about 57.3 or less. An angle of 30 degrees weighs 2.
  if (alpha < kPi / 180) alpha = kPi / 180;
  return 1 / std::fabs(std::sin(alpha));
}

double StrikeTrendAngle(double strikeOrTrend, double samplingTrend) {
  // Both directions are axes, so half turns are dropped and the acute angle is taken: 350 against
  // 20 degrees gives 330, then 150, then 30.
  double x = std::fabs(strikeOrTrend - samplingTrend);
  while (x > kPi) x -= kPi;
  if (x > kPi / 2) x = kPi - x;
  return x;
}

double PlaneLineAngle(double dip, double dipDir, double plunge, double trend) {
  double polePlunge = 0, poleTrend = 0, angle = 0;
  PlaneToPole(dip, dipDir, polePlunge, poleTrend);
  AngleBetweenLines(polePlunge, poleTrend, plunge, trend, angle, false);
  // The angle to the pole is the complement of the angle to the plane: a line along the pole gives
  // 90 degrees, one at 120 degrees to it gives 30.
  return std::fabs(kPi / 2 - angle);
}

bool AcceptSectorSize(double size) {
  RoseState& rose = App().rose;
  if (SettleSectorSize(size).remainder == 0 || rose.gRoseFlags[1] != kFalse16) return true;
  if (ShowMessage(kVersionTitle, kOddSectorQuestion, MsgIcon::Question, MsgButtons::OkCancel) !=
      MsgAnswer::Ok)
    return false;
  // Remembered so that a dialog that has already asked does not make CalculateRoseSectors ask
  // again; a finished table clears it.
  rose.gRoseFlags[1] = kTrue16;
  return true;
}

bool CalculateRoseSectors() {
  AppState& app = App();
  PlotStore& plots = app.plots;
  PlotRecord* record = plots.CurrentRecord();
  if (!record) return false;
  PlotRecord& r = *record;
  RoseState& rose = app.rose;
  const int32_t plot = plots.gCurrentPlot;
  const RoseType t = RoseTypeFromCode(r.RoseCode);

  // Sector count and size.
  const SectorLayout lay = SettleSectorSize(r.SectorSize);
  // Must come before the first write to the record, so that cancelling changes nothing.
  if (!AcceptSectorSize(lay.size)) return false;
  r.SectorSize = lay.size;
  int32_t nS = lay.sectors;
  if (lay.remainder == 0) {
    // Stretches the size so that equal sectors close the circle: 7.05 fits 51 times with under
    // half a degree left, and becomes 360 / 51, about 7.059.
    r.SectorSize = 360.0 / nS;
    r.OddSectorSize = 0;
  } else {
    // The smaller last sector is counted too: size 25 gives 15 sectors and an odd size of 10.
    ++nS;
    r.OddSectorSize = lay.remainder;
  }
  const double size = r.SectorSize;

  // Preparation.
  const bool biased = r.BiasOption != 0 && (t == RoseType::kFrequency || t == RoseType::kValue ||
                                            t == RoseType::kMeanValue);
  // A negative plunge marks that the sampling line is read from the rows instead of the record.
  const bool lineFromData = r.BiasPlunge < 0;
  const double fixedPlunge = DegToRad(static_cast<double>(r.BiasPlunge));
  const double fixedTrend = DegToRad(static_cast<double>(r.BiasTrend));
  const double minAngle = DegToRad(static_cast<double>(r.BiasMinAngle));
  const RoseClasses classes = ReadRoseClasses(ClassifModeFromCode(r.RoseCode), r.ClassTable);
  const int32_t nC = classes.count;
  const bool polar = r.DataType == DataType::kPolarLines;
  const bool planes = r.DataType == DataType::kPlanes;
  const bool secondary = ShowsSecondarySet(r);
  const bool grouped = r.GroupedData != kFalse16;
  const bool comma = DecimalIsComma();
  rose.gRosePolarData = TruthFlag(polar);
  // Stored before the row loop, since placing an azimuth reads it.
  rose.gRoseStartAngle = RoseStartAngle(r.RoseStartAz, size);

  // The sums gather in plain arrays and go into the tables at the end.
  SectorSums sums(nS, nC, t >= RoseType::kWindSpeed && t <= RoseType::kOverlaidWind);
  AzimuthBins bins;
  WeightMemo weights;
  PlaceMemo places;

  const int32_t rows = plots.HasPointArrays(plot) ? r.NumRows : 0;
  const PointArrays* points = rows > 0 ? &plots.Points(plot) : nullptr;
  // Rows are read no further than the arrays reach. The appended columns have limits of their own,
  // and a row beyond one counts as missing there.
  const int32_t lastRow = points ? std::min(rows, points->capacity()) : 0;
  const int32_t numberRows = points ? points->appNumCapacity() : 0;
  const int32_t textRows = points ? points->appTextCapacity() : 0;
  const int32_t lineRows = points ? points->appLineCapacity() : 0;
  const bool needsNumber = NeedsNumber(t) || grouped;
  const bool needsText = t == RoseType::kWindSpeed || t == RoseType::kWindEnergy ||
                         t == RoseType::kOverlaidWind ||
                         classes.kind == RoseClasses::Kind::TypeNumbers;
  const std::string noText;
  std::optional<ShownInOrder> shown;
  if (points) shown.emplace(r, *points);
  for (int32_t i = 1; i <= lastRow && shown; ++i) {
    const PointArrays& p = *points;
    if (!shown->Holds(i)) continue;
    const double number = numberRows >= i ? p.gAppNumValue(i) : kMissing;
    const std::string& text = textRows >= i ? p.gAppNonNumValue(i) : noText;
    if (number == kMissing && needsNumber) continue;
    if (text.empty() && needsText) continue;
    const int32_t wholeDip = secondary ? p.gSecDip(i) : p.gDataDip(i);
    const int32_t wholeAz = secondary ? p.gSecAz(i) : p.gDataAz(i);
    const double dip = wholeDip, az = wholeAz;
    // The azimuth is the sole input that varies between rows, which is what lets it serve as the
    // memo's key.
    const Place place = places.Get(wholeAz, [&] {
      Place pl;
      // A plane is counted by its strike, a quarter turn on from the dip direction: 30 becomes
      // 120.
      pl.strikeOrTrend = planes ? NormaliseDegrees(az + 90) : az;
      pl.a = polar ? pl.strikeOrTrend : FoldAxialAzimuth(pl.strikeOrTrend, r.RoseStartAz, size);
      pl.sector = SectorOfAzimuth(pl.a, rose.gRoseStartAngle, size, nS);
      pl.bin = AzimuthBins::BinOf(pl.a);
      return pl;
    });

    double w = 1;
    if (biased) {
      double linePlunge = fixedPlunge, lineTrend = fixedTrend;
      if (lineFromData) {
        // A row with no sampling line of its own, or a plunge below -90, cannot be weighted and is
        // left out altogether.
        if (lineRows < i || p.gAppLineDip(i) < -90) continue;
        linePlunge = DegToRad(static_cast<double>(p.gAppLineDip(i)));
        lineTrend = DegToRad(static_cast<double>(p.gAppLineAz(i)));
      }
      // Directions have only a trend to compare.
      if (!secondary && r.PrimaryDataType == PrimaryDataType::kDirections && r.BiasOption != 2)
        r.BiasOption = 2;
      auto weigh = [&] {
        return BiasWeight(r.BiasOption, planes, dip, az, place.strikeOrTrend, linePlunge, lineTrend,
                          minAngle);
      };
      // Lines from the data differ by row, so their weights cannot be shared by orientation.
      w = lineFromData ? weigh() : weights.Get(r.BiasOption, wholeDip, wholeAz, weigh);
    }

    // A grouped datum of no frequency counts nothing.
    const double f = grouped ? RoundHalfEven(number) : 1;
    // Written as a negation so that NaN is dropped too. Halves round to even: 0.5 gives 0 and is
    // dropped, 1.5 counts as 2.
    if (!(f >= 1)) continue;

    double v = 0, speed = 0, windNumber = 0;
    switch (t) {
      case RoseType::kFrequency:
        // A frequency rose still gathers values when numbers are appended; a row lacking one
        // counts with value 0.
        v = r.NumericAppended != kFalse16 && number != kMissing ? number : 0;
        break;
      case RoseType::kWindSpeed:
        speed = v = ParseLocaleNumber(text, comma);
        break;
      case RoseType::kWindEnergy:
      case RoseType::kOverlaidWind:
        speed = ParseLocaleNumber(text, comma);
        windNumber = number;
        // Energy goes with the cube of the speed: speed 2 with number 3 gives 24.
        v = speed * speed * speed * windNumber;
        break;
      default:
        v = number;
        break;
    }
    const auto c = RoseClassOf(classes, number, text, comma);
    // Tested before either sum is touched, so the sector table and the azimuth bins cover the same
    // data.
    if (!c) continue;

    // For the wind energy and overlaid types v is the energy itself; a wind speed rose has none
    // and passes 0.
    sums.Add(place.sector, *c, f, w, v, speed, t == RoseType::kWindSpeed ? 0 : v, windNumber);
    bins.Add(place.bin, place.a, f, w, v);
  }

  // The tables.
  rose.gSectorClassTotals = SectorClassTotals(nS, nC);
  SectorClassTotals& sct = rose.gSectorClassTotals;
  rose.gSectorTotals = Table2<double>(static_cast<std::size_t>(nS) + 1, kRoseKinds, 0.0);
  Table2<double>& st = rose.gSectorTotals;
  sums.Into(sct, st);
  // The header cells of the frequency plane hold the table's dimensions, which Into leaves unset.
  sct(0, 0, 0) = nS;
  sct(0, 1, 0) = nC;

  // Vector sums and the azimuth list from the sums by azimuth.
  rose.gRoseVectorSums.fill(0);
  rose.gRoseAzimuths.clear();
  bins.ForEach([&](double a, const AzimuthSums& byAzimuth) {
    const double rad = DegToRad(a);
    // Doubling makes the two ends of an axis coincide: 10 and 190 degrees become 20 and 380, which
    // is 20 again. Polar lines keep their direction.
    double a1 = polar ? rad : 2 * rad;
    Reduce(a1);
    // The doubled angle again gives the second trigonometric moment, used for dispersion, skewness
    // and kurtosis.
    double a2 = 2 * a1;
    Reduce(a2);
    const double trig[4] = {std::sin(a1), std::cos(a1), std::sin(a2), std::cos(a2)};
    for (int k = 0; k < 4; ++k) {
      rose.gRoseVectorSums(0, k) += byAzimuth.fw * trig[k];
      rose.gRoseVectorSums(1, k) += byAzimuth.vw * trig[k];
    }
    // A full turn is the same direction as 0.
    if (a == 360 && !rose.gRoseAzimuths.empty() && rose.gRoseAzimuths.front().angle == 0) {
      // Bins arrive in ascending order, so an entry for 0 is already at the front by the time 360
      // comes.
      rose.gRoseAzimuths.front().weight += byAzimuth.f;
    } else if (a == 360) {
      // Put at the front, as angle 0, to keep the list ascending.
      rose.gRoseAzimuths.insert(rose.gRoseAzimuths.begin(), WeightedAngle{0, byAzimuth.f});
    } else {
      rose.gRoseAzimuths.push_back({rad, byAzimuth.f});
    }
  });

  // Sector means and spreads.
  double max2 = 0, max3 = 0;
  // Without a positive value total, the means, spreads and their maxima all stay 0.
  if (st(0, 1) > 0) {
    for (int32_t sector = 1; sector <= nS; ++sector) {
      const double count = st(sector, 0);
      // The weighted value sum over the plain frequency; a sector with no data gets 0 and avoids a
      // division by zero.
      const double mean = count > 0 ? sct(sector, 0, 1) / count : 0;
      st(sector, 2) = mean;
      st(0, 2) += mean;
      max2 = std::max(max2, mean);
    }
    for (int32_t sector = 1; sector <= nS; ++sector) {
      const double count = st(sector, 0);
      double sd = 0;
      // The divisor is count - 1, so a single datum has no spread and gets 0.
      if (count > 1) {
        const double squares =
            sums.spreads[static_cast<std::size_t>(sector)].SquaresAbout(st(sector, 2));
        sd = std::sqrt(std::max(0.0, squares) / (count - 1));
      }
      st(sector, 3) = sd;
      st(0, 3) += sd;
      max3 = std::max(max3, sd);
    }
  }

  Table2<double>& stats = r.RoseTypeStats;
  // Totals are plain and sector maxima weighted for frequency and value; for the mean and standard
  // deviation the total is the sum over the sectors.
  stats(rkFrequency, rsTotal) = st(0, 0);
  stats(rkFrequency, rsWeightedTotal) = sct(0, 0, 1);
  stats(rkFrequency, rsSectorMax) = sums.max0;
  stats(rkValue, rsTotal) = st(0, 1);
  stats(rkValue, rsWeightedTotal) = sct(0, 1, 1);
  stats(rkValue, rsSectorMax) = sums.max1;
  stats(rkMeanValue, rsTotal) = st(0, 2);
  stats(rkMeanValue, rsSectorMax) = max2;
  stats(rkValueStdDev, rsTotal) = st(0, 3);
  stats(rkValueStdDev, rsSectorMax) = max3;
  // Wind figures are written for the types that count them; for other types the record's earlier
  // cells stay.
  if (t == RoseType::kWindSpeed || t == RoseType::kOverlaidWind) {
    // Bias weights are not applied to wind roses, so both totals are the same number.
    stats(rkWindSpeed, rsTotal) = stats(rkWindSpeed, rsWeightedTotal) = st(0, 4);
    stats(rkWindSpeed, rsSectorMax) = sums.max4;
  }
  if (t == RoseType::kWindEnergy || t == RoseType::kOverlaidWind) {
    stats(rkWindEnergy, rsTotal) = stats(rkWindEnergy, rsWeightedTotal) = st(0, 5);
    // max1 serves here because v is the energy and the weight is 1 for these types.
    stats(rkWindEnergy, rsSectorMax) = sums.max1;
    stats(rkWindFrequency, rsTotal) = stats(rkWindFrequency, rsWeightedTotal) = st(0, 6);
    stats(rkWindFrequency, rsSectorMax) = sums.max6;
  }

  // The acceptance covered this table; the next odd size asks again.
  rose.gRoseFlags[1] = kFalse16;
  rose.sectorPlot = PlotInSlot(plot);
  return true;
}

}  // namespace tv
