/*
 * Resets the record of one plot slot to a new plot's state, using fixed values, the settings and
 * the store's choices for the next plot. SetNewFVariables first cuts the data grid and forgets
 * what belonged to the slot's last plot, then sets the plain fields itself and leaves girdles,
 * small circles, classification and rose to the helpers. The plot's data and plot types follow,
 * and the found appended values are reset last.
 */
#include "shell/NewPlotDefaults.h"

#include <string>

#include "AppState.h"
#include "analysis/SmallCircles.h"
#include "data/AppendedValues.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "shell/PlotForms.h"

namespace tv {

namespace {

void SetGirdles(PlotRecord& r, const Settings& s, PlotWindowHost* host) {
  for (int row = 0; row < kGirdleRows; ++row) {
    // Rows 0 to 9 share style column 9 of the settings, while row 10, the beta axis, takes column
    // 10.
    int style = row < 10 ? 9 : 10;
    r.Girdles(0, row) = Tagged(false);
    r.Girdles(1, row) = Tagged(std::string());
    r.Girdles(4, row) = Tagged(s.gGirdleStyles(0, style));
    r.Girdles(5, row) = Tagged(s.gGirdleStyles(1, style));
    r.Girdles(6, row) = Tagged(s.gGirdleStyles(2, style));
    // The check box is cleared along with the record's flag so that the two agree; without a main
    // window the record alone is reset.
    if (host) host->uncheckGirdle(row);
  }
}

void AddSmallCircleSets(PlotRecord& r, const Settings& s) {
  SmallCircles& sets = SmallCirclesOf(r);
  // The sets' styles follow those of the girdles: set 1 has the key 1 and style column 11, set 4
  // the key 4 and column 14.
  for (int k = 1; k <= kSmallCircleSets; ++k) {
    std::string key = IntText(k);
    // Sets already there under these keys stay as they are.
    sets.Add("", "", "", key, s.gGirdleStyles(0, 10 + k), s.gGirdleStyles(1, 10 + k),
             s.gGirdleStyles(2, 10 + k), key);
  }
}

void SetClassification(PlotRecord& r, const Settings& s) {
  r.ClassifMode = ClassifMode::kNotClassified;
  r.ClassifPlotType = 0;
  r.MinBackgroundValue = kNotComputedLow;
  r.ClassTable(0, 0) = s.gLastClasses(0, 0);
  // The two tables are indexed the other way round: element (0, 1) of the last classes goes to (1,
  // 0) here.
  r.ClassTable(1, 0) = s.gLastClasses(0, 1);
  // 999999 marks a class table never set.
  r.ClassTable(0, 1) = Tagged(int32_t{999999});
  r.ClassTable(1, 1) = Tagged(int32_t{999999});
  r.ClassTable(0, 12) = Tagged(int16_t{3});
  r.ClassTable(1, 12) = Tagged(int16_t{1});
}

void SetRose(PlotRecord& r, const Settings& s, const ShellState& shell) {
  r.RoseHalf = 0;
  r.RoseCode = RoseCodeOf(RoseType::kFrequency, RoseClassifMode::kUnclassified);
  r.SteppedSegments = App().plots.gSteppedSegments;
  // The setting need not hold a number; text, or a value that does not fit 16 bits, gives style 0.
  r.HistStyle = RoundToInt16(App().plots.gHistStyle.number().value_or(0)).value_or(0);
  r.RoseScaleSpec = s.RoseScaleType;
  r.SectorFraction = s.gRoseSectorFraction;
  r.ZeroCircle = App().plots.gZeroCircle;
  r.RoseAreaWeighted = kFalse16;
  r.ShowScaleNumbers = kTrue16;
  r.ShowMeanArrow = kTrue16;
  r.ShowMeanArc = kFalse16;
  r.SectorSize = s.gRoseSectorSize;
  r.RoseStartAz = 0;
  r.RoseScale.fill(0);
  r.RoseScaleValues.fill(0);
  r.BiasOption = 0;
  r.BiasPlunge = 0;
  r.BiasTrend = 0;
  r.BiasMinAngle = 5;
}

}  // namespace

void SetNewFVariables() { SetNewFVariables(App().plots.gCurrentPlot); }

void SetNewFVariables(int32_t plot) {
  AppState& app = App();
  PlotStore& store = app.plots;
  // A number that is no slot returns before anything is touched, since the grid and record below
  // are fetched by it.
  if (!store.IsSlot(plot)) return;
  const Settings& s = app.settings;
  ShellState& shell = app.shell;
  PlotRecord& r = store.gPlotData(plot);

  store.grdData(plot).SetRows(1);
  // A plot afresh owns nothing the slot's last plot had: no selection, undo,
  // data window or link.
  ForgetPlotInSlot(plot);

  r.NumData = 0;
  r.NumRows = 0;
  r.NumAllRows = 0;
  r.NumClassified = 0;
  r.NumFiles = 0;
  r.GridDataCount = 0;
  r.GridPlotType = PlotType{};
  r.NeedsRecalc = kFalse16;
  r.Overlays(0, 0) = 0;
  r.SecondaryOverlay = 0;
  r.AnnotationsShown = kFalse16;
  r.SymbolMode = SymbolMode::kPoints;
  r.SecondaryDataType = SecondaryDataType::kNone;
  r.SlipArrowMode = 0;
  r.AxisLabel.clear();
  r.FaultAxisRows = 0;
  r.ChildPlot = 0;
  r.ParentPlot = 0;
  r.SlipArrowOverlay = kFalse16;
  r.FabricText.clear();
  r.DescText.clear();
  r.GridDivisions = 0;
  r.AppNumName = s.gFileAppNumName;
  r.AppNonNumName = s.gFileAppNonNumName;
  r.NumericAppended = kFalse16;
  r.NonNumericAppended = kFalse16;
  r.DecimalSuspect = 0;
  r.Changed = kFalse16;

  SetGirdles(r, s, App().plots.mainWindow);
  AddSmallCircleSets(r, s);
  r.StatsBoxMode = TruthFlag(App().density.gAdvancedStats);
  SetClassification(r, s);
  SetRose(r, s, shell);
  r.LinkedToMapInfo = kFalse16;
  // The options count from 1: the first four start switched on, the fifth off.
  for (int i = 1; i <= 4; ++i) r.ViewOptions[static_cast<std::size_t>(i)] = kTrue16;
  r.ViewOptions[5] = kFalse16;

  r.DataType = App().plots.gNewDataType;
  r.PrimaryDataType = s.gPrimaryDataType;
  // A primary data type of 0 makes this and every later new plot a rose.
  if (s.gPrimaryDataType == PrimaryDataType::kNone) App().plots.gNewPlotType = PlotType::kRose;
  // Must come after the test above, which may just have changed gNewPlotType; read earlier, this
  // plot would miss becoming a rose.
  r.PlotType = App().plots.gNewPlotType;
  r.ColumnMap = app.format.gColumnMap;

  ResetFoundAppendedValues(plot);
}

}  // namespace tv
