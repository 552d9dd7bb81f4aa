#pragma once
// The items of the binary plot file, written from and read into plain values,
// without the program-wide state: PlotFile.cpp gathers what a plot holds and
// puts back what a file gave.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataGrid.h"
#include "data/PlotFile.h"
#include "data/PlotRecord.h"
#include "data/PointArrays.h"
#include "geometry/Tagged.h"

namespace tv {

class BinaryWriter;
class BinaryReader;
class WorkerPool;

// Gridded values in file order: for each node (a, b), a and then b from 0 to
// 152, the mean and then the sum.
inline constexpr std::size_t kGridValueCount =
    static_cast<std::size_t>(kDensityNodes) * kDensityNodes * 2;

// Everything a plot file is written from.
struct PlotFileSource {
  PlotFileSource(const PlotRecord& r, const PointArrays& p, const DataGrid& g)
      : record(r), points(p), grid(g) {}
  const PlotRecord& record;
  const PointArrays& points;
  const DataGrid& grid;
  int16_t gridValueKind = 0;
  std::vector<double> gridValues;  // kGridValueCount, file order
  PlotPlacement placement;
  std::vector<AnnotationEntry> annotations;
  SmallCircleEntries circles;
  int threads = 1;  // making the grid rows' texts; 0: one per core
  // Told now and then on the writing thread how far the points and rows are
  // written, done of all.
  std::function<void(int64_t, int64_t)> progress;
};

// A value the file cannot hold (a text over 32767 characters, a number outside
// 16 bits, a data grid shorter than the points): the write stops.
class PlotFileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes items 1 to 32; throws PlotFileWriteError.
void WritePlotItems(BinaryWriter& out, const PlotFileSource& source);

// The settings of the run that reading an older file falls back on.
struct PlotReadContext {
  int16_t conventions = 1;
  std::string lineSeparator = "-";
  bool decimalIsComma = false;
  Tagged lastNumericClasses;  // the last-used class counts
  Tagged lastTypeClasses;
  std::string roseScaleType = "tickauto";
  int16_t roseSectorFraction = 100;
  int16_t zeroCircle = 0;
  // Shown when a file older than 9.0 holds the rose type that no longer exists.
  std::function<void()> oldRoseTypeNotice;
  int threads = 1;             // reading the grid rows; 0: one per core
  WorkerPool* pool = nullptr;  // those threads, when the caller has them already
  // Told now and then on the reading thread how far the grid rows are read,
  // done of all.
  std::function<void(int64_t, int64_t)> progress;
};

// What a file gave. `record` starts as a copy of the plot's record, so that the
// fields an older file lacks keep their values.
struct PlotFileContents {
  std::string version;
  PlotRecord record;
  PointArrays points;
  DataGrid grid;
  bool hasGridValues = false;  // version 9.4 on
  int16_t gridValueKind = 0;
  std::vector<double> gridValues;  // file order
  bool hasPlacement = false;       // above 7.0
  PlotPlacementChange placement;
  bool hasMarks = false;  // annotations and small circles: 8.0 on
  std::vector<AnnotationEntry> annotations;
  SmallCircleEntries circles;
};

enum class PlotReadResult {
  Read,     // to the end
  Refused,  // not a plot file, or older than 7.0: version is "Error"
  Failed    // damaged, truncated or beyond the program's limits
};

// Reads items 1 to 32 from the start of a file. Every count and length is
// weighed against what the file has left before anything is made of it.
PlotReadResult ReadPlotItems(BinaryReader& in, const PlotReadContext& context,
                             PlotFileContents& out);

// The version number of a version text: its leading decimal number, 0 for none.
double PlotFileVersionNumber(const std::string& version);

}  // namespace tv
