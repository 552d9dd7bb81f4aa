#include "analysis/DataRotation.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "data/DataGrid.h"
#include "data/DataKinds.h"
#include "data/PlotRecord.h"
#include "data/PlotSlots.h"
#include "data/PointStore.h"
#include "data/ProgressBar.h"
#include "data/ShownPoints.h"
#include "data/WorkerPool.h"
#include "editing/DataWindows.h"
#include "editing/EditUndo.h"
#include "geometry/Angles.h"
#include "geometry/Compass.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Rotation.h"
#include "geometry/Spherical.h"

namespace tv {

// What the last rotation of a plot turned the set it showed to, point by point,
// before it was kept in whole degrees: each as the grid holds the set (a plane
// by its lower pole), radians, with the whole degrees it was kept as; a NaN
// plunge where the rotation turned none.
struct ExactTurns {
  struct TurnedLine {
    double plunge, trend;
    int32_t first, second;
  };
  SlotPlot plot;
  bool secondary = false;         // the set: the secondary data, else the primary
  bool plane = false;             // kept as planes
  std::vector<TurnedLine> lines;  // by point
};

namespace {

constexpr int32_t kBadAppendedLine = -99;
constexpr int kBetaAxisRow = 10;
constexpr int kLineKind = 2;  // OrientationText: any kind but a plane or direction

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A box or grid cell read as a number with either decimal separator; what does
// not read as one counts as 0. Plain decimals of up to 15 digits (the grid's
// own texts) are read at once: the digits and the power of ten are both exact,
// so their quotient is the correctly rounded value, as any reading gives.
double NumberOf(std::string_view text, bool comma) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  const bool negative = i == 1;
  int64_t digits = 0;
  int count = 0, decimals = 0;
  bool separator = false, plain = i < text.size();
  for (; plain && i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigitChar(c)) {
      if (count < 15) digits = digits * 10 + (c - '0');  // longer texts are read below
      ++count;
      if (separator) ++decimals;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
    } else {
      plain = false;
    }
  }
  if (plain && count > 0 && count <= 15) {
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
  }
  return ParseLocaleNumber(std::string(text), comma);
}

double BoxRadians(const std::string& text, bool comma) { return DegToRad(NumberOf(text, comma)); }

int32_t WholeDegrees(double radians) { return RoundToInt32(RadToDeg(radians)).value_or(0); }

// A line of the shown set or of its companion, in radians.
struct Line {
  double plunge = 0, trend = 0;
};

// The plane whose pole this is, as the per-point arrays keep planes.
Line PlaneOfPole(Line pole) {
  Line plane;
  PlaneToPole(pole.plunge, pole.trend, plane.plunge, plane.trend);
  return plane;
}

// The same axis pointing the other way (a negative plunge names the upward
// end of the axis, so that (-p, t) points up where (p, t) points down).
Line Reversed(Line line) {
  if (line.plunge == 0) return {0, NormaliseRadians(line.trend + kPi)};
  return {-line.plunge, line.trend};
}

// A set's orientation in whole degrees as the per-point arrays keep it.
struct Kept {
  int32_t first = 0, second = 0;
  bool operator==(const Kept&) const = default;
};

// A turned line kept: as the plane it is the pole of where the set is planes;
// else in whole degrees pointing the way it points, so that a line a whisker
// above the horizontal, whose plunge rounds to 0, is kept by the end it
// points to (the stored plunge has no sign to say it points up).
Kept KeptAs(Line line, bool plane) {
  if (plane) {
    const Line p = PlaneOfPole(line);
    return {WholeDegrees(p.plunge), WholeDegrees(p.trend)};
  }
  const int32_t plunge = WholeDegrees(line.plunge);
  if (plunge == 0 && line.plunge < 0) line.trend = NormaliseRadians(line.trend + kPi);
  return {plunge, WholeDegrees(line.trend)};
}

// The turn about an inclined axis as one matrix: what RotateLineAboutAxis
// computes in three steps, for every line whose way through those steps meets
// none of their snaps (within 1e-6 of the horizontal or the vertical); those
// few take the steps themselves.
class AxisTurn {
 public:
  AxisTurn(double axisPlunge, double axisTrend, double angle) {
    double n = 0, e = 0, d = 0;
    LineToDirCosines(std::fabs(axisPlunge), axisTrend, n, e, d);
    a_ = {n, e, d};
    // Rodrigues, right-handed about the downward axis: clockwise looking down it.
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    m_ = {{{t * n * n + c, t * n * e - s * d, t * n * d + s * e},
           {t * n * e + s * d, t * e * e + c, t * e * d - s * n},
           {t * n * d - s * e, t * e * d + s * n, t * d * d + c}}};
  }

