#include "printing/PagePlaces.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "AppState.h"
#include "geometry/Constants.h"
#include "platform/Surface.h"

namespace tv {

namespace {

// The top of statistics printed below the net: clear of its rim.
constexpr double kBelowNetY = -1050;
// The right edge of a text left of the net: clear of its ticks.
constexpr double kBesideClearance = kTickReach + kTextClearance;

constexpr TextArea kTextAreas[] = {TextArea::Beside, TextArea::Below, TextArea::Left,
                                   TextArea::Above};

// A printer page may put a text on whole pixels, up to half a pixel from
// where it was placed: texts keep a pixel from other plots' room and, above
// and below, from the nets, and stay half a pixel inside the paper.
constexpr double kPixel = 1;

struct PageEdges {
  double left, right, top, bottom;
};

// The page where texts may stand: half a pixel inside its right and lower
// edges, which a text put on whole pixels may otherwise pass.
PageEdges PaperOf(const Surface& s) {
  // Asked for every place tried, of a scale that changes once a plot: the
  // last answer is kept with the scale and paper it was given for, by bits.
  using Of = std::array<uint64_t, 6>;
  static std::optional<std::pair<Of, PageEdges>> last;
  const Of of{std::bit_cast<uint64_t>(s.ScaleLeft()),   std::bit_cast<uint64_t>(s.ScaleTop()),
              std::bit_cast<uint64_t>(s.ScaleWidth()),  std::bit_cast<uint64_t>(s.ScaleHeight()),
              std::bit_cast<uint64_t>(s.DeviceWidth()), std::bit_cast<uint64_t>(s.DeviceHeight())};
  if (last && last->first == of) return last->second;
  const double x1 = s.UserX(0), x2 = s.UserX(s.DeviceWidth() - kPixel / 2);
  const double y1 = s.UserY(0), y2 = s.UserY(s.DeviceHeight() - kPixel / 2);
  const PageEdges edges{std::min(x1, x2), std::max(x1, x2), std::max(y1, y2), std::min(y1, y2)};
  last.emplace(of, edges);
  return edges;
}

// Whether a box meets what stands on the page; boxes that only touch do not.
[[gnu::always_inline]] inline bool Meets(const PageMark& m, const PageMark& b) {
  constexpr double kTouch = 1e-6;  // device pixels
  if (m.kind == PageMark::Kind::Net) {
    const double cx = (m.left + m.right) / 2, cy = (m.top + m.bottom) / 2;
    const double rx = (m.right - m.left) / 2, ry = (m.bottom - m.top) / 2;
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (std::clamp(cx, b.left, b.right) - cx) / rx;
    const double dy = (std::clamp(cy, b.top, b.bottom) - cy) / ry;
    return dx * dx + dy * dy < 1 - 1e-9;
  }
  return std::min(m.right, b.right) - std::max(m.left, b.left) > kTouch &&
         std::min(m.bottom, b.bottom) - std::max(m.top, b.top) > kTouch;
}

// The room a text of a plot keeps from the plot's other texts: half the
// larger line of the two above and below, the larger gutter beside (device
// pixels). `line` and `space` of the text being placed.
struct Spacing {
  double line = 0, space = 0;
};

// Beside another text of its plot a text keeps a gutter of two ems of the
// larger font: a blank is too little for a reader to tell where a line of
// one ends and the other's begins.
constexpr double kGutterEms = 2;
constexpr double kTwipsPerPoint = 20;

// The spacing of the surface's font, the font of the text being placed.
Spacing SpacingOf(const Surface& s) {
  return {std::fabs(s.TextHeight()) * s.PixelsPerUnitY(),
          kGutterEms * s.Font().size * kTwipsPerPoint / s.TwipsPerPixel()};
}

// The gutter a text being placed keeps beside text `m` of its net: the
// larger of the two, but its own beside a short label (the count).
inline double GutterBeside(const PageMark& m, const Spacing& sp) {
  return m.label ? sp.space : std::max(m.space, sp.space);
}

// What stands on the page as far as a text of another plot keeps off it: a
// text grown by the gutter beside it, so that no line of one plot's texts
// reads on into a neighbour's.
[[gnu::always_inline]] inline PageMark Beside(const PageMark& m, const Spacing& sp) {
  if (m.kind == PageMark::Kind::Net || m.line <= 0) return m;
  PageMark grown = m;
  const double across = GutterBeside(m, sp);
  grown.left -= across;
  grown.right += across;
  return grown;
}

// What stands on the page as far as a text of its net being placed keeps
// off it: a text of the net grown by the room the two keep apart.
[[gnu::always_inline]] inline PageMark Reach(const PageMark& m, const Spacing& sp) {
  if (m.kind == PageMark::Kind::Net || m.line <= 0) return m;
  const double down = std::max(m.line, sp.line) / 2;
  const double across = GutterBeside(m, sp);
  return {m.kind,           m.net,           m.left - across, m.top - down,
          m.right + across, m.bottom + down, m.line,          m.space};
}

// What a box of the net `own` runs into on the page: nothing (free), only
// marks and texts of its own net that a text may step past (where a column
// passes them, downwards and upwards, net units; `text` where a text is among
// them), or a net or another plot's room, where it must stop.
struct Obstruction {
  bool free = true, stop = false, text = false;
  double downTo = 0, upTo = 0;
};

// The marks that stopped the last boxes, by their place among the page's
// marks: the places tried one after another lie close together, and what
// stopped one most often stops the next. Only a hint of where to look first:
// whatever mark stands at such a place now is tested as any other.
struct RecentStops {
  static constexpr std::size_t kKept = 4;
  std::array<std::size_t, kKept> at{};
  std::size_t next = 0;
  void Keep(std::size_t i) {
    if (std::find(at.begin(), at.end(), i) != at.end()) return;
    at[next] = i;
    next = (next + 1) % kKept;
  }
};
RecentStops& Stops() {
  static RecentStops stops;
  return stops;
}

// The page's marks sorted into a coarse grid of buckets over the page
// (device pixels), for the many places tried one after another while nothing
// is added to the page: a box then looks only at the marks near it. Which
// marks those are is all it changes; each is tested as any other, in the
// page's order.
class MarkGrid {
 public:
  // Made afresh for the page's marks unless it holds them as they stand.
  void Take(const Surface& s, const std::vector<PageMark>& marks) {
    if (s.DeviceWidth() == width_ && s.DeviceHeight() == height_ && Same(marks)) return;
    width_ = s.DeviceWidth();
    height_ = s.DeviceHeight();
    kept_ = marks;
    const double side = std::max(width_, height_);
    cell_ = std::max(kFewestPixels, side / kCells);
    columns_ = std::clamp(static_cast<int>(std::ceil(width_ / cell_)), 1, kCells);
    rows_ = std::clamp(static_cast<int>(std::ceil(height_ / cell_)), 1, kCells);
    const auto cells = static_cast<std::size_t>(columns_ * rows_);
    // Each bucket's marks in one run of `in_`, from first_[cell] on.
    first_.assign(cells + 1, 0);
    const auto eachCell = [&](const PageMark& m, const auto& take) {
      const int c1 = ColumnOf(m.left), c2 = ColumnOf(m.right);
      const int r1 = RowOf(m.top), r2 = RowOf(m.bottom);
      for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) take(static_cast<std::size_t>(r * columns_ + c));
    };
    for (const PageMark& m : marks) {
      eachCell(m, [&](std::size_t cell) { ++first_[cell + 1]; });
    }
    for (std::size_t c = 0; c < cells; ++c) first_[c + 1] += first_[c];
    in_.assign(first_[cells], 0);
    std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
    for (std::size_t i = 0; i < marks.size(); ++i)
      eachCell(marks[i], [&](std::size_t cell) { in_[next[cell]++] = i; });
    seen_.assign(marks.size(), 0);
    stamp_ = 0;
    widestSpace_ = 0;
    for (const PageMark& m : marks)
      if (m.line > 0) widestSpace_ = std::max(widestSpace_, m.space);
    byNet_.clear();
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const PageMark& m = marks[i];
      if (m.kind == PageMark::Kind::Net || m.net < 0) continue;
      const auto net = static_cast<std::size_t>(m.net);
      if (byNet_.size() <= net) byNet_.resize(net + 1);
      byNet_[net].push_back(i);
    }
  }

