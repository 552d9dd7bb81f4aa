#pragma once
// The points of a plot that count: those its net draws. Every count and
// every calculation over a plot's points (statistics, densities, roses,
// rotation, derived plots, classes, the GIS link's selections, the texts
// printed and copied) takes exactly these, and asks here.
#include <cstdint>

namespace tv {

class PointArrays;
struct PlotRecord;

// Whether the plot shows the secondary orientations of its main points.
bool ShowsSecondarySet(const PlotRecord& r);

// Whether main point i holds the set its plot shows: it is a datum (its dip
// is not the missing mark) and, where the plot shows its secondary set, it
// has a secondary orientation. A point without is kept with what it holds,
// but neither drawn nor counted.
bool HoldsShownSet(const PlotRecord& r, const PointArrays& points, long long i);

// Whether point i holds both its orientations, primary and secondary, as a
// point must to give a P and a T axis or the line two planes meet in.
bool HoldsBothSets(const PointArrays& points, long long i);

}  // namespace tv
