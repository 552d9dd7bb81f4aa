#pragma once
// Everything the program knows about one plot apart from its points: one
// record per plot slot. Truth fields are 16-bit, -1 for true and 0 for false,
// as plot files store them; the codes of data/DataKinds.h are 16-bit too (a
// fresh record holds 0 in each, before a plot's defaults are given).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/DataKinds.h"
#include "geometry/Table2.h"
#include "geometry/Tagged.h"

namespace tv {

class Annotations;
class SmallCircles;

inline constexpr int16_t kTrue16 = -1;
inline constexpr int16_t kFalse16 = 0;
inline constexpr int16_t TruthFlag(bool b) { return b ? kTrue16 : kFalse16; }

inline constexpr int kMaxOverlays = 20;
inline constexpr int kMaxMergedFiles = 20;
inline constexpr int kDensityNodes = 153;  // density grid nodes 0..152 each way
inline constexpr int kGirdleRows = 11;     // 0 calculated, 1..8 user, 9 mean, 10 beta axis
inline constexpr int kGirdleCells = 7;     // shown, text, plunge, azimuth, colour, style, width
inline constexpr int kFoundValues = 11;    // distinct appended values kept of each kind

struct PlotRecord {
  int32_t NumData = 0;
  int32_t NumRows = 0;
  int32_t NumAllRows = 0;
  ::tv::PrimaryDataType PrimaryDataType{};
  ::tv::SecondaryDataType SecondaryDataType{};
  int16_t SecondaryOverlay = 0;
  int16_t AnnotationsShown = kFalse16;
  std::shared_ptr<Annotations> PlotAnnotations;
  int16_t LineAppended = kFalse16;
  int16_t NumericAppended = kFalse16;
  int16_t NonNumericAppended = kFalse16;
  std::string AppNumName;
  std::string AppNonNumName;
  int16_t GroupedData = kFalse16;
  Table2<Tagged> FoundTypes{2, kFoundValues};  // (kind, k): 0 numbers, 1 texts
  Table2<double> AppendedRange{2, 2};          // (kind, 0 minimum | 1 maximum)
  Table2<double> GridValueRange{2, 5};         // (0 means | 1 sums, statistic)
  double AppendedMean = 0;
  double AppendedStdDev = 0;
  int32_t NumClassified = 0;
  ::tv::ClassifMode ClassifMode{};
  int16_t ClassifPlotType = 0;
  double MinBackgroundValue = 0;
  Table2<Tagged> ClassTable{3, 13};  // (column, row)
  std::string AxisLabel;
  // On a plot of both kinematic axes of each fault ("P & T"): the main rows,
  // from the first, its axes were made in, the P and the T axis of each fault
  // in turn; rows that joined after them are one datum each. Not in plot
  // files: a file read finds it again.
  int32_t FaultAxisRows = 0;
  std::string FabricText;
  std::string DescText;
  Table2<int16_t> Overlays{kMaxOverlays + 1, 2};  // (0,0) count; (k,0) rows, (k,1) symbol mode
  // (k): overlay k draws the secondary orientation of its points, as its
  // reading plotted them. Not in plot files: a file read finds it again.
  std::array<int16_t, kMaxOverlays + 1> OverlayBySecondary{};
  ::tv::PlotType PlotType{};
  ::tv::DataType DataType{};
  int16_t UseSecondary = kFalse16;
  ::tv::SymbolMode SymbolMode{};
  int16_t SlipArrowMode = 0;
  float MaxPointDensity = 0;
  float DensityUnit = 0;
  int16_t GridDivisions = 0;
  // 32-bit, wider than plot files store it: one node can count every datum.
  Table2<int32_t> GridCounts{kDensityNodes, kDensityNodes};
  std::array<int16_t, 9> ContourLevels{};
  int16_t NumContourLevels = 0;
  Table2<float> ShapeStats{4, 4};
  Table2<float> EigenStats{4, 4};
  float MeanPlunge = 0;
  float MeanAzimuth = 0;
  double UniformityStat = 0;
  std::array<float, 3> ResultantStats{};  // plunge, trend, variance
  int16_t StatsBoxMode = kFalse16;
  Table2<Tagged> Girdles{kGirdleCells, kGirdleRows};  // (cell, row)
  std::shared_ptr<SmallCircles> PlotSmallCircles;
  std::array<int16_t, 6> ViewOptions{};
  int16_t RoseHalf = 0;
  int16_t RoseCode = 0;
  int16_t RoseAreaWeighted = kFalse16;
  int16_t ShowScaleNumbers = kFalse16;
  int16_t ShowMeanArrow = kFalse16;
  int16_t ShowMeanArc = kFalse16;
  double OddSectorSize = 0;
  double SectorSize = 0;
  double RoseStartAz = 0;
  Table2<double> RoseScale{3, 2};
  Table2<double> RoseScaleValues{3, 2};
  Table2<double> RoseTypeStats{7, 3};
  std::string RoseScaleSpec;
  int16_t HistStyle = 0;
  int16_t SteppedSegments = 0;
  int16_t SectorFraction = 0;
  int16_t ZeroCircle = 0;
  double CircMedian = 0;
  double CircMeanDeviation = 0;
  double CircDispersion = 0;
  std::array<double, 2> MeanMoments{};
  std::array<double, 2> MeanResultantLength{};
  double KappaEstimate = 0;
  double CircSkewness = 0;
  double CircKurtosis = 0;
  int16_t BiasOption = 0;
  int16_t BiasPlunge = 0;
  int16_t BiasTrend = 0;
  int16_t BiasMinAngle = 0;
  std::array<double, 2> MeanResultantDir{};
  double CircVariance = 0;
  double CircStdDev = 0;
  std::string PlotTitle;
  std::string FilePath;
  std::string FileName;
  std::string HeaderLine;
  int16_t NumFiles = 0;
  std::array<std::string, kMaxMergedFiles + 1> FileNames;
  std::array<Tagged, 10> ColumnMap;
  int16_t ParentPlot = 0;
  int16_t LinkedToMapInfo = kFalse16;
  int16_t ChildPlot = 0;
  int16_t PointArraysFull = kFalse16;
  int16_t FirstResize = kFalse16;
  int16_t NeedsRecalc = kFalse16;
  int32_t GridDataCount = 0;
  // The net the density grid was counted on; none once the data it counted
  // have been recalculated. Not in plot files: a grid read is its file's net's.
  ::tv::PlotType GridPlotType{};
  int16_t SlipArrowOverlay = kFalse16;
  int16_t RotationOption = 0;
  int16_t DecimalSuspect = 0;
  int16_t SlotClosed = kFalse16;
  int16_t Changed = kFalse16;
};

}  // namespace tv