  // False when the line must take the three steps.
  bool Turn(Line in, Line& out) const {
    double n = 0, e = 0, d = 0;
    LineToDirCosines(in.plunge, in.trend, n, e, d);
    // The line's plunge once the axis stands vertical.
    const double along = a_[0] * n + a_[1] * e + a_[2] * d;
    if (!(std::fabs(along) > 2e-6 && std::fabs(along) < 1 - 1e-11)) return false;
    const double n2 = m_[0][0] * n + m_[0][1] * e + m_[0][2] * d;
    const double e2 = m_[1][0] * n + m_[1][1] * e + m_[1][2] * d;
    const double d2 = m_[2][0] * n + m_[2][1] * e + m_[2][2] * d;
    double p = 0, t = 0;
    DirCosinesToLine(n2, e2, d2, p, t);
    if (std::fabs(p) < 1e-6) {
      if (p < 0) t = AddAnglesRad(t, kPi);
      p = 0;
    } else if (std::fabs(p - kHalfPi) < 1e-6) {
      p = kHalfPi;
    }
    out = {p, NormaliseRadians(t)};
    return std::isfinite(p) && std::isfinite(t);
  }

 private:
  std::array<double, 3> a_{};
  std::array<std::array<double, 3>, 3> m_{};
};

// One operation with its box values read once.
class Operation {
 public:
  Operation(int16_t option, bool force, const RotationBoxes& boxes, bool comma)
      : option_(option), force_(force) {
    if (option == kUnfoldAboutAppendedAxis) return;
    for (int i = 1; i <= 4; ++i)
      box_[static_cast<std::size_t>(i)] =
          BoxRadians(boxes.angle[static_cast<std::size_t>(i)], comma);
    if (option == kPlaneToVertical) {
      const double dipAzimuth = NumberOf(boxes.angle[2], comma);
      pitchFrom_ = DegToRad(PitchReferenceAzimuth(dipAzimuth, boxes.sense));
    }
    // A vertical axis only adds the angle to trends: the steps are quick then.
    if (option == kRotateAboutAxis && std::fabs(std::fabs(box_[1]) - kHalfPi) >= 1e-7)
      axisTurn_.emplace(box_[1], box_[2], box_[4]);
  }

  int16_t option() const { return option_; }
  bool unfolds() const { return option_ <= kUnfoldAboutGivenAxis; }

  // Options 3 to 5: the turn of one line.
  Line Turn(Line in) const {
    Line out = in;
    switch (option_) {
      case kRotateAboutAxis:
        if (!axisTurn_ || !axisTurn_->Turn(in, out))
          RotateLineAboutAxis(in.plunge, in.trend, box_[4], box_[1], box_[2], out.plunge,
                              out.trend);
        break;
      case kPlaneToVertical:
        RotatePlaneToVertical(in.plunge, in.trend, box_[4], box_[1], box_[2], box_[3], pitchFrom_,
                              out.plunge, out.trend);
        break;
      case kLineToVertical:
        RotateAxisToVertical(in.plunge, in.trend, box_[1], box_[2], out.plunge, out.trend);
        break;
      default:
        break;
    }
    return out;
  }

  // Options 1 and 2: the shown line of a bed, unfolded about the fold axis.
  Line Unfold(Line line, Line bed, Line axis, bool polesOfPlanes) const {
    if (force_) {
      // The line is first laid into its bed, in the vertical plane of its trend.
      Line within;
      IntersectPlanes(bed.plunge, bed.trend, kHalfPi, line.trend + kHalfPi, within.plunge,
                      within.trend);
      line = {within.plunge * Sign(line.plunge), within.trend};
    }
    Line out;
    UnfoldLineAboutFoldAxis(line.plunge, line.trend, bed.plunge, bed.trend, axis.plunge, axis.trend,
                            out.plunge, out.trend);
    if (out.plunge < 0) {
      if (force_) {
        out.plunge = 0;
        out.trend = NormaliseRadians(out.trend - kPi);
      } else if (polesOfPlanes) {
        out.plunge = std::fabs(out.plunge);
      }
    }
    return out;
  }

  Line GivenAxis() const { return {box_[1], box_[2]}; }

 private:
  int16_t option_;
  bool force_;
  std::array<double, 5> box_{};
  double pitchFrom_ = 0;
  std::optional<AxisTurn> axisTurn_;
};

