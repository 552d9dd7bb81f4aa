// A GIS table of sites into a new linked plot through the whole import (the
// data-format dialog scripted), and a marquee over every site on the map
// selecting all of them on the net and in the GIS: the program's own GIS
// session reading a GeoPackage made here with GDAL.
#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "AppState.h"
#include "data/FormatDialogModel.h"
#include "data/FormatRules.h"
#include "data/PlotSlots.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/LinkedSelection.h"
#include "mapinfo/TableImport.h"
#include "platform/gis/GisSession.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingPlotWindows.h"
#include "shell/PlotForms.h"
#include "shell/Settings.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

// Sites on a square grid of 0.001 degrees, with their dip and dip direction.
std::string WriteSites(const std::string& folder, int n) {
  // The drivers have to be registered before GetDriverByName can find GPKG.
  GDALAllRegister();
  const std::string path = folder + "/sites.gpkg";
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
  GDALDataset* ds = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  OGRLayer* layer = ds->CreateLayer("sites", nullptr, wkbPoint, nullptr);
  const char* names[] = {"Site", "Dip", "DipDir"};
  const OGRFieldType types[] = {OFTString, OFTInteger, OFTInteger};
  for (int i = 0; i < 3; ++i) {
    OGRFieldDefn field(names[i], types[i]);
    layer->CreateField(&field);
  }
  (void)ds->StartTransaction();
  // 317 squared is 100,489, so the 100,000 sites benchmarked fill a nearly square block of 316
  // rows, the last one partly.
  const int side = 317;
  for (int i = 0; i < n; ++i) {
    // For i = 400 this writes S401 with dip 400 % 91 = 36 and direction 14800 % 360 = 40, at
    // 10.083, 61.001. Dips stay within 0..90 and directions within 0..359.
    OGRFeature* f = OGRFeature::CreateFeature(layer->GetLayerDefn());
    f->SetField(0, ("S" + std::to_string(i + 1)).c_str());
    f->SetField(1, i % 91);
    f->SetField(2, (i * 37) % 360);
    OGRPoint p(10.0 + (i % side) * 0.001, 61.0 + (i / side) * 0.001);
    f->SetGeometry(&p);
    [[maybe_unused]] const OGRErr created = layer->CreateFeature(f);
    // The layer writes the feature but does not take it over, so each one is freed here.
    OGRFeature::DestroyFeature(f);
  }
  (void)ds->CommitTransaction();
  // Closing writes out what is still pending and frees the layer with the dataset; the session
  // opens the path only after this.
  GDALClose(ds);
  return path;
}

// Keeps the recording of the base window, then runs LoadPlotForm on the plot as well.
class BenchPlotWindow : public RecordingPlotWindow {
 public:
  void load(int32_t plot) override {
    RecordingPlotWindow::load(plot);
    LoadPlotForm(plot);
  }
};

class BenchWindowHost : public RecordingPlotWindowHost {
 public:
  std::unique_ptr<PlotWindow> createPlotWindow() override {
    return std::make_unique<BenchPlotWindow>();
  }
};

// The program with the GIS session holding the sites, as a link leaves it.
struct LinkedProgram {
  // The folder must exist before the GeoPackage is created in it; the process id in its name keeps
  // concurrent runs apart. The window host and plot slots are set up before any import, and the
  // session is attached to the state before ReadMITables is called.
  explicit LinkedProgram(int n) {
    folder =
        (std::filesystem::temp_directory_path() / ("tarvelin-gisbench-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    path = WriteSites(folder, n);
    InstallCoreHooks(App().hooks);
    App().plots.mainWindow = &host;
    App().plots.PrepareSlots(App().settings.gMaxPlots);
    App().shell.IntroDone = true;
    session = std::make_shared<gis::GisSession>();
    std::string why;
    tables = session->OpenTables(path, why);
    MapInfoState& m = App().mapinfo;
    m.gMIApp = session;
    m.gMapInfoLinked = kLinkAttached;
    ReadMITables();
  }
  // The main window pointer refers to the host member, so it is cleared before that member is
  // destroyed.
  ~LinkedProgram() {
    App().plots.mainWindow = nullptr;
    std::filesystem::remove_all(folder);
  }
  // The answers are queued first because the dialog runs inside PasteMITable. Columns 2 and 3 are
  // Dip and DipDir, after Site in column 1.
  void Import() {
    platform.runner.scripts.push_back([](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kDataFormatsPage);
      f.TypeComboText(Cbo::Columns, 0, "2");
      f.TypeComboText(Cbo::Columns, 1, "3");
      f.ClickTab(kPlotAsPage);
      f.PressDataType(DataType::kPlanes);
    });
    PasteMITable(kImportNewPlot);
  }

  FakePlatform platform;
  BenchWindowHost host;
  std::string folder, path;
  std::shared_ptr<gis::GisSession> session;
  std::vector<int32_t> tables;
};

void GisImport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LinkedProgram program(n);
  for (auto _ : state) {
    program.Import();
    const int32_t plot = App().plots.gCurrentPlot;
    // The slot number is tested first, so that gPlotData is not asked for a plot below 1.
    if (plot < 1 || App().plots.gPlotData(plot).NumData != n)
      state.SkipWithError("not every row imported");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void GisSelectAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LinkedProgram program(n);
  program.Import();
  const int32_t plot = App().plots.gCurrentPlot;
  const int32_t map = program.session->OpenMap(program.tables);
  MapInfoState& m = App().mapinfo;
  // Entry 0 is only a filler: the map is window 1, the one made current below.
  m.gLinkWindows.assign(2, nullptr);
  m.gLinkWindowInfo.assign(2, LinkWindowInfo{});
  m.gLinkWindowInfo[1].WindowType = kGisMapWindow;
  m.gLinkWindowInfo[1].WindowID = std::to_string(map);
  m.gCurrentLinkWindow = 1;
  // The box from 9.9, 60.9 to 10.5, 61.5 encloses all 100,000 sites, which reach 10.316 east and
  // 61.315 north.
  const std::string info = "MI:9.9,60.9,F,F,10.5,61.5," + std::to_string(kMarqueeTool);
  for (auto _ : state) {
    HandleToolButton(info);
    // The selection holds one leading entry besides the sites, so 100,000 sites make 100,001
    // entries, while the session reports exactly 100,000 rows.
    if (App().edit.gSelection.size() != static_cast<std::size_t>(n) + 1 ||
        program.session->SelectedRows().size() != static_cast<std::size_t>(n) ||
        App().plots.gCurrentPlot != plot)
      state.SkipWithError("not every site selected");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(GisImport)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GisSelectAll)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tv
