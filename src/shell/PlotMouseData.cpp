/*
 * Turns mouse positions on a plot into orientations and acts on them: the readout, new data points
 * and annotations, girdles, and the small-circle and rotation dialogs. OrientationAt converts
 * picture units to plunge and azimuth in radians, and positions more than 1000 units from the
 * centre are ignored when adding a point or tracking. TrackPlotMouse writes the readout first and
 * then, on a net, passes the orientation to whichever tool is active. Girdles are kept in the plot
 * record as poles, and the provisional small circle in the form's gesture state, so that the next
 * move can take it off.
 */
#include "shell/PlotMouseData.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "AppState.h"
#include "Hooks.h"
#include "analysis/RotationDialog.h"
#include "analysis/SmallCircleDialog.h"
#include "analysis/SmallCircleDrawing.h"
#include "density/StatisticsBoxes.h"
#include "density/StatisticsText.h"
#include "editing/AddedData.h"
#include "editing/AnnotationDisplay.h"
#include "editing/Annotations.h"
#include "geometry/Angles.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Projection.h"
#include "geometry/Spherical.h"
#include "platform/MessageBoxes.h"
#include "platform/Surface.h"
#include "replot/Replot.h"
#include "rose/RoseCode.h"
#include "shell/ControlState.h"
#include "shell/GirdlePanel.h"
#include "shell/PlotGestures.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"

