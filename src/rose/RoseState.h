#pragma once
// Run-wide state of rose diagrams: the sector table of the plot computed last,
// the petal radii of the layer scaled last, and the rose's flags of the run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/PlotSlots.h"
#include "geometry/CircularMedian.h"
#include "geometry/Table2.h"

namespace tv {

class RoseDialogModel;

// Sums by (sector 0..nS, class 0..nC, plane 0 frequencies | 1 values), first
// index fastest; every access is bounds-checked. Sector 0 is the header row:
// (0, 0, 0) nS, (0, 1, 0) nC, (0, 0, 1) the weighted frequency total and
// (0, 1, 1) the weighted value total.
class SectorClassTotals {
 public:
  SectorClassTotals() = default;
  SectorClassTotals(int sectors, int classes)
      : n1_(static_cast<std::size_t>(sectors) + 1),
        n2_(static_cast<std::size_t>(classes) + 1),
        cells_(n1_ * n2_ * 2, 0.0) {}

  int Sectors() const { return static_cast<int>(n1_) - 1; }
  int Classes() const { return static_cast<int>(n2_) - 1; }
  double& operator()(long long s, long long c, long long p) { return cells_[Index(s, c, p)]; }
  double operator()(long long s, long long c, long long p) const { return cells_[Index(s, c, p)]; }

 private:
  std::size_t Index(long long s, long long c, long long p) const {
    if (s < 0 || c < 0 || p < 0 || static_cast<std::size_t>(s) >= n1_ ||
        static_cast<std::size_t>(c) >= n2_ || p > 1)
      throw std::out_of_range("sector table index");
    return static_cast<std::size_t>(s) +
           n1_ * (static_cast<std::size_t>(c) + n2_ * static_cast<std::size_t>(p));
  }
  std::size_t n1_ = 0, n2_ = 0;
  std::vector<double> cells_;
};

struct RoseState {
  // -1 while the modeless rose dialog is open, kept by the dialog.
  int16_t gRoseDialogOpen = 0;
  // The sector table, left by the last sector computation.
  SectorClassTotals gSectorClassTotals;
  Table2<double> gSectorTotals;  // (sector 0..nS, value kind 0..6); row 0 the totals
  Table2<double> gRoseVectorSums{2,
                                 4};  // (0 by f x w | 1 by v x w, sin a1, cos a1, sin a2, cos a2)
  // The counted azimuths (radians, after the strike turn and the axial fold;
  // a full turn kept as 0), one entry per distinct azimuth with its summed
  // frequency, in ascending order: grouped data of any frequency stay small.
  std::vector<WeightedAngle> gRoseAzimuths;
  double gRoseStartAngle = 0;  // degrees anticlockwise from east: sector 1's clockwise edge
  int16_t gRosePolarData = 0;  // -1 for polar lines, 0 for axial data
  // The plot the sector table belongs to ({} when none): a replot that does not
  // recalculate rebuilds it for any other plot, a plot now in that slot included.
  SlotPlot sectorPlot;

  // 0 the decimal-separator warning given this run; 1 a smaller last sector
  // accepted during a sector computation; 2 an overlay layer drawn last; 3 the
  // class key's second drawing.
  std::array<int16_t, 4> gRoseFlags{};

  // The petal radii of the layer scaled last, (sector 0..nS, class 0..nC); cell
  // (0, 0) the largest sector value, (0, 1) the scale factor. Empty between
  // drawings.
  Table2<double> gPetalRadii;
  // The reference value (100 %) of the kind scaled last.
  double gRoseMaxValue = 0;

  // frmRoseDiag, made when first shown and kept for the run (unloading it
  // empties it).
  std::shared_ptr<RoseDialogModel> roseDialog;
};

}  // namespace tv