// Which set the grid shows and which set goes along with it.
enum class Companion { None, Secondary, Primary };

Companion CompanionOf(const PlotRecord& r) {
  if (r.UseSecondary != kFalse16) return Companion::Primary;
  if (r.SecondaryDataType != SecondaryDataType::kNone) return Companion::Secondary;
  return Companion::None;
}

// Whether the shown set is kept as planes (the grid holding their poles).
bool ShownPlanes(const PlotRecord& r) {
  return r.UseSecondary != kFalse16 ? r.SecondaryDataType == SecondaryDataType::kPlane
                                    : r.PrimaryDataType == PrimaryDataType::kPlanes;
}

// Whether the companion, turned as a pole, is kept as planes; an unfolded bed
// is laid flat as the plane (0, 0) itself.
bool CompanionPlanes(const PlotRecord& r, const Operation& op) {
  return r.UseSecondary != kFalse16 ? !op.unfolds() && r.PrimaryDataType == PrimaryDataType::kPlanes
                                    : r.SecondaryDataType == SecondaryDataType::kPlane;
}

// The appended line of a point when it names a direction; rows without one
// are left as they are rather than unfolded about a made-up axis.
std::optional<Line> AppendedAxis(const PointArrays& points, int32_t index) {
  if (points.appLineCapacity() < index) return std::nullopt;
  const int32_t plunge = points.gAppLineDip(index);
  if (plunge == kBadAppendedLine || plunge < -90 || plunge > 90) return std::nullopt;
  return Line{DegToRad(static_cast<double>(plunge)),
              DegToRad(static_cast<double>(points.gAppLineAz(index)))};
}

std::string SymbolCodeOfSlot(const Settings& s, int slot) {
  return FormatNumber(s.SymbolArray(slot, 0), "00") + FormatNumber(s.SymbolArray(slot, 1), "00") +
         FormatNumber(s.SymbolArray(slot, 2), "00");
}

// What one pass over the rows reads, read once; the rows only read it while
// they are turned, so that they can be turned side by side.
struct RowContext {
  const PlotRecord& r;
  const PointArrays& points;
  const DataGrid& grid;
  const Operation& op;
  Companion companion;
  bool comma;
  const ShownMainPoints& shown;  // asked before the pass turns anything
  const ExactTurns* exact;       // the turns kept of this set; none
  // The points turned by this pass one row after another: a point that two
  // rows name is turned by the second from its grid row, as by the first.
  const std::vector<bool>& turnedNow;
};

// A row's new values, kept until they are stored.
struct TurnedRow {
  int32_t point = 0;              // 0: the row is left as it was
  DataGrid::PointCells cells;     // the grid row of the shown set as kept
  Line exact;                     // the shown set turned, as the grid holds it
  int32_t first = 0, second = 0;  // the shown set in whole degrees, as stored
  int32_t otherFirst = 0, otherSecond = 0;
  bool withOther = false;
  bool up = false;    // takes the symbol of an upward datum
  bool onNet = true;  // false: only the companion turned, the row left as it is
};

double CellOf(const RowContext& c, int32_t row, int32_t col) {
  return c.grid.NumberOr(row, col,
                         [&c](const std::string& text) { return NumberOf(text, c.comma); });
}

// The point grid row `row` names; nothing when it names none.
std::optional<int32_t> PointOfRow(const RowContext& c, int32_t row) {
  const std::optional<int32_t> index = RoundToInt32(CellOf(c, row, 0));
  if (!index || *index < 1 || *index > c.points.capacity()) return std::nullopt;
  return index;
}

// Where a plot's last rotation turned point k of the set `exact` is of,
// while the point keeps what that was kept as; nothing otherwise.
std::optional<Line> ExactTurn(const ExactTurns& exact, const PointArrays& points, int32_t k) {
  if (k < 1 || static_cast<std::size_t>(k) >= exact.lines.size()) return std::nullopt;
  const ExactTurns::TurnedLine& e = exact.lines[static_cast<std::size_t>(k)];
  if (std::isnan(e.plunge)) return std::nullopt;
  if (exact.secondary && points.secCapacity() < k) return std::nullopt;
  const Kept now = exact.secondary ? Kept{points.gSecDip(k), points.gSecAz(k)}
                                   : Kept{points.gDataDip(k), points.gDataAz(k)};
  if (Kept{e.first, e.second} != now) return std::nullopt;
  return Line{e.plunge, e.trend};
}