  // The marks and texts of a net, in the page's order, of those it holds: a
  // net's own are few of the page's.
  const std::vector<std::size_t>& OfNet(int net) const {
    static const std::vector<std::size_t> kNone;
    return net >= 0 && static_cast<std::size_t>(net) < byNet_.size()
               ? byNet_[static_cast<std::size_t>(net)]
               : kNone;
  }

  // The number of the page's marks it holds, the first of the page's.
  std::size_t Held() const { return kept_.size(); }

  // The widest gutter a text it holds keeps beside it (device pixels).
  double WidestSpace() const { return widestSpace_; }

  // Whether it was made for these marks, the page's as they stand while a
  // search lasts.
  // Where `grown`, the page's marks may have more after those it holds.
  bool Holds(const std::vector<PageMark>& marks, bool grown) const {
    return marks.size() == kept_.size() || (grown && marks.size() > kept_.size());
  }

  // Calls visit(i) for each mark whose box comes within `margin` of b's
  // (`across` of it beside), in no order, until one returns true.
  template <typename Visitor>
  void Visit(const PageMark& b, double margin, const Visitor& visit) {
    Visit(b, margin, margin, visit);
  }
  template <typename Visitor>
  void Visit(const PageMark& b, double across, double margin, const Visitor& visit) {
    if (++stamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
    const int c1 = ColumnOf(b.left - across), c2 = ColumnOf(b.right + across);
    const int r1 = RowOf(b.top - margin), r2 = RowOf(b.bottom + margin);
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) {
        const auto cell = static_cast<std::size_t>(r * columns_ + c);
        for (std::size_t k = first_[cell]; k < first_[cell + 1]; ++k) {
          const std::size_t i = in_[k];
          if (seen_[i] == stamp_) continue;
          seen_[i] = stamp_;
          const PageMark& m = kept_[i];
          if (m.left - across <= b.right && b.left <= m.right + across &&
              m.top - margin <= b.bottom && b.top <= m.bottom + margin && visit(i))
            return;
        }
      }
    // Those added since, however far they lie or grow.
    for (std::size_t i = kept_.size(); i < ThePage().marks.size(); ++i)
      if (visit(i)) return;
  }

  // The marks whose boxes come within `margin` of b's, in the page's order.
  const std::vector<std::size_t>& Near(const PageMark& b, double margin) {
    near_.clear();
    Visit(b, margin, [this](std::size_t i) {
      near_.push_back(i);
      return false;
    });
    // Those added since come last, and in order.
    std::sort(near_.begin(), near_.end());
    return near_;
  }

 private:
  static constexpr int kCells = 32;
  static constexpr double kFewestPixels = 16;
  // A bucket at the edge holds what lies beyond it.
  int ColumnOf(double x) const {
    if (!(x >= 0)) return 0;
    return std::min(columns_ - 1, static_cast<int>(std::min(x / cell_, double{kCells})));
  }
  int RowOf(double y) const {
    if (!(y >= 0)) return 0;
    return std::min(rows_ - 1, static_cast<int>(std::min(y / cell_, double{kCells})));
  }
  bool Same(const std::vector<PageMark>& marks) const {
    return std::equal(marks.begin(), marks.end(), kept_.begin(), kept_.end(),
                      [](const PageMark& a, const PageMark& b) {
                        return a.kind == b.kind && a.net == b.net && a.left == b.left &&
                               a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
                               a.line == b.line && a.space == b.space && a.block == b.block;
                      });
  }

  double width_ = -1, height_ = -1;
  double widestSpace_ = 0;
  std::vector<PageMark> kept_;
  double cell_ = 1;
  int columns_ = 1, rows_ = 1;
  std::vector<std::size_t> first_, in_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
  std::vector<std::size_t> near_;
  std::vector<std::vector<std::size_t>> byNet_;
};

// The grid of the page's marks, kept from one search to the next while the
// page stands as it was, and whether a search that adds nothing to the page
// lasts.
struct StillMarks {
  MarkGrid grid;
  int depth = 0;
  // While a search adds marks to the page and takes them away again: the
  // marks it holds stand as they were, and more may follow them.
  int grown = 0;
};
StillMarks& Still() {
  static StillMarks still;
  return still;
}
MarkGrid* StillGrid() {
  StillMarks& still = Still();
  return still.depth > 0 && still.grid.Holds(ThePage().marks, still.grown > 0) ? &still.grid
                                                                               : nullptr;
}

// For the lifetime of the object nothing is added to the page, and what
// asks which marks a box meets looks in the grid of them.
class MarksStandStill {
 public:
  explicit MarksStandStill(const Surface& s) {
    if (Still().depth++ == 0) Still().grid.Take(s, ThePage().marks);
  }
  ~MarksStandStill() { --Still().depth; }
  MarksStandStill(const MarksStandStill&) = delete;
  MarksStandStill& operator=(const MarksStandStill&) = delete;
};

// For the lifetime of the object what stands on the page stays, and marks
// are only added after it and taken away again: what asks which marks a box
// meets looks in the grid of those that stay and at all that were added.
class MarksOnlyFollow {
 public:
  explicit MarksOnlyFollow(const Surface& s) : still_(s) { ++Still().grown; }
  ~MarksOnlyFollow() { --Still().grown; }
  MarksOnlyFollow(const MarksOnlyFollow&) = delete;
  MarksOnlyFollow& operator=(const MarksOnlyFollow&) = delete;

 private:
  MarksStandStill still_;
};

Obstruction WhatMeets(const Surface& s, const Box& box, int own, const Spacing& sp) {
  const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  PageMark apart = b;
  apart.top -= kPixel;
  apart.bottom += kPixel;
  PageMark aside = apart;
  aside.left -= kPixel;
  aside.right += kPixel;
  Obstruction o;
  const std::vector<PageMark>& marks = ThePage().marks;
  // A box that meets a net or another plot's room stops whatever else it
  // meets: no caller asks more of it then.
  const auto stops = [&](const PageMark& m) {
    return !(m.net == own && m.kind != PageMark::Kind::Net) &&
           Meets(Beside(m, sp), m.kind == PageMark::Kind::Net ? apart : aside);
  };
  for (const std::size_t i : Stops().at) {
    if (i < marks.size() && stops(marks[i])) {
      o.free = false;
      o.stop = true;
      return o;
    }
  }
  // Whether mark i stops the box; else it adds what the box steps past.
  const auto meets = [&](std::size_t i) {
    const PageMark& m = marks[i];
    const bool steps = m.net == own && m.kind != PageMark::Kind::Net;
    const PageMark reach = steps ? Reach(m, sp) : Beside(m, sp);
    if (!Meets(reach, steps ? b : m.kind == PageMark::Kind::Net ? apart : aside)) return false;
    if (!steps) {
      Stops().Keep(i);
      o = {};
      o.free = false;
      o.stop = true;
      return true;
    }
    // Past a text by the room kept from it (and the pixel a printer may move
    // either), past a mark by the clearance of the net's texts.
    const double past = reach.line > 0 ? kPixel / s.PixelsPerUnitY() : kTextClearance;
    const double low = std::min(s.UserY(reach.top), s.UserY(reach.bottom)) - past;
    const double high = std::max(s.UserY(reach.top), s.UserY(reach.bottom)) + past;
    o.downTo = o.free ? low : std::min(o.downTo, low);
    o.upTo = o.free ? high : std::max(o.upTo, high);
    o.free = false;
    // A count or a fabric name is a text too: no text is split about it.
    o.text = o.text || m.kind == PageMark::Kind::Text || m.line > 0;
    return false;
  };
  // What it meets is the same in any order: near the box, as far as the
  // pixel a box keeps apart, what stops it; then its own net's marks and
  // texts, which it keeps the room of a text from.
  if (MarkGrid* grid = StillGrid()) {
    const std::size_t held = grid->Held();
    bool stopped = false;
    const double beside = std::max(sp.space, grid->WidestSpace());
    grid->Visit(b, beside + kPixel + 1, kPixel + 1, [&](std::size_t i) {
      const PageMark& m = marks[i];
      stopped = !(i < held && m.net == own && m.kind != PageMark::Kind::Net) && meets(i);
      return stopped;
    });
    if (stopped) return o;
    for (const std::size_t i : grid->OfNet(own)) meets(i);
    return o;
  }
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (meets(i)) break;
  return o;
}

