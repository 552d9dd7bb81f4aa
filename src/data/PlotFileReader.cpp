// Reading the items of a binary plot file, by version, into plain values. The
// file is untrusted: every count is weighed against the bytes it still has and
// against the program's limits before anything is made of it, and a field past
// the end fails the read.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "data/OverlaidSets.h"
#include "data/PlotFileCodec.h"
#include "data/PointStore.h"
#include "data/ShownPoints.h"
#include "data/WorkerPool.h"
#include "geometry/Angles.h"
#include "geometry/Conventions.h"
#include "geometry/Eigen.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/BinaryStreams.h"

namespace tv {

namespace {

// Thrown for a damaged file; caught at the top of the read.
struct Damaged {};

// The smallest number of bytes an item can take, for weighing counts.
constexpr uint64_t kMinPointBytes = 4 * 4 + 2;  // four i32 and an empty symbol
constexpr uint64_t kMinGridRowBytes = 5 * 2;    // five empty texts
constexpr uint64_t kMinAnnotationBytes = 8 * 2;
constexpr uint64_t kNodeBytes = 2 * 2;
// The longest record of the point and grid items: a grid row of five texts of
// 32767 characters.
constexpr std::size_t kLongestRecord = 5 * (2 + 32767);
// The longest point: its symbol and appended text of 32767 characters each.
constexpr std::size_t kLongestPoint = 4 * 4 + 2 * (2 + 32767) + 2 * 8 + 4;

class ItemReader {
 public:
  explicit ItemReader(BinaryReader& in) : in_(in) {}

  int16_t I16() { return Checked(in_.I16()); }
  int32_t I32() { return Checked(in_.I32()); }
  float F32() { return Checked(in_.F32()); }
  double F64() { return Checked(in_.F64()); }
  std::string Text(std::size_t n) {
    std::string s = in_.Text(n);
    if (in_.failed()) throw Damaged{};
    return s;
  }
  uint64_t remaining() const { return in_.remaining(); }

  std::string GetCountedString() { return std::string(GetCountedStringView()); }
  // The same, valid until the next read.
  std::string_view GetCountedStringView() {
    const int16_t n = I16();
    if (n < 0 || static_cast<uint64_t>(n) > in_.remaining()) throw Damaged{};
    return in_.View(static_cast<std::size_t>(n));
  }

  Tagged Tag() {
    switch (I16()) {
      case 0:  // empty
      case 1:  // null
        return Tagged();
      case 2:
        return Tagged(I16());
      case 3:
        return Tagged(I32());
      case 4:
        return Tagged(F32());
      case 5:
      case 7:  // a date: its day number
        return Tagged(F64());
      case 6:  // currency: the amount times 10,000
        return Tagged(static_cast<double>(Checked(in_.I64())) / 10000.0);
      case 8:
        return Tagged(GetCountedString());
      case 11:
        return Tagged(I16() != 0);
      case 17:
        return Tagged(static_cast<int16_t>(Checked(in_.U8())));
      default:
        throw Damaged{};
    }
  }

  void Table(Table2<int16_t>& t, int a0, int a1, int b0, int b1) {
    for (int a = a0; a <= a1; ++a)
      for (int b = b0; b <= b1; ++b) t(a, b) = I16();
  }
  // Counts kept wider in memory than the file's 16 bits.
  void Table(Table2<int32_t>& t, int a0, int a1, int b0, int b1) {
    for (int a = a0; a <= a1; ++a)
      for (int b = b0; b <= b1; ++b) t(a, b) = I16();
  }
  void Table(Table2<float>& t, int a0, int a1, int b0, int b1) {
    for (int a = a0; a <= a1; ++a)
      for (int b = b0; b <= b1; ++b) t(a, b) = F32();
  }
  void Table(Table2<double>& t, int a0, int a1, int b0, int b1) {
    for (int a = a0; a <= a1; ++a)
      for (int b = b0; b <= b1; ++b) t(a, b) = F64();
  }
  void Table(Table2<Tagged>& t, int a0, int a1, int b0, int b1) {
    for (int a = a0; a <= a1; ++a)
      for (int b = b0; b <= b1; ++b) t(a, b) = Tag();
  }

  // Fails unless at least n more bytes exist.
  void Need(uint64_t n) const {
    if (n > in_.remaining()) throw Damaged{};
  }

  // For passes over many fields: the next bytes in memory, enough for any one
  // record an item holds (fewer only where the file ends), taken with Advance.
  std::string_view Peek() { return Checked(in_.Peek(kLongestRecord)); }
  void Advance(std::size_t n) {
    in_.Advance(n);
    if (in_.failed()) throw Damaged{};
  }
  // The next n bytes (n at most a megabyte) in memory, taken by Advance(n).
  const char* Bytes(std::size_t n) {
    const std::string_view bytes = Checked(in_.Peek(n));
    if (bytes.size() < n) throw Damaged{};
    return bytes.data();
  }

