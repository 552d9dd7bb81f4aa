#pragma once
// The counting cone of the densities and an index of the data's axes that
// finds every axis within the cone of a line while looking at few others.
#include <cstdint>
#include <functional>
#include <vector>

namespace tv {

class WorkerPool;

// 2 asin 0.1 as a single real, about 11.48 degrees: the cone covers 2 % of
// the hemisphere of axes.
inline constexpr float kCountingCone = 0.20033485f;

// Whether the second line lies within the counting cone of the first, both
// taken as axes: the angle of AngleBetweenLines as a single real at most the
// cone. Every count of the densities is made of this test.
bool WithinCountingCone(double plunge1, double trend1, double plunge2, double trend2);

// What the data within a cone hold: how many data, and how many of them carry
// an appended value with the sum of those values.
struct ConeTotals {
  int64_t count = 0;
  int64_t valueCount = 0;
  double valueSum = 0;
};

// The distinct axes of a set of data, each with the number of data on it and
// the sum and number of their appended values, in a tree of boxes so that a
// cone takes whole branches that lie inside it or outside it and tests only
// the axes near its edge. An axis is the exact pair of single reals (absolute
// plunge, azimuth), so data on one axis give the same answer to every test.
class ConeIndex {
 public:
  // Adds one datum, with its appended value when `hasValue`; returns its axis.
  int32_t Add(float plunge, float azimuth, bool hasValue = false, double value = 0);
  // Builds the tree; call after the last Add, before Count. A large tree
  // reports now and then how many ends it has placed, of all.
  void Build(const std::function<void(int64_t, int64_t)>& reported = {});

  int32_t AxisCount() const { return static_cast<int32_t>(axes_.size()); }
  int32_t Multiplicity(int32_t axis) const { return axes_[static_cast<std::size_t>(axis)].count; }

  // The data whose axes lie within the counting cone of the line, each decided
  // as WithinCountingCone(plunge, azimuth, axis plunge, axis azimuth) decides.
  ConeTotals Count(float plunge, float azimuth) const;

 private:
  struct Axis {
    float plunge, azimuth;
    double x, y, z;  // unit vector, downward (z) from the absolute plunge
    int32_t count;
    int64_t valueCount;
    double valueSum;
  };
  // An axis enters the tree at both ends, so that whichever end lies near a
  // line lies in the branches near it.
  struct End {
    double v[3];
    int32_t axis;
  };
  // A branch of the tree: its ends lie within a cone about `axis`, so a line
  // whose cosine with the axis is at least `allIn` has all of them within the
  // counting cone, and one at most `allOut` none of them.
  struct Node {
    double axis[3];
    double allIn, allOut;
    ConeTotals totals;
    int32_t begin, end;   // its ends
    int32_t left, right;  // children, -1 for a leaf
  };
  // How far Build has got: the ends in leaves, and when to report next.
  struct Placed {
    const std::function<void(int64_t, int64_t)>* reported;
    int64_t done, next;
  };
  int32_t BuildNode(int32_t begin, int32_t end, Placed& placed);
  void Grow();

  std::vector<Axis> axes_;
  // Open addressing from the axis's bit pattern to its index.
  std::vector<uint64_t> keys_;
  std::vector<int32_t> slots_;
  std::vector<End> ends_;
  std::vector<Node> nodes_;
};

// One distinct axis of a set of data and how many data lie on it.
struct CountedAxis {
  float plunge = 0, azimuth = 0;
  int32_t count = 0;
};

// The number of data within the counting cone of many lines, as ConeIndex
// counts them, for less work per line: the lower end of every axis is
// projected stereographically, where the cone of a line is a disk (two near
// the horizon), and counted in a grid of cells, row by row. Cells wholly
// within the disk count whole from running sums; the axes in cells across
// its edge are tested one by one. Coarser grids bound the count for less.
// Count and Bound may be called from several threads at once.
class ConeCounter {
 public:
  // Placed side by side on the pool's threads when one is given.
  explicit ConeCounter(const std::vector<CountedAxis>& axes, WorkerPool* pool = nullptr);
  int64_t Count(float plunge, float azimuth) const;

  // Bounds on Count, from grids ever finer until `settled(low, high)` holds;
  // the count itself (low == high) when none settles it.
  struct Bounds {
    int64_t low = 0, high = 0;
  };
  // Grids coarser than `fromLevel` are passed over.
  Bounds Bound(float plunge, float azimuth, const std::function<bool(int64_t, int64_t)>& settled,
               int fromLevel = 0) const;
  // Bounds on Count from grid `level` of Levels(): the grids coarse to fine,
  // then the finest with the ends across the edge tested, giving the count.
  int Levels() const { return static_cast<int>(grids_.size()) + 1; }
  Bounds BoundOn(float plunge, float azimuth, int level) const;
  // Bounds on the count of every line within `spread` radians of the unit
  // vector (x, y, z), from grids ever finer from `level` on until `settled`
  // holds or their cells grow finer than the spread; `level` is left at the
  // last grid used.
  Bounds BoundAround(double x, double y, double z, double spread,
                     const std::function<bool(int64_t, int64_t)>& settled, int& level) const;

  // The place of a line's lower end in the projection, within the unit
  // circle; false for no line.
  static bool Project(float plunge, float azimuth, double& px, double& py);
  // Project of axis `axis` of those the counter was made of.
  bool Place(int32_t axis, double& px, double& py) const;
  // The unit vector (downward z) of a place in the projection.
  static void Unproject(double px, double py, double& x, double& y, double& z);

 private:
  // A grid of cells over the projection, of `side` rows and as many columns;
  // cells are numbered (side + 1) row + column, the last of a row standing
  // for its end.
  struct Grid {
    int32_t side = 1;
    double scale = 0.5;  // cells per unit of the projection
    // Data in the cells before each cell of its row.
    std::vector<int32_t> before;
  };
  // The disks of the cones just narrower and wider than the counting cone
  // about one end of a line, as centre and radius.
  struct Disks {
    double inX, inY, inR, outX, outY, outR;
  };
  // The disks of the line (x, y, z) and its other end: how many reach the
  // lower hemisphere. `spread` narrows the inner ones and widens the outer.
  int Disks(double x, double y, double z, double spread, struct Disks (&disks)[2]) const;
  // The data of the cells wholly within the inner disk and of those that
  // meet the outer one, on a coarse grid; on the finest (`exact`) the ends in
  // the cells between are tested, and both hold the count.
  Bounds BoundOn(const struct Disks (&disks)[2], int made, int level, float plunge,
                 float azimuth) const;
  void CountOn(const Grid& grid, bool exact, const struct Disks& d, float plunge, float azimuth,
               int64_t& low, int64_t& high) const;

  std::vector<Grid> grids_;     // coarse to fine
  std::vector<int32_t> start_;  // of each cell of the finest grid, its first end
  std::vector<double> x_, y_;   // the ends by cell of the finest grid
  std::vector<int32_t> axis_, count_;
  int64_t total_ = 0;
  std::vector<CountedAxis> axes_;
  std::vector<double> placeX_, placeY_;  // by axis
};

}  // namespace tv
