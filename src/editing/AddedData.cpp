/*
 * Adds a single measurement to the current plot, and turns typed girdle text into a stored pole.
 * AddStereoPointData first asks its questions and checks the limits, and may return there with the
 * record untouched; then it breaks links and raises counters, and only then calls StoreDataPoint,
 * whose out-of-memory result takes the counters back down. ParseGirdleTextBox splits and parses
 * the text before it writes a pole to the Girdles table, so refused text leaves the row as it was.
 */
#include "editing/AddedData.h"

#include <algorithm>
#include <cstdint>

#include "AppState.h"
#include "Hooks.h"
#include "data/LineParser.h"
#include "data/PointStore.h"
#include "data/ShownPoints.h"
#include "geometry/Angles.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "geometry/TextFields.h"
#include "platform/MessageBoxes.h"
#include "stereonet/DataPoints.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";

bool Set(int16_t flag) { return flag != kFalse16; }

bool AskToBreakLink(const std::string& text) {
  return ShowMessage("", text, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
}

std::string KinematicQuestion(const std::string& label) {
  std::string text = "If you manually add points to this plot of kinematic axes ";
  text += "you will break its link to the parent fault data plot.";
  if (label == kBothAxesLabel) {
    text += kCrLf;
    text += "The P & T data will then be treated as a ";
    text += "single dataset of lines.";
  }
  text += kCrLf;
  text += "Continue and add the new data point?";
  return text;
}

void ShowPlotFull() {
  ShowMessage(kVersionTitle,
              "This plot already contains the maximum no. of data allowed by your memory "
              "configuration. You cannot add any more data.",
              MsgIcon::Critical, MsgButtons::Ok);
}

}  // namespace

void AddStereoPointData(const std::string& dipText, const std::string& azText) {
  AppState& app = App();
  PlotStore& store = app.plots;
  const int32_t plot = store.gCurrentPlot;
  if (plot < 1 || !store.IsSlot(plot)) return;
  PlotRecord& r = store.gPlotData(plot);

  // Both questions come before anything changes, so that a No to the second
  // leaves the GIS link as it was.
  const bool linked = Set(r.LinkedToMapInfo);
  if (linked && !AskToBreakLink(std::string("If you manually add points to this plot you will "
                                            "break its link to the MapInfo Table") +
                                kCrLf + "Continue and add the new data point?"))
    return;
  const bool kinematic = !r.AxisLabel.empty();
  if (kinematic && !AskToBreakLink(KinematicQuestion(r.AxisLabel))) return;

  // Overlays(0, 0) counts the overlays and Overlays(k, 0) the rows of overlay k. With three
  // overlays and 32767 rows in the third, the point is refused, because the 16-bit increment below
  // could not hold 32768.
  const int16_t overlays = std::clamp<int16_t>(r.Overlays(0, 0), 0, kMaxOverlays);
  // The point joins the last overlay, whose rows are counted in 16 bits: one
  // that counts all it can takes no more, as a plot of twenty overlays.
  if (overlays >= kMaxOverlays || (overlays > 0 && r.Overlays(overlays, 0) >= INT16_MAX)) {
    ShowMessage("", "You can't overlay any more points on this plot", MsgIcon::None,
                MsgButtons::Ok);
    return;
  }
  if (Set(r.PointArraysFull)) {
    ShowPlotFull();
    return;
  }

  if (linked) {
    r.LinkedToMapInfo = kFalse16;
    hook::DropPlotLink(plot);
  }
  if (kinematic) {
    // Taken while the label and FaultAxisRows still stand: both are cleared next, and the recount
    // below applies just to a plot that counted faults until now.
    const bool faults = CountsFaults(r);
    r.AxisLabel.clear();
    r.FaultAxisRows = 0;
    // Each axis drawn is a datum now, the lone axis of a fault too.
    if (faults)
      r.NumData =
          store.HasPointArrays(plot) ? CountDrawnMainPoints(r, store.Points(plot)) : r.NumRows;
  }

  // A point for an overlay raises that overlay's row count and leaves NumData and NumRows, the
  // counts of the main data, alone.
  if (overlays > 0) {
    r.SecondaryOverlay = 0;
    r.Overlays(overlays, 1) = 3;
    r.Overlays(overlays, 0) = static_cast<int16_t>(r.Overlays(overlays, 0) + 1);
    app.settings.gPrimaryDataType = PrimaryDataType::kLines;
    app.settings.gSecondaryDataType = SecondaryDataType::kNone;
  } else {
    ++r.NumData;
    ++r.NumRows;
    r.Changed = kTrue16;
  }

  ParsedLine values;
  values.dip = dipText;
  values.azimuth = azText;
  const bool secondary = overlays == 0 && Set(r.UseSecondary);
  // One orientation was supplied, so on a plot that uses secondary data it fills the secondary
  // fields as well.
  if (secondary) {
    values.secondDip = dipText;
    values.secondAzimuth = azText;
  }
  values.appNumber = Set(r.NumericAppended) ? "E" : kNotCarried;
  // A carried text is stored as it comes: the new point's is empty, not "E".
  values.appText = Set(r.NonNumericAppended) ? "" : kNotCarried;
  values.appLinePlunge = kNotCarried;
  PrimaryDataType primary = overlays > 0 ? PrimaryDataType::kLines : r.PrimaryDataType;
  SecondaryDataType secondaryType = r.SecondaryDataType;
  // The store is given the row count from before the point. NumAllRows itself rises only after
  // success, so the failure branch need not lower it: 40 rows stay 40, or become 41.
  int32_t row = r.NumAllRows;
  bool outOfMemory = false, badLine = false, badNumber = false;
  StoreDataPoint(row, values, primary, secondaryType, secondary, outOfMemory, badLine, badNumber);

  PlotRecord& after = store.gPlotData(plot);
  if (outOfMemory) {
    if (overlays > 0) {
      // Takes back the increment made before the store. If the last of three overlays held no rows
      // until now, it falls from 1 to 0 and the overlay count drops to 2.
      const int16_t left = static_cast<int16_t>(after.Overlays(overlays, 0) - 1);
      after.Overlays(overlays, 0) = left;
      if (left <= 0) {
        after.Overlays(overlays, 0) = 0;
        after.Overlays(0, 0) = static_cast<int16_t>(overlays - 1);
        hook::SetToolbarButtons();
      }
    } else {
      --after.NumData;
      --after.NumRows;
    }
    // The plot can hold no more: say so rather than dropping the click silently.
    after.PointArraysFull = kTrue16;
    ShowPlotFull();
    return;
  }
  ++after.NumAllRows;
  if (Surface* picture = PlotPicture(plot)) PlotDataPoint(*picture, plot, after.NumAllRows, false);
  // Just the new point has been drawn; results computed from the earlier data are marked as out of
  // date.
  after.NeedsRecalc = kTrue16;
  hook::SetCountLabel(plot, IntText(after.NumData));
}

