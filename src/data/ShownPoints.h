#pragma once
// The points of a plot that count: those its net draws. Every count and
// every calculation over a plot's points (statistics, densities, roses,
// rotation, derived plots, classes, the GIS link's selections, the texts
// printed and copied) takes exactly these, and asks here.
//
// A plot's main points (1..NumRows) are drawn by the set the plot shows. The
// points of its overlays, numbered after them, are drawn by what their own
// overlay draws, whatever the main points show: the shown-set questions are
// a main point's, and a point beyond NumRows is never one.
#include <cstdint>
#include <vector>

#include "data/PointArrays.h"
#include "geometry/Constants.h"

namespace tv {

class WorkerPool;
struct PlotRecord;

// Whether the plot shows the secondary orientations of its main points.
bool ShowsSecondarySet(const PlotRecord& r);

// Whether main point i holds the set its plot shows: it is a datum (its dip
// is not the missing mark) and, where the plot shows its secondary set, it
// has a secondary orientation. A point without is kept with what it holds,
// but neither drawn nor counted. False for any i that is not a main point.
bool MainPointHoldsShownSet(const PlotRecord& r, const PointArrays& points, long long i);

// The same question for a pass over the main points in their own order,
// which reads their arrays anyway: the plot-wide part is asked once, when
// this is made, and each point's answer is then read where it stands, as
// the point's own values are. Valid while the plot's description and the
// arrays' sizes stay as they were.
class ShownInOrder {
 public:
  ShownInOrder(const PlotRecord& r, const PointArrays& points);
  bool Holds(long long i) const {
    if (i < 1 || i > last_ || points_->gDataDip(i) == kMissing) return false;
    return !secondary_ || (points_->gSecDip(i) != kMissing && points_->gSecAz(i) != kMissing);
  }

 private:
  const PointArrays* points_;
  bool secondary_;
  int32_t last_;
};

// The same question of the main points first..last, for a pass that asks it
// out of their order (a grid's rows, sorted by place): the plot-wide part is
// asked once, when this is made (a pass over the points, side by side on
// `pool` when given), and each point's answer is then one read of a bit, in
// memory a sixty-fourth of the arrays'. Valid while the plot's points and
// description stay as they were.
class ShownMainPoints {
 public:
  ShownMainPoints(const PlotRecord& r, const PointArrays& points, int32_t first = 1,
                  int32_t last = INT32_MAX, WorkerPool* pool = nullptr);
  bool Holds(long long i) const {
    if (i < first_ || i > last_) return false;
    const auto k = static_cast<uint64_t>(i - base_);
    return (bits_[k >> 6] >> (k & 63) & 1) != 0;
  }

 private:
  int64_t first_ = 1, last_ = 0, base_ = 0;
  std::vector<uint64_t> bits_;
};

// Whether point i holds both its orientations, primary and secondary, as a
// point must to give a P and a T axis or the line two planes meet in.
bool HoldsBothSets(const PointArrays& points, long long i);

// The tag of a plot of both kinematic axes of each fault on one net: its
// points come in pairs, 2k - 1 the P axis and 2k the T axis of fault k, as far
// as its FaultAxisRows, and its count of data counts faults, one while either
// of its axes is drawn; a row that joined it after them counts once.
inline constexpr const char* kBothAxesLabel = "P & T";
bool CountsFaults(const PlotRecord& r);

// The main rows of a plot that hold the axes of its faults in pairs: none on
// a plot that does not count faults.
int32_t PairedAxisRows(const PlotRecord& r);

// For a plot of both axes read whole from a plot file, which keeps its count
// of data but not its pairs: the rows its axes were made in, those that give
// the count the file holds. Where rows that joined it later are gone, the
// count holds for more than one choice; the pairs are then taken as far as
// rows drawn like P and T axes (the P axis pointing down, the T axis up)
// reach, and so for a count no choice gives.
int32_t FindFaultAxisRows(const PlotRecord& r, const PointArrays& points);

// How many grid rows, from the first, the points drawn from a plot's main set
// can stand on once the grid is sorted (drawn points first): every main row
// of a plot that counts faults, the count of data of any other. Whatever reads
// the rows a plot draws (selection, densities) reads this far, and passes
// over the rows that draw nothing.
int32_t DrawnRowBound(const PlotRecord& r);

// By how much a plot's count of data changes when main point i, drawn before
// or not, is drawn now or not (its arrays already changed): by one point on
// most plots; on a plot that counts faults only when its fault's other axis
// is not drawn.
int32_t DataCountStep(const PlotRecord& r, const PointArrays& points, long long i, bool before,
                      bool now);
// How many of a plot's main points it draws now.
int32_t CountDrawnMainPoints(const PlotRecord& r, const PointArrays& points);

}  // namespace tv
