/*
 * Creates small-circle sets from typed texts and optional line properties, and gives a plot record
 * its collection when it has none yet.
 */
#include "analysis/SmallCircles.h"

#include "data/PlotRecord.h"

namespace tv {

std::shared_ptr<SmallCircle> SmallCircles::Add(const std::string& AxisPl, const std::string& AxisAz,
                                               const std::string& Angle, const std::string& Tag,
                                               std::optional<int16_t> LineColour,
                                               std::optional<int16_t> lineStyle,
                                               std::optional<int16_t> LineWidth,
                                               const std::string& key) {
  auto set = std::make_shared<SmallCircle>();
  set->AxisPl = AxisPl;
  set->AxisAz = AxisAz;
  set->Angle = Angle;
  set->Tag = Tag;
  // An absent property keeps the default from the class: colour 7, style 2 or width 1.
  if (LineColour) set->LineColour = *LineColour;
  if (lineStyle) set->lineStyle = *lineStyle;
  if (LineWidth) set->LineWidth = *LineWidth;
  return sets_.Add(set, key.empty() ? Tag : key) ? set : nullptr;
}

SmallCircles& SmallCirclesOf(PlotRecord& record) {
  // The reference returned points into the record's shared collection, so it must not outlive that
  // collection.
  if (!record.PlotSmallCircles) record.PlotSmallCircles = std::make_shared<SmallCircles>();
  return *record.PlotSmallCircles;
}

}  // namespace tv
