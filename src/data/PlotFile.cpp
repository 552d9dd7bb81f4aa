#include "data/PlotFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "AppState.h"
#include "Hooks.h"
#include "data/ClassAssignment.h"
#include "data/PlotFileCodec.h"
#include "data/PointStore.h"
#include "data/ProgressBar.h"
#include "data/WorkerPool.h"
#include "geometry/Numbers.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryStreams.h"
#include "platform/FileSlices.h"
#include "platform/MessageBoxes.h"
#include "platform/TextFiles.h"

namespace tv {

namespace {

// Plots from these sizes on show the progress of their writing and reading.
constexpr int32_t kProgressFromRows = 1 << 17;
constexpr uint64_t kProgressFromBytes = 8 << 20;
// The bar's steps: most for the items, the rest for the step after them.
constexpr int32_t kProgressSteps = 100;
constexpr int32_t kItemsSteps = 90;
// Files from this size on are read on several threads.
constexpr uint64_t kPoolFromBytes = 4 << 20;
// A file up to this size is read into memory whole; a larger one, which the
// program's limits make an unlikely plot file, through a window.
constexpr uint64_t kWholeFileBytes = uint64_t(1) << 30;
constexpr std::size_t kSliceBytes = std::size_t(4) << 20;

// The bar's step for `done` items of `all`.
int32_t ItemsStep(int64_t done, int64_t all) {
  return all <= 0 ? 0 : static_cast<int32_t>(std::clamp<int64_t>(done, 0, all) * kItemsSteps / all);
}

// The whole file, slices of it read on the pool's threads at once; null when
// it cannot all be read.
std::unique_ptr<ByteBlock> ReadWhole(const FileSlices& file, WorkerPool* pool) {
  const auto size = static_cast<std::size_t>(file.size());
  auto bytes = std::make_unique<ByteBlock>(std::max<std::size_t>(size, 1));
  const auto slices = static_cast<int>((size + kSliceBytes - 1) / kSliceBytes);
  std::atomic<bool> ok{true};
  auto read = [&](int k) {
    const std::size_t at = static_cast<std::size_t>(k) * kSliceBytes;
    if (!file.Read(at, bytes->data() + at, std::min(kSliceBytes, size - at))) ok = false;
  };
  if (pool && slices > 1) {
    pool->Run(slices, read);
  } else {
    for (int k = 0; k < slices; ++k) read(k);
  }
  if (!ok) return nullptr;
  return bytes;
}

bool IsPlot(const PlotStore& store, int32_t plot) {
  return plot >= 1 && store.IsSlot(plot) && store.HasPointArrays(plot);
}

std::vector<double> GridValuesInFileOrder(const PlotStore& store, int32_t plot) {
  std::vector<double> values;
  values.reserve(kGridValueCount);
  for (int a = 0; a < kDensityNodes; ++a)
    for (int b = 0; b < kDensityNodes; ++b)
      for (int kind = 0; kind < kGridValueKinds; ++kind)
        values.push_back(store.gGridValues(a, b, kind, plot));
  return values;
}

PlotReadContext ContextOfTheRun() {
  const AppState& app = App();
  const Settings& s = app.settings;
  PlotReadContext cx;
  cx.conventions = s.Conventions;
  cx.lineSeparator = s.LineSeparator;
  cx.decimalIsComma = DecimalIsComma();
  // The last-used class table is (row, column): row 0 holds the two counts.
  cx.lastNumericClasses = s.gLastClasses(0, 0);
  cx.lastTypeClasses = s.gLastClasses(0, 1);
  cx.roseScaleType = s.RoseScaleType;
  cx.roseSectorFraction = s.gRoseSectorFraction;
  cx.zeroCircle = app.plots.gZeroCircle;
  cx.threads = app.plots.fileThreads;
  cx.oldRoseTypeNotice = [] {
    ShowMessage("",
                "This .tpx file was saved in a previous version of Tarvelin.\r\n"
                "To repeat the weighting used on the original plot you will have to replot "
                "the diagram.",
                MsgIcon::None, MsgButtons::Ok);
  };
  return cx;
}

// What a file implies of its plot but does not hold: the symbol each point
// was given, which a classified plot draws. A point keeps the one it is drawn
// with, and the main points of a classified plot take their classes' again;
// the count of classified data stays as the file has it, as the plot showed it.
void RestoreGivenSymbols(const PlotRecord& r, PointArrays& points) {
  points.BaseSymbolsAsDrawn();
  AssignPointClasses(r.ClassifMode, r, points, App().settings.SymbolArray, DecimalIsComma());
}

// Puts what a file gave into the plot. Nothing here can fail but running out
// of memory, which the record copy would have met first.
void TakeContents(int32_t plot, PlotFileContents& c) {
  PlotStore& store = App().plots;
  store.gPlotData(plot) = std::move(c.record);
  store.Points(plot) = std::move(c.points);
  RestoreGivenSymbols(store.gPlotData(plot), store.Points(plot));
  store.grdData(plot) = std::move(c.grid);
  if (c.hasGridValues) {
    store.gGridValueKind(plot) = c.gridValueKind;
    std::size_t at = 0;
    for (int a = 0; a < kDensityNodes; ++a)
      for (int b = 0; b < kDensityNodes; ++b)
        for (int kind = 0; kind < kGridValueKinds; ++kind)
          store.gGridValues(a, b, kind, plot) = c.gridValues[at++];
  }
  if (c.hasPlacement) hook::SetPlotWindowPlacement(plot, c.placement);
  if (c.hasMarks) {
    hook::AddAnnotations(plot, c.annotations);
    hook::SetSmallCircles(plot, c.circles);
  }
}

}  // namespace

void ShowPlotSaveFailure(const std::string& path, const std::string& reason) {
  ShowMessage("",
              "For some unknown reason this data can't be save to the specified file\r\n"
              "Check that that the destination drive is available\r\n\r\n" +
                  path + "\r\n" + reason,
              MsgIcon::Exclamation, MsgButtons::Ok);
}

bool WritePlotFile(const std::string& path, int32_t plot) {
  PlotStore& store = App().plots;
  std::string reason;
  try {
    if (!IsPlot(store, plot)) throw PlotFileWriteError("no such plot");
    PlotFileSource source(store.gPlotData(plot), store.Points(plot), store.grdData(plot));
    source.gridValueKind = store.gGridValueKind(plot);
    source.gridValues = GridValuesInFileOrder(store, plot);
    source.threads = store.fileThreads;
    hook::PlotWindowPlacement(plot, source.placement);
    hook::ListAnnotations(plot, source.annotations);
    if (!hook::ListSmallCircles(plot, source.circles))
      throw PlotFileWriteError("a small-circle set is missing");

    // A large plot shows its writing: the points and rows as they are
    // written, then the file made whole.
    std::optional<ProgressBar> bar;
    if (store.gPlotData(plot).NumAllRows >= kProgressFromRows) {
      bar.emplace(0, kProgressSteps, 0);
      source.progress = [&bar](int64_t done, int64_t all) { bar->Show(ItemsStep(done, all)); };
    }
    AtomicFile file(path);
    if (file.ok()) {
      BinaryWriter out(&file);
      WritePlotItems(out, source);
      out.Flush();
      if (bar) bar->Show(kItemsSteps);
      const bool committed = file.Commit();
      if (bar) bar->Hide();
      if (committed) return true;
    }
    reason = file.error();
  } catch (const PlotFileWriteError& e) {
    reason = std::string("The plot holds ") + e.what() + ".";
  } catch (const std::exception& e) {
    reason = e.what();
  }
  ShowPlotSaveFailure(path, reason);
  return false;
}

bool ReadPlotFile(const std::string& path, int32_t plot, std::string& version) {
  PlotStore& store = App().plots;
  if (!IsPlot(store, plot) || !IsRegularFile(path)) return false;
  FileSlices file(path);
  if (!file.ok()) return false;
  const uint64_t size = file.size();

  // A large file shows its reading: the grid rows as they are read, then the
  // plot taking what was read.
  std::optional<ProgressBar> bar;
  if (size >= kProgressFromBytes) bar.emplace(0, kProgressSteps, 0);
  PlotReadResult result = PlotReadResult::Failed;
  auto contents = std::make_unique<PlotFileContents>();
  try {
    contents->record = store.gPlotData(plot);
    PlotReadContext cx = ContextOfTheRun();
    if (bar) cx.progress = [&bar](int64_t done, int64_t all) { bar->Show(ItemsStep(done, all)); };
    std::unique_ptr<WorkerPool> pool;
    if (cx.threads != 1 && size >= kPoolFromBytes) {
      pool = std::make_unique<WorkerPool>(cx.threads);
      cx.pool = pool.get();
    }
    if (size <= kWholeFileBytes) {
      const auto bytes = ReadWhole(file, pool.get());
      if (bytes) {
        BinaryReader in(std::string_view(bytes->data(), static_cast<std::size_t>(size)));
        result = ReadPlotItems(in, cx, *contents);
      }
    } else if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      BinaryReader in(f, size);
      result = ReadPlotItems(in, cx, *contents);
      std::fclose(f);
    }
  } catch (const std::bad_alloc&) {
    result = PlotReadResult::Failed;
  } catch (const std::system_error&) {
    result = PlotReadResult::Failed;  // no threads to be had
  }
  version = contents->version;
  if (result == PlotReadResult::Read) {
    if (bar) bar->Show(kItemsSteps);
    TakeContents(plot, *contents);
  }
  if (bar) bar->Hide();
  return result == PlotReadResult::Read;
}

