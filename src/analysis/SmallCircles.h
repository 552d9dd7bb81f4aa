#pragma once
// The four small-circle sets of a plot: each an axis and cone angle as typed,
// its line style, and what its last drawing was, so that drawing it again in
// inverting mode erases it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "geometry/Tagged.h"
#include "platform/KeyedCollection.h"

namespace tv {

struct PlotRecord;

inline constexpr int kSmallCircleSets = 4;

class SmallCircle {
 public:
  std::string AxisPl;      // degrees, as typed
  std::string AxisAz;      // degrees or quadrant notation, as typed
  std::string Angle;       // cone angle in degrees, as typed
  std::string Tag;         // the set number, "1" to "4"
  int16_t LineColour = 7;  // palette index
  int16_t lineStyle = 2;
  int16_t LineWidth = 1;
  bool Visible = false;
  // The drawing now on the plot picture (radians).
  Tagged LastPlotPl;
  Tagged LastPlotAz;
  float LastPlotAng = 0;
  int16_t LastPlotSects = 0;
  int16_t LastPlotColour = 0;
  int16_t LastPlotStyle = 0;
  int16_t LastPlotWidth = 0;
};

class SmallCircles {
 public:
  // Makes a set and adds it under `key`, or under its Tag when the key is
  // empty. Null, and nothing added, when that key is already present.
  std::shared_ptr<SmallCircle> Add(const std::string& AxisPl, const std::string& AxisAz,
                                   const std::string& Angle, const std::string& Tag,
                                   std::optional<int16_t> LineColour,
                                   std::optional<int16_t> lineStyle,
                                   std::optional<int16_t> LineWidth, const std::string& key);
  std::shared_ptr<SmallCircle> Item(int32_t position) const { return sets_.Item(position); }
  std::shared_ptr<SmallCircle> Item(const std::string& key) const { return sets_.Item(key); }
  int32_t Count() const { return sets_.Count(); }
  bool Remove(int32_t position) { return sets_.Remove(position); }
  bool Remove(const std::string& key) { return sets_.Remove(key); }
  auto begin() const { return sets_.begin(); }
  auto end() const { return sets_.end(); }

 private:
  KeyedCollection<SmallCircle> sets_;
};

// The plot's small-circle sets, made empty on first use.
SmallCircles& SmallCirclesOf(PlotRecord& record);

}  // namespace tv
