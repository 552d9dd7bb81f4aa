// Writing the items of a binary plot file in their order and widths.
#include <algorithm>
#include <climits>
#include <cmath>

#include "data/PlotFileCodec.h"
#include "geometry/Numbers.h"
#include "platform/BinaryStreams.h"

namespace tv {

namespace {

constexpr std::size_t kMaxCountedText = 32767;

// Type codes of tagged values.
enum TagCode : int16_t {
  kTagEmpty = 0,
  kTagInt16 = 2,
  kTagInt32 = 3,
  kTagSingle = 4,
  kTagDouble = 5,
  kTagText = 8,
  kTagTruth = 11
};

class ItemWriter {
 public:
  explicit ItemWriter(BinaryWriter& out) : out_(out) {}

  void I16(int16_t v) { out_.I16(v); }
  void I32(int32_t v) { out_.I32(v); }
  void F32(float v) { out_.F32(v); }
  // A 64-bit field stored in a 32-bit one: the nearest float.
  void F32(double v) { out_.F32(static_cast<float>(v)); }
  void F64(double v) { out_.F64(v); }

  void PutCountedString(const std::string& text) {
    if (text.size() > kMaxCountedText)
      throw PlotFileWriteError("a text of more than 32767 characters");
    out_.I16(static_cast<int16_t>(text.size()));
    out_.Bytes(text);
  }

  void Tag(const Tagged& v) {
    switch (v.kind()) {
      case Tagged::Kind::Empty:
        out_.I16(kTagEmpty);
        break;
      case Tagged::Kind::Int16:
        out_.I16(kTagInt16);
        out_.I16(v.i16());
        break;
      case Tagged::Kind::Int32:
        out_.I16(kTagInt32);
        out_.I32(v.i32());
        break;
      case Tagged::Kind::Single:
        out_.I16(kTagSingle);
        out_.F32(v.f32());
        break;
      case Tagged::Kind::Double:
        out_.I16(kTagDouble);
        out_.F64(v.f64());
        break;
      case Tagged::Kind::Truth:
        out_.I16(kTagTruth);
        out_.I16(v.truth() ? kTrue16 : kFalse16);
        break;
      case Tagged::Kind::Text:
        out_.I16(kTagText);
        PutCountedString(v.str());
        break;
    }
  }

  template <typename T>
  void Table(const Table2<T>& t, int a0, int a1, int b0, int b1) {
    for (int a = a0; a <= a1; ++a)
      for (int b = b0; b <= b1; ++b) Put(t(a, b));
  }

  void Text(std::string_view fixed) { out_.Bytes(fixed); }

 private:
  void Put(int16_t v) { I16(v); }
  void Put(float v) { F32(v); }
  void Put(double v) { F64(v); }
  void Put(const Tagged& v) { Tag(v); }

