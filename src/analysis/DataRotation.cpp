#include "analysis/DataRotation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "analysis/RotationDialog.h"
#include "data/DataGrid.h"
#include "data/PlotRecord.h"
#include "geometry/Angles.h"
#include "geometry/Compass.h"
#include "geometry/Constants.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Rotation.h"
#include "geometry/Spherical.h"
#include "AppState.h"
#include "Hooks.h"

namespace tv {

namespace {

constexpr int32_t kNoDatum = -9999;
constexpr int32_t kBadAppendedLine = -99;
constexpr int16_t kPlanes = 2;          // PrimaryDataType
constexpr int16_t kSecondaryPlanes = 4;  // SecondaryDataType
constexpr int16_t kLinesShown = 2;       // DataType
constexpr int kBetaAxisRow = 10;
// The progress bar moves in at most this many steps, however many the data.
constexpr int32_t kProgressSteps = 200;

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// A box or grid cell read as a number with either decimal separator; what does
// not read as one counts as 0. Plain decimals (the grid's own texts) are read
// at once.
double NumberOf(std::string_view text, bool comma) {
  char buf[32];
  std::size_t n = 0, separators = 0, digits = 0;
  bool plain = !text.empty() && text.size() < sizeof buf;
  for (std::size_t i = 0; plain && i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigitChar(c)) {
      ++digits;
      buf[n++] = c;
    } else if ((c == '.' || c == ',') && separators == 0) {
      ++separators;
      buf[n++] = '.';
    } else if (c == '-' && i == 0) {
      buf[n++] = c;
    } else {
      plain = false;
    }
  }
  if (plain && digits > 0 && digits <= 15) {
    double value = 0;
    const auto [end, error] = std::from_chars(buf, buf + n, value);
    if (error == std::errc() && end == buf + n) return value;
  }
  return ParseLocaleNumber(std::string(text), comma);
}

double BoxRadians(const std::string& text, bool comma) {
  return DegToRad(NumberOf(text, comma));
}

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

// One operation with its box values read once.
class Operation {
 public:
  Operation(int16_t option, bool force, const RotationBoxes& boxes, bool comma)
      : option_(option), force_(force) {
    if (option == kUnfoldAboutAppendedAxis) return;
    for (int i = 1; i <= 4; ++i)
      box_[static_cast<std::size_t>(i)] = BoxRadians(boxes.angle[static_cast<std::size_t>(i)], comma);
    if (option == kPlaneToVertical) {
      const double dipAzimuth = NumberOf(boxes.angle[2], comma);
      pitchFrom_ = DegToRad(PitchReferenceAzimuth(dipAzimuth, boxes.sense));
    }
  }

  int16_t option() const { return option_; }
  bool unfolds() const { return option_ <= kUnfoldAboutGivenAxis; }