namespace tv {

namespace {

constexpr int16_t kLeft = 1;
constexpr int16_t kRight = 2;
constexpr int16_t kShift = 1;
// Modifiers are compared as a whole value, so Shift with a further key does not count as kShift.
constexpr int16_t kShiftCtrl = 3;
constexpr int kLineKind = 2;
constexpr int16_t kProvisionalColour = 9;
constexpr int32_t kProvisionalPoints = 50;
constexpr int16_t kDottedStyle = 2;
constexpr int kAnnotationKeyTries = 101;

int32_t Whole(double v) { return RoundToInt32(v).value_or(0); }

std::string IntDegrees(double radians) { return RadToDegIntText(radians).value_or("0"); }
std::string Degrees000(double radians) { return RadToDegText(radians).value_or("000"); }

bool GirdleShown(const PlotRecord& r, int16_t g) {
  // A cell without a number counts as not shown, the same as 0.
  return r.Girdles(0, g).number().value_or(0) != 0;
}

std::string PlaneText(double dip, double dipDir) {
  const Settings& s = App().settings;
  return OrientationText(IntDegrees(dip), s.PlaneSeparator, IntDegrees(dipDir), kPlaneKind,
                         s.Conventions, DecimalIsComma());
}

// Only the pole is stored, plunge in row 2 and trend in row 3, in radians and single precision.
// ChangeUserGirdle turns it back into a plane when it needs the present dip line.
void StoreGirdlePole(PlotRecord& r, int16_t g, double dip, double dipDir) {
  double plunge = 0, trend = 0;
  PlaneToPole(dip, dipDir, plunge, trend);
  r.Girdles(2, g) = Tagged(static_cast<float>(plunge));
  r.Girdles(3, g) = Tagged(static_cast<float>(trend));
}

void OrientationAt(PlotType plotType, int32_t x, int32_t y, double& plunge, double& azimuth) {
  XYToOrientation(Projection(plotType), x, y, plunge, azimuth);
  plunge = static_cast<float>(plunge);
  azimuth = static_cast<float>(azimuth);
}

bool KeyTaken(const Annotations& annotations, const std::string& key) {
  if (annotations.Item(key)) return true;
  for (int32_t i = 1; i <= annotations.Count(); ++i)
    if (const auto a = annotations.Item(i); a && a->Tag == key) return true;
  return false;
}

// The next free key above the collection's last one; nothing after 101 tries.
std::optional<std::string> NextAnnotationKey(const Annotations& annotations) {
  // Counting starts from the Tag of the last annotation: "12" tries 13, 14 and so on up to 113. An
  // empty collection starts from 0, so its first key is 1.
  const std::string start =
      annotations.Count() == 0 ? std::string("0") : annotations.Item(annotations.Count())->Tag;
  const long long s = static_cast<long long>(Val(start));
  for (long long k = s + 1;; ++k) {
    const std::string key = IntText(k);
    if (!KeyTaken(annotations, key)) return key;
    if (k >= s + kAnnotationKeyTries) return std::nullopt;
  }
}

bool AddAnnotationAt(int32_t plot, PlotRecord& r, int16_t button, float x, float y) {
  AppState& app = App();
  const int row = button == kRight ? 22 : 21;
  const Table2<int16_t>& symbols = app.settings.SymbolArray;
  Annotations& annotations = AnnotationsOf(r);
  const std::optional<std::string> key = NextAnnotationKey(annotations);
  if (!key) {
    ShowMessage("",
                std::string("Errors were encountered and the annotation has not been added") +
                    "\r\n" + "If this error persists please contact " + kSupportContact,
                MsgIcon::None, MsgButtons::Ok);
    return false;
  }
  // At the click rounded to whole units, as the data point beside it is.
  const auto added =
      annotations.Add(RoundToInt16(x).value_or(0), RoundToInt16(y).value_or(0), symbols(row, 1),
                      symbols(row, 0), symbols(row, 2), std::nullopt, *key);
  if (!added) return false;
  if (PlotFormControls* form = PlotFormOf(plot)) form->gestures.AnnotationKey = *key;
  DrawAnnotationSymbol(*added);
  app.plots.gPlotData(plot).AnnotationsShown = kTrue16;
  SetToolbarButtons();
  SetEditMenus();
  return true;
}

// Shift drag: the active girdle's plane dips through the cursor.
void TurnActiveGirdle(double plunge, double azimuth) {
  AppState& app = App();
  const int16_t g = app.shell.gActiveGirdle;
  PlotRecord* r = app.plots.CurrentRecord();
  // A hidden girdle is not turned: the press that began the drag left it alone.
  if (!r || g < kFirstUserGirdle || g > kLastUserGirdle || !GirdleShown(*r, g)) return;
  // Drawn once before the pole changes and once after, so the store has to stay between the two
  // calls; the first works on the old position.
  DrawGirdle(g);
  r = app.plots.CurrentRecord();
  StoreGirdlePole(*r, g, plunge, azimuth);
  SetGirdleText(g, PlaneText(plunge, azimuth));
  DrawGirdle(g);
  BuildStatisticsText();
  ShowStatisticsAndMeanOverlay();
}

void FeedSmallCircleDialog(int32_t plot, double plunge, double azimuth) {
  const Settings& s = App().settings;
  SmallCircleDialogModel& dialog = SmallCircleDialog();
  // Boxes come in threes, and this finds the first of the group: index 5 gives (4 / 3) * 3 + 1 =
  // 4.
  const int16_t first = static_cast<int16_t>(((dialog.TextBoxIndex() - 1) / 3) * 3 + 1);
  const PlotFormControls* form = PlotFormOf(plot);
  if (form && form->gestures.SmallCirclePressed) {
    DragSmallCircle(static_cast<float>(plunge), static_cast<float>(azimuth), first, false);
    return;
  }
  // Until a drag starts, the cursor only fills the two axis boxes, from which DragSmallCircle
  // later reads the circle's axis.
  const std::string pT = IntDegrees(plunge);
  dialog.SetBoxText(first, pT);
  dialog.SetBoxText(first + 1, OrientationText(pT, s.LineSeparator, Degrees000(azimuth),
                                               kDirectionKind, s.Conventions, DecimalIsComma()));
}

}  // namespace

void AddStereoPoint(int16_t button, float x, float y) {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  // Beyond 1000 units from the centre nothing is added: (600, 800) is just accepted, (600, 801) is
  // not.
  if (static_cast<double>(x) * x + static_cast<double>(y) * y > 1000000.0) return;
  const int32_t xi = Whole(x), yi = Whole(y);
  double plunge = 0, azimuth = 0;
  OrientationAt(r->PlotType, xi, yi, plunge, azimuth);

  if (SelectedLayerTab(plot) != kAnnotationLayer) {
    // The right button adds a point of upward polarity, carried as a negative plunge; the sign is
    // set before the pole is converted.
    if (button == kRight) plunge = -plunge;
    // On a plane plot without overlays the click marks a pole, so the plane belonging to it is
    // stored. Otherwise the orientation goes in as the line clicked.
    if (r->Overlays(0, 0) == 0 && r->DataType == DataType::kPlanes) {
      double dip = 0, dipDir = 0;
      PoleToPlane(plunge, azimuth, dip, dipDir);
      plunge = dip;
      azimuth = dipDir;
    }
    AddStereoPointData(IntDegrees(plunge), IntDegrees(azimuth));
  } else if (!AddAnnotationAt(plot, *r, button, x, y)) {
    return;
  }
  if (app.edit.gEditLayer == kAnnotationLayer) ReplotActivePlot(false);
}

void ChangeUserGirdle(int16_t button, int16_t modifiers, int16_t x, int16_t y) {
  AppState& app = App();
  const int16_t g = app.shell.gActiveGirdle;
  if (g < kFirstUserGirdle || g > kLastUserGirdle) return;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->PlotType >= PlotType::kRose) return;
  const bool shown = GirdleShown(*r, g);
  // A hidden girdle that already has text in row 1 is left alone; only a shown or an empty one may
  // be fitted.
  if (!shown && !r->Girdles(1, g).text().empty()) return;

