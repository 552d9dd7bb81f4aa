#pragma once
// A plot's annotations as plot files hold them, and back.
#include <vector>

#include "data/PlotFile.h"

namespace tv {

struct PlotRecord;

// The plot's annotations in collection order (an empty collection is made
// where the plot has none).
std::vector<AnnotationEntry> AnnotationEntries(PlotRecord& record);

// Adds annotations read from a file after those the plot has, each under its
// tag. A tag already in use (two annotations saved with the same number, or
// tags that were not numbers) gets the lowest number not in use, so that no
// annotation is lost. A line annotation's nodes are those stored, no more.
void AddAnnotationEntries(PlotRecord& record, const std::vector<AnnotationEntry>& entries);

}  // namespace tv
