// Binary plot files as the program opens them: read into a new plot window,
// finished and drawn. Whatever opens must save, and what it saved must open and
// save again. Opening an outside file may settle the plot (a rose whose values
// are missing falls back to another kind, say); a file the program wrote is
// settled, and must save again to the very same bytes. The reader also reads
// a copy of the input that ends right before memory that cannot be read, so
// that a read past its end is caught (the program's buffer has room to spare
// after a file).
//
// With TARVELIN_FUZZ_SEEDS naming a folder and TARVELIN_FUZZ_FIXTURES the text
// fixtures, the target writes its seeds instead: plots loaded from the
// fixtures, annotated, saved and cut to version 9.2, which holds every item but
// the 375 KB of gridded values. Grid rows far from a file's end are read by
// another path than those near it: one seed of thousands of rows, their texts
// of bytes that read as negative lengths, takes that path for hundreds of
// kilobytes up to a few from the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "FuzzSupport.h"
#include "data/DataGrid.h"
#include "data/FormatDialogModel.h"
#include "data/PlotFile.h"
#include "data/PlotFileCodec.h"
#include "data/PlotSlots.h"
#include "data/TextLoader.h"
#include "editing/Annotations.h"
#include "platform/BinaryStreams.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/GuardedBytes.h"
#include "platform/testing/RecordingPlotWindows.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"

namespace {

using namespace tv;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program with a main window whose plot windows draw on recording pictures.
// The windows and pictures outlive the program state that points at them.
struct Program {
  Program() {
    InstallCoreHooks(App().hooks);
    App().plots.mainWindow = &host;
    App().plots.PrepareSlots(4);
  }
  int32_t NewPlot() {
    NewPlotWindow();
    const int32_t plot = App().plots.gCurrentPlot;
    pictures.push_back(std::make_unique<RecordingSurface>());
    SetPlotPicture(plot, pictures.back().get());
    return plot;
  }
  // The file opened into a new plot window; 0 when it did not open.
  int32_t Open(const std::string& path) {
    const int32_t plot = NewPlot();
    return OpenBinaryPlot(path) == OpenResult::kOpened ? plot : 0;
  }

  RecordingPlotWindowHost host;
  std::vector<std::unique_ptr<RecordingSurface>> pictures;
  FakePlatform platform;
};

// A version 9.2 file of a plot read from a text fixture as the given data type,
// changed by `change` before it is saved.
void MakeSeed(const std::string& fixture, int dataType, const std::string& out,
              const std::function<void(int32_t)>& change = nullptr) {
  Program program;
  const int32_t plot = program.NewPlot();
  program.platform.runner.scripts.push_back([=](ModalDialog& d) {
    auto& dialog = static_cast<FileFormatModel&>(d);
    dialog.ClickTab(kPlotAsPage);
    dialog.PressDataType(static_cast<DataType>(dataType));
  });
  if (LoadTextFile(OpenMode::kFile, fixture) != OpenResult::kOpened) return;
  Annotations& notes = AnnotationsOf(App().plots.gPlotData(plot));
  notes.Add(120, -340, 3, 5, 2, std::nullopt, "4");
  auto line = notes.Add(-50, 60, kPolylineSymbol, 9, 1, int16_t{2}, "9");
  if (line) line->LineNodes()->Add(300, -400, "");
  if (change) change(plot);
  const std::string full = fuzz::ScratchFile("seed.tpx", "");
  if (!WritePlotFile(full, plot)) return;
  std::string bytes = Bytes(full);
  // The marker follows 42 bytes of fields that 9.2 files do not have.
  const std::size_t marker = bytes.rfind(kPlotFileMarker);
  if (marker == std::string::npos || marker < 48) return;
  bytes = bytes.substr(0, marker - 42);
  bytes.replace(3, 3, "9.2");
  std::ofstream(out, std::ios::binary) << bytes;
}

// Planes enough for 400 KB of grid rows, whose last two texts are bytes 0xFF.
void MakeLongRowsSeed(const std::string& out) {
  std::string lines;
  uint32_t seed = 42;
  for (int k = 0; k < 4000; ++k) {
    seed = seed * 1664525u + 1013904223u;
    lines += std::to_string((seed >> 8) % 91) + "\t" + std::to_string((seed >> 16) % 360) + "\r\n";
  }
  const std::string fixture = fuzz::ScratchFile("long-rows.txt", lines);
  MakeSeed(fixture, 1, out, [](int32_t plot) {
    DataGrid& grid = App().plots.grdData(plot);
    for (int32_t row = 1; row < grid.Rows(); ++row) {
      grid.SetTextMatrix(row, 3, std::string(40, '\xFF'));
      grid.SetTextMatrix(row, 4, std::string(40, '\xFF'));
    }
  });
}

void MakeSeeds(const std::string& fixtures, const std::string& folder) {
  std::filesystem::create_directories(folder);
  MakeLongRowsSeed(folder + "/seed-long-rows.tpx");
  for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
    if (entry.path().extension() != ".txt") continue;
    for (int type = 1; type <= 3; ++type)
      MakeSeed(
          entry.path().string(), type,
          folder + "/seed-" + entry.path().stem().string() + "-" + std::to_string(type) + ".tpx");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* seeds = std::getenv("TARVELIN_FUZZ_SEEDS");
  const char* fixtures = std::getenv("TARVELIN_FUZZ_FIXTURES");
  if (seeds && fixtures) {
    MakeSeeds(fixtures, seeds);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input =
      fuzz::ScratchFile("input.tpx", std::string(reinterpret_cast<const char*>(data), size));
  Program program;
  {
    const GuardedBytes guarded(std::string_view(reinterpret_cast<const char*>(data), size));
    PlotFileContents contents;
    BinaryReader exact(guarded.view());
    ReadPlotItems(exact, PlotReadContext(), contents);
  }
  const int32_t plot = program.Open(input);
  if (plot == 0) return 0;

  const std::string first = fuzz::ScratchFile("first.tpx", "");
  fuzz::Require(WritePlotFile(first, plot), "a plot that opened saves");
  const int32_t second = program.Open(first);
  fuzz::Require(second != 0, "a saved plot opens");
  const std::string settled = fuzz::ScratchFile("settled.tpx", "");
  fuzz::Require(WritePlotFile(settled, second), "a reopened plot saves");
  const int32_t third = program.Open(settled);
  fuzz::Require(third != 0, "a settled plot opens");
  const std::string again = fuzz::ScratchFile("again.tpx", "");
  fuzz::Require(WritePlotFile(again, third), "a settled plot saves");
  fuzz::Require(Bytes(settled) == Bytes(again), "a settled plot saves the same bytes");
  return 0;
}
