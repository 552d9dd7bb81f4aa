// Whole workspace files through the workspace reader, beside a data file, a
// binary plot file, a file that only claims to be one and another workspace.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AppState.h"
#include "FuzzSupport.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "data/PlotSlots.h"
#include "data/PointStore.h"
#include "data/Workspace.h"
#include "platform/testing/FakePlatform.h"
#include "shell/Wiring.h"

namespace {

namespace fs = std::filesystem;

// The entry as the reader takes it: its leading blanks and control characters gone.
std::string Stripped(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i]) < 33) ++i;
  return line.substr(i);
}

// The list's lines as an independent reading of the file: after the first line
// that begins "[Files List]", up to one that begins "[End Files List]: ".
std::vector<std::string> ListedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool any = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      any = false;
    } else {
      line += c;
      any = true;
    }
  }
  if (any) lines.push_back(line);
  std::vector<std::string> listed;
  bool inList = false;
  for (const std::string& l : lines) {
    if (!inList) {
      inList = l.rfind("[Files List]", 0) == 0;
      continue;
    }
    if (l.rfind("[End Files List]: ", 0) == 0) break;
    listed.push_back(l);
  }
  return listed;
}

constexpr int32_t kSlots = 8;

// A true binary plot file of two planes, written by the program once.
std::string SavedPlotFile(const std::string& name) {
  using namespace tv;
  const std::string path = fuzz::ScratchFile(name, "");
  FakePlatform platform;
  InstallCoreHooks(App().hooks);
  PlotStore& plots = App().plots;
  plots.PrepareSlots(2);
  NewPlotWindow();
  const int32_t plot = plots.gCurrentPlot;
  int16_t secondary = kFalse16;
  EnsurePointArrays(secondary, 2);
  for (int16_t kind : {0, 1, 2}) EnsureAuxPointArrays(kind);
  PointArrays& p = plots.Points(plot);
  DataGrid& grid = plots.grdData(plot);
  grid.SetRows(3);
  for (int32_t i = 1; i <= 2; ++i) {
    p.gDataDip(i) = 30 * i;
    p.gDataAz(i) = 100 * i;
    grid.SetTextMatrix(i, 0, std::to_string(i));
  }
  PlotRecord& r = plots.gPlotData(plot);
  r.NumRows = r.NumAllRows = r.NumData = 2;
  fuzz::Require(WritePlotFile(path, plot), "the binary plot file is written");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static const std::string dataFile = fuzz::ScratchFile("a.txt", "30\t045\r\n");
  static const std::string plotFile = SavedPlotFile("b.tpx");
  static const std::string fakePlot = fuzz::ScratchFile("c.tpx", "not a plot file");
  static const std::string other =
      fuzz::ScratchFile("other.twk", "Tarvelin Workspace\r\n[Files List]:\r\n     work.twk\r\n");
  const std::string path = fuzz::ScratchFile("work.twk", bytes);

  FakePlatform platform;
  InstallCoreHooks(App().hooks);
  App().plots.PrepareSlots(kSlots);
  // Every data-format dialog is confirmed as planes, so that a text entry loads.
  const std::vector<std::string> listed = ListedLines(bytes);
  for (std::size_t i = 0; i < listed.size(); ++i)
    platform.runner.scripts.push_back([](ModalDialog& d) {
      if (auto* format = dynamic_cast<FileFormatModel*>(&d)) {
        format->ClickTab(kPlotAsPage);
        format->PressDataType(DataType::kPlanes);
      }
    });
  // Each file opened gets a plot of its own, whose window's data layer tab is
  // filled from it; a load that failed leaves a blank plot, not an opened file.
  std::vector<std::string> opened;
  App().hooks.addDataLayerTab = [&](int32_t plot, OpenMode, OpenResult result) {
    if (result == OpenResult::kOpened) opened.push_back(App().plots.gPlotData(plot).FilePath);
  };

  OpenWorkspace(path);

  std::size_t exact = 0;
  for (const std::string& l : listed) {
    const std::string entry = Stripped(l);
    exact += entry == "a.txt" || entry == "b.tpx";
  }
  fuzz::Require(opened.size() <= listed.size(), "no more files open than the list names");
  // Each opened file takes a plot slot of its own while there is one.
  const std::size_t room = static_cast<std::size_t>(kSlots - 1);
  fuzz::Require(opened.size() >= std::min(exact, room),
                "every entry naming an openable file opens");
  std::error_code ec;
  for (const std::string& file : opened) {
    fuzz::Require(KindOfFile(file) != OpenedFileKind::Workspace, "a workspace never opens one");
    fuzz::Require(fs::equivalent(file, dataFile, ec) || fs::equivalent(file, plotFile, ec),
                  "only the data file and the true binary plot file open");
  }
  if (exact < room)
    fuzz::Require(platform.boxes.shown.size() <= 1,
                  "at most the one message of what was passed over");
  return 0;
}