OpenResult OpenBinaryPlot(const std::string& path) {
  PlotStore& store = App().plots;
  const int32_t plot = store.gCurrentPlot;
  std::string version;
  const bool read = ReadPlotFile(path, plot, version);
  if (version == "Error") {
    ShowMessage(kVersionTitle,
                "This is a .tpx file saved from a previous version of Tarvelin.\r\n"
                "You will have to re-enter the data into the plots from the original ASCII "
                "files.",
                MsgIcon::Critical, MsgButtons::Ok);
    return OpenResult::kFailed;
  }
  if (!read) {
    ShowMessage(kVersionTitle,
                "There has been a problem opening or reading this file.\r\n"
                "Check that the file is actually accessible",
                MsgIcon::Critical, MsgButtons::Ok);
    return OpenResult::kFailed;
  }

  try {
    PlotRecord& r = store.gPlotData(plot);
    // A file an earlier version saved with an overlay holds figures that took
    // the overlay's values in, which its first recalculation would drop.
    if (r.NumAllRows > r.NumRows) TakeAppendedFigures(plot);
    for (int16_t k = 0; k < static_cast<int16_t>(r.ColumnMap.size()); ++k)
      r.ColumnMap[static_cast<std::size_t>(k)] = Tagged(k);
    r.NumFiles = 1;
    r.FileNames[1] = path;
    r.FileName = std::filesystem::path(path).filename().string();
    r.FilePath = path;
    r.PlotTitle = "Plot " + IntText(plot) + ": " + r.FileName;
    hook::SetPlotCaption();
    auto showText = [plot](PlotTextBox box, const std::string& text) {
      if (!text.empty()) hook::SetPlotTextBox(plot, box, text);
      hook::ShowPlotTextBox(plot, box, !text.empty());
    };
    showText(PlotTextBox::Fabric, r.FabricText);
    showText(PlotTextBox::Description, r.DescText);
    // The advanced text is built onto the normal one, so the normal one comes
    // first. It is built whichever box is shown, as every replot builds it:
    // the clipboard and the printed page take it from its box.
    hook::BuildStatisticsText();
    hook::BuildAdvancedStatisticsText();
    hook::UpdatePlotControls();
    hook::PressResizeButton(plot);
  } catch (const std::exception&) {
    ShowMessage("",
                "Although this file could be opened, and read, there has been a problem "
                "interpreting the data into the Tarvelin format.",
                MsgIcon::None, MsgButtons::Ok);
    return OpenResult::kFailed;
  }
  return OpenResult::kOpened;
}

}  // namespace tv