  double plunge = 0, azimuth = 0;
  OrientationAt(r->PlotType, x, y, plunge, azimuth);
  double dip = 0, dipDir = 0;
  bool fitted = false;
  if (modifiers == kShiftCtrl && button == kLeft) {
    // The stored pole gives back the present dip line, and the new plane passes through that line
    // and the clicked one. If no such plane is found or its dip is negative, the girdle stays as
    // it was.
    double presentDip = 0, presentDipDir = 0;
    PoleToPlane(r->Girdles(2, g).number().value_or(0), r->Girdles(3, g).number().value_or(0),
                presentDip, presentDipDir);
    fitted = PlaneThroughLines(presentDip, presentDipDir, plunge, azimuth, dip, dipDir) && dip >= 0;
  } else if (modifiers == kShift && button == kLeft) {
    dip = plunge;
    dipDir = azimuth;
    fitted = true;
  } else if (modifiers == kShift && button == kRight) {
    PoleToPlane(plunge, azimuth, dip, dipDir);
    fitted = true;
  }
  if (!fitted) return;

  // Drawn with the old pole still stored, so this must come before StoreGirdlePole.
  if (shown) DrawGirdle(g);
  r = app.plots.CurrentRecord();
  if (!r) return;
  StoreGirdlePole(*r, g, dip, dipDir);
  SetGirdleText(g, PlaneText(dip, dipDir));
  if (!GirdleShown(*app.plots.CurrentRecord(), g)) {
    app.shell.girdlePanel.rows[static_cast<std::size_t>(g)].checked = false;
    SetGirdleCheck(g, true);
  } else {
    DrawGirdle(g);
  }
  BuildStatisticsText();
  BuildAdvancedStatisticsText();
  ShowStatisticsAndMeanOverlay();
}

void DragSmallCircle(float plunge, float azimuth, int16_t firstBox, bool eraseOnly) {
  AppState& app = App();
  if (firstBox < 1 || firstBox + 2 > kSmallCircleBoxes) return;
  PlotFormControls* form = PlotFormOf(app.plots.gCurrentPlot);
  if (!form) return;
  PlotGestureState& g = form->gestures;
  Surface* picture = CurrentPicture();
  // ProvisionalCircle holds the opening angle in 0 and the axis plunge and azimuth in 1 and 2. The
  // pen mixes with the picture so that drawing the same curve a second time takes it off again.
  auto draw = [&] {
    if (picture)
      DrawSmallCircleCurve(picture, g.ProvisionalCircle[1], g.ProvisionalCircle[2],
                           g.ProvisionalCircle[0], kProvisionalColour, kProvisionalPoints,
                           kNotXorPen, kDottedStyle, 1);
  };
  // The old curve has to go before ProvisionalCircle changes, or the second drawing would not
  // match the first and would leave a trace.
  if (g.SmallCircleDrawn) {
    draw();
    g.SmallCircleDrawn = false;
    if (eraseOnly) return;
  } else if (eraseOnly) {
    // Nothing is on the picture to take off.
    return;
  }
  SmallCircleDialogModel& dialog = SmallCircleDialog();
  const float axisPlunge = static_cast<float>(DegToRad(Val(dialog.txtSmallCircle(firstBox).text)));
  const float axisAzimuth =
      static_cast<float>(DegToRad(Val(dialog.txtSmallCircle(firstBox + 1).text)));
  double angle = 0;
  // The angle between the axis in the boxes and the cursor is the circle's radius; it goes to the
  // third box of the group.
  AngleBetweenLines(axisPlunge, axisAzimuth, plunge, azimuth, angle, false);
  g.ProvisionalCircle = {static_cast<float>(angle), axisPlunge, axisAzimuth};
  dialog.SetBoxText(firstBox + 2, IntDegrees(angle));
  draw();
  g.SmallCircleDrawn = true;
}