// Whether a box of net `own` stands on its own ground: every point of its
// edges nearer its net's rim than any other's, so that each text stands by
// its own plot. The corners decide first; between them the edges are walked
// in steps of a few pixels, since the ground of a larger net bends about a
// smaller one.
bool WhollyOnOwnGround(const Surface& s, const Box& box, int own) {
  const std::vector<PrintedNet>& nets = ThePage().nets;
  if (nets.size() < 2) return true;
  const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  const PrintedNet& mine = nets[static_cast<std::size_t>(own)];
  // Between nets of one size the border is a straight line, and the nearer
  // rim the nearer centre: a box whose corners stand on a net's ground stands
  // there whole. Nets whose radii differ by a part of a pixel (their scales
  // rounded) have a border within a part of a pixel of it.
  constexpr double kSameSize = kPixel / 2;
  const bool sameSize = std::all_of(nets.begin(), nets.end(), [&mine](const PrintedNet& n) {
    return std::fabs(n.rx - mine.rx) < kSameSize;
  });
  const auto toRim = [sameSize](const PrintedNet& n, double x, double y) {
    const double dx = x - n.x, dy = y - n.y;
    return sameSize ? dx * dx + dy * dy : std::sqrt(dx * dx + dy * dy) - n.rx;
  };
  const auto ownPoint = [&](double x, double y) {
    const double near = toRim(mine, x, y);
    for (const PrintedNet& other : nets)
      if (&other != &mine && toRim(other, x, y) < near) return false;
    return true;
  };
  for (const double x : {b.left, b.right})
    for (const double y : {b.top, b.bottom})
      if (!ownPoint(x, y)) return false;
  if (sameSize) return true;
  constexpr double kStep = 4;  // device pixels
  constexpr double kMostSteps = 512;
  const auto walk = [&](double x1, double y1, double x2, double y2) {
    const double steps = std::min(kMostSteps, std::ceil(std::hypot(x2 - x1, y2 - y1) / kStep));
    for (double k = 1; k < steps; ++k)
      if (!ownPoint(x1 + (x2 - x1) * k / steps, y1 + (y2 - y1) * k / steps)) return false;
    return true;
  };
  return walk(b.left, b.top, b.right, b.top) && walk(b.left, b.bottom, b.right, b.bottom) &&
         walk(b.left, b.top, b.left, b.bottom) && walk(b.right, b.top, b.right, b.bottom);
}

// Whether a box of net `own` stands where it may: on its own ground, or on
// any while a text may stand there.
bool OnOwnGround(const Surface& s, const Box& box, int own) {
  return ThePage().anyGround || WhollyOnOwnGround(s, box, own);
}

// The top left corners of a block w by h units about the net, nearest
// first: its corner or the middle of its side on circles from just clear of
// the rim's ticks outwards, the block lying away from the net, at every few
// degrees round it.
std::vector<std::array<double, 2>> MakeRimPlaces(double w, double h) {
  constexpr double kRim = kTickReach + kTextClearance;
  constexpr double kRadiusStep = 50;
  constexpr int kRadii = 8;
  constexpr int kDegrees = 10;
  constexpr double kFlat = 1e-9;
  // Then farther out, into the corners of a crowded page.
  constexpr double kFarther[] = {1500, 1750, 2000, 2400, 2900};
  std::vector<double> radii(kRadii);
  for (int k = 0; k < kRadii; ++k) radii[static_cast<std::size_t>(k)] = kRim + k * kRadiusStep;
  radii.insert(radii.end(), std::begin(kFarther), std::end(kFarther));
  std::vector<std::array<double, 2>> places;
  static const std::vector<std::array<double, 2>> kTurns = [] {
    std::vector<std::array<double, 2>> turns;
    for (int degrees = 0; degrees < 360; degrees += kDegrees) {
      const double a = degrees * kPi / 180;
      turns.push_back({std::cos(a), std::sin(a)});
    }
    return turns;
  }();
  for (const double radius : radii) {
    for (const auto& [cosine, sine] : kTurns) {
      const double px = radius * cosine, py = radius * sine;
      // On an axis the block may lie to either side of it.
      for (const int sx : {1, -1}) {
        if ((sx > 0 && px < -kFlat) || (sx < 0 && px > kFlat)) continue;
        for (const int sy : {1, -1}) {
          if ((sy > 0 && py < -kFlat) || (sy < 0 && py > kFlat)) continue;
          places.push_back({sx > 0 ? px : px - w, sy > 0 ? py + h : py});
        }
      }
    }
    // Centred beside, below, left of and above the net.
    places.push_back({radius, h / 2});
    places.push_back({-w / 2, -radius});
    places.push_back({-radius - w, h / 2});
    places.push_back({-w / 2, radius + h});
  }
  // Nearest first: by the distance of the block's middle from the centre.
  std::vector<std::pair<double, std::array<double, 2>>> keyed;
  keyed.reserve(places.size());
  for (const std::array<double, 2>& p : places) {
    const double x = p[0] + w / 2, y = p[1] - h / 2;
    keyed.emplace_back(x * x + y * y, p);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < places.size(); ++i) places[i] = keyed[i].second;
  return places;
}

// The same, kept: a page's texts ask for the places of the same blocks in
// every layout the search for their sizes tries.
const std::vector<std::array<double, 2>>& RimPlaces(double w, double h) {
  // By the measures' bits: a block of width -0 lies otherwise than one of 0.
  using Key = std::pair<uint64_t, uint64_t>;
  struct Hash {
    std::size_t operator()(const Key& k) const { return k.first * 31 + k.second; }
  };
  static std::unordered_map<Key, std::vector<std::array<double, 2>>, Hash> kept;
  constexpr std::size_t kMostKept = 2048;
  const Key key{std::bit_cast<uint64_t>(w), std::bit_cast<uint64_t>(h)};
  if (const auto it = kept.find(key); it != kept.end()) return it->second;
  if (kept.size() >= kMostKept) kept.clear();
  return kept.emplace(key, MakeRimPlaces(w, h)).first->second;
}

// How much a box of net `own` would cover, in device pixels: of what stands
// on the page (the nets' discs, the marks and the texts), and of the ground
// of other plots. Sampled at points of a grid over the box.
constexpr int kSamples = 8;

std::array<double, 2> SampleOf(const PageMark& b, int i, int j) {
  return std::array<double, 2>{b.left + (b.right - b.left) * (i + 0.5) / kSamples,
                               b.top + (b.bottom - b.top) * (j + 0.5) / kSamples};
}