void ParseGirdleTextBox(std::string& text, int16_t n) {
  AppState& app = App();
  PlotStore& store = app.plots;
  const int32_t plot = store.gCurrentPlot;
  if (plot < 1 || !store.IsSlot(plot) || n < 0 || n >= kGirdleRows) return;
  const Settings& s = app.settings;
  int16_t convention = 0, trendFirst = 0, quadrant = 0;
  DecodeConvention(s.Conventions, convention, trendFirst, quadrant);

  // For text of blanks alone the search gives npos, and erasing npos characters empties the
  // string, so it takes the clearing branch below.
  text.erase(0, text.find_first_not_of(' '));
  if (text.empty()) {
    PlotRecord& r = store.gPlotData(plot);
    r.Girdles(1, n) = Tagged(std::string());
    r.Girdles(2, n) = Tagged(0.0f);
    r.Girdles(3, n) = Tagged(0.0f);
    return;
  }

  int32_t pos = 1;
  std::string dip = NextToken(pos, text, s.PlaneSeparator);
  // A token equal to the whole text means that the separator was not found. With "/" set and
  // "45-120" typed, the first try returns all of it and the second, from position 1 again, returns
  // "45".
  if (dip == text) {
    pos = 1;
    dip = NextToken(pos, text, "/\\-,");
    if (dip == text) {
      ShowMessage(kVersionTitle,
                  "Can't recognize the character used to separate the dip angle from the "
                  "direction in the textbox of girdle #" +
                      IntText(n) + kCrLf +
                      "Either retype the textbox entry or reset the Separator Symbol in the File "
                      "Format dialog box.",
                  MsgIcon::Exclamation, MsgButtons::Ok);
      text = kGirdleTextError;
      return;
    }
  }
  // The direction starts one character after the dip: "45/120" gives offset 3 and "120".
  std::string direction = text.substr(std::min<std::size_t>(dip.size() + 1, text.size()));
  std::string third;
  int status = 0;
  ParseOrientationFields(dip, direction, third, convention, quadrant, " ", status,
                         DecimalIsComma());
  if (status != 0) {
    ShowMessage(kVersionTitle,
                "The text in the text box of Girdle #" + IntText(n) +
                    " is not a recognizable orientation using the currently set orientation "
                    "conventions." +
                    kCrLf + "Please check and re-enter the value",
                MsgIcon::Exclamation, MsgButtons::Ok);
    text = kGirdleTextError;
    return;
  }
  double plunge = 0, trend = 0;
  PlaneToPole(DegTextToRad(dip), DegTextToRad(direction), plunge, trend);
  PlotRecord& r = store.gPlotData(plot);
  // The row holds the pole in radians, not the plane: a dip of 30 degrees is stored as a plunge of
  // 60 degrees, about 1.047.
  r.Girdles(2, n) = Tagged(static_cast<float>(plunge));
  r.Girdles(3, n) = Tagged(static_cast<float>(trend));
  for (int16_t f = 0; f < 3; ++f) r.Girdles(4 + f, n) = Tagged(s.gGirdleStyles(f, n));
}

}  // namespace tv