 private:
  template <typename T>
  T Checked(T v) {
    if (in_.failed()) throw Damaged{};
    return v;
  }
  BinaryReader& in_;
};

void ReadGirdleRow(ItemReader& in, PlotRecord& r, int row) {
  for (int c = 0; c < kGirdleCells; ++c) r.Girdles(c, row) = in.Tag();
}

// Fields of whole records taken from the bytes in memory, as many records as
// they hold at a time: parse(p, available) gives the length of the record at p
// when it is all there (having taken it), 0 when the bytes end before it does.
// A record that does not fit in all the bytes there are is damage.
template <typename Parse>
void ReadRecords(ItemReader& in, int64_t count, Parse parse) {
  while (count > 0) {
    const std::string_view bytes = in.Peek();
    std::size_t used = 0;
    const int64_t before = count;
    while (count > 0) {
      const std::size_t n = parse(bytes.data() + used, bytes.size() - used);
      if (n == 0) break;
      used += n;
      --count;
    }
    in.Advance(used);
    if (count == before) throw Damaged{};
  }
}

// The length of the counted text at p, within `available` bytes; -1 when it
// does not end there. A negative count is damage.
int64_t CountedEnd(const char* p, std::size_t available) {
  if (available < 2) return -1;
  const int16_t n = LoadLE<int16_t>(p);
  if (n < 0) throw Damaged{};
  return available - 2 < static_cast<std::size_t>(n) ? -1 : 2 + n;
}

// How the points of an item lie in the file: those of the main set carry
// their appended values, those of an overlay none.
struct PointLayout {
  PointLayout(const PlotRecord& r, bool overlay, bool counted)
      : secondary(r.SecondaryDataType != SecondaryDataType::kNone),
        line(!overlay && r.LineAppended != 0),
        number(!overlay && r.NumericAppended != 0),
        text(!overlay && r.NonNumericAppended != 0),
        countedTexts(counted),
        between((secondary ? 8 : 0) + (line ? 8 : 0) + (number ? 4 : 0)) {}

  // The length of the point at p, within `available` bytes; 0 when it does
  // not end there.
  std::size_t Length(const char* p, std::size_t available) const {
    const int64_t symbol = available < 16 ? -1 : CountedEnd(p + 16, available - 16);
    if (symbol < 0) return 0;
    const std::size_t end = 16 + static_cast<std::size_t>(symbol) + between;
    if (available < end) return 0;
    // Files before 9.0 hold the appended text as a float.
    const int64_t appended = !text ? 0 : countedTexts ? CountedEnd(p + end, available - end) : 4;
    if (appended < 0 || available - end < static_cast<std::size_t>(appended)) return 0;
    return end + static_cast<std::size_t>(appended);
  }

  // The arrays a run of points needs.
  void Check(const PointRun& run) const {
    if ((secondary && (!run.secDip || !run.secAz)) ||
        (line && (!run.appLineDip || !run.appLineAz)) || (number && !run.appNum) ||
        (text && !run.appText))
      throw Damaged{};
  }

  bool secondary, line, number, text, countedTexts;
  std::size_t between;
};

// The codes of the symbols of points read one after another. Points in a row
// mostly share their symbol: its code is counted once for all of them. Codes
// are had under the lock, when there is one, so that parts of the points can
// be read on several threads at once.
class SymbolCodes {
 public:
  SymbolCodes(PointArrays& pts, std::mutex* lock) : pts_(pts), lock_(lock) {}
  ~SymbolCodes() {
    if (uses_ == 0) return;
    auto count = [&] { pts_.ReuseSymbol(code_, uses_); };
    if (lock_) {
      std::lock_guard<std::mutex> hold(*lock_);
      count();
    } else {
      count();
    }
  }
  SymbolCodes(const SymbolCodes&) = delete;
  SymbolCodes& operator=(const SymbolCodes&) = delete;

  // The code of the text, counted once more.
  uint32_t Use(std::string_view text) {
    if (code_ != 0 && text == text_) {
      ++uses_;
      return code_;
    }
    auto use = [&] {
      pts_.ReuseSymbol(code_, uses_);
      code_ = pts_.UseSymbol(text, 1);
    };
    if (lock_) {
      std::lock_guard<std::mutex> hold(*lock_);
      use();
    } else {
      use();
    }
    text_.assign(text);
    uses_ = 0;
    return code_;
  }

