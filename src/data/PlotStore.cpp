/*
 * Keeps slots and point arrays in two containers indexed by the same plot number, so one can exist
 * without the other. PrepareSlots sizes the arrays for a run, AddSlot appends slots and extends
 * the arrays once slots outnumber them, and RenewSlot clears a slot for reuse. Slot and Points
 * check the number for the accessors built on them.
 */
#include "data/PlotStore.h"

#include <stdexcept>

namespace tv {

namespace {
constexpr std::size_t kGridCells =
    static_cast<std::size_t>(kDensityNodes) * kDensityNodes * kGridValueKinds;
}

PlotStore::PlotStore() { slots_.emplace_back(); }

// A negative maximum counts as 0. Slot 0 and the identity counter carry over, so identities of an
// earlier run are not given out again.
void PlotStore::PrepareSlots(int32_t maxPlots) {
  slots_.erase(slots_.begin() + 1, slots_.end());
  points_.assign(static_cast<std::size_t>(maxPlots < 0 ? 0 : maxPlots) + 1, PointArrays());
  gCurrentPlot = 0;
}

// References to other slots stay valid, but growing points_ may move its elements: fetch Points
// again afterwards.
int32_t PlotStore::AddSlot() {
  slots_.emplace_back();
  // A count of plots raised during the run hands out slots past the arrays made
  // at start; before the start made any, there are none to extend.
  if (!points_.empty() && points_.size() < slots_.size()) points_.resize(slots_.size());
  NewPlotIdentity(SlotCount());
  return SlotCount();
}

void PlotStore::RenewSlot(long long plot) {
  SlotState& slot = Slot(plot);
  // Moved out first, because assigning a fresh SlotState would destroy the window.
  std::unique_ptr<PlotWindow> window = std::move(slot.window);
  slot = SlotState();
  slot.window = std::move(window);
  if (HasPointArrays(plot)) points_[static_cast<std::size_t>(plot)] = PointArrays();
  NewPlotIdentity(plot);
}

PlotStore::SlotState& PlotStore::Slot(long long plot) {
  if (!IsSlot(plot)) throw std::out_of_range("plot number");
  return slots_[static_cast<std::size_t>(plot)];
}

const PlotStore::SlotState& PlotStore::Slot(long long plot) const {
  if (!IsSlot(plot)) throw std::out_of_range("plot number");
  return slots_[static_cast<std::size_t>(plot)];
}

std::size_t PlotStore::GridIndex(long long i, long long j, long long kind) {
  if (i < 0 || i >= kDensityNodes || j < 0 || j >= kDensityNodes || kind < 0 ||
      kind >= kGridValueKinds)
    throw std::out_of_range("grid value index");
  // Node (1, 2) of kind 0 is at 1 + 2 * kDensityNodes.
  return static_cast<std::size_t>(i + kDensityNodes * (j + kDensityNodes * kind));
}

double& PlotStore::gGridValues(long long i, long long j, long long kind, long long plot) {
  // Checked first, so a bad index allocates no grid.
  std::size_t at = GridIndex(i, j, kind);
  std::vector<double>& v = Slot(plot).gridValues;
  if (v.empty()) v.assign(kGridCells, 0.0);  // made on first write
  return v[at];
}

double PlotStore::gGridValues(long long i, long long j, long long kind, long long plot) const {
  std::size_t at = GridIndex(i, j, kind);
  const std::vector<double>& v = Slot(plot).gridValues;
  // A grid never written reads as zeros and stays unallocated.
  return v.empty() ? 0.0 : v[at];
}

void PlotStore::SetPlotWindow(long long plot, std::unique_ptr<PlotWindow> window) {
  Slot(plot).window = std::move(window);
}

PointArrays& PlotStore::Points(long long plot) {
  if (!HasPointArrays(plot)) throw std::out_of_range("plot number of the point arrays");
  return points_[static_cast<std::size_t>(plot)];
}

const PointArrays& PlotStore::Points(long long plot) const {
  if (!HasPointArrays(plot)) throw std::out_of_range("plot number of the point arrays");
  return points_[static_cast<std::size_t>(plot)];
}

}  // namespace tv
