#include "data/ShownPoints.h"

#include "data/DataKinds.h"
#include "data/PlotRecord.h"
#include "data/PointArrays.h"
#include "geometry/Constants.h"

namespace tv {

bool ShowsSecondarySet(const PlotRecord& r) {
  return r.UseSecondary != kFalse16 && r.SecondaryDataType != SecondaryDataType::kNone;
}

bool HoldsShownSet(const PlotRecord& r, const PointArrays& points, long long i) {
  if (!ShowsSecondarySet(r))
    return i >= 1 && i <= points.capacity() && points.gDataDip(i) != kMissing;
  return HoldsBothSets(points, i);
}

bool HoldsBothSets(const PointArrays& points, long long i) {
  return i >= 1 && i <= points.capacity() && points.gDataDip(i) != kMissing &&
         i <= points.secCapacity() && points.gSecDip(i) != kMissing && points.gSecAz(i) != kMissing;
}

}  // namespace tv
