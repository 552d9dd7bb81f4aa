#pragma once
// A program state for the editing tests: the core hooks, the platform doubles,
// plots with a window's controls and a recording picture, the symbol dialog
// scripted, and points placed at chosen net positions.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../stereonet/TestPlot.h"
#include "AppState.h"
#include "data/DataGrid.h"
#include "editing/Annotations.h"
#include "geometry/Numbers.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/ControlState.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"

namespace tv::edit_test {

using namespace testing_plot;

class EditFixture : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override { Start(); }
  // The program afresh: fakes installed, no plots.
  void Start() {
    InstallFakes();
    InstallCoreHooks(App().hooks);
    Hooks& h = App().hooks;
    h.chooseSymbols = [this](Table2<int16_t>& symbols) {
      offered.push_back(symbols);
      if (!chosen) return false;
      symbols = *chosen;
      return true;
    };
    h.activatePlotWindow = [](int32_t plot) { App().plots.gCurrentPlot = plot; };
    h.popupPlotMenu = [this](int32_t plot, PlotMenu menu) { popups.push_back({plot, menu}); };
    h.showInfoLine = [this](const std::string& text) { infoLines.push_back(text); };
  }

  // Plot n (made in turn from 1), current, with a window's controls and a
  // recording picture; the data layer chosen.
  int32_t NewPlot(PlotType plotType = PlotType::kEqualArea, DataType dataType = DataType::kPlanes) {
    PlotStore& plots = App().plots;
    if (plots.SlotCount() == 0) plots.PrepareSlots(10);
    const int32_t plot = plots.AddSlot();
    plots.gCurrentPlot = plot;
    SetNewFVariables(plot);
    PlotRecord& r = plots.gPlotData(plot);
    r.PlotType = plotType;
    r.DataType = dataType;
    r.SymbolMode = SymbolMode::kPoints;
    App().shell.plotForms[plot] = PlotFormControls{};
    auto& picture = pictures[plot];
    picture = std::make_unique<RecordingSurface>();
    picture->Scale(-1100, 1100, 1100, -1100);
    SetPlotPicture(plot, picture.get());
    return plot;
  }

  // A line point of the current plot whose grid row sits at (x, y).
  int32_t PointAt(int x, int y) {
    const int32_t i = AddPoint(30, 100, kNoOrientation, kNoOrientation, false);
    DataGrid& grid = Grid();
    grid.SetTextMatrix(i, 1, std::to_string(x));
    grid.SetTextMatrix(i, 2, std::to_string(y));
    return i;
  }
  void Sort() { Grid().SortRows(); }

  PlotRecord& Record(int32_t plot = 0) {
    return App().plots.gPlotData(plot ? plot : App().plots.gCurrentPlot);
  }
  DataGrid& Grid(int32_t plot = 0) {
    return App().plots.grdData(plot ? plot : App().plots.gCurrentPlot);
  }
  PlotFormControls& Form(int32_t plot = 0) {
    return *PlotFormOf(plot ? plot : App().plots.gCurrentPlot);
  }
  RecordingSurface& Picture(int32_t plot = 0) {
    return *pictures[plot ? plot : App().plots.gCurrentPlot];
  }
  EditState& Edit() { return App().edit; }

  // The marquee standing on the plot with these edges, its points not yet
  // collected.
  void StandMarquee(int32_t plot, float left, float top, float width, float height) {
    Edit().gSelection.assign(1, plot);
    Edit().gMarquee = {0, left, top, width, height, 0, kMarqueeMark, 0, 0};
    Edit().gMovingSelection = kTrue16;
    Edit().marqueeFresh = true;
  }

  // The points a grid row list stands for.
  std::vector<int32_t> PointsOfRows(const std::vector<int32_t>& rows, int32_t plot = 0) {
    std::vector<int32_t> points;
    for (int32_t row : rows)
      points.push_back(static_cast<int32_t>(Val(Grid(plot).TextMatrix(row, 0))));
    return points;
  }
  std::vector<int32_t> SelectedPoints() {
    const auto& s = Edit().gSelection;
    std::vector<int32_t> points = PointsOfRows(std::vector<int32_t>(s.begin() + 1, s.end()));
    std::sort(points.begin(), points.end());
    return points;
  }

  // Every cell of the plot's grid and the point arrays of its points.
  std::vector<std::string> Snapshot(int32_t plot = 0) {
    std::vector<std::string> all;
    const DataGrid& grid = Grid(plot);
    for (int32_t row = 1; row < grid.Rows(); ++row)
      for (int col = 0; col < 5; ++col) all.push_back(grid.TextMatrix(row, col));
    PointArrays& p = App().plots.Points(plot ? plot : App().plots.gCurrentPlot);
    for (int32_t i = 1; i <= Record(plot).NumAllRows; ++i) {
      all.push_back(std::to_string(p.gDataDip(i)) + "/" + std::to_string(p.gDataAz(i)) + " " +
                    p.gPointSymbol(i));
      if (p.secCapacity() >= i)
        all.push_back(std::to_string(p.gSecDip(i)) + "/" + std::to_string(p.gSecAz(i)));
    }
    return all;
  }

  std::map<int32_t, std::unique_ptr<RecordingSurface>> pictures;
  std::optional<Table2<int16_t>> chosen;  // the symbol dialog's answer; none: cancelled
  std::vector<Table2<int16_t>> offered;
  std::vector<std::pair<int32_t, PlotMenu>> popups;
  std::vector<std::string> infoLines;
};

}  // namespace tv::edit_test
