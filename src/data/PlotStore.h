#pragma once
// Every plot's state by plot number: the records, the windows' slots, the
// per-plot companions, the per-point arrays and the data grids. Element 0 of
// each is never a plot. Every access is bounds-checked (std::out_of_range).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/DataGrid.h"
#include "data/DataKinds.h"
#include "data/PlotRecord.h"
#include "data/PointArrays.h"
#include "geometry/Tagged.h"
#include "platform/PlotWindowHost.h"
#include "platform/TextFiles.h"

namespace tv {

inline constexpr int kGridValueKinds = 2;  // 0 node means, 1 node sums

// A data file read into a plot; an overlaid one's points are kept by a plot
// file only.
struct DataFileRead {
  std::string path;
  bool overlaid = false;
};

// A plot file written from a plot that held overlaid points: it keeps each
// of them while neither the file nor the point has changed since.
struct OverlaysKept {
  std::string path;
  FileStamp file;                  // the file as the save left it
  std::vector<uint64_t> points;    // the overlaid points as they were written, sorted
  std::vector<DataFileRead> read;  // the files overlaid on the plot then
};

class PlotStore {
 public:
  PlotStore();

  // The highest slot number (the upper bound of the plot windows), 0 when none.
  int32_t SlotCount() const { return static_cast<int32_t>(slots_.size()) - 1; }
  bool IsSlot(long long plot) const { return plot >= 0 && plot <= SlotCount(); }

  // Back to element 0 alone, with per-point arrays for plots 0..maxPlots and no
  // current plot: the first action of a run.
  void PrepareSlots(int32_t maxPlots);
  // Adds slot n + 1 with its record, companions, grid and (when it has none yet)
  // per-point arrays; returns its number.
  int32_t AddSlot();
  // A slot handed out again holds nothing of its last plot: its record,
  // companions, grid and per-point arrays are as AddSlot makes them, under a
  // new identity. Only its window is kept, for the next plot to load.
  void RenewSlot(long long plot);

  // Which plot a slot holds: a number of the run, new whenever the slot is
  // made, handed out, closed or given a plot read whole from a file. Whatever
  // keeps state of "the plot in slot n" keeps this with it and takes the state
  // again from the plot once it differs.
  uint64_t PlotIdentity(long long plot) const { return Slot(plot).identity; }
  void NewPlotIdentity(long long plot) { Slot(plot).identity = ++identities_; }

  PlotRecord& gPlotData(long long plot) { return Slot(plot).record; }
  const PlotRecord& gPlotData(long long plot) const { return Slot(plot).record; }
  DataGrid& grdData(long long plot) { return Slot(plot).grid; }
  const DataGrid& grdData(long long plot) const { return Slot(plot).grid; }
  // Gridded appended values at node (i, j), kind 0 mean or 1 sum.
  double& gGridValues(long long i, long long j, long long kind, long long plot);
  double gGridValues(long long i, long long j, long long kind, long long plot) const;
  int16_t& gGridValueKind(long long plot) { return Slot(plot).gridValueKind; }
  int16_t& gPlotSaveState(long long plot) { return Slot(plot).saveState; }
  int16_t gPlotSaveState(long long plot) const { return Slot(plot).saveState; }
  // The data files read into the plot (opened, merged or overlaid) that the
  // program has not written over since: saving over one needs the user's word.
  std::vector<DataFileRead>& DataFilesRead(long long plot) { return Slot(plot).dataFilesRead; }
  const std::vector<DataFileRead>& DataFilesRead(long long plot) const {
    return Slot(plot).dataFilesRead;
  }
  // The plot files written from the plot while it held overlaid points.
  std::vector<OverlaysKept>& OverlaysKeptIn(long long plot) { return Slot(plot).overlaysKept; }

  // The slot's plot window (null when none has been made).
  PlotWindow* gPlotForms(long long plot) const { return Slot(plot).window.get(); }
  void SetPlotWindow(long long plot, std::unique_ptr<PlotWindow> window);