// How much of box b (device pixels, `area` its area) one mark of the page
// covers: all of their overlap for a mark or a text, the samples of b on its
// disc for a net.
double CoverOf(const PageMark& m, const PageMark& b, double area) {
  if (m.kind != PageMark::Kind::Net) {
    const double across = std::min(m.right, b.right) - std::max(m.left, b.left);
    const double down = std::min(m.bottom, b.bottom) - std::max(m.top, b.top);
    return across > 0 && down > 0 ? across * down : 0;
  }
  if (!Meets(m, b)) return 0;
  const double cx = (m.left + m.right) / 2, cy = (m.top + m.bottom) / 2;
  const double rx = (m.right - m.left) / 2, ry = (m.bottom - m.top) / 2;
  // A sample's distance across hangs on its column alone, down on its row.
  std::array<double, kSamples> across{}, down{};
  for (int i = 0; i < kSamples; ++i) {
    const std::array<double, 2> at = SampleOf(b, i, i);
    across[static_cast<std::size_t>(i)] = (at[0] - cx) / rx;
    down[static_cast<std::size_t>(i)] = (at[1] - cy) / ry;
  }
  int inside = 0;
  for (const double dx : across)
    for (const double dy : down)
      if (dx * dx + dy * dy < 1) ++inside;
  return area * inside / (kSamples * kSamples);
}

double CoveredOfPage(const Surface& s, const Box& box, int own, std::size_t* heaviest = nullptr) {
  const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  const double area = (b.right - b.left) * (b.bottom - b.top);
  double covered = 0;
  const std::vector<PageMark>& marks = ThePage().marks;
  MarkGrid* grid = StillGrid();
  static const std::vector<std::size_t> kNone;
  const std::vector<std::size_t>& near = grid ? grid->Near(b, 1) : kNone;
  const std::size_t count = grid ? near.size() : marks.size();
  double most = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = grid ? near[k] : k;
    const double cover = CoverOf(marks[i], b, area);
    covered += cover;
    if (heaviest && cover > most) {
      most = cover;
      *heaviest = i;
    }
  }
  return covered;
}

// Whether the marks `some`, in the page's order, cover at least `least` of
// a box together: then so does all the page, whose sum in that order adds
// only covers of nought or more to theirs.
bool SomeCoverAtLeast(const Surface& s, const Box& box, int own,
                      const std::vector<std::size_t>& some, double least) {
  const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  const double area = (b.right - b.left) * (b.bottom - b.top);
  const std::vector<PageMark>& marks = ThePage().marks;
  double covered = 0;
  for (const std::size_t i : some) {
    covered += CoverOf(marks[i], b, area);
    if (covered >= least) return true;
  }
  return false;
}

double CoveredOfGround(const Surface& s, const Box& box, int own) {
  const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  const double area = (b.right - b.left) * (b.bottom - b.top);
  const std::vector<PrintedNet>& nets = ThePage().nets;
  const PrintedNet& mine = nets[static_cast<std::size_t>(own)];
  int foreign = 0;
  for (int i = 0; i < kSamples; ++i)
    for (int j = 0; j < kSamples; ++j) {
      const std::array<double, 2> at = SampleOf(b, i, j);
      const double x = at[0], y = at[1];
      const auto toRim = [x, y](const PrintedNet& n) {
        return std::sqrt((x - n.x) * (x - n.x) + (y - n.y) * (y - n.y)) - n.rx;
      };
      const double near = toRim(mine);
      if (std::any_of(nets.begin(), nets.end(),
                      [&](const PrintedNet& n) { return toRim(n) < near; }))
        ++foreign;
    }
  return area * foreign / (kSamples * kSamples);
}

// Whether a box stands on the paper.
bool OnPaper(const Surface& s, const Box& box) {
  const PageEdges page = PaperOf(s);
  constexpr double kEdge = 1e-9;
  return box.left >= page.left - kEdge && box.right <= page.right + kEdge &&
         box.top <= page.top + kEdge && box.bottom >= page.bottom - kEdge;
}

// Whether a box meets a net, or a mark or a text, of another plot than `own`.
bool MeetsOtherPlots(const Surface& s, const Box& box, int own) {
  PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  b.left -= kPixel;
  b.top -= kPixel;
  b.right += kPixel;
  b.bottom += kPixel;
  for (const PageMark& m : ThePage().marks)
    if (m.net != own && Meets(m, b)) return true;
  return false;
}

// The net whose rim a point of the page (device pixels) stands nearer than
// net `own`'s, the nearest such; none where it stands nearest its own.
std::optional<std::size_t> NearerNet(double x, double y, int own) {
  const std::vector<PrintedNet>& nets = ThePage().nets;
  const auto toRim = [x, y](const PrintedNet& n) { return std::hypot(x - n.x, y - n.y) - n.rx; };
  double near = toRim(nets[static_cast<std::size_t>(own)]);
  std::optional<std::size_t> nearer;
  for (std::size_t k = 0; k < nets.size(); ++k)
    if (static_cast<int>(k) != own && toRim(nets[k]) < near) {
      near = toRim(nets[k]);
      nearer = k;
    }
  return nearer;
}

// Whether a box of net `own` would read as the title of another net: it
// stands above that net, the nearest net straight below it, and not level
// with its own net, beside which it reads as its own.
bool TitleOfAnother(const Surface& s, const Box& box, int own) {
  const std::vector<PrintedNet>& nets = ThePage().nets;
  const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
  const PrintedNet& mine = nets[static_cast<std::size_t>(own)];
  if (b.bottom > mine.y - mine.ry && b.top < mine.y + mine.ry) return false;
  const PrintedNet* below = nullptr;
  double nearest = std::numeric_limits<double>::infinity();
  for (const PrintedNet& n : nets) {
    if (b.right <= n.x - n.rx || b.left >= n.x + n.rx) continue;
    const double gap = n.y - n.ry - b.bottom;
    if (gap >= 0 && gap < nearest) {
      nearest = gap;
      below = &n;
    }
  }
  return below != nullptr && below != &mine;
}

// Which of the places about net `own` of a block w by h units stand on the
// paper and on the ground the block may stand on (OnPaper and OnOwnGround),
// by their index among RimPlaces(w, h). That is a matter of the page's scale,
// its paper and its nets, never of what stands on it, and a page's search
// for the sizes of its texts asks it of the same blocks in every layout.
const std::vector<uint8_t>& PlacesOnGround(const Surface& s, double w, double h, int own) {
  // What the answers hang on besides the block: the paper in device pixels
  // and the nets, the same for every plot of a page.
  struct Page {
    double width = -1, height = -1;
    std::vector<std::array<double, 4>> nets;
    bool operator==(const Page&) const = default;
  };
  Page page{s.DeviceWidth(), s.DeviceHeight(), {}};
  for (const PrintedNet& n : ThePage().nets) page.nets.push_back({n.x, n.y, n.rx, n.ry});
  // The block, its net and the plot's scale, by their bits.
  using Key = std::array<uint64_t, 7>;
  struct Hash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = 0;
      for (const uint64_t v : k) h = h * 1099511628211ULL + v;
      return h;
    }
  };
  static Page kept;
  static std::unordered_map<Key, std::vector<uint8_t>, Hash> answers;
  constexpr std::size_t kMostKept = 4096;
  if (!(page == kept) || answers.size() >= kMostKept) {
    kept = std::move(page);
    answers.clear();
  }
  const bool any = ThePage().anyGround;
  const Key key{std::bit_cast<uint64_t>(w),
                std::bit_cast<uint64_t>(h),
                static_cast<uint64_t>(static_cast<uint32_t>(own)) << 1 | (any ? 1 : 0),
                std::bit_cast<uint64_t>(s.ScaleLeft()),
                std::bit_cast<uint64_t>(s.ScaleTop()),
                std::bit_cast<uint64_t>(s.ScaleWidth()),
                std::bit_cast<uint64_t>(s.ScaleHeight())};
  if (const auto it = answers.find(key); it != answers.end()) return it->second;
  const std::vector<std::array<double, 2>>& places = RimPlaces(w, h);
  std::vector<uint8_t> on(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Box box{places[i][0], places[i][1], places[i][0] + w, places[i][1] - h};
    on[i] = OnPaper(s, box) && OnOwnGround(s, box, own) ? 1 : 0;
  }
  return answers.emplace(key, std::move(on)).first->second;
}

