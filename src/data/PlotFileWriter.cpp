// Writing the items of a binary plot file in their order and widths.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "data/PlotFileCodec.h"
#include "data/WorkerPool.h"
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

// A counted text at p, whose length was checked; returns what follows it.
char* PutCounted(char* p, std::string_view text) {
  StoreLE(p, static_cast<int16_t>(text.size()));
  if (!text.empty()) std::memcpy(p + 2, text.data(), text.size());
  return p + 2 + text.size();
}

std::size_t CountedLength(std::string_view text) {
  if (text.size() > kMaxCountedText)
    throw PlotFileWriteError("a text of more than 32767 characters");
  return text.size();
}

class ItemWriter {
 public:
  explicit ItemWriter(BinaryWriter& out) : out_(out) {}

  void I16(int16_t v) { out_.I16(v); }
  void I32(int32_t v) { out_.I32(v); }
  void F32(float v) { out_.F32(v); }
  // A 64-bit field stored in a 32-bit one: the nearest float.
  void F32(double v) { out_.F32(static_cast<float>(v)); }
  void F64(double v) { out_.F64(v); }

  void PutCountedString(std::string_view text) {
    PutCounted(out_.Extend(2 + CountedLength(text)), text);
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

// Points first..last, a run of the arrays at a time: the run's size is summed,
// then its fields are converted into the room made for them.
void WritePoints(BinaryWriter& out, const PlotRecord& r, const PointArrays& pts, int32_t first,
                 int32_t last, bool overlay) {
  const bool secondary = r.SecondaryDataType != SecondaryDataType::kNone;
  // Overlay points carry no appended values.
  const bool line = !overlay && r.LineAppended != 0;
  const bool number = !overlay && r.NumericAppended != 0;
  const bool text = !overlay && r.NonNumericAppended != 0;
  const std::size_t fixed =
      4 * 4 + 2 + (secondary ? 8 : 0) + (line ? 8 : 0) + (number ? 4 : 0) + (text ? 2 : 0);
  for (int32_t i = first; i <= last;) {
    const ConstPointRun run = pts.Run(i, last - i + 1);
    if ((secondary && (!run.secDip || !run.secAz)) ||
        (line && (!run.appLineDip || !run.appLineAz)) || (number && !run.appNum) ||
        (text && !run.appText))
      throw std::out_of_range("point index");
    std::size_t bytes = fixed * static_cast<std::size_t>(run.count);
    for (int32_t k = 0; k < run.count; ++k) {
      bytes += CountedLength(pts.TextOfSymbol(run.symbol[k]));
      if (text) bytes += CountedLength(run.appText[k]);
    }
    char* p = out.Extend(bytes);
    for (int32_t k = 0; k < run.count; ++k) {
      StoreLE(p, run.dip[k]);
      StoreLE(p + 4, run.az[k]);
      StoreLE(p + 8, run.densityClass[k]);
      StoreLE(p + 12, run.gridRow[k]);
      p = PutCounted(p + 16, pts.TextOfSymbol(run.symbol[k]));
      if (secondary) {
        StoreLE(p, run.secDip[k]);
        StoreLE(p + 4, run.secAz[k]);
        p += 8;
      }
      if (line) {
        StoreLE(p, run.appLineDip[k]);
        StoreLE(p + 4, run.appLineAz[k]);
        p += 8;
      }
      if (number) {
        StoreLE(p, run.appNum[k]);
        p += 4;
      }
      if (text) p = PutCounted(p, run.appText[k]);
    }
    i += run.count;
  }
}

// The data grid's rows first..last, five counted texts each.
void WriteGridRows(BinaryWriter& out, const DataGrid& grid, int32_t first, int32_t last) {
  constexpr std::size_t kRoom = DataGrid::kCellTextRoom;
  constexpr std::size_t kRowRoom = DataGrid::kColumns * (2 + kRoom);
  char buf[DataGrid::kColumns * kRoom];
  std::string_view cells[DataGrid::kColumns];
  for (int32_t row = first; row <= last; ++row) {
    grid.RowCellTexts(row, buf, cells);
    bool inRoom = true;
    for (const std::string_view cell : cells) inRoom = inRoom && cell.size() <= kRoom;
    if (!inRoom) {
      for (const std::string_view cell : cells)
        PutCounted(out.Extend(2 + CountedLength(cell)), cell);
      continue;
    }
    // Numbers' texts are copied whole from their rooms, the rest given back.
    char* const start = out.Extend(kRowRoom);
    char* p = start;
    for (const std::string_view cell : cells) {
      StoreLE(p, static_cast<int16_t>(cell.size()));
      if (cell.data() >= buf && cell.data() < buf + sizeof buf)
        std::memcpy(p + 2, cell.data(), kRoom);
      else if (!cell.empty())
        std::memcpy(p + 2, cell.data(), cell.size());
      p += 2 + cell.size();
    }
    out.Unextend(kRowRoom - static_cast<std::size_t>(p - start));
  }
}

// The progress is told after every so many pieces written.
constexpr int kReportPieces = 8;

// Pieces of the file made apart, make(bytes, piece) making one, and written
// in their order. With a pool the pieces are made on its threads and each is
// written as soon as it and those before it are made, while later ones are
// still being made; the thread that writes makes pieces too whenever the next
// one to write is not ready.
template <typename Make>
void WriteInOrder(BinaryWriter& out, WorkerPool* pool, int pieces, Make make,
                  const std::function<void(int64_t, int64_t)>& progress) {
  auto written = [&](int k) {
    if (progress && (k + 1) % kReportPieces == 0) progress(k + 1, pieces);
  };
  if (!pool) {
    for (int k = 0; k < pieces; ++k) {
      make(out, k);
      written(k);
    }
    return;
  }
  // Each piece's own cache lines: pieces made side by side would share them.
  struct alignas(64) Piece {
    BinaryWriter bytes;
    std::exception_ptr failure;
    std::atomic<int> made{0};
  };
  std::vector<Piece> made(static_cast<std::size_t>(pieces));
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  auto makeOne = [&](int k) {
    Piece& piece = made[static_cast<std::size_t>(k)];
    if (!stop.load(std::memory_order_relaxed)) {
      try {
        make(piece.bytes, k);
      } catch (...) {
        piece.failure = std::current_exception();
        stop = true;
      }
    }
    piece.made.store(1, std::memory_order_release);
    piece.made.notify_one();
  };
  auto write = [&] {
    for (int w = 0; w < pieces; ++w) {
      Piece& piece = made[static_cast<std::size_t>(w)];
      while (piece.made.load(std::memory_order_acquire) == 0) {
        int k = next.load();
        if (k < pieces && next.compare_exchange_strong(k, k + 1))
          makeOne(k);
        else
          piece.made.wait(0, std::memory_order_acquire);
      }
      if (piece.failure) {
        failure = piece.failure;
        stop = true;
        return;
      }
      try {
        out.Bytes(piece.bytes.bytes());
      } catch (...) {
        failure = std::current_exception();
        stop = true;
        return;
      }
      piece.bytes = BinaryWriter();
      written(w);
    }
  };
  // The pieces are written on this thread, which shows the progress; should
  // the others take every part first, it writes them once they are made.
  const std::thread::id here = std::this_thread::get_id();
  std::atomic<bool> writing{false};
  pool->Run(pool->Threads(), [&](int) {
    if (std::this_thread::get_id() == here && !writing.exchange(true)) {
      write();
      return;
    }
    for (int k = next.fetch_add(1); k < pieces; k = next.fetch_add(1)) makeOne(k);
  });
  if (!writing) write();
  if (failure) std::rethrow_exception(failure);
}

// A piece of items 7 to 10: records first..last of one kind.
struct Piece {
  enum Kind { Points, Overlays, Overlay, OverlayPoints, GridRows } kind;
  int32_t first = 0, last = 0;  // an overlay's number for Overlay
};
constexpr int32_t kPiecePoints = 1 << 16;
constexpr int32_t kPieceRows = 1 << 14;

// Items 7 to 10 in pieces of a few hundred kilobytes.
std::vector<Piece> Pieces(const PlotRecord& r) {
  std::vector<Piece> pieces;
  auto runs = [&](Piece::Kind kind, int32_t first, int32_t last, int32_t each) {
    for (int64_t k = first; k <= last; k += each)
      pieces.push_back({kind, static_cast<int32_t>(k),
                        static_cast<int32_t>(std::min<int64_t>(k + each - 1, last))});
  };
  runs(Piece::Points, 1, r.NumRows, kPiecePoints);
  pieces.push_back({Piece::Overlays, 0, 0});
  int32_t next = r.NumRows;
  for (int k = 1; k <= r.Overlays(0, 0); ++k) {
    const int16_t rows = r.Overlays(k, 0);
    pieces.push_back({Piece::Overlay, k, k});
    runs(Piece::OverlayPoints, next + 1, next + rows, kPiecePoints);
    next += rows;
  }
  runs(Piece::GridRows, 1, r.NumAllRows, kPieceRows);
  return pieces;
}

void WriteGirdleRow(ItemWriter& w, const PlotRecord& r, int row) {
  for (int c = 0; c < kGirdleCells; ++c) w.Tag(r.Girdles(c, row));
}

}  // namespace

void WritePlotItems(BinaryWriter& out, const PlotFileSource& src) {
  const PlotRecord& r = src.record;
  const PointArrays& pts = src.points;
  ItemWriter w(out);
  // Many points and grid rows are made on several threads.
  std::unique_ptr<WorkerPool> pool;
  if (src.threads != 1 && r.NumAllRows >= (1 << 15)) {
    pool = std::make_unique<WorkerPool>(src.threads);
    if (pool->Threads() == 1) pool.reset();
  }

  // Items 1 to 6: header and record header.
  w.Text("bin");
  w.Text(kPlotFileVersion);
  w.I32(r.NumData);
  w.I32(r.NumRows);
  w.I32(r.NumAllRows);
  for (int16_t v :
       {Code(r.PrimaryDataType), Code(r.SecondaryDataType), r.UseSecondary, r.SecondaryOverlay,
        r.AnnotationsShown, r.LineAppended, r.NumericAppended, r.NonNumericAppended})
    w.I16(v);
  w.PutCountedString(r.AxisLabel);
  w.PutCountedString(r.FabricText);
  w.PutCountedString(r.DescText);
  for (int16_t v : {Code(r.PlotType), Code(r.DataType), Code(r.SymbolMode), r.SlipArrowMode})
    w.I16(v);

  // Items 7 to 10: the main points, the overlays' points numbered on, and the
  // data grid without its heading row, in pieces.
  if (src.grid.Rows() < static_cast<long long>(r.NumAllRows) + 1 ||
      src.grid.Cols() < DataGrid::kColumns)
    throw PlotFileWriteError("a data grid with fewer rows than points");
  const std::vector<Piece> pieces = Pieces(r);
  WriteInOrder(
      out, pool.get(), static_cast<int>(pieces.size()),
      [&](BinaryWriter& o, int k) {
        const Piece& piece = pieces[static_cast<std::size_t>(k)];
        const auto rows = static_cast<std::size_t>(piece.last - piece.first + 1);
        switch (piece.kind) {
          case Piece::Points:
          case Piece::OverlayPoints:
            o.Reserve(rows * 24);
            WritePoints(o, r, pts, piece.first, piece.last, piece.kind == Piece::OverlayPoints);
            break;
          case Piece::Overlays:
            o.I16(r.Overlays(0, 0));
            o.I16(r.Overlays(0, 1));
            break;
          case Piece::Overlay:
            o.I16(r.Overlays(piece.first, 0));
            o.I16(r.Overlays(piece.first, 1));
            break;
          case Piece::GridRows:
            o.Reserve(rows * 48);
            WriteGridRows(o, src.grid, piece.first, piece.last);
            break;
        }
      },
      src.progress);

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
    const int side = divisions + 3;
    char* p = out.Extend(static_cast<std::size_t>(side) * side * 2);
    for (int a = 0; a < side; ++a)
      for (int b = 0; b < side; ++b, p += 2) StoreLE(p, static_cast<int16_t>(r.GridCounts(a, b)));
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
  for (double v :
       {r.MeanResultantLength[0], r.MeanResultantLength[1], r.MeanMoments[0], r.MeanMoments[1]})
    w.F64(v);
  w.Table(r.RoseScale, 0, 2, 0, 1);
  w.Table(r.RoseScaleValues, 0, 2, 0, 1);
  w.Table(r.AppendedRange, 0, 1, 0, 1);
  w.Table(r.RoseTypeStats, 0, 6, 0, 2);

  // Items 28 and 29: classification.
  w.Table(r.FoundTypes, 0, 1, 0, kFoundValues - 1);
  w.Table(r.ClassTable, 0, 2, 0, 12);
  w.I16(Code(r.ClassifMode));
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
  if (src.gridValues.size() != kGridValueCount) throw PlotFileWriteError("gridded values missing");
  char* p = out.Extend(kGridValueCount * 8);
  for (double v : src.gridValues) {
    StoreLE(p, v);
    p += 8;
  }
  for (double v : r.GridValueRange.cells()) w.F64(v);
  w.I16(r.GroupedData);
  for (int row = 6; row <= 8; ++row) WriteGirdleRow(w, r, row);
}

}  // namespace tv
