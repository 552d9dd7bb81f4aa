/*
 * Draws one box per class from the highest down, each with its label, in the colours and fills the
 * petal bands use. If the key runs past the bottom of the legend picture, the picture is grown
 * through a hook and the loop starts over from the saved text position. gRoseFlags[3] marks that
 * second pass, and the record and surface are looked up afresh for it.
 */
#include "rose/RoseClassKey.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AppState.h"
#include "Hooks.h"
#include "platform/Surface.h"
#include "rose/RoseClasses.h"
#include "rose/RoseCode.h"
#include "rose/RoseDrawing.h"

namespace tv {

namespace {

constexpr double kBoxWidth = 120;
constexpr double kRowHeight = 70;
constexpr double kRowPitch = 85;
constexpr double kLabelGap = 15;
constexpr double kLabelRise = 5;
constexpr double kPrinterLeft = 1150;
constexpr int32_t kGrowth = 500;
constexpr int32_t kLargeGrowth = 800;

// Holds the fill and line width only; the text position is put back separately from x0 and y0.
struct SavedFill {
  int16_t style;
  Rgb colour;
  int16_t width;
  void Restore(Surface& s) const {
    s.SetFillStyle(style);
    s.SetFillColor(colour);
    s.SetDrawWidth(width);
  }
};

}  // namespace

void DrawRoseClassKey(Surface& legendPicture) {
  AppState& app = App();
  RoseState& rose = app.rose;
  for (;;) {
    const PlotRecord* record = app.plots.CurrentRecord();
    if (!record) return;
    const PlotRecord& r = *record;
    const RoseClasses classes = ReadRoseClasses(ClassifModeFromCode(r.RoseCode), r.ClassTable);
    if (classes.kind == RoseClasses::Kind::None) return;
    const bool names = classes.kind == RoseClasses::Kind::TypeNames;
    Surface* target = RoseSurface(&legendPicture, 2, true);
    if (!target) return;
    Surface& s = *target;
    const double x0 =
        app.stereonet.gPrinting ? kPrinterLeft + app.stereonet.printedLegendShiftX : 0;
    const double y0 = static_cast<double>(WholeUnits(s.CurrentY()));
    const SavedFill saved{s.FillStyle(), s.FillColor(), s.DrawWidth()};
    s.SetDrawWidth(1);

    const int n = classes.base;
    auto limit = [&](int row) { return r.ClassTable(classes.column, row).text(); };
    const bool upper = !names && classes.excess > 1;
    const bool lower = classes.excess == 1 || classes.excess == 3;
    const int boxes = n + (upper ? 1 : 0) + (lower ? 1 : 0);
    const bool stepped = r.SteppedSegments != kFalse16;
    // Stepped boxes shrink by this much per row, like the bands. Five ranges with both excess
    // classes make 7 boxes and a step of 10, so the heights run 70, 60, 50 down to 10.
    const double step =
        stepped && boxes > 0 ? static_cast<double>(WholeUnits(kRowHeight / boxes)) : 0;
    const double bottom = std::fabs(legendPicture.ScaleHeight());

    const double x = x0;
    double y = y0 - 10, h = kRowHeight;
    double lowest = y;  // the bottom of the lowest box
    auto box = [&](int row, const std::string& label) {
      s.SetFillStyle(RowFillStyle(row));
      s.SetFillColor(RowColour(row));
      s.Box(x, y, x + kBoxWidth, y - h, kBlack);
      lowest = std::min(lowest, y - h);
      s.SetCurrentX(x + kBoxWidth + kLabelGap);
      // A shorter box has its centre nearer its top, so the label rises by half the lost height
      // and stays level with the box.
      s.SetCurrentY(y + kLabelRise + (stepped ? (kRowHeight - h) / 2 : 0));
      s.Print(label);
    };

    if (upper) {
      // Rows follow the class numbers of RoseClassOf: the low or other class is 1, regular class k
      // is k + 1 and the high class is n + 2. A change there must be made here too, or key and
      // petals differ.
      box(n + kRoseClassRowBase + 2, "> " + limit(11));
      y -= kRowPitch;
      h = kRowHeight - step;
    }
    bool overflow = false;
    for (int k = n; k >= 1; --k) {
      // The highest range ends at the top limit in row 11, not at row k + 1: three ranges read
      // limits 1-2, 2-3 and 3-11.
      box(k + kRoseClassRowBase + 1,
          names ? r.ClassTable(2, k).text() : limit(k) + "-" + limit(k == n ? 11 : k + 1));
      h -= step;
      y = stepped ? static_cast<double>(WholeUnits(y - kRowHeight - (kRowHeight - h) / 2 - 15))
                  : y - kRowPitch;
      if (std::fabs(y) > bottom) overflow = true;
    }
    if (lower) box(kRoseClassRowBase + 1, names ? "Other data" : "< " + limit(1));

    const bool textBelow = std::fabs(s.CurrentY()) > bottom;
    // A print only measured leaves the window's picture as it is.
    if ((overflow || textBelow) && rose.gRoseFlags[3] == kFalse16 && !app.stereonet.printTrial) {
      hook::GrowLegendPicture(app.plots.gCurrentPlot,
                              overflow && textBelow ? kLargeGrowth : kGrowth);
      // Set before starting over, so that the second pass ends below even if the key still does
      // not fit.
      rose.gRoseFlags[3] = kTrue16;
      saved.Restore(s);
      s.SetCurrentX(x0);
      s.SetCurrentY(y0);
      continue;
    }
    rose.gRoseFlags[3] = kFalse16;
    saved.Restore(s);
    // What the legend writes next starts below the last box as well as below
    // the last label: a label is shorter than its box.
    const double below = lowest - (kRowPitch - kRowHeight);
    if (s.CurrentY() > below) s.SetCurrentY(below);
    s.SetCurrentX(x0);
    return;
  }
}

}  // namespace tv