 private:
  PointArrays& pts_;
  std::mutex* lock_;
  std::string text_;
  uint32_t code_ = 0, uses_ = 0;
};

// Point k of the run from its whole record at p (Length long).
void TakePoint(const PointLayout& at, const PointRun& run, int32_t k, const char* p,
               std::size_t length, SymbolCodes& symbols) {
  run.dip[k] = LoadLE<int32_t>(p);
  run.az[k] = LoadLE<int32_t>(p + 4);
  run.densityClass[k] = LoadLE<int32_t>(p + 8);
  run.gridRow[k] = LoadLE<int32_t>(p + 12);
  const auto symbol = static_cast<std::size_t>(LoadLE<int16_t>(p + 16));
  run.symbol[k] = symbols.Use(std::string_view(p + 18, symbol));
  const char* q = p + 18 + symbol;
  if (at.secondary) {
    run.secDip[k] = LoadLE<int32_t>(q);
    run.secAz[k] = LoadLE<int32_t>(q + 4);
    q += 8;
  }
  if (at.line) {
    run.appLineDip[k] = LoadLE<int32_t>(q);
    run.appLineAz[k] = LoadLE<int32_t>(q + 4);
    q += 8;
  }
  if (at.number) {
    run.appNum[k] = LoadLE<float>(q);
    q += 4;
  }
  if (at.text) {
    if (at.countedTexts)
      run.appText[k].assign(q + 2, static_cast<std::size_t>(p + length - q - 2));
    else
      run.appText[k] = SingleText(LoadLE<float>(q));
  }
}

// Points first..last of fresh arrays (no symbol yet): those of the main set
// or of an overlay.
void ReadPoints(ItemReader& in, const PlotRecord& r, PointArrays& pts, int32_t first, int32_t last,
                bool overlay, bool countedTexts) {
  const PointLayout layout(r, overlay, countedTexts);
  SymbolCodes symbols(pts, nullptr);
  for (int32_t i = first; i <= last;) {
    const PointRun run = pts.Run(i, last - i + 1);
    layout.Check(run);
    int32_t k = 0;
    ReadRecords(in, run.count, [&](const char* p, std::size_t available) -> std::size_t {
      __builtin_prefetch(p + 1024);
      const std::size_t length = layout.Length(p, available);
      if (length > 0) TakePoint(layout, run, k++, p, length, symbols);
      return length;
    });
    i += run.count;
  }
}

// Points of an item found in the bytes in memory, read together.
struct PointPiece {
  const char* at = nullptr;
  int32_t first = 0, count = 0;
  bool overlay = false;
};
constexpr int32_t kPiecePoints = 1 << 16;

// Items 7 to 9 in memory, walked through: where each piece of points begins,
// the overlays' counts into the record; returns the bytes they take.
std::size_t FindPoints(std::string_view bytes, PlotRecord& r, bool countedTexts,
                       std::vector<PointPiece>& pieces) {
  const char* const start = bytes.data();
  const char* p = start;
  const char* const end = start + bytes.size();
  auto walk = [&](int32_t first, int32_t last, bool overlay) {
    const PointLayout layout(r, overlay, countedTexts);
    for (int32_t i = first; i <= last; ++i) {
      if ((i - first) % kPiecePoints == 0)
        pieces.push_back({p, i, std::min(kPiecePoints, last - i + 1), overlay});
      __builtin_prefetch(p + 1024);
      const std::size_t length = layout.Length(p, static_cast<std::size_t>(end - p));
      if (length == 0) throw Damaged{};
      p += length;
    }
  };
  auto i16 = [&] {
    if (end - p < 2) throw Damaged{};
    p += 2;
    return LoadLE<int16_t>(p - 2);
  };
  walk(1, r.NumRows, false);
  const int16_t overlays = i16();
  if (overlays < 0 || overlays > kMaxOverlays) throw Damaged{};
  r.Overlays(0, 0) = overlays;
  r.Overlays(0, 1) = i16();
  int32_t next = r.NumRows;
  for (int k = 1; k <= overlays; ++k) {
    const int16_t rows = i16();
    if (rows < 0 || rows > r.NumAllRows - next) throw Damaged{};
    r.Overlays(k, 0) = rows;
    r.Overlays(k, 1) = i16();
    walk(next + 1, next + rows, true);
    next += rows;
  }
  if (next != r.NumAllRows) throw Damaged{};
  return static_cast<std::size_t>(p - start);
}

// A piece of points found by FindPoints.
void ReadPiece(const PlotRecord& r, PointArrays& pts, const PointPiece& piece, bool countedTexts,
               std::mutex& lock) {
  const PointLayout layout(r, piece.overlay, countedTexts);
  SymbolCodes symbols(pts, &lock);
  const char* p = piece.at;
  const int32_t last = piece.first + piece.count - 1;
  for (int32_t i = piece.first; i <= last;) {
    const PointRun run = pts.Run(i, last - i + 1);
    layout.Check(run);
    for (int32_t k = 0; k < run.count; ++k) {
      __builtin_prefetch(p + 1024);
      const std::size_t length = layout.Length(p, kLongestPoint);
      TakePoint(layout, run, k, p, length, symbols);
      p += length;
    }
    i += run.count;
  }
}

// The length of the grid row at p, within `available` bytes; 0 when it does
// not end there.
std::size_t RowLength(const char* p, std::size_t available) {
  if (available >= kLongestRecord) {
    // Far from the end: only the signs of the lengths to look at, each before
    // it leads to the next.
    std::size_t used = 0;
    for (int c = 0; c < DataGrid::kColumns; ++c) {
      const int16_t n = LoadLE<int16_t>(p + used);
      if (n < 0) throw Damaged{};
      used += 2 + static_cast<std::size_t>(n);
    }
    return used;
  }
  std::size_t used = 0;
  for (int c = 0; c < DataGrid::kColumns; ++c) {
    const int64_t n = CountedEnd(p + used, available - used);
    if (n < 0) return 0;
    used += static_cast<std::size_t>(n);
  }
  return used;
}

// The grid emptied and made ready for its rows 1..rows.
void SizeGrid(DataGrid& grid, int32_t rows) {
  grid.SetRows(1);
  grid.SetRows(rows + 1);
}

// Rows of the grid found in the bytes in memory, read together.
struct RowBatch {
  std::size_t at = 0;  // of its first row in the bytes
  int32_t first = 0, count = 0;
};
constexpr int32_t kBatchRows = 4096;
// Rows read between two reports of the progress.
constexpr uint64_t kRowsAtATime = uint64_t{1} << 18;

// Batches found so far, and whether the finding has ended, in one word, so
// that a thread waiting for either wakes for both.
constexpr uint32_t kFindingEnded = uint32_t{1} << 31;

// The data grid's rows 1..rows into the grid, sized for them (SizeGrid).
// Where a row ends is known only from the lengths of its texts, so one thread
// finds the rows in memory one after another, a batch at a time; the others
// read each batch as soon as it is found, straight into the grid's rows, and
// the finder joins them once it is through. Batches are settled in their order.
// Other work, extra(0..extras - 1), is shared out first while the finder
// begins.
void ReadGridRows(ItemReader& in, DataGrid& grid, int32_t rows, WorkerPool* pool,
                  const std::function<void(int64_t, int64_t)>& progress, std::size_t extras = 0,
                  const std::function<void(std::size_t)>& extra = nullptr) {
  std::atomic<std::size_t> nextExtra{0};
  std::atomic<bool> failed{false};
  auto doExtras = [&] {
    for (std::size_t k = nextExtra.fetch_add(1); k < extras; k = nextExtra.fetch_add(1)) {
      try {
        if (!failed.load(std::memory_order_relaxed)) extra(k);
      } catch (...) {
        failed = true;
      }
    }
  };
  for (int32_t done = 0; done < rows || nextExtra.load() < extras;) {
    const std::string_view bytes = in.Peek();
    const int32_t left = rows - done;
    // So many at a time, between which the progress is told.
    const auto most = static_cast<int32_t>(
        std::min<uint64_t>({static_cast<uint64_t>(left), bytes.size() / kMinGridRowBytes + 1,
                            progress ? kRowsAtATime : UINT64_MAX}));
    std::vector<RowBatch> batches(static_cast<std::size_t>((most + kBatchRows - 1) / kBatchRows));
    std::vector<DataGrid::RowReading> readings(batches.size(), DataGrid::RowReading(grid));
    std::atomic<uint32_t> found{0};  // batches, and kFindingEnded
    std::atomic<std::size_t> next{0};
    std::size_t used = 0;
    int32_t count = 0;

    auto readBatch = [&](std::size_t b) {
      const RowBatch& batch = batches[b];
      std::string_view cells[DataGrid::kColumns];
      const char* p = bytes.data() + batch.at;
      for (int32_t k = 0; k < batch.count; ++k) {
        __builtin_prefetch(p + 1024);
        // Rows found are whole.
        for (std::string_view& cell : cells) {
          const auto n = static_cast<std::size_t>(LoadLE<int16_t>(p));
          cell = std::string_view(p + 2, n);
          p += 2 + n;
        }
        readings[b].Read(grid, batch.first + k, cells, DataGrid::kColumns);
      }
    };
    auto readFound = [&] {
      for (std::size_t b = next.fetch_add(1); !failed.load(std::memory_order_relaxed);
           b = next.fetch_add(1)) {
        for (uint32_t state = found.load(std::memory_order_acquire); b >= (state & ~kFindingEnded);
             state = found.load(std::memory_order_acquire)) {
          if (state & kFindingEnded) return;
          found.wait(state, std::memory_order_acquire);
        }
        try {
          readBatch(b);
        } catch (...) {
          failed = true;
        }
      }
    };
    auto find = [&] {
      std::size_t at = 0;
      std::size_t b = 0;
      while (count < most) {
        RowBatch& batch = batches[b];
        batch.at = at;
        batch.first = done + count + 1;
        const int32_t end = std::min(most - count, kBatchRows);
        while (batch.count < end) {
          __builtin_prefetch(bytes.data() + at + 1024);
          const std::size_t length = RowLength(bytes.data() + at, bytes.size() - at);
          if (length == 0) break;
          at += length;
          ++batch.count;
        }
        count += batch.count;
        if (batch.count > 0) {
          found.store(static_cast<uint32_t>(++b), std::memory_order_release);
          found.notify_all();
        }
        if (batch.count < end) break;  // a row not whole in the bytes there are
      }
      used = at;
      found.fetch_or(kFindingEnded, std::memory_order_release);
      found.notify_all();
    };
    auto finding = [&] {
      try {
        find();
      } catch (...) {
        failed = true;
        found.fetch_or(kFindingEnded, std::memory_order_release);
        found.notify_all();
      }
    };
    if (pool && left + extras >= static_cast<std::size_t>(kBatchRows)) {
      pool->Run(pool->Threads(), [&](int part) {
        if (part == 0) finding();
        doExtras();
        readFound();
      });
    } else {
      doExtras();
      finding();
      readFound();
    }
    if (failed) throw Damaged{};
    if (left == 0) break;
    if (count == 0) throw Damaged{};  // a row longer than what is left
    readings.erase(readings.begin() + (found.load() & ~kFindingEnded), readings.end());
    while (!grid.SettleReadings(readings)) {
      // Floats of another decimal separator than the rows before them gave
      // the grid: those batches are read again, knowing it.
      for (std::size_t b = 0; b < readings.size(); ++b)
        if (readings[b].Pending()) readBatch(b);
    }
    in.Advance(used);
    done += count;
    if (progress) progress(done, rows);
  }
}

// The per-point arrays for the points the file announces; the fields the file
// does not hold for a point (an overlay's appended values) hold no value.
void GrowPoints(const PlotRecord& r, PointArrays& pts) {
  const int32_t n = r.NumAllRows;
  if (n > 0 && AppendPoints(r, pts, 0, n) != n) throw Damaged{};
}

// Items 3 to 6 are in; checks the counts against each other, the program's
// limits and the bytes left, before anything is allocated for them.
void CheckCounts(const ItemReader& in, const PlotRecord& r) {
  if (r.NumRows < 0 || r.NumAllRows < r.NumRows || r.NumAllRows > kMaxPointCapacity ||
      r.NumData < 0 || r.NumData > r.NumRows)
    throw Damaged{};
  uint64_t perPoint = kMinPointBytes + (r.SecondaryDataType != SecondaryDataType::kNone ? 8 : 0);
  uint64_t perMain = perPoint + (r.LineAppended != 0 ? 8 : 0) + (r.NumericAppended != 0 ? 4 : 0) +
                     (r.NonNumericAppended != 0 ? 2 : 0);
  const uint64_t main = static_cast<uint64_t>(r.NumRows);
  const uint64_t all = static_cast<uint64_t>(r.NumAllRows);
  in.Need(main * perMain + (all - main) * perPoint + all * kMinGridRowBytes);
}

// Girdle row 10 of a file older than 8.0: the pole of the calculated girdle.
void DeriveBetaAxis(PlotRecord& r, const PlotReadContext& cx) {
  r.AnnotationsShown = kFalse16;
  r.Girdles(2, 10) = r.Girdles(2, 0);
  r.Girdles(3, 10) = r.Girdles(3, 0);
  auto wholeDegrees = [](const Tagged& radians) {
    return IntText(RoundToInt32(RadToDeg(radians)).value_or(0));
  };
  r.Girdles(1, 10) =
      Tagged(OrientationText(wholeDegrees(r.Girdles(2, 10)), cx.lineSeparator,
                             wholeDegrees(r.Girdles(3, 10)), 2, cx.conventions, cx.decimalIsComma));
}

bool TooManyClasses(const Tagged& count) {
  const std::optional<double> n = count.number();
  return !n || std::fabs(*n) > 11;
}

void ReadAnnotations(ItemReader& in, PlotFileContents& out) {
  const int32_t count = in.I32();
  if (count <= 0) return;
  in.Need(static_cast<uint64_t>(count) * kMinAnnotationBytes);
  out.annotations.reserve(static_cast<std::size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    AnnotationEntry a;
    a.X = in.I16();
    a.Y = in.I16();
    a.SymbolType = in.I16();
    a.Colour = in.I16();
    a.Size = in.I16();
    a.lineStyle = in.I16();
    a.Tag = IntText(in.I16());
    const int16_t nodes = in.I16();
    if (nodes < 0) throw Damaged{};
    in.Need(static_cast<uint64_t>(nodes) * kNodeBytes);
    a.nodes.resize(static_cast<std::size_t>(nodes));
    for (auto& node : a.nodes) {
      node[0] = in.I16();
      node[1] = in.I16();
    }
    out.annotations.push_back(std::move(a));
  }
}

void ReadSmallCircles(ItemReader& in, PlotFileContents& out) {
  for (SmallCircleEntry& s : out.circles) {
    s.LineColour = in.I16();
    s.lineStyle = in.I16();
    s.LineWidth = in.I16();
    s.Visible = in.I16() != 0;
    s.LastPlotSects = in.I16();
    s.Angle = in.GetCountedString();
    s.AxisAz = in.GetCountedString();
    s.AxisPl = in.GetCountedString();
  }
}

// Settings no dialog could have made, which drawing the plot would meet: those
// of a new plot instead. A scale text names its kind in its first four letters,
// which drawing keeps while it writes the interval after them.
void RepairImpossibleValues(PlotRecord& r, const PlotReadContext& cx) {
  if (!std::isfinite(r.RoseStartAz)) r.RoseStartAz = 0;
  const std::string kind = r.RoseScaleSpec.substr(0, 4);
  if (!EqualIgnoringCase(kind, "tick") && !EqualIgnoringCase(kind, "circ"))
    r.RoseScaleSpec = cx.roseScaleType;
}

PlotReadResult ReadItems(ItemReader& in, const PlotReadContext& cx, PlotFileContents& out) {
  PlotRecord& r = out.record;

  // Items 1 and 2: the marker and the version.
  if (in.remaining() < 3 || in.Text(3) != "bin") {
    out.version = "Error";
    return PlotReadResult::Refused;
  }
  out.version = in.Text(3);
  double v = PlotFileVersionNumber(out.version);
  if (v < 7.0 || out.version.empty()) {
    out.version = "Error";
    return PlotReadResult::Refused;
  }

  // Items 3 to 6.
  r.NumData = in.I32();
  r.NumRows = in.I32();
  r.NumAllRows = in.I32();
  // Codes are kept as stored, also those that name nothing.
  r.PrimaryDataType = static_cast<PrimaryDataType>(in.I16());
  r.SecondaryDataType = static_cast<SecondaryDataType>(in.I16());
  for (int16_t* f : {&r.UseSecondary, &r.SecondaryOverlay, &r.AnnotationsShown, &r.LineAppended,
                     &r.NumericAppended, &r.NonNumericAppended})
    *f = in.I16();
  r.AxisLabel = in.GetCountedString();
  r.FabricText = in.GetCountedString();
  r.DescText = in.GetCountedString();
  r.PlotType = static_cast<PlotType>(in.I16());
  r.DataType = static_cast<DataType>(in.I16());
  r.SymbolMode = static_cast<SymbolMode>(in.I16());
  r.SlipArrowMode = in.I16();
  CheckCounts(in, r);
  out.points = PointArrays();
  // Many grid rows are read on several threads.
  std::unique_ptr<WorkerPool> ownPool;
  WorkerPool* pool = cx.pool;
  if (!pool && cx.threads != 1 && r.NumAllRows >= kBatchRows) {
    ownPool = std::make_unique<WorkerPool>(cx.threads);
    pool = ownPool.get();
  }
  if (pool && pool->Threads() == 1) pool = nullptr;

  // Items 7 to 10: the points, then the overlays' points numbered on, then the
  // data grid. When they are all in memory the points are walked through
  // first and read in pieces on several threads while the grid's rows are
  // found.
  const bool countedTexts = v >= 9.0;
  const std::string_view rest = in.Peek();
  // The progress: a tenth for finding the points and making room for them in
  // three steps, the rest for the grid rows.
  auto prepared = [&cx](int64_t step) {
    if (cx.progress) cx.progress(step, 30);
  };
  std::function<void(int64_t, int64_t)> rowsRead;
  if (cx.progress)
    rowsRead = [&cx](int64_t done, int64_t all) { cx.progress(all + 9 * done, 10 * all); };
  if (pool && rest.size() == in.remaining()) {
    // Here, not on the other threads: the arrays and rows take memory the
    // allocator already holds (that of the plot this one replaces, as a rule),
    // where memory new to a thread would be cleared page by page on first
    // touch, and no thread waits for another to be woken.
    std::vector<PointPiece> pieces;
    const std::size_t points = FindPoints(rest, r, countedTexts, pieces);
    prepared(1);
    GrowPoints(r, out.points);
    prepared(2);
    SizeGrid(out.grid, r.NumAllRows);
    prepared(3);
    in.Advance(points);
    std::mutex symbols;
    ReadGridRows(in, out.grid, r.NumAllRows, pool, rowsRead, pieces.size(), [&](std::size_t k) {
      ReadPiece(r, out.points, pieces[k], countedTexts, symbols);
    });
  } else {
    GrowPoints(r, out.points);
    ReadPoints(in, r, out.points, 1, r.NumRows, false, countedTexts);
    const int16_t overlays = in.I16();
    if (overlays < 0 || overlays > kMaxOverlays) throw Damaged{};
    r.Overlays(0, 0) = overlays;
    r.Overlays(0, 1) = in.I16();
    int32_t next = r.NumRows;
    for (int k = 1; k <= overlays; ++k) {
      const int16_t rows = in.I16();
      if (rows < 0 || rows > r.NumAllRows - next) throw Damaged{};
      r.Overlays(k, 0) = rows;
      r.Overlays(k, 1) = in.I16();
      ReadPoints(in, r, out.points, next + 1, next + rows, true, countedTexts);
      next += rows;
    }
    if (next != r.NumAllRows) throw Damaged{};
    SizeGrid(out.grid, r.NumAllRows);
    ReadGridRows(in, out.grid, r.NumAllRows, pool, rowsRead);
  }

  FindOverlaysBySecondary(r, out.points, out.grid);
  if (CountsFaults(r)) r.FaultAxisRows = FindFaultAxisRows(r, out.points);

  // Items 11 to 13.
  r.MaxPointDensity = in.F32();
  r.DensityUnit = in.F32();
  r.GridDataCount = in.I32();
  r.GridDivisions = in.I16();
  r.NumContourLevels = in.I16();
  if (r.GridDivisions < 0 || r.GridDivisions > 150) throw Damaged{};
  if (r.NumContourLevels < 0 || r.NumContourLevels > static_cast<int>(r.ContourLevels.size()))
    throw Damaged{};
  if (r.GridDivisions > 0) {
    const int side = r.GridDivisions + 3;
    const std::size_t bytes = static_cast<std::size_t>(side) * side * 2;
    const char* p = in.Bytes(bytes);
    for (int a = 0; a < side; ++a)
      for (int b = 0; b < side; ++b, p += 2) r.GridCounts(a, b) = LoadLE<int16_t>(p);
    in.Advance(bytes);
  }
  // The grid a file holds is the one its plot drew, on its own net.
  r.GridPlotType = r.GridDivisions > 0 ? r.PlotType : PlotType{};
  for (int16_t& level : r.ContourLevels) level = in.I16();
  in.Table(r.EigenStats, 1, 3, 0, 3);
  // The file leaves out the fabric's shape and strength: they follow from the
  // eigenvalues, as the statistics take them.
  if (r.NumData > 0) {
    const FabricShape shape =
        ShapeParameters(r.EigenStats(1, 0), r.EigenStats(2, 0), r.EigenStats(3, 0));
    r.ShapeStats(0, 1) = shape.gamma;
    r.ShapeStats(0, 2) = shape.zeta;
  }
  r.ResultantStats[2] = in.F32();
  r.MeanResultantLength[0] = in.F32();
  r.MeanPlunge = in.F32();
  r.MeanAzimuth = in.F32();

  // Item 14.
  for (int row = 0; row <= 5; ++row) ReadGirdleRow(in, r, row);
  ReadGirdleRow(in, r, 9);

  // Items 15 to 18.
  r.RoseHalf = in.I16();
  const int16_t olderType = in.I16();
  // Newer files and the old plain types keep their code alike.
  // NOLINTNEXTLINE(bugprone-branch-clone)
  if (v >= 9.0) {
    r.RoseCode = olderType;
  } else if (olderType == 0 || olderType == 1) {
    r.RoseCode = olderType;
  } else if (olderType == 2) {
    r.RoseCode = RoseCodeOf(RoseType::kFrequency, RoseClassifMode::kUnclassified);
    if (cx.oldRoseTypeNotice) cx.oldRoseTypeNotice();
  } else {
    r.RoseCode = static_cast<int16_t>(olderType - 1);
  }
  r.RoseAreaWeighted = in.I16();
  r.ShowScaleNumbers = in.I16();
  r.ShowMeanArrow = in.I16();
  r.ShowMeanArc = in.I16();
  r.SectorSize = in.F32();
  r.RoseStartAz = in.F32();
  in.F32();
  r.RoseScale(0, 0) = 0;  // the scale is worked out again when drawn
  r.RoseScaleValues(0, 0) = in.F32();
  r.BiasOption = in.I16();
  in.I16();
  r.RoseTypeStats(1, 0) = in.F32();
  r.BiasPlunge = in.I16();
  r.BiasTrend = in.I16();
  r.BiasMinAngle = in.I16();
  r.MeanResultantDir[0] = in.F32();
  r.CircVariance = in.F32();
  r.CircStdDev = in.F32();

  // Item 19: the window.
  if (v > 7.0) {
    const int32_t state = in.I32();
    const int32_t top = in.I32(), left = in.I32(), width = in.I32(), height = in.I32();
    if (state < 0 || state > 2) throw Damaged{};  // no window state of ours
    out.hasPlacement = true;
    out.placement.state = static_cast<int16_t>(state);
    if (state == 0) {
      out.placement.top = top;
      out.placement.left = left;
      if (width > 500) out.placement.width = width;
      if (height > 500) out.placement.height = height;
    }
  }

  // Items 20 and 21a.
  if (v > 7.1) {
    r.ResultantStats[0] = in.F32();
    r.ResultantStats[1] = in.F32();
    r.UniformityStat = in.F64();
    r.StatsBoxMode = in.I16();
    in.Table(r.ShapeStats, 1, 3, 0, 3);
  } else {
    r.ResultantStats[0] = r.MeanPlunge;
    r.ResultantStats[1] = r.MeanAzimuth;
    r.UniformityStat = -1;
    r.StatsBoxMode = kFalse16;
  }

  // Items 21b to 23.
  if (v >= 8.0) {
    ReadGirdleRow(in, r, 10);
    ReadAnnotations(in, out);
    ReadSmallCircles(in, out);
    out.hasMarks = true;
  } else {
    DeriveBetaAxis(r, cx);
  }

  // Items 24 to 29 (as far as 9.0 files go).
  if (v >= 9.0) {
    r.RoseCode = in.I16();
    r.AppNumName = in.GetCountedString();
    r.AppNonNumName = in.GetCountedString();
    r.RoseScaleSpec = in.GetCountedString();
    for (int16_t* f : {&r.HistStyle, &r.SteppedSegments, &r.SectorFraction, &r.ZeroCircle})
      *f = in.I16();
    for (double* f :
         {&r.CircMeanDeviation, &r.CircDispersion, &r.CircSkewness, &r.CircKurtosis,
          &r.KappaEstimate, &r.CircVariance, &r.CircStdDev, &r.SectorSize, &r.RoseStartAz})
      *f = in.F64();
    for (double* f : {&r.MeanResultantLength[0], &r.MeanResultantLength[1], &r.MeanMoments[0],
                      &r.MeanMoments[1]})
      *f = in.F64();
    in.Table(r.RoseScale, 0, 2, 0, 1);
    r.RoseScale(0, 0) = 0;
    in.Table(r.RoseScaleValues, 0, 2, 0, 1);
    in.Table(r.AppendedRange, 0, 1, 0, 1);
    in.Table(r.RoseTypeStats, 0, 6, 0, 2);
    in.Table(r.FoundTypes, 0, 1, 0, kFoundValues - 1);
    in.Table(r.ClassTable, 0, 2, 0, 12);
    r.ClassifMode = static_cast<ClassifMode>(in.I16());
    r.NumClassified = in.I32();
    if (TooManyClasses(r.ClassTable(0, 0)) || TooManyClasses(r.ClassTable(1, 0))) {
      // A class table no dialog could have made: back to the last-used counts,
      // unset limits and the usual excess switches, and the rose display of now.
      r.ClassTable(0, 0) = cx.lastNumericClasses;
      r.ClassTable(1, 0) = cx.lastTypeClasses;
      r.ClassTable(0, 1) = Tagged(int32_t{999999});
      r.ClassTable(1, 1) = Tagged(int32_t{999999});
      r.ClassTable(0, 12) = Tagged(int16_t{3});
      r.ClassTable(1, 12) = Tagged(int16_t{1});
      r.RoseScaleSpec = cx.roseScaleType;
      r.SectorFraction = cx.roseSectorFraction;
      r.ZeroCircle = cx.zeroCircle;
    }
  } else {
    r.AppNumName = "Length";
    r.AppNonNumName = "Type";
  }
  if (v >= 9.1) {
    for (int k = 1; k <= 5; ++k) r.ViewOptions[static_cast<std::size_t>(k)] = in.I16();
  } else {
    for (int k = 1; k <= 5; ++k) r.ViewOptions[static_cast<std::size_t>(k)] = kTrue16;
  }
  r.CircMedian = v >= 9.2 ? in.F64() : -1;

  // The rest of item 29, and items 30 to 32.
  if (v >= 9.4) {
    r.ClassifPlotType = in.I16();
    for (double* f : {&r.MinBackgroundValue, &r.AppendedMean, &r.AppendedStdDev,
                      &r.MeanResultantDir[0], &r.MeanResultantDir[1]})
      *f = in.F64();
    out.version = in.Text(5);
    v = PlotFileVersionNumber(out.version);
    out.gridValueKind = in.I16();
    const char* p = in.Bytes(kGridValueCount * 8);
    out.gridValues.resize(kGridValueCount);
    for (double& g : out.gridValues) {
      g = LoadLE<double>(p);
      p += 8;
    }
    in.Advance(kGridValueCount * 8);
    out.hasGridValues = true;
    for (double& f : r.GridValueRange.cells()) f = in.F64();
  }
  if (v >= 9.44) r.GroupedData = in.I16();
  if (v >= 9.5)
    for (int row = 6; row <= 8; ++row) ReadGirdleRow(in, r, row);
  RepairImpossibleValues(r, cx);
  return PlotReadResult::Read;
}

}  // namespace

double PlotFileVersionNumber(const std::string& version) { return Val(version); }

PlotReadResult ReadPlotItems(BinaryReader& in, const PlotReadContext& context,
                             PlotFileContents& out) {
  ItemReader items(in);
  try {
    return ReadItems(items, context, out);
  } catch (const Damaged&) {
    return PlotReadResult::Failed;
  } catch (const std::exception&) {
    // Out of memory, or an index beyond the program's tables: damaged all the same.
    return PlotReadResult::Failed;
  }
}

}  // namespace tv