// The new values of grid row `row`; point 0 when the row is left as it was.
// Reads only the row's own cells and the values of its own point.
TurnedRow TurnRow(const RowContext& c, int32_t row) {
  TurnedRow out;
  const std::optional<int32_t> index = PointOfRow(c, row);
  if (!index) return out;
  const int32_t k = *index;
  if (c.points.gDataDip(k) == kMissing) return out;
  const PlotRecord& r = c.r;
  const bool showsSecondary = r.UseSecondary != kFalse16;
  // A point without the set shown is not on the net: its row is left as it
  // is, its missing set stays missing, and the set it holds turns with the
  // others' (an unfolded bed lies flat as theirs do).
  const bool onNet = c.shown.Holds(k);
  if (!onNet && c.companion != Companion::Primary) return out;

  // The companion; a point that lacks its secondary orientation keeps it lacking.
  Companion companion = c.companion;
  if (companion == Companion::Secondary &&
      (c.points.secCapacity() < k || c.points.gSecDip(k) == kMissing))
    companion = Companion::None;
  Line other;
  if (companion == Companion::Secondary) {
    other = {DegToRad(static_cast<double>(c.points.gSecDip(k))),
             DegToRad(static_cast<double>(c.points.gSecAz(k)))};
    if (r.SecondaryDataType == SecondaryDataType::kPlane) other = PlaneOfPole(other);
  } else if (companion == Companion::Primary) {
    other = {DegToRad(static_cast<double>(c.points.gDataDip(k))),
             DegToRad(static_cast<double>(c.points.gDataAz(k)))};
    if (!c.op.unfolds() && r.PrimaryDataType == PrimaryDataType::kPlanes)
      other = PlaneOfPole(other);
  }

  // Back into whole degrees, the companion a plane where the plot holds planes.
  const bool shownPlane = ShownPlanes(r);
  const bool otherPlane = CompanionPlanes(r, c.op);
  auto keepOther = [&](const Line& turnedOther) {
    const Kept kept = KeptAs(turnedOther, otherPlane);
    out.otherFirst = kept.first;
    out.otherSecond = kept.second;
    out.withOther = true;
  };
  if (!onNet) {
    if (c.op.unfolds()) {
      if (c.op.option() == kUnfoldAboutAppendedAxis && !AppendedAxis(c.points, k)) return out;
      keepOther({0, 0});
    } else {
      keepOther(c.op.Turn(other));
    }
    out.onNet = false;
    out.point = k;
    return out;
  }
  if (showsSecondary && c.points.secCapacity() < k) return out;

  // Turned on from where the last rotation took it, while the point keeps
  // what that was kept as; else from the grid, which holds what it keeps.
  std::optional<Line> exact;
  if (c.exact && !c.turnedNow[static_cast<std::size_t>(k)])
    exact = ExactTurn(*c.exact, c.points, k);
  const Line shown = exact ? *exact : Line{CellOf(c, row, 3), CellOf(c, row, 4)};
  Line turned;
  if (c.op.unfolds()) {
    // The bed is the primary plane of the row.
    if (companion != Companion::Primary) return out;
    Line axis = c.op.GivenAxis();
    if (c.op.option() == kUnfoldAboutAppendedAxis) {
      const std::optional<Line> appended = AppendedAxis(c.points, k);
      if (!appended) return out;
      axis = *appended;
    }
    turned = c.op.Unfold(shown, other, axis, r.SecondaryDataType == SecondaryDataType::kPlane);
    other = {0, 0};  // the bed lies flat now
  } else {
    turned = c.op.Turn(shown);
    if (companion != Companion::None) other = c.op.Turn(other);
  }
  if (!std::isfinite(turned.plunge) || !std::isfinite(turned.trend)) return out;

  // A fault, a primary plane with its slip line, is kept by the plane's lower
  // pole. Where the turn overturned the plane its pole points up, and the
  // lower one is the other end: the slip line (the motion of the block above
  // the plane) turns round with it, as the block now above is the one below
  // before. So P, along pole + slip, and T, along pole - slip, stay where the
  // turn took them, and the fault kept gives the axes the turn drew.
  if (companion != Companion::None && !c.op.unfolds()) {
    Line& plane = showsSecondary ? other : turned;
    Line& slip = showsSecondary ? turned : other;
    const bool primaryPlane = showsSecondary ? otherPlane : shownPlane;
    const bool secondaryLine = showsSecondary ? !shownPlane : !otherPlane;
    if (primaryPlane && secondaryLine && plane.plunge < 0) {
      plane = Reversed(plane);
      slip = Reversed(slip);
    }
  }

  // Back into whole degrees, planes as planes; the grid row is the one a
  // load of them writes, so that the plot counts and draws what it keeps.
  const Kept kept = KeptAs(turned, shownPlane);
  const std::optional<DataGrid::PointCells> cells =
      StoredPointCells(kept.first, kept.second, shownPlane, r.PlotType);
  if (!cells) return out;
  out.cells = *cells;
  out.first = kept.first;
  out.second = kept.second;
  if (companion != Companion::None) keepOther(other);
  out.up = out.first < 0 && r.DataType != DataType::kLines;
  out.exact = shownPlane && turned.plunge < 0 ? Reversed(turned) : turned;
  out.point = k;
  return out;
}