  // Options 3 to 5: the turn of one line.
  Line Turn(Line in) const {
    Line out = in;
    switch (option_) {
      case kRotateAboutAxis:
        RotateLineAboutAxis(in.plunge, in.trend, box_[4], box_[1], box_[2], out.plunge, out.trend);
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
    UnfoldLineAboutFoldAxis(line.plunge, line.trend, bed.plunge, bed.trend, axis.plunge,
                            axis.trend, out.plunge, out.trend);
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
};

// Which set the grid shows and which set goes along with it.
enum class Companion { None, Secondary, Primary };

Companion CompanionOf(const PlotRecord& r) {
  if (r.UseSecondary != kFalse16) return Companion::Primary;
  if (r.SecondaryDataType != 0) return Companion::Secondary;
  return Companion::None;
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

// Everything one pass over the rows needs, read once.
struct RowContext {
  PlotRecord& r;
  PointArrays& points;
  DataGrid& grid;
  const Operation& op;
  Companion companion;
  bool comma;
  std::array<std::string, 2> symbolCodes;  // slots 0 (down) and 1 (up)
};

// Rotates the datum of grid row `row`; false when the row is left as it was.
bool RotateRow(RowContext& c, int32_t row) {
  const std::optional<int32_t> index = RoundToInt32(NumberOf(c.grid.TextMatrix(row, 0), c.comma));
  if (!index || *index < 1 || *index > c.points.capacity()) return false;
  const int32_t k = *index;
  if (c.points.gDataDip(k) == kNoDatum) return false;
  PlotRecord& r = c.r;
  const int16_t option = c.op.option();

  Line shown{NumberOf(c.grid.TextMatrix(row, 3), c.comma), NumberOf(c.grid.TextMatrix(row, 4), c.comma)};

  // The companion; a point that lacks its secondary orientation keeps it lacking.
  Companion companion = c.companion;
  if (companion == Companion::Secondary &&
      (c.points.secCapacity() < k || c.points.gSecDip(k) == kNoDatum))
    companion = Companion::None;
  Line other;
  if (companion == Companion::Secondary) {
    other = {DegToRad(static_cast<double>(c.points.gSecDip(k))),
             DegToRad(static_cast<double>(c.points.gSecAz(k)))};
    if (r.SecondaryDataType == kSecondaryPlanes) other = PlaneOfPole(other);
  } else if (companion == Companion::Primary) {
    other = {DegToRad(static_cast<double>(c.points.gDataDip(k))),
             DegToRad(static_cast<double>(c.points.gDataAz(k)))};
    if (!c.op.unfolds() && r.PrimaryDataType == kPlanes) other = PlaneOfPole(other);
  }

  Line turned;
  if (c.op.unfolds()) {
    // The bed is the primary plane of the row.
    if (companion != Companion::Primary) return false;
    Line axis = c.op.GivenAxis();
    if (option == kUnfoldAboutAppendedAxis) {
      const std::optional<Line> appended = AppendedAxis(c.points, k);
      if (!appended) return false;
      axis = *appended;
    }
    turned = c.op.Unfold(shown, other, axis, r.SecondaryDataType == kSecondaryPlanes);
    other = {0, 0};  // the bed lies flat now
  } else {
    turned = c.op.Turn(shown);
    if (companion != Companion::None) other = c.op.Turn(other);
  }

  int16_t x = 0, y = 0;
  if (!ProjectPoint(r.PlotType, turned.plunge, turned.trend, x, y)) return false;
  c.grid.SetTextMatrix(row, 1, IntText(x));
  c.grid.SetTextMatrix(row, 2, IntText(y));
  c.grid.SetTextMatrix(row, 3, GeneralNumber(turned.plunge));
  c.grid.SetTextMatrix(row, 4, GeneralNumber(turned.trend));

  // Back into whole degrees, planes as planes.
  int32_t shownFirst = 0;
  if (r.UseSecondary == kFalse16) {
    const Line primary = r.PrimaryDataType == kPlanes ? PlaneOfPole(turned) : turned;
    c.points.gDataDip(k) = shownFirst = WholeDegrees(primary.plunge);
    c.points.gDataAz(k) = WholeDegrees(primary.trend);
    if (companion == Companion::Secondary) {
      const Line secondary = r.SecondaryDataType == kSecondaryPlanes ? PlaneOfPole(other) : other;
      c.points.gSecDip(k) = WholeDegrees(secondary.plunge);
      c.points.gSecAz(k) = WholeDegrees(secondary.trend);
    }
  } else {
    const Line secondary = r.SecondaryDataType == kSecondaryPlanes ? PlaneOfPole(turned) : turned;
    if (c.points.secCapacity() >= k) {
      c.points.gSecDip(k) = shownFirst = WholeDegrees(secondary.plunge);
      c.points.gSecAz(k) = WholeDegrees(secondary.trend);
    }
    const Line primary =
        !c.op.unfolds() && r.PrimaryDataType == kPlanes ? PlaneOfPole(other) : other;
    c.points.gDataDip(k) = WholeDegrees(primary.plunge);
    c.points.gDataAz(k) = WholeDegrees(primary.trend);
  }
  c.points.gPointSymbol(k) = c.symbolCodes[shownFirst < 0 && r.DataType != kLinesShown ? 1 : 0];
  return true;
}

void RotateGirdles(PlotRecord& r, const Operation& op) {
  const Settings& s = App().settings;
  const bool comma = DecimalIsComma();
  for (int row = 0; row < kGirdleRows; ++row) {
    Tagged& text = r.Girdles(1, row);
    if (text.text().empty()) continue;
    if (op.unfolds()) {
      text = Tagged(std::string());
      ShowGirdleBoxText(static_cast<int16_t>(row), "");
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
      rebuilt = OrientationText(RadToDegIntText(Tagged(turned.plunge)).value_or("0"),
                                s.LineSeparator,
                                RadToDegIntText(Tagged(turned.trend)).value_or("0"), 2,
                                s.Conventions, comma);
    } else {
      double dip = 0, dipDir = 0;
      PoleToPlane(turned.plunge, turned.trend, dip, dipDir);
      rebuilt = OrientationText(RadToDegIntText(Tagged(dip)).value_or("0"), s.PlaneSeparator,
                                RadToDegIntText(Tagged(dipDir)).value_or("0"), kPlaneKind,
                                s.Conventions, comma);
    }
    text = Tagged(rebuilt);
    ShowGirdleBoxText(static_cast<int16_t>(row), rebuilt);
  }
}

}  // namespace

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

void RotateData(int16_t option) {
  const std::shared_ptr<RotationDialogModel>& dialog = App().analysis.rotationDialog;
  RotateData(option, dialog ? dialog->Boxes() : RotationBoxes{});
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

  ShowInfoLine("Please wait - rotating data");
  const bool comma = DecimalIsComma();
  const Operation op(option, force, boxes, comma);
  RowContext c{r,
               app.plots.Points(plot),
               app.plots.grdData(plot),
               op,
               CompanionOf(r),
               comma,
               {SymbolCodeOfSlot(app.settings, 0), SymbolCodeOfSlot(app.settings, 1)}};

  const int32_t maximum = std::max<int32_t>(r.NumData, 0) + 1;
  ShowProgressBar(true, 1, maximum, 1);
  const int32_t last = std::min(r.NumRows, c.grid.Rows() - 1);
  const int32_t step = std::max<int32_t>(1, last / kProgressSteps);
  for (int32_t row = 1; row <= last; ++row) {
    RotateRow(c, row);
    if (row % step == 0) ShowProgressBar(true, 1, maximum, std::min(row, maximum));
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

  ShowInfoLine("");
  ShowProgressBar(false);
}

}  // namespace tv