std::string OrientationReadout(const PlotRecord& r, const Settings& s, float x, float y) {
  const float radius = std::sqrt(x * x + y * y);
  double plunge = 0, azimuth = 0;
  OrientationAt(r.PlotType, Whole(x), Whole(y), plunge, azimuth);
  const std::string pT = IntDegrees(plunge), aT = Degrees000(azimuth);
  const bool comma = DecimalIsComma();
  if (r.PlotType == PlotType::kRose) {
    std::string text =
        OrientationText(pT, s.LineSeparator, aT, kDirectionKind, s.Conventions, comma);
    // The zero circle is a percentage of the 1000-unit radius: 20 gives 200.
    const double r0 = r.ZeroCircle / 100.0 * 1000.0;
    if (radius > r0) {
      // For an area-weighted rose the difference of squares counts: radius 600 with r0 200 gives
      // 360000 - 40000 = 320000, otherwise 600 - 200 = 400.
      const double q =
          r.RoseAreaWeighted != kFalse16 ? double(radius) * radius - r0 * r0 : radius - r0;
      const double perDatum = r.RoseScale(0, 1), perPercent = r.RoseScale(0, 0);
      // RoseScale holds the length or area for one datum and for one percent. With q 400 and
      // scales 50 and 20 the readout is 8 data and 20%. A zero scale shows 0 instead of dividing.
      const double v = perDatum != 0 ? q / perDatum : 0;
      const double pc = perDatum != 0 && perPercent != 0 ? q / perPercent : 0;
      text += "  [" + FormatWholeOrTenth(Tagged(pc)) + "% : ";
      // A frequency rose shows a whole count, halves rounded to even (2.5 gives 2); the clamp
      // keeps the value within range of the integer cast.
      if (RoseTypeFromCode(r.RoseCode) == RoseType::kFrequency)
        text +=
            IntText(static_cast<long long>(RoundHalfEven(std::clamp(v, -1e15, 1e15)))) + " data]";
      else
        text += FormatWholeOrTenth(Tagged(v)) + "]";
    }
    return text;
  }
  double dip = 0, dipDir = 0;
  PoleToPlane(plunge, azimuth, dip, dipDir);
  return OrientationText(pT, s.LineSeparator, aT, kLineKind, s.Conventions, comma) +
         "  (Pole to Plane: " +
         OrientationText(IntDegrees(dip), s.PlaneSeparator, Degrees000(dipDir), kPlaneKind,
                         s.Conventions, comma) +
         ")";
}

void TrackPlotMouse(int32_t plot, int16_t button, int16_t modifiers, float x, float y) {
  AppState& app = App();
  if (plot != app.plots.gCurrentPlot) return;
  const PlotRecord* r = app.plots.CurrentRecord();
  if (!r || x * x + y * y > 1000000.0f) return;
  app.shell.panDipAzBox = OrientationReadout(*r, app.settings, x, y);
  hook::ShowReadout(app.shell.panDipAzBox);
  if (r->PlotType == PlotType::kRose) return;

  double plunge = 0, azimuth = 0;
  OrientationAt(r->PlotType, Whole(x), Whole(y), plunge, azimuth);
  // Small-circle picking takes the mouse first and returns, so the rotation dialog gets nothing
  // while it is on.
  if (modifiers == 0 && app.analysis.gSmallCirclePick) {
    FeedSmallCircleDialog(plot, plunge, azimuth);
    return;
  }
  // The dialog itself knows which box the mouse feeds and whether it is
  // minimised; a drag with Shift turns a girdle, with Alt draws a line.
  if (modifiers == 0 && app.analysis.gRotationDialogOpen != 0)
    RotationDialog().PickFromPlot(plunge, azimuth);
  if (modifiers == kShift && button == kLeft) TurnActiveGirdle(plunge, azimuth);
}

}  // namespace tv