bool FitsApart(const Surface& s, const Box& box, int own, const Spacing& sp) {
  return OnPaper(s, box) && OnOwnGround(s, box, own) && WhatMeets(s, box, own, sp).free;
}

}  // namespace

AnyGround::AnyGround() : kept_(ThePage().anyGround) { ThePage().anyGround = true; }
AnyGround::~AnyGround() { ThePage().anyGround = kept_; }

PrintedPage& ThePage() { return App().print.printedPage; }

PageMark MarkOf(const Surface& s, PageMark::Kind kind, int net, const Box& b) {
  const double x1 = s.DeviceX(b.left), x2 = s.DeviceX(b.right);
  const double y1 = s.DeviceY(b.top), y2 = s.DeviceY(b.bottom);
  return {kind, net, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

PageMark TextMark(const Surface& s, PageMark::Kind kind, int net, const Box& b) {
  PageMark m = MarkOf(s, kind, net, b);
  const Spacing sp = SpacingOf(s);
  m.line = sp.line;
  m.space = sp.space;
  return m;
}

bool Fits(const Surface& s, const Box& box, int own) {
  return FitsApart(s, box, own, SpacingOf(s));
}

Column FirstColumn(const Surface& s, TextArea area, double x, double widest, double currentY,
                   bool following) {
  const PrintState& state = App().print;
  const PageEdges page = PaperOf(s);
  const double across = std::max(page.left, std::min(-kNetRadius, page.right - widest));
  const auto after = [following](const std::optional<double>& next, double otherwise) {
    return following ? next.value_or(otherwise) : otherwise;
  };
  Column c;
  switch (area) {
    case TextArea::Beside:
      c = {x, std::min({currentY, after(state.nextLineBeside, currentY), page.top}), false};
      break;
    case TextArea::Below:
      c = {across, std::min({kBelowNetY, after(state.nextLineBelow, kBelowNetY), page.top}), false};
      break;
    case TextArea::Left:
      c = {-kBesideClearance - widest, std::min(after(state.nextLineLeft, kNetRadius), page.top),
           false};
      break;
    case TextArea::Above:
      c = {across, std::max(after(state.nextLineAbove, kTickReach + kTextClearance), page.bottom),
           true};
      break;
    case TextArea::Around:  // a block, not a column
      break;
  }
  return c;
}

std::vector<double> FreeLines(const Surface& s, const Column& c, double widest, double lineHeight,
                              std::size_t wanted, int own) {
  std::vector<double> tops;
  const PageEdges page = PaperOf(s);
  constexpr double kEdge = 1e-9;
  if (c.x < page.left - kEdge || c.x + widest > page.right + kEdge) return tops;
  // A font measuring nothing takes no room.
  if (lineHeight <= 0) return std::vector<double>(wanted, c.start);
  double y = c.upwards ? std::max(c.start, page.bottom) : std::min(c.start, page.top);
  const Spacing sp = SpacingOf(s);
  // Each turn takes a place or steps past a mark, each mark once.
  std::size_t turns = wanted + ThePage().marks.size() + 1;
  while (tops.size() < wanted && turns-- > 0) {
    const double top = c.upwards ? y + lineHeight : y;
    const double bottom = top - lineHeight;
    if (top > page.top + kEdge || bottom < page.bottom - kEdge) break;
    const Box band{c.x, top, c.x + widest, bottom};
    if (!OnOwnGround(s, band, own)) break;
    const Obstruction o = WhatMeets(s, band, own, sp);
    // A text is not split about another one.
    if (o.stop || (o.text && !tops.empty())) break;
    if (!o.free) {
      const double past = c.upwards ? o.upTo : o.downTo;
      // Past it, however the mark measures.
      const bool onwards = c.upwards ? past > y : past < y;
      y = onwards ? past : c.upwards ? y + lineHeight : y - lineHeight;
      continue;
    }
    tops.push_back(top);
    y = c.upwards ? top : bottom;
  }
  // Above the net the lowest place was found first; the lines read downwards.
  if (c.upwards) std::reverse(tops.begin(), tops.end());
  return tops;
}

std::optional<std::array<double, 2>> PlaceBeside(const Surface& s, double w, double h, double start,
                                                 int own) {
  // How far right of the centre the rim reaches between two levels.
  const auto rim = [](double top, double bottom) {
    if (bottom <= 0 && top >= 0) return kNetRadius;
    const double y = std::min(std::fabs(top), std::fabs(bottom));
    return y >= kNetRadius ? 0.0 : std::sqrt(kNetRadius * kNetRadius - y * y);
  };
  const MarksStandStill still(s);
  // At one level: as near the rim as it may stand, or past the marks and
  // texts of its own net that stand in its way there.
  const PageEdges page = PaperOf(s);
  const Spacing sp = SpacingOf(s);
  const auto at = [&](double top) -> std::optional<std::array<double, 2>> {
    double left = std::max(kTextClearance, rim(top, top - h) + kTextClearance);
    while (left + w <= page.right) {
      const Box box{left, top, left + w, top - h};
      if (FitsApart(s, box, own, sp)) return std::array<double, 2>{left, top};
      const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
      double past = left;
      const auto pass = [&](const PageMark& m) {
        if (m.net != own || m.kind == PageMark::Kind::Net) return false;
        const PageMark reach = Reach(m, sp);
        if (!Meets(reach, b)) return false;
        // Past a text by the room kept from it, past a mark by the clearance.
        const double clear = reach.line > 0 ? kPixel / s.PixelsPerUnitX() : kTextClearance;
        past = std::max({past, s.UserX(reach.left) + clear, s.UserX(reach.right) + clear});
        return false;
      };
      // The farthest of them, found in any order.
      const std::vector<PageMark>& marks = ThePage().marks;
      if (MarkGrid* grid = StillGrid()) {
        for (const std::size_t i : grid->OfNet(own)) pass(marks[i]);
        for (std::size_t i = grid->Held(); i < marks.size(); ++i) pass(marks[i]);
      } else {
        for (const PageMark& m : marks) pass(m);
      }
      if (past <= left) break;
      left = past;
    }
    return std::nullopt;
  };
  // Levels a few to a line apart, within those where the block's middle is
  // level with the net.
  constexpr double kFewest = 5, kMost = 50;
  const double step = std::clamp(h / 10, kFewest, kMost);
  const double highest = kNetRadius + h / 2, lowest = -kNetRadius + h / 2;
  const double from = std::clamp(start, lowest, highest);
  for (double top = from; top >= lowest; top -= step)
    if (const auto place = at(top)) return place;
  for (double top = from + step; top <= highest; top += step)
    if (const auto place = at(top)) return place;
  return std::nullopt;
}

std::optional<std::array<double, 2>> PlaceBlock(const Surface& s, double w, double h, int own,
                                                bool away) {
  const MarksStandStill still(s);
  const std::vector<std::array<double, 2>>& places = RimPlaces(w, h);
  const std::vector<uint8_t>& onGround = PlacesOnGround(s, w, h, own);
  const Spacing sp = SpacingOf(s);
  // FitsApart, its questions of the paper and the ground answered before.
  const auto fits = [&](std::size_t i) {
    const std::array<double, 2>& at = places[i];
    return onGround[i] != 0 && WhatMeets(s, {at[0], at[1], at[0] + w, at[1] - h}, own, sp).free;
  };
  if (away) {
    for (std::size_t i = places.size(); i-- > 0;)
      if (fits(i)) return places[i];
    return std::nullopt;
  }
  for (std::size_t i = 0; i < places.size(); ++i)
    if (fits(i)) return places[i];
  return std::nullopt;
}

namespace {

// Columns for lines up to `widest` wide beside the texts of net `own` that
// stand on the page already: right of each, then left of each, from its
// top, the gutter of the larger font apart; nearest the net first.
std::vector<std::pair<Column, double>> BesideOwnTexts(const Surface& s, double widest, int own) {
  const Spacing sp = SpacingOf(s);
  std::vector<std::pair<Column, double>> columns;  // with the side they step to
  std::vector<double> distances;
  for (const PageMark& t : ThePage().texts) {
    if (t.net != own) continue;
    const double apart = (GutterBeside(t, sp) + 2 * kPixel) / s.PixelsPerUnitX();
    const double left = std::min(s.UserX(t.left), s.UserX(t.right));
    const double right = std::max(s.UserX(t.left), s.UserX(t.right));
    const double top = std::max(s.UserY(t.top), s.UserY(t.bottom));
    for (const double x : {right + apart, left - apart - widest}) {
      columns.push_back({Column{x, top, false}, x < left ? -1.0 : 1.0});
      const double nearest = std::clamp(0.0, x, x + widest);
      distances.push_back(std::hypot(nearest, std::clamp(0.0, top - 1, top)));
    }
  }
  std::vector<std::size_t> order(columns.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&distances](std::size_t a, std::size_t b) {
    return distances[a] < distances[b];
  });
  std::vector<std::pair<Column, double>> sorted;
  sorted.reserve(order.size());
  for (const std::size_t i : order) sorted.push_back(columns[i]);
  return sorted;
}

}  // namespace

Layout LayOut(Surface& s, const std::vector<std::string>& lines, double x, double currentY, int own,
              bool sideBySide, const std::vector<bool>& unitStarts) {
  double widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, std::fabs(s.TextWidth(line)));
  const double lineHeight = std::fabs(s.TextHeight());
  const std::size_t n = lines.size();
  Layout layout;
  if (lines.empty()) {
    layout.complete = true;
    return layout;
  }
  // Whether a column may end before line i: the text's end, or the start of
  // one of its units.
  const auto unitEnds = [&](std::size_t i) {
    return i >= n || unitStarts.size() != n || unitStarts[i];
  };
  // The most lines, up to `most`, from line `from` on that end with a unit.
  const auto wholeUnits = [&](std::size_t from, std::size_t most) {
    std::size_t k = std::min(most, n - from);
    while (k > 0 && !unitEnds(from + k)) --k;
    return k;
  };
  // A block of columns side by side, each beginning at its line of `starts`,
  // filled column by column, with its top left at `at`.
  const auto asBlock = [&](const std::vector<std::size_t>& starts, const std::array<double, 2>& at,
                           TextArea area) {
    for (std::size_t column = 0; column < starts.size(); ++column) {
      const std::size_t end = column + 1 < starts.size() ? starts[column + 1] : n;
      for (std::size_t i = starts[column]; i < end; ++i)
        layout.lines.push_back({i, area,
                                at[0] + static_cast<double>(column) * (widest + lineHeight),
                                at[1] - static_cast<double>(i - starts[column]) * lineHeight});
    }
    layout.complete = true;
  };
  const double height = static_cast<double>(n) * lineHeight;
  if (!sideBySide) {
    // Nothing is added to the page while one place is looked for.
    const MarksStandStill still(s);
    for (const TextArea area : kTextAreas) {
      const Column c = FirstColumn(s, area, x, widest, currentY);
      const std::vector<double> tops = FreeLines(s, c, widest, lineHeight, n, own);
      if (tops.size() == n) {
        for (std::size_t i = 0; i < n; ++i) layout.lines.push_back({i, area, c.x, tops[i]});
        layout.complete = true;
        return layout;
      }
      if (area != TextArea::Beside) continue;
      if (const auto at = PlaceBeside(s, widest, height, c.start, own)) {
        asBlock({0}, *at, TextArea::Beside);
        return layout;
      }
    }
    for (const auto& [c, side] : BesideOwnTexts(s, widest, own)) {
      const std::vector<double> tops = FreeLines(s, c, widest, lineHeight, n, own);
      if (tops.size() != n) continue;
      for (std::size_t i = 0; i < n; ++i)
        layout.lines.push_back({i, TextArea::Around, c.x, tops[i]});
      layout.complete = true;
      return layout;
    }
    if (const auto at = PlaceBlock(s, widest, height, own)) asBlock({0}, *at, TextArea::Around);
    return layout;
  }

  // A text of no width has no side.
  const double step = widest + lineHeight;
  if (step <= 0) return layout;
  std::vector<PageMark>& marks = ThePage().marks;
  const std::size_t standing = marks.size();
  // The lines placed on the way are taken away again.
  const MarksOnlyFollow follow(s);
  const PageEdges page = PaperOf(s);
  // Whether the columns' block holds another text of the net in a notch
  // between them: the block would no longer read as one text.
  const auto BlockHoldsOthers = [&] {
    Box block{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (const Placed& p : layout.lines) {
      block.left = std::min(block.left, p.x);
      block.right = std::max(block.right, p.x + widest);
      block.top = std::max(block.top, p.top);
      block.bottom = std::min(block.bottom, p.top - lineHeight);
    }
    const PageMark b = MarkOf(s, PageMark::Kind::Text, own, block);
    return std::any_of(marks.begin(), marks.end(), [&](const PageMark& m) {
      return m.net == own && (m.kind == PageMark::Kind::Text || m.line > 0) && Meets(m, b);
    });
  };
  // Columns from `start` on, stepping `by` from one to the next.
  const auto inColumns = [&](const Column& start, TextArea area, double by) {
    // Lines placed on the way stand on the page meanwhile, so that no line is
    // placed over another.
    std::size_t next = 0;
    // The columns beside the first hold lines from its first line on, one
    // after another, as many whole units as its lines hold unless they are
    // the last: the columns stand together as one block.
    std::size_t rows = 0;
    const auto fill = [&](const Column& c, bool first) {
      std::vector<double> tops =
          FreeLines(s, c, widest, lineHeight, first ? n : std::min(rows, n - next), own);
      if (tops.empty()) return false;
      // Whole units only: a column above the net keeps its lowest places.
      const auto wholeOnly = [&] {
        const std::size_t k = wholeUnits(next, tops.size());
        if (c.upwards) {
          tops.erase(tops.begin(), tops.end() - static_cast<std::ptrdiff_t>(k));
        } else {
          tops.resize(k);
        }
      };
      constexpr double kSameLine = 1e-6;
      if (!first) {
        // Lines are found top down; above the net, bottom up.
        std::vector<double> aligned;
        double expected =
            c.upwards ? c.start + lineHeight * static_cast<double>(tops.size()) : c.start;
        for (const double top : tops) {
          if (std::fabs(top - expected) > kSameLine) break;
          aligned.push_back(top);
          expected -= lineHeight;
        }
        if (aligned.size() != tops.size() && c.upwards) return false;
        tops = aligned;
        wholeOnly();
        if (tops.empty() || tops.size() < wholeUnits(next, rows)) return false;
      } else {
        // The columns beside take as many lines as it has room for, though
        // its own whole units fill fewer.
        const std::size_t room = tops.size();
        wholeOnly();
        if (tops.empty()) return false;
        rows = c.upwards ? tops.size() : room;
      }
      for (const double top : tops) {
        layout.lines.push_back({next, area, c.x, top});
        marks.push_back(
            MarkOf(s, PageMark::Kind::Text, own, {c.x, top, c.x + widest, top - lineHeight}));
        ++next;
      }
      return true;
    };
    fill(start, true);
    if (next == 0) return false;
    // The columns beside the first begin on its first line.
    Column c = start;
    c.start = c.upwards ? layout.lines.back().top - lineHeight : layout.lines.front().top;
    for (c.x += by; next < n && c.x >= page.left && c.x + widest <= page.right; c.x += by)
      if (!fill(c, false)) break;
    marks.resize(standing);
    if (next == n && !BlockHoldsOthers()) {
      layout.complete = true;
      return true;
    }
    layout.lines.clear();
    return false;
  };
  for (const TextArea area : kTextAreas)
    if (inColumns(FirstColumn(s, area, x, widest, currentY), area,
                  area == TextArea::Left ? -step : step))
      return layout;
  for (const auto& [c, side] : BesideOwnTexts(s, widest, own))
    if (inColumns(c, TextArea::Around, side * step)) return layout;
  // The first line of each of k columns that share the units of the text,
  // each of as few lines as may be; fewer where its units fill no more.
  const auto columnsOf = [&](std::size_t k) {
    std::vector<std::size_t> starts;
    for (std::size_t rows = (n + k - 1) / k; rows <= n; ++rows) {
      starts.clear();
      std::size_t at = 0;
      while (at < n && starts.size() < k) {
        const std::size_t take = wholeUnits(at, rows);
        if (take == 0) break;
        starts.push_back(at);
        at += take;
      }
      if (at == n) break;
    }
    return starts;
  };
  constexpr std::size_t kMostColumns = 4;
  for (std::size_t k = 2; k <= std::min(n, kMostColumns); ++k) {
    const std::vector<std::size_t> starts = columnsOf(k);
    // Fewer columns were tried before.
    if (starts.size() < k) continue;
    std::size_t rows = 0;
    for (std::size_t c = 0; c < k; ++c)
      rows = std::max(rows, (c + 1 < k ? starts[c + 1] : n) - starts[c]);
    const double w = static_cast<double>(k) * step - lineHeight;
    if (w > page.right - page.left) break;
    if (const auto at = PlaceBlock(s, w, static_cast<double>(rows) * lineHeight, own)) {
      asBlock(starts, *at, TextArea::Around);
      return layout;
    }
  }
  return layout;
}

namespace {

// Whether a line of text meets a mark where a reader sees it: a net where any
// of the line stands inside its rim, anything else by more than the pixel a
// printer may move either, across and down; a line that only touches another
// meets nothing.
bool MeetsInPrint(const PageMark& m, const PageMark& b) {
  if (m.kind == PageMark::Kind::Net) return Meets(m, b);
  return std::min(m.right, b.right) - std::max(m.left, b.left) > kPixel &&
         std::min(m.bottom, b.bottom) - std::max(m.top, b.top) > kPixel;
}

// Whether any of the lines meets the paper's edge or something printed (the
// box about a text's lines aside), its own net too unless `onOwnNet`.
bool LinesMeet(const Surface& s, const std::vector<Box>& boxes, int own, bool onOwnNet) {
  const std::vector<PageMark>& marks = ThePage().marks;
  MarkGrid* grid = StillGrid();
  for (const Box& box : boxes) {
    if (!OnPaper(s, box)) return true;
    const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
    const auto meets = [&](const PageMark& m) {
      return !m.block && MeetsInPrint(m, b) &&
             !(onOwnNet && m.net == own && m.kind == PageMark::Kind::Net);
    };
    bool met = false;
    if (grid) {
      grid->Visit(b, 0, [&](std::size_t i) {
        met = meets(marks[i]);
        return met;
      });
    } else {
      met = std::any_of(marks.begin(), marks.end(), meets);
    }
    if (met) return true;
  }
  return false;
}

}  // namespace

LeastPlace LeastOverlapOf(const Surface& s, double w, double h, int own,
                          std::array<double, 2> first) {
  return LeastOverlapOf(s, std::vector<double>{w}, h, own, first);
}

LeastPlace LeastOverlapOf(const Surface& s, const std::vector<double>& widths, double lineHeight,
                          int own, std::array<double, 2> first) {
  const MarksStandStill still(s);
  const double w = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
  const double h = static_cast<double>(widths.size()) * lineHeight;
  const PageEdges page = PaperOf(s);
  const auto onPaper = [&](std::array<double, 2> at) {
    at[0] = std::clamp(at[0], page.left, std::max(page.left, page.right - w));
    at[1] = std::clamp(at[1], std::min(page.top, page.bottom + h), page.top);
    return at;
  };
  std::vector<std::array<double, 2>> places{first};
  for (const std::array<double, 2>& at : RimPlaces(w, h)) places.push_back(at);
  constexpr int kGrid = 12;
  constexpr double kReach = 3 * kNetRadius;
  for (int i = -kGrid; i <= kGrid; ++i)
    for (int j = -kGrid; j <= kGrid; ++j)
      places.push_back({kReach * i / kGrid - w / 2, kReach * j / kGrid + h / 2});
  // A place that meets nothing before any that does; among those, the one
  // that covers least, another plot's ground counting a quarter.
  constexpr double kForeignGround = 0.25;
  const Spacing sp = SpacingOf(s);
  LeastPlace best{onPaper(first), false, 0};
  double least = std::numeric_limits<double>::infinity();
  // The best of the places that are not clear but meet nothing a reader
  // sees, and the share of another plot's ground it covers.
  std::optional<std::pair<std::array<double, 2>, double>> touching;
  // The marks that covered most of the last places weighed: together they
  // often cover more than the best place does.
  const std::vector<PageMark>& marks = ThePage().marks;
  constexpr std::size_t kHeavy = 8;
  std::vector<std::size_t> heavy;  // in the page's order
  std::size_t oldest = 0;
  // Places moved onto the paper often land on one already weighed, which
  // would weigh the same and so never be better: each is weighed where it
  // first comes.
  std::vector<uint8_t> again(places.size(), 0);
  {
    using At = std::pair<uint64_t, uint64_t>;
    std::vector<std::pair<At, std::size_t>> sorted;
    sorted.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
      const std::array<double, 2> at = onPaper(places[i]);
      sorted.push_back({{std::bit_cast<uint64_t>(at[0]), std::bit_cast<uint64_t>(at[1])}, i});
    }
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 1; k < sorted.size(); ++k)
      if (sorted[k].first == sorted[k - 1].first) again[sorted[k].second] = 1;
  }
  // The line that met something at the last place, asked first at the next:
  // whether all stand clear is the same in any order.
  std::size_t meeting = 0;
  for (std::size_t p = 0; p < places.size(); ++p) {
    // A clear place that covers nothing, not even another plot's ground, is
    // bettered by none after it.
    if (best.clear && least <= 0) break;
    if (again[p] != 0) continue;
    const std::array<double, 2> at = onPaper(places[p]);
    const Box box{at[0], at[1], at[0] + w, at[1] - h};
    const auto lineAt = [&](std::size_t i) {
      const double top = at[1] - static_cast<double>(i) * lineHeight;
      return Box{at[0], top, at[0] + widths[i], top - lineHeight};
    };
    // What is cheap to learn first: most places meet something.
    const auto free = [&](const Box& b) {
      return OnPaper(s, b) && WhatMeets(s, b, own, sp).free && CoveredOfPage(s, b, own) <= 0;
    };
    std::optional<double> covered;
    // Lines of unequal length may stand clear where their block does not.
    bool clear = OnPaper(s, box) && WhatMeets(s, box, own, sp).free &&
                 *(covered = CoveredOfPage(s, box, own)) <= 0;
    if (!clear && widths.size() > 1) {
      clear = true;
      for (std::size_t k = 0; clear && k < widths.size(); ++k) {
        const std::size_t i = (meeting + k) % widths.size();
        clear = free(lineAt(i));
        if (!clear) meeting = i;
      }
    }
    if (best.clear && !clear) continue;
    // No place covers less than nothing.
    if (!(clear && !best.clear) && least <= 0) continue;
    // A place where those marks alone cover no less than the best covers no
    // less either: weighed no further.
    if (!covered && !(clear && !best.clear) && SomeCoverAtLeast(s, box, own, heavy, least))
      continue;
    if (!covered) {
      std::size_t heaviest = marks.size();
      covered = CoveredOfPage(s, box, own, &heaviest);
      if (heaviest < marks.size() && !std::binary_search(heavy.begin(), heavy.end(), heaviest)) {
        if (heavy.size() == kHeavy)
          heavy.erase(heavy.begin() + static_cast<std::ptrdiff_t>(oldest));
        heavy.insert(std::upper_bound(heavy.begin(), heavy.end(), heaviest), heaviest);
        oldest = (oldest + 1) % kHeavy;
      }
    }
    // A place that is not clear yet meets nothing a reader sees (it covers
    // nothing, or its lines only touch what they cover) stands within the
    // room kept from a text or a net near it: it would read on into its own
    // plot's texts, though the page could name nothing it meets. Taken only
    // where no other place is left, the one on the least of another plot's
    // ground.
    const auto within = [&] {
      const double ground = CoveredOfGround(s, box, own);
      if (!touching || ground < touching->second) touching = {at, ground};
    };
    if (!clear && *covered <= 0) {
      within();
      continue;
    }
    // Another plot's ground adds to the weight: a place that covers no less
    // of the page than the best does not need it counted.
    if (!(clear && !best.clear) && *covered >= least) continue;
    if (!clear) {
      std::vector<Box> lines;
      for (std::size_t i = 0; i < widths.size(); ++i) lines.push_back(lineAt(i));
      if (!LinesMeet(s, lines, own, false)) {
        within();
        continue;
      }
    }
    const double weight = *covered + kForeignGround * CoveredOfGround(s, box, own);
    if ((clear && !best.clear) || weight < least) {
      least = weight;
      best = {at, clear, *covered};
    }
  }
  // No place was weighed but those.
  if (std::isinf(least) && touching) return {touching->first, false, 0};
  return best;
}