  // The per-point arrays: plots 0..the maximum set by PrepareSlots, and every slot.
  bool HasPointArrays(long long plot) const {
    return plot >= 0 && static_cast<unsigned long long>(plot) < points_.size();
  }
  PointArrays& Points(long long plot);
  const PointArrays& Points(long long plot) const;
  // The same, null for a plot without them.
  const PointArrays* PointsOf(long long plot) const {
    return HasPointArrays(plot) ? &Points(plot) : nullptr;
  }

  int32_t& gDataDip(long long plot, long long point) { return Points(plot).gDataDip(point); }
  int32_t& gDataAz(long long plot, long long point) { return Points(plot).gDataAz(point); }
  SymbolText gPointSymbol(long long plot, long long point) {
    return Points(plot).gPointSymbol(point);
  }
  int32_t& gPointDensityClass(long long plot, long long point) {
    return Points(plot).gPointDensityClass(point);
  }
  SymbolText gPointBaseSymbol(long long plot, long long point) {
    return Points(plot).gPointBaseSymbol(point);
  }
  int32_t& gPointGridRow(long long plot, long long point) {
    return Points(plot).gPointGridRow(point);
  }
  int32_t& gSecDip(long long plot, long long point) { return Points(plot).gSecDip(point); }
  int32_t& gSecAz(long long plot, long long point) { return Points(plot).gSecAz(point); }
  int32_t& gAppLineDip(long long plot, long long point) { return Points(plot).gAppLineDip(point); }
  int32_t& gAppLineAz(long long plot, long long point) { return Points(plot).gAppLineAz(point); }
  float& gAppNumValue(long long plot, long long point) { return Points(plot).gAppNumValue(point); }
  std::string& gAppNonNumValue(long long plot, long long point) {
    return Points(plot).gAppNonNumValue(point);
  }

  // The active plot, 0 before the first plot of a run.
  int32_t gCurrentPlot = 0;
  // The active plot's record; null while no plot is active.
  PlotRecord* CurrentRecord() {
    return gCurrentPlot >= 1 && IsSlot(gCurrentPlot) ? &Slot(gCurrentPlot).record : nullptr;
  }
  const PlotRecord* CurrentRecord() const {
    return gCurrentPlot >= 1 && IsSlot(gCurrentPlot) ? &Slot(gCurrentPlot).record : nullptr;
  }
  // Set when no slot could be had for a new plot.
  bool gTooManyPlots = false;
  // Threads that read and write a plot file's grid rows, the caller's own
  // included; 0: one per core. Tests and measurements change it.
  int fileThreads = 0;

  // The plot and data type a new plot takes.
  PlotType gNewPlotType = PlotType::kEqualArea;
  DataType gNewDataType = DataType::kPlanes;
  // Rose defaults of the run, set by the rose dialog (not stored settings); a
  // new plot and a plot file without them take them.
  int16_t gZeroCircle = 0;
  Tagged gHistStyle;  // empty until first set; reads as 0
  int16_t gSteppedSegments = 0;
  // The main window that makes the plot windows; null while there is none
  // (tests, before start-up).
  PlotWindowHost* mainWindow = nullptr;

 private:
  struct SlotState {
    PlotRecord record;
    DataGrid grid;
    std::unique_ptr<PlotWindow> window;
    std::vector<double> gridValues;  // (i, j, kind), first index fastest
    int16_t gridValueKind = 0;
    int16_t saveState = kFalse16;
    std::vector<DataFileRead> dataFilesRead;
    std::vector<OverlaysKept> overlaysKept;
    uint64_t identity = 0;
  };
  SlotState& Slot(long long plot);
  const SlotState& Slot(long long plot) const;
  static std::size_t GridIndex(long long i, long long j, long long kind);

  std::deque<SlotState> slots_;
  std::vector<PointArrays> points_;
  uint64_t identities_ = 0;
};

}  // namespace tv