// Where a turned row's values go in the per-point arrays.
struct PointSlots {
  int32_t &first, &second;
};
PointSlots ShownSlots(PointArrays& points, bool showsSecondary, int32_t k) {
  if (showsSecondary) return {points.gSecDip(k), points.gSecAz(k)};
  return {points.gDataDip(k), points.gDataAz(k)};
}
PointSlots OtherSlots(PointArrays& points, bool showsSecondary, int32_t k) {
  return ShownSlots(points, !showsSecondary, k);
}

// Notes where a row turned its point, before the rounding.
void NoteExactTurn(ExactTurns* exact, const TurnedRow& t) {
  const auto k = static_cast<std::size_t>(t.point);
  if (exact && k < exact->lines.size())
    exact->lines[k] = {t.exact.plunge, t.exact.trend, t.first, t.second};
}

// Writes turned rows into the grid and the per-point arrays one at a time.
class RowStore {
 public:
  RowStore(DataGrid& grid, PointArrays& points, bool showsSecondary,
           const std::array<std::string, 2>& symbolCodes, ExactTurns* exact,
           std::vector<bool>& turnedNow)
      : grid_(grid),
        points_(points),
        showsSecondary_(showsSecondary),
        symbolCodes_(symbolCodes),
        exact_(exact),
        turnedNow_(turnedNow) {}
  ~RowStore() {
    for (std::size_t slot = 0; slot < held_.size(); ++slot)
      if (held_[slot]) points_.ReleaseSymbol(codes_[slot]);
  }
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  void Store(int32_t row, const TurnedRow& t) {
    const int32_t k = t.point;
    if (t.withOther) {
      const PointSlots other = OtherSlots(points_, showsSecondary_, k);
      other.first = t.otherFirst;
      other.second = t.otherSecond;
    }
    if (!t.onNet) return;
    grid_.SetPointCells(row, t.cells);
    const PointSlots shown = ShownSlots(points_, showsSecondary_, k);
    shown.first = t.first;
    shown.second = t.second;
    points_.SetSymbolCode(k, SymbolCode(t.up ? 1 : 0));
    NoteExactTurn(exact_, t);
    if (static_cast<std::size_t>(k) < turnedNow_.size())
      turnedNow_[static_cast<std::size_t>(k)] = true;
  }

  // The code of a slot's text, held from the first row that takes it on until
  // the store goes, so that each row need not look its text up.
  uint32_t SymbolCode(std::size_t slot) {
    if (!held_[slot]) {
      codes_[slot] = points_.UseSymbol(symbolCodes_[slot], 1);
      held_[slot] = true;
    }
    return codes_[slot];
  }

 private:
  DataGrid& grid_;
  PointArrays& points_;
  bool showsSecondary_;
  const std::array<std::string, 2>& symbolCodes_;
  ExactTurns* exact_;
  std::vector<bool>& turnedNow_;
  std::array<uint32_t, 2> codes_{};
  std::array<bool, 2> held_{};
};

// The progress bar moves once a block.
constexpr int32_t kBlockRows = 1 << 18;
// Rows turned side by side go in parts of this many.
constexpr int32_t kPartRows = 2048;

// Turns rows first..last one after another, each stored before the next is
// read.
void TurnOneByOne(const RowContext& c, RowStore& store, int32_t first, int32_t last) {
  for (int32_t row = first; row <= last; ++row) {
    // A row that fails (memory running out) is left, and the next one goes on.
    try {
      const TurnedRow t = TurnRow(c, row);
      if (t.point != 0) store.Store(row, t);
    } catch (const std::exception&) {
    }
  }
}