Fallback StandWhereLeast(const Surface& s, double w, double h, int own,
                         std::array<double, 2> first) {
  const LeastPlace least = LeastOverlapOf(s, w, h, own, first);
  return {least.at, least.clear};
}

std::optional<std::array<double, 2>> SettleMark(const Surface& s, int own, double x, double top,
                                                double w, double h) {
  const PageEdges page = PaperOf(s);
  x = std::clamp(x, page.left, std::max(page.left, page.right - w));
  top = std::clamp(top, std::min(page.top, page.bottom + h), page.top);
  const Box there{x, top, x + w, top - h};
  const bool stays =
      OnPaper(s, there) && (ThePage().nets.size() < 2 ||
                            (!MeetsOtherPlots(s, there, own) && OnOwnGround(s, there, own)));
  if (stays) return std::array<double, 2>{x, top};
  for (const TextArea area : {TextArea::Above, TextArea::Left, TextArea::Beside, TextArea::Below}) {
    const Column c = FirstColumn(s, area, kStatisticsX, w, kNetRadius);
    const std::vector<double> tops = FreeLines(s, c, w, h, 1, own);
    if (!tops.empty()) return std::array<double, 2>{c.x, tops.front()};
  }
  return PlaceBlock(s, w, h, own);
}

std::optional<std::array<double, 2>> SettleTitle(const Surface& s, int own, double x, double top,
                                                 double w, double h, bool aboveOnly) {
  const PageEdges page = PaperOf(s);
  x = std::clamp(x, page.left, std::max(page.left, page.right - w));
  top = std::clamp(top, std::min(page.top, page.bottom + h), page.top);
  const Spacing sp = SpacingOf(s);
  // Above the net: its foot above the rim, the net straight below it.
  const auto above = [](const Box& b) {
    return b.bottom >= kNetRadius && b.left < kNetRadius && b.right > -kNetRadius;
  };
  const auto holds = [&](const Box& b) {
    return FitsApart(s, b, own, sp) && !TitleOfAnother(s, b, own) && (!aboveOnly || above(b));
  };
  if (holds({x, top, x + w, top - h})) return std::array<double, 2>{x, top};
  const std::vector<TextArea> areas =
      aboveOnly ? std::vector<TextArea>{TextArea::Above}
                : std::vector<TextArea>{TextArea::Above, TextArea::Left, TextArea::Beside,
                                        TextArea::Below};
  for (const TextArea area : areas) {
    const Column c = FirstColumn(s, area, kStatisticsX, w, kNetRadius);
    const std::vector<double> tops = FreeLines(s, c, w, h, 1, own);
    if (!tops.empty() && holds({c.x, tops.front(), c.x + w, tops.front() - h}))
      return std::array<double, 2>{c.x, tops.front()};
  }
  for (const std::array<double, 2>& at : RimPlaces(w, h))
    if (holds({at[0], at[1], at[0] + w, at[1] - h})) return at;
  return std::nullopt;
}

