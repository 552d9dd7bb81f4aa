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

// The distinct axes of a set of data, each with the number of data on it and
// the sum and number of their appended values. An axis is the exact pair of
// single reals (absolute plunge, azimuth), so data on one axis give the same
// answer to every test.
class ConeIndex {
 public:
  // Adds one datum, with its appended value when `hasValue`; returns its axis.
  int32_t Add(float plunge, float azimuth, bool hasValue = false, double value = 0);
  // Builds the search structure; call after the last Add, before Within.
  void Build();

  int32_t AxisCount() const { return static_cast<int32_t>(axes_.size()); }
  int32_t Multiplicity(int32_t axis) const { return axes_[static_cast<std::size_t>(axis)].count; }
  double ValueSum(int32_t axis) const { return axes_[static_cast<std::size_t>(axis)].valueSum; }
  int64_t ValueCount(int32_t axis) const {
    return axes_[static_cast<std::size_t>(axis)].valueCount;
  }

  // Replaces `found` with the axes within the counting cone of the line, each
  // decided as WithinCountingCone(plunge, azimuth, axis plunge, axis azimuth)
  // decides it.
  void Within(float plunge, float azimuth, std::vector<int32_t>& found) const;

 private:
  struct Axis {
    float plunge, azimuth;
    double x, y, z;  // unit vector, downward (z) from the absolute plunge
    int32_t count;
    int64_t valueCount;
    double valueSum;
  };
  // An axis entered twice, at both ends, so that the end near a line is in a
  // cell near the line's own.
  struct End {
    double x, y, z;
    int32_t axis;
  };
  static int Cell(double v);
  static std::size_t CellIndex(int i, int j, int k);
  void Grow();

  std::vector<Axis> axes_;
  // Open addressing from the axis's bit pattern to its index.
  std::vector<uint64_t> keys_;
  std::vector<int32_t> slots_;
  std::vector<uint32_t> cellStart_;
  std::vector<End> ends_;
};

}  // namespace tv