// Turns many rows side by side with the outcome of turning them one after
// another. A row reads and writes only its own cells and its own point, so
// rows that name points apart do not meet; a plot whose rows name a point
// twice is turned one row after another. What every row shares is left to
// one thread: a part stops at a row that would touch texts or numbers kept
// beside the grid, give up a symbol text beyond the few a part counts, or run
// out of memory, and the rest of the part is turned one row after another.
// The parts' symbol counts are settled after them.
class SideBySide {
 public:
  SideBySide(const RowContext& c, WorkerPool& pool, DataGrid& grid, PointArrays& points,
             bool showsSecondary, RowStore& store, ExactTurns* exact)
      : c_(c),
        pool_(pool),
        grid_(grid),
        points_(points),
        showsSecondary_(showsSecondary),
        exact_(exact) {
    // The store holds both codes while the parts run, so that no code is given
    // up and handed out again.
    for (std::size_t slot = 0; slot < codes_.size(); ++slot) codes_[slot] = store.SymbolCode(slot);
    grid_.PreparePointCellsInPlace();
    counts_.reserve(static_cast<std::size_t>(kBlockRows / kPartRows + 1));
  }
  SideBySide(const SideBySide&) = delete;
  SideBySide& operator=(const SideBySide&) = delete;

  // Whether rows first..last name every point at most once.
  bool RowsNamePointsApart(int32_t first, int32_t last) {
    const std::size_t words = static_cast<std::size_t>(c_.points.capacity()) / 64 + 1;
    const std::unique_ptr<std::atomic<uint64_t>[]> named(new std::atomic<uint64_t>[words]());
    std::atomic<bool> apart{true};
    Split(first, last);
    pool_.Run(parts_, [&](int part) {
      const auto [from, to] = PartRows(part);
      for (int32_t row = from; row <= to && apart.load(std::memory_order_relaxed); ++row) {
        try {
          const std::optional<int32_t> k = PointOfRow(c_, row);
          if (!k) continue;
          const uint64_t bit = uint64_t(1) << (*k % 64);
          if (named[static_cast<std::size_t>(*k / 64)].fetch_or(bit, std::memory_order_relaxed) &
              bit)
            apart = false;
        } catch (const std::exception&) {
          apart = false;  // not known
        }
      }
    });
    return apart;
  }

  void Turn(int32_t first, int32_t last, RowStore& store) {
    Split(first, last);
    counts_.assign(static_cast<std::size_t>(parts_), PartCounts{});
    pool_.Run(parts_, [this](int part) { TurnPart(part); });
    for (const PartCounts& counts : counts_) {
      for (std::size_t slot = 0; slot < codes_.size(); ++slot)
        points_.ReuseSymbol(codes_[slot], counts.taken[slot]);
      for (int i = 0; i < counts.givenUpCodes; ++i)
        for (uint32_t n = 0; n < counts.givenUp[static_cast<std::size_t>(i)].second; ++n)
          points_.ReleaseSymbol(counts.givenUp[static_cast<std::size_t>(i)].first);
    }
    for (int part = 0; part < parts_; ++part)
      TurnOneByOne(c_, store, counts_[static_cast<std::size_t>(part)].stoppedAt,
                   PartRows(part).second);
  }

 private:
  struct PartCounts {
    int32_t stoppedAt = 0;            // the first row left to turn one after another
    std::array<uint32_t, 2> taken{};  // rows that took each slot's symbol
    std::array<std::pair<uint32_t, uint32_t>, 8> givenUp{};  // old symbol codes, times
    int givenUpCodes = 0;
  };

  void Split(int32_t first, int32_t last) {
    first_ = first;
    last_ = last;
    parts_ = static_cast<int>((last - first) / kPartRows + 1);
  }
  std::pair<int32_t, int32_t> PartRows(int part) const {
    const int32_t from = first_ + part * kPartRows;
    return {from, std::min(last_, from + kPartRows - 1)};
  }

  void TurnPart(int part) {
    const auto [from, to] = PartRows(part);
    PartCounts& counts = counts_[static_cast<std::size_t>(part)];
    int32_t row = from;
    try {
      for (; row <= to; ++row) {
        const TurnedRow t = TurnRow(c_, row);
        if (t.point != 0 && !StoreInPlace(row, t, counts)) break;
      }
    } catch (const std::exception&) {
      // The row that failed has written nothing: it and the rest go one by one.
    }
    counts.stoppedAt = row;
  }