bool PartlyOffOwnGround(const Surface& s, const std::vector<Box>& boxes, int own) {
  return ThePage().nets.size() >= 2 &&
         !std::all_of(boxes.begin(), boxes.end(),
                      [&](const Box& box) { return WhollyOnOwnGround(s, box, own); });
}

Whereabouts WhereStands(const Surface& s, const std::vector<Box>& boxes, int own, bool onOwnNet) {
  Whereabouts where;
  where.meets = LinesMeet(s, boxes, own, onOwnNet);
  const std::vector<PrintedNet>& nets = ThePage().nets;
  if (nets.size() < 2 || boxes.empty()) return where;
  where.partlyOff = PartlyOffOwnGround(s, boxes, own);
  if (!where.partlyOff) return where;
  // Each line by the net nearer whose rim most of it stands than its own,
  // the nearest at each of its points a few pixels apart; the text by the
  // net most of its lines stand by, where most of them stand by another.
  std::vector<std::size_t> linesBy(nets.size(), 0);
  std::size_t off = 0;
  std::optional<PageMark> whole;
  std::vector<std::pair<std::size_t, PageMark>> offLines;
  for (const Box& box : boxes) {
    const PageMark b = MarkOf(s, PageMark::Kind::Text, own, box);
    constexpr double kStep = 4;  // device pixels
    constexpr double kMostSteps = 64;
    const double across = std::clamp(std::ceil((b.right - b.left) / kStep), 1.0, kMostSteps);
    const double down = std::clamp(std::ceil((b.bottom - b.top) / kStep), 1.0, kMostSteps);
    std::vector<int> nearer(nets.size(), 0);
    for (double i = 0; i < across; ++i)
      for (double j = 0; j < down; ++j) {
        const double x = b.left + (b.right - b.left) * (i + 0.5) / across;
        const double y = b.top + (b.bottom - b.top) * (j + 0.5) / down;
        if (const std::optional<std::size_t> k = NearerNet(x, y, own)) ++nearer[*k];
      }
    int foreign = 0;
    for (const int n : nearer) foreign += n;
    if (2 * static_cast<double>(foreign) <= across * down) continue;
    const auto by =
        static_cast<std::size_t>(std::max_element(nearer.begin(), nearer.end()) - nearer.begin());
    ++off;
    ++linesBy[by];
    offLines.emplace_back(by, b);
  }
  if (2 * off <= boxes.size()) return where;
  const auto k =
      static_cast<std::size_t>(std::max_element(linesBy.begin(), linesBy.end()) - linesBy.begin());
  // The side of that net where the lines that stand by it stand.
  for (const auto& [by, b] : offLines) {
    if (by != k) continue;
    if (!whole) whole = b;
    whole->left = std::min(whole->left, b.left);
    whole->top = std::min(whole->top, b.top);
    whole->right = std::max(whole->right, b.right);
    whole->bottom = std::max(whole->bottom, b.bottom);
  }
  const PrintedNet& n = nets[k];
  const double dx = ((whole->left + whole->right) / 2 - n.x) / n.rx;
  const double dy = ((whole->top + whole->bottom) / 2 - n.y) / n.ry;
  const Side side = std::fabs(dy) >= std::fabs(dx) ? (dy > 0 ? Side::Below : Side::Above)
                                                   : (dx > 0 ? Side::Right : Side::Left);
  where.by = ByNet{static_cast<int>(k), side};
  return where;
}

}  // namespace tv
