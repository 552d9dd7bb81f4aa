#include "density/PointDensities.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "AppState.h"
#include "data/WorkerPool.h"
#include "density/CountingCone.h"
#include "density/Progress.h"
#include "geometry/Numbers.h"

namespace tv {

std::vector<int32_t> PointDensityCounts(const std::vector<DensityRow>& rows, int32_t bound,
                                        const std::function<void(int32_t)>& onRow) {
  std::vector<int32_t> counts(rows.size(), 0);
  const int32_t last = std::min<int32_t>(bound, static_cast<int32_t>(rows.size()) - 1);
  if (last < 1) return counts;

  ConeIndex index;
  std::vector<int32_t> axisOf(rows.size(), -1);
  for (int32_t r = 1; r <= last; ++r) {
    const DensityRow& d = rows[static_cast<std::size_t>(r)];
    if (d.valid) axisOf[static_cast<std::size_t>(r)] = index.Add(d.plunge, d.azimuth);
  }
  index.Build();

  // Data on one axis share their count, taken about the first row that meets
  // the axis first in a group; the axes are counted side by side beforehand.
  std::vector<int32_t> axisCount(static_cast<std::size_t>(index.AxisCount()), -1);
  {
    std::vector<int32_t> firstRowOf;  // by axis to count, the row that meets it first
    std::vector<char> met(axisCount.size(), 0);
    for (int32_t g = 1; g <= last && rows[static_cast<std::size_t>(g)].valid;) {
      const int32_t axis = axisOf[static_cast<std::size_t>(g)];
      if (!met[static_cast<std::size_t>(axis)]) {
        met[static_cast<std::size_t>(axis)] = 1;
        firstRowOf.push_back(g);
      }
      const DensityRow& first = rows[static_cast<std::size_t>(g)];
      int32_t end = g + 1;
      while (end <= last && rows[static_cast<std::size_t>(end)].x == first.x &&
             rows[static_cast<std::size_t>(end)].y == first.y)
        ++end;
      g = end;
    }
    constexpr int32_t kAxesPerPart = 256;
    const auto needed = static_cast<int32_t>(firstRowOf.size());
    auto count = [&](int32_t from, int32_t to) {
      for (int32_t k = from; k < to; ++k) {
        const DensityRow& d = rows[static_cast<std::size_t>(firstRowOf[static_cast<std::size_t>(k)])];
        axisCount[static_cast<std::size_t>(axisOf[static_cast<std::size_t>(firstRowOf[static_cast<std::size_t>(k)])])] =
            static_cast<int32_t>(index.Count(d.plunge, d.azimuth).count);
      }
    };
    if (needed > 2 * kAxesPerPart) {
      // A block at a time, so that the progress moves with the rows reached
      // in steps of a fraction of them.
      const int32_t axesPerBlock = std::max(1, needed / 150);
      WorkerPool pool(0);
      for (int32_t block = 0; block < needed; block += axesPerBlock) {
        const int32_t blockEnd = std::min(needed, block + axesPerBlock);
        pool.Run((blockEnd - block - 1) / kAxesPerPart + 1, [&](int part) {
          const int32_t from = block + part * kAxesPerPart;
          count(from, std::min(blockEnd, from + kAxesPerPart));
        });
        if (onRow) onRow(firstRowOf[static_cast<std::size_t>(blockEnd - 1)]);
      }
    } else {
      count(0, needed);
    }
  }
  int32_t i = 1;
  while (i <= last && rows[static_cast<std::size_t>(i)].valid) {
    if (onRow) onRow(i);
    const DensityRow& first = rows[static_cast<std::size_t>(i)];
    int32_t end = i + 1;
    while (end <= last && rows[static_cast<std::size_t>(end)].x == first.x &&
           rows[static_cast<std::size_t>(end)].y == first.y)
      ++end;

    const int32_t axisTotal = axisCount[static_cast<std::size_t>(axisOf[static_cast<std::size_t>(i)])];
    // The axis count holds the group's own rows only where they lie within the
    // cone; every one of them counts.
    int32_t count = axisTotal;
    const int32_t firstAxis = axisOf[static_cast<std::size_t>(i)];
    int sameAxisIn = -1;  // the test of the first row against its own axis, once made
    for (int32_t m = i + 1; m < end; ++m) {
      const DensityRow& d = rows[static_cast<std::size_t>(m)];
      bool in = false;
      if (!d.valid) {
        in = false;
      } else if (axisOf[static_cast<std::size_t>(m)] == firstAxis) {
        if (sameAxisIn < 0)
          sameAxisIn = WithinCountingCone(first.plunge, first.azimuth, d.plunge, d.azimuth);
        in = sameAxisIn == 1;
      } else {
        in = WithinCountingCone(first.plunge, first.azimuth, d.plunge, d.azimuth);
      }
      if (!in) ++count;
    }
    for (int32_t m = i; m < end; ++m) counts[static_cast<std::size_t>(m)] = count;
    i = end;
  }
  return counts;
}

float PointDensity(int32_t count, int32_t numData) {
  return static_cast<float>(static_cast<double>(static_cast<int64_t>(count) * 100) / numData);
}

float PointDensityBase(int32_t numData) {
  const float unit = static_cast<float>(100.0 / numData);
  return unit >= 1 ? std::floor(unit) : 1.0f;
}

int32_t PointDensityClass(int32_t count, float density, float base) {
  if (count == 1) return 0;
  if (density < base) return 2;
  const float ratio = density / base;
  return static_cast<int32_t>(std::floor(std::log(static_cast<double>(ratio)) / std::log(2.0))) + 3;
}

void CalcPointDensities() {
  PlotStore& plots = App().plots;
  const int32_t plot = plots.gCurrentPlot;
  if (plot < 1 || !plots.IsSlot(plot)) return;
  PlotRecord& r = plots.gPlotData(plot);
  const int32_t numData = r.NumData;
  if (numData <= 0) return;

  const float unit = static_cast<float>(100.0 / numData);
  const float base = PointDensityBase(numData);
  float highest = unit;

  PassProgress progress(1, r.NumRows + 1);
  const bool comma = DecimalIsComma();
  const int32_t bound = DensityRowBound(r);
  const std::vector<DensityRow> rows = ReadDensityRows(plots.grdData(plot), bound, comma);
  const std::vector<int32_t> counts = PointDensityCounts(rows, bound, [&progress](int32_t row) {
    if (!progress.Due(row)) return;
    hook::ShowInfoLine(" Please wait - calculating point densities " + IntText(row));
    progress.ShowValue(row);
  });

  PointArrays* points = plots.HasPointArrays(plot) ? &plots.Points(plot) : nullptr;
  // Many data share a count, and so its density and class.
  std::vector<int32_t> classOfCount;
  for (std::size_t m = 1; m < rows.size(); ++m) {
    const int32_t count = counts[m];
    if (count < 1) continue;
    if (static_cast<std::size_t>(count) >= classOfCount.size())
      classOfCount.resize(static_cast<std::size_t>(count) + 1, -1);
    int32_t& densityClass = classOfCount[static_cast<std::size_t>(count)];
    if (densityClass < 0) {
      const float density = PointDensity(count, numData);
      if (density > highest) highest = density;
      densityClass = PointDensityClass(count, density, base);
    }
    const int32_t datum = rows[m].datum;
    if (points && datum >= 0 && datum <= points->capacity())
      points->gPointDensityClass(datum) = densityClass;
  }
  r.MaxPointDensity = highest;

  hook::ShowInfoLine("");
  progress.Finish();
}

}  // namespace tv