  // Stores a turned row touching nothing another row touches; false, with
  // nothing written, when it cannot.
  bool StoreInPlace(int32_t row, const TurnedRow& t, PartCounts& counts) {
    const int32_t k = t.point;
    if (!t.onNet) {
      const PointSlots other = OtherSlots(points_, showsSecondary_, k);
      other.first = t.otherFirst;
      other.second = t.otherSecond;
      return true;
    }
    const std::size_t slot = t.up ? 1 : 0;
    const uint32_t code = codes_[slot];
    const uint32_t old = points_.SymbolCode(k);
    std::size_t given = 0;
    if (old != code) {
      while (given < static_cast<std::size_t>(counts.givenUpCodes) &&
             counts.givenUp[given].first != old)
        ++given;
      if (given == counts.givenUp.size()) return false;
    }
    const PointSlots shown = ShownSlots(points_, showsSecondary_, k);
    const std::optional<PointSlots> other =
        t.withOther ? std::optional<PointSlots>(OtherSlots(points_, showsSecondary_, k))
                    : std::nullopt;
    if (!grid_.SetPointCellsInPlace(row, t.cells)) return false;
    shown.first = t.first;
    shown.second = t.second;
    if (other) {
      other->first = t.otherFirst;
      other->second = t.otherSecond;
    }
    NoteExactTurn(exact_, t);
    if (old != code) {
      points_.ExchangeSymbolCode(k, code);
      ++counts.taken[slot];
      if (given == static_cast<std::size_t>(counts.givenUpCodes)) {
        counts.givenUp[given] = {old, 0};
        ++counts.givenUpCodes;
      }
      ++counts.givenUp[given].second;
    }
    return true;
  }

  const RowContext& c_;
  WorkerPool& pool_;
  DataGrid& grid_;
  PointArrays& points_;
  bool showsSecondary_;
  ExactTurns* exact_;
  std::array<uint32_t, 2> codes_{};
  std::vector<PartCounts> counts_;
  int32_t first_ = 0, last_ = 0;
  int parts_ = 0;
};

void RotateGirdles(PlotRecord& r, const Operation& op) {
  const Settings& s = App().settings;
  const bool comma = DecimalIsComma();
  for (int row = 0; row < kGirdleRows; ++row) {
    Tagged& text = r.Girdles(1, row);
    if (text.text().empty()) continue;
    if (op.unfolds()) {
      text = Tagged(std::string());
      hook::SetGirdleBox(static_cast<int16_t>(row), "");
      continue;
    }
    const Line pole{r.Girdles(2, row).number().value_or(0), r.Girdles(3, row).number().value_or(0)};
    const Line turned = op.Turn(pole);
    r.Girdles(2, row) = Tagged(std::fabs(turned.plunge));
    r.Girdles(3, row) = Tagged(turned.trend);
    // The text always names the girdle it stands beside, so that a girdle
    // rotated while the panel is hidden is not saved with its old text.
    std::string rebuilt;
    if (row == kBetaAxisRow) {
      rebuilt = OrientationText(
          RadToDegIntText(Tagged(turned.plunge)).value_or("0"), s.LineSeparator,
          RadToDegIntText(Tagged(turned.trend)).value_or("0"), kLineKind, s.Conventions, comma);
    } else {
      double dip = 0, dipDir = 0;
      PoleToPlane(turned.plunge, turned.trend, dip, dipDir);
      rebuilt = OrientationText(RadToDegIntText(Tagged(dip)).value_or("0"), s.PlaneSeparator,
                                RadToDegIntText(Tagged(dipDir)).value_or("0"), kPlaneKind,
                                s.Conventions, comma);
    }
    text = Tagged(rebuilt);
    hook::SetGirdleBox(static_cast<int16_t>(row), rebuilt);
  }
}

}  // namespace

void ForgetExactTurnsOf(int32_t plot) { App().analysis.exactTurns.erase(plot); }

std::optional<std::array<double, 2>> ExactTurnOf(int32_t plot, int32_t point) {
  const AppState& app = App();
  const auto kept = app.analysis.exactTurns.find(plot);
  if (kept == app.analysis.exactTurns.end() || !kept->second ||
      !(kept->second->plot == PlotInSlot(plot)) || !app.plots.HasPointArrays(plot))
    return std::nullopt;
  const std::optional<Line> line = ExactTurn(*kept->second, app.plots.Points(plot), point);
  if (!line) return std::nullopt;
  return std::array<double, 2>{line->plunge, line->trend};
}

