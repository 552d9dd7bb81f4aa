/*
 * Copies a plot's small-circle sets into the entries a plot file holds, and back again. Reading
 * stops at the first missing set, while writing makes missing sets and also derives their
 * last-drawing fields from the entry's texts and line properties.
 */
#include "analysis/SmallCircleEntries.h"

#include <memory>
#include <string>

#include "analysis/SmallCircles.h"
#include "data/PlotRecord.h"
#include "geometry/Angles.h"
#include "geometry/Numbers.h"

namespace tv {

bool SmallCircleSetEntries(PlotRecord& record, SmallCircleEntries& sets) {
  SmallCircles& circles = SmallCirclesOf(record);
  // Sets count from 1 and the array from 0, so set 4 fills sets[3]. When a set is missing, the
  // entries before it are already overwritten.
  for (int k = 1; k <= kSmallCircleSets; ++k) {
    std::shared_ptr<SmallCircle> c = circles.Item(k);
    if (!c) return false;
    SmallCircleEntry& e = sets[static_cast<std::size_t>(k - 1)];
    e.LineColour = c->LineColour;
    e.lineStyle = c->lineStyle;
    e.LineWidth = c->LineWidth;
    e.Visible = c->Visible;
    e.LastPlotSects = c->LastPlotSects;
    e.Angle = c->Angle;
    e.AxisAz = c->AxisAz;
    e.AxisPl = c->AxisPl;
  }
  return true;
}

namespace {

double Radians(const std::string& degrees) {
  return degrees.empty() ? 0.0 : DegToRad(Tagged(degrees));
}

}  // namespace

void SetSmallCircleSetEntries(PlotRecord& record, const SmallCircleEntries& sets) {
  SmallCircles& circles = SmallCirclesOf(record);
  for (int k = 1; k <= kSmallCircleSets; ++k) {
    const std::string tag = IntText(k);
    // Earlier passes have filled positions 1 to k - 1, so one set at most is added here.
    while (circles.Count() < k)
      circles.Add("", "", "", "", std::nullopt, std::nullopt, std::nullopt, "");
    std::shared_ptr<SmallCircle> c = circles.Item(k);
    const SmallCircleEntry& e = sets[static_cast<std::size_t>(k - 1)];
    c->Tag = tag;
    c->LineColour = e.LineColour;
    c->lineStyle = e.lineStyle;
    c->LineWidth = e.LineWidth;
    c->Visible = e.Visible;
    // Taken from the entry as read, unlike the other last-drawing fields, which are derived below.
    c->LastPlotSects = e.LastPlotSects;
    c->Angle = e.Angle;
    c->AxisAz = e.AxisAz;
    c->AxisPl = e.AxisPl;
    c->LastPlotAng = static_cast<float>(Radians(e.Angle));
    c->LastPlotAz = Tagged(Radians(e.AxisAz));
    c->LastPlotPl = Tagged(Radians(e.AxisPl));
    c->LastPlotColour = e.LineColour;
    c->LastPlotStyle = e.lineStyle;
    c->LastPlotWidth = e.LineWidth;
  }
}

}  // namespace tv
