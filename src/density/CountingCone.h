#pragma once
// The counting cone of the densities and an index of the data's axes that
// finds every axis within the cone of a line while looking at few others.
#include <cstdint>
#include <vector>

namespace tv {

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
  // Builds the tree; call after the last Add, before Count.
  void Build();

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
  int32_t BuildNode(int32_t begin, int32_t end);
  void Grow();

  std::vector<Axis> axes_;
  // Open addressing from the axis's bit pattern to its index.
  std::vector<uint64_t> keys_;
  std::vector<int32_t> slots_;
  std::vector<End> ends_;
  std::vector<Node> nodes_;
};

}  // namespace tv