double PitchReferenceAzimuth(double dipAzimuth, const std::string& sense) {
  const double plus = NormaliseDegrees(dipAzimuth + 90);
  const double minus = NormaliseDegrees(dipAzimuth - 90);
  std::string name = sense;
  int senseAzimuth = 360;
  CompassToAzimuth(name, senseAzimuth);
  auto apart = [&](double strike) {
    double d = std::fabs(strike - senseAzimuth);
    return d > 180 ? 360 - d : d;
  };
  return apart(plus) < apart(minus) ? plus : minus;
}

void RotateData(int16_t option, const RotationBoxes& boxes) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* record = app.plots.CurrentRecord();
  if (!record || !app.plots.HasPointArrays(plot)) return;
  const bool force = option < 1;
  option = static_cast<int16_t>(std::abs(option));
  if (option < kUnfoldAboutAppendedAxis || option > kLineToVertical) return;
  PlotRecord& r = *record;

  hook::ShowInfoLine("Please wait - rotating data");
  const bool comma = DecimalIsComma();
  const Operation op(option, force, boxes, comma);
  PointArrays& points = app.plots.Points(plot);
  DataGrid& grid = app.plots.grdData(plot);
  const ShownMainPoints shown(r, points);
  const bool showsSecondary = r.UseSecondary != kFalse16;
  // The turns the plot's last rotation kept, where they are of the set shown
  // now (else none); this one's are noted over them point by point.
  ExactTurns* exact = nullptr;
  std::vector<bool> turnedNow;
  try {
    const auto points1 = static_cast<std::size_t>(std::max<int32_t>(points.capacity(), 0)) + 1;
    turnedNow.assign(points1, false);
    std::shared_ptr<ExactTurns>& kept = app.analysis.exactTurns[plot];
    const ExactTurns now{PlotInSlot(plot), showsSecondary, ShownPlanes(r), {}};
    if (!kept || !(kept->plot == now.plot) || kept->secondary != now.secondary ||
        kept->plane != now.plane)
      kept = std::make_shared<ExactTurns>(now);
    if (kept->lines.size() < points1)
      kept->lines.resize(points1, {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0});
    exact = kept.get();
  } catch (const std::bad_alloc&) {
    ForgetExactTurnsOf(plot);  // turned from the grid, this time and the next
  }
  const RowContext c{r, points, grid, op, CompanionOf(r), comma, shown, exact, turnedNow};
  const std::array<std::string, 2> symbolCodes{SymbolCodeOfSlot(app.settings, 0),
                                               SymbolCodeOfSlot(app.settings, 1)};

  const int32_t maximum = std::max<int32_t>(r.NumData, 0) + 1;
  ProgressBar bar(1, maximum, 1);
  const int32_t last = std::min(r.NumRows, grid.Rows() - 1);
  {
    RowStore store(grid, points, showsSecondary, symbolCodes, exact, turnedNow);
    std::unique_ptr<WorkerPool> pool;
    std::unique_ptr<SideBySide> sideBySide;
    const int threads = app.analysis.rotationThreads;
    if (threads != 1 && last >= 2 * kPartRows) {
      try {
        pool = std::make_unique<WorkerPool>(threads);
        if (pool->Threads() > 1) {
          sideBySide =
              std::make_unique<SideBySide>(c, *pool, grid, points, showsSecondary, store, exact);
          if (!sideBySide->RowsNamePointsApart(1, last)) sideBySide.reset();
        }
      } catch (const std::exception&) {
        sideBySide.reset();  // one after another, then
      }
    }
    for (int32_t first = 1; first <= last; first += kBlockRows) {
      const int32_t end = std::min(last, first + kBlockRows - 1);
      if (sideBySide)
        sideBySide->Turn(first, end, store);
      else
        TurnOneByOne(c, store, first, end);
      bar.Show(std::min(end, maximum));
    }
  }

  RotateGirdles(r, op);
  if (op.unfolds()) {
    r.MeanPlunge = 0;
    r.MeanAzimuth = 0;
  } else {
    const Line mean = op.Turn({r.MeanPlunge, r.MeanAzimuth});
    r.MeanPlunge = static_cast<float>(std::fabs(mean.plunge));
    r.MeanAzimuth = static_cast<float>(mean.trend);
  }
  // An undo kept from before would put some points back unrotated among the
  // rotated others.
  ForgetUndoOf(plot);
  // The processed window shows the rotated points, not those a typed entry
  // would write back over them.
  RefillPlotDataWindow(plot);

  hook::ShowInfoLine("");
  bar.Hide();
}

}  // namespace tv