  BinaryWriter& out_;
};

bool GridCountsFit16(const PlotRecord& r, int16_t divisions) {
  const int last = std::min<int>(divisions + 2, kDensityNodes - 1);
  for (int a = 0; a <= last; ++a)
    for (int b = 0; b <= last; ++b)
      if (r.GridCounts(a, b) < INT16_MIN || r.GridCounts(a, b) > INT16_MAX) return false;
  return true;
}

// The nearest 16-bit whole number, 0 for a value that is not a number. Only
// for fields whose exact value nothing relies on: the rose total that older
// versions read, and annotation tags, which reading makes unique again. A plot
// that opened is thus always saved again.
int16_t Nearest16(double v) {
  if (std::isnan(v)) return 0;
  return *RoundToInt16(std::clamp(v, double{INT16_MIN}, double{INT16_MAX}));
}

// A window placed beyond 32 bits of twips (a stored place far off screen, made
// larger by the screen's pixel size) is kept at the edge of the range.
int32_t Twips(double v) {
  if (std::isnan(v)) return 0;
  return *RoundToInt32(std::clamp(v, double{INT32_MIN}, double{INT32_MAX}));
}

// The rose type as files before 9.0 numbered it.
int16_t OlderRoseType(int16_t code) {
  switch (code) {
    case 0:
    case 1:
      return code;
    case 2:
      return 3;
    case 3:
      return 4;
    default:
      return 0;
  }
}

void WritePoint(ItemWriter& w, const PlotRecord& r, const PointArrays& pts, int32_t i,
                bool overlay) {
  w.I32(pts.gDataDip(i));
  w.I32(pts.gDataAz(i));
  w.I32(pts.gPointDensityClass(i));
  w.I32(pts.gPointGridRow(i));
  w.PutCountedString(pts.gPointSymbol(i));
  if (r.SecondaryDataType != 0) {
    w.I32(pts.gSecDip(i));
    w.I32(pts.gSecAz(i));
  }
  if (overlay) return;  // overlay points carry no appended values
  if (r.LineAppended != 0) {
    w.I32(pts.gAppLineDip(i));
    w.I32(pts.gAppLineAz(i));
  }
  if (r.NumericAppended != 0) w.F32(pts.gAppNumValue(i));
  if (r.NonNumericAppended != 0) w.PutCountedString(pts.gAppNonNumValue(i));
}

void WriteGirdleRow(ItemWriter& w, const PlotRecord& r, int row) {
  for (int c = 0; c < kGirdleCells; ++c) w.Tag(r.Girdles(c, row));
}

}  // namespace

void WritePlotItems(BinaryWriter& out, const PlotFileSource& src) {
  const PlotRecord& r = src.record;
  const PointArrays& pts = src.points;
  ItemWriter w(out);

  // Items 1 to 6: header and record header.
  w.Text("bin");
  w.Text(kPlotFileVersion);
  w.I32(r.NumData);
  w.I32(r.NumRows);
  w.I32(r.NumAllRows);
  for (int16_t v : {r.PrimaryDataType, r.SecondaryDataType, r.UseSecondary, r.SecondaryOverlay,
                    r.AnnotationsShown, r.LineAppended, r.NumericAppended, r.NonNumericAppended})
    w.I16(v);
  w.PutCountedString(r.AxisLabel);
  w.PutCountedString(r.FabricText);
  w.PutCountedString(r.DescText);
  for (int16_t v : {r.PlotType, r.DataType, r.SymbolMode, r.SlipArrowMode}) w.I16(v);

  // Items 7 to 9: the main points, then the overlays' points numbered on.
  for (int32_t i = 1; i <= r.NumRows; ++i) WritePoint(w, r, pts, i, false);
  const int16_t overlays = r.Overlays(0, 0);
  w.I16(overlays);
  w.I16(r.Overlays(0, 1));
  int32_t next = r.NumRows;
  for (int k = 1; k <= overlays; ++k) {
    const int16_t rows = r.Overlays(k, 0);
    w.I16(rows);
    w.I16(r.Overlays(k, 1));
    for (int32_t i = 0; i < rows; ++i) WritePoint(w, r, pts, ++next, true);
  }

  // Item 10: the data grid without its heading row.
  if (src.grid.Rows() < static_cast<long long>(r.NumAllRows) + 1 ||
      src.grid.Cols() < DataGrid::kColumns)
    throw PlotFileWriteError("a data grid with fewer rows than points");
  for (int32_t row = 1; row <= r.NumAllRows; ++row)
    for (int32_t c = 0; c < DataGrid::kColumns; ++c) w.PutCountedString(src.grid.TextMatrix(row, c));

  // Items 11 to 13: densities and orientation statistics.
  w.F32(r.MaxPointDensity);
  w.F32(r.DensityUnit);
  w.I32(r.GridDataCount);
  // A count beyond the file's 16 bits is not cut short: the grid is written as
  // not yet counted, and the plot counts it again when it is opened.
  int16_t divisions = r.GridDivisions;
  if (divisions > 0 && !GridCountsFit16(r, divisions)) divisions = 0;
  w.I16(divisions);
  w.I16(r.NumContourLevels);
  if (divisions > 0) {
    if (divisions + 2 >= kDensityNodes)
      throw PlotFileWriteError("a density grid larger than the file can hold");
    for (int a = 0; a <= divisions + 2; ++a)
      for (int b = 0; b <= divisions + 2; ++b) w.I16(static_cast<int16_t>(r.GridCounts(a, b)));
  }
  for (int16_t level : r.ContourLevels) w.I16(level);
  w.Table(r.EigenStats, 1, 3, 0, 3);
  w.F32(r.ResultantStats[2]);
  w.F32(r.MeanResultantLength[0]);
  w.F32(r.MeanPlunge);
  w.F32(r.MeanAzimuth);

  // Item 14: girdle rows 0 to 5 and 9.
  for (int row = 0; row <= 5; ++row) WriteGirdleRow(w, r, row);
  WriteGirdleRow(w, r, 9);

  // Items 15 to 18: the rose, in the 32-bit forms older versions read.
  w.I16(r.RoseHalf);
  w.I16(OlderRoseType(r.RoseCode));
  w.I16(r.RoseAreaWeighted);
  w.I16(r.ShowScaleNumbers);
  w.I16(r.ShowMeanArrow);
  w.I16(r.ShowMeanArc);
  w.F32(r.SectorSize);
  w.F32(r.RoseStartAz);
  w.F32(r.RoseScale(0, 0));
  w.F32(r.RoseScaleValues(0, 0));
  w.I16(r.BiasOption);
  const double total = r.RoseTypeStats(1, 0);
  w.I16(total > 32000 ? int16_t{32000} : Nearest16(total));
  w.F32(total);
  w.I16(r.BiasPlunge);
  w.I16(r.BiasTrend);
  w.I16(r.BiasMinAngle);
  w.F32(r.MeanResultantDir[0]);
  w.F32(r.CircVariance);
  w.F32(r.CircStdDev);

  // Item 19: the window.
  w.I32(src.placement.state);
  w.I32(Twips(src.placement.top));
  w.I32(Twips(src.placement.left));
  w.I32(Twips(src.placement.width));
  w.I32(Twips(src.placement.height));

  // Items 20 and 21.
  w.F32(r.ResultantStats[0]);
  w.F32(r.ResultantStats[1]);
  w.F64(r.UniformityStat);
  w.I16(r.StatsBoxMode);
  w.Table(r.ShapeStats, 1, 3, 0, 3);
  WriteGirdleRow(w, r, 10);

  // Item 22: annotations.
  if (src.annotations.size() > static_cast<std::size_t>(INT32_MAX))
    throw PlotFileWriteError("too many annotations");
  w.I32(static_cast<int32_t>(src.annotations.size()));
  for (const AnnotationEntry& a : src.annotations) {
    for (int16_t v : {a.X, a.Y, a.SymbolType, a.Colour, a.Size, a.lineStyle}) w.I16(v);
    w.I16(Nearest16(Val(a.Tag)));
    if (a.nodes.size() > static_cast<std::size_t>(INT16_MAX))
      throw PlotFileWriteError("a line annotation of more than 32767 nodes");
    w.I16(static_cast<int16_t>(a.nodes.size()));
    for (const auto& node : a.nodes) {
      w.I16(node[0]);
      w.I16(node[1]);
    }
  }

  // Item 23: the four small-circle sets.
  for (const SmallCircleEntry& s : src.circles) {
    w.I16(s.LineColour);
    w.I16(s.lineStyle);
    w.I16(s.LineWidth);
    w.I16(TruthFlag(s.Visible));
    w.I16(s.LastPlotSects);
    w.PutCountedString(s.Angle);
    w.PutCountedString(s.AxisAz);
    w.PutCountedString(s.AxisPl);
  }

  // Items 24 to 27: names and the rest of the rose.
  w.I16(r.RoseCode);
  w.PutCountedString(r.AppNumName);
  w.PutCountedString(r.AppNonNumName);
  w.PutCountedString(r.RoseScaleSpec);
  for (int16_t v : {r.HistStyle, r.SteppedSegments, r.SectorFraction, r.ZeroCircle}) w.I16(v);
  for (double v : {r.CircMeanDeviation, r.CircDispersion, r.CircSkewness, r.CircKurtosis,
                   r.KappaEstimate, r.CircVariance, r.CircStdDev, r.SectorSize, r.RoseStartAz})
    w.F64(v);
  for (double v : {r.MeanResultantLength[0], r.MeanResultantLength[1], r.MeanMoments[0],
                   r.MeanMoments[1]})
    w.F64(v);
  w.Table(r.RoseScale, 0, 2, 0, 1);
  w.Table(r.RoseScaleValues, 0, 2, 0, 1);
  w.Table(r.AppendedRange, 0, 1, 0, 1);
  w.Table(r.RoseTypeStats, 0, 6, 0, 2);

  // Items 28 and 29: classification.
  w.Table(r.FoundTypes, 0, 1, 0, kFoundValues - 1);
  w.Table(r.ClassTable, 0, 2, 0, 12);
  w.I16(r.ClassifMode);
  w.I32(r.NumClassified);
  for (int k = 1; k <= 5; ++k) w.I16(r.ViewOptions[static_cast<std::size_t>(k)]);
  w.F64(r.CircMedian);
  w.I16(r.ClassifPlotType);
  for (double v : {r.MinBackgroundValue, r.AppendedMean, r.AppendedStdDev, r.MeanResultantDir[0],
                   r.MeanResultantDir[1]})
    w.F64(v);

  // Items 30 to 32: the marker, the gridded values and the trailing fields.
  w.Text(kPlotFileMarker);
  w.I16(src.gridValueKind);
  if (src.gridValues.size() != kGridValueCount)
    throw PlotFileWriteError("gridded values missing");
  for (double v : src.gridValues) w.F64(v);
  for (double v : r.GridValueRange.cells()) w.F64(v);
  w.I16(r.GroupedData);
  for (int row = 6; row <= 8; ++row) WriteGirdleRow(w, r, row);
}

}  // namespace tv
