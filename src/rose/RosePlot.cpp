#include "rose/RosePlot.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "density/StatisticsBoxes.h"
#include "density/StatisticsText.h"
#include "geometry/Numbers.h"
#include "platform/MessageBoxes.h"
#include "rose/PetalDrawing.h"
#include "rose/PetalScaling.h"
#include "rose/RoseClasses.h"
#include "rose/RoseCode.h"
#include "rose/RoseDialog.h"
#include "rose/RoseScale.h"
#include "rose/RoseSectors.h"
#include "rose/RoseStatistics.h"
#include "stereonet/Legend.h"

namespace tv {

namespace {

constexpr char kLineBreak[] = "\r\n";
constexpr char kCheckRanges[] = "(Try checking your classification range settings)";

// (value kind, layer) in drawing order.
std::vector<std::pair<int16_t, int16_t>> Layers(RoseType type) {
  switch (type) {
    case RoseType::kFrequency:
    case RoseType::kValue:
    case RoseType::kMeanValue:
    case RoseType::kVariance:
    case RoseType::kWindSpeed:
    case RoseType::kWindEnergy:
      return {{Code(type), 0}};
    case RoseType::kOverlaidWind:
      return {{rkWindFrequency, 2}, {rkWindSpeed, 1}, {rkWindEnergy, 0}};
    case RoseType::kValueFrequency:
      return {{rkFrequency, 1}, {rkValue, 0}};
    case RoseType::kCumulativeMean:
      return {{rkMeanValue, 1}, {rkValue, 0}};
    default:
      return {};
  }
}

std::string NoDataText(const std::string& name) {
  return "No appended " + name + " data were found in this data set.";
}

// A rose whose base total is 0 because its values or types are missing becomes
// a frequency rose, after telling the user; false when its recomputation is
// cancelled.
bool FallBackWhenValuesMissing(PlotRecord& r, RoseType base) {
  const RoseClassifMode mode = ClassifModeFromCode(r.RoseCode);
  const bool valuesMissing = base == RoseType::kValue || base > RoseType::kMeanValue;
  std::string text;
  if (valuesMissing) {
    text = NoDataText(base == RoseType::kWindSpeed ? r.AppNonNumName : r.AppNumName);
    if (mode > RoseClassifMode::kUnclassified) text += kLineBreak + std::string(kCheckRanges);
  }
  // Types are missing when no datum fell into a type class: the weighted
  // frequency total, not the values, which may well sum to 0.
  const bool typesMissing =
      mode == RoseClassifMode::kByTypes && App().rose.gSectorClassTotals(0, 0, 1) == 0;
  if (typesMissing) text = NoDataText(r.AppNonNumName) + kLineBreak + kCheckRanges;
  if (!valuesMissing && !typesMissing) return true;
  text += kLineBreak + std::string("These data will only be plotted as Frequency-Azimuth roses.");
  ShowMessage(kVersionTitle, text, MsgIcon::Critical, MsgButtons::Ok);
  r.RoseCode = RoseCodeOf(RoseType::kFrequency, RoseClassifMode::kUnclassified);
  if (App().rose.gRoseDialogOpen != kFalse16) RestrictRoseDialog(valuesMissing, typesMissing);
  return CalculateRoseSectors();
}

// Once a run, when most appended values of a numerically classified rose could
// not be classified, probably for their decimal separator.
void WarnAboutDecimals(const PlotRecord& r) {
  RoseState& rose = App().rose;
  if (r.DecimalSuspect == 0 || rose.gRoseFlags[0] != kFalse16 || r.NumData == 0) return;
  // Codes 10..19 classify by ranges, codes from 20 on by types (read as numbers here).
  const int16_t byRanges = RoseCodeOf(RoseType::kFrequency, RoseClassifMode::kByRanges);
  const int16_t byTypes = RoseCodeOf(RoseType::kFrequency, RoseClassifMode::kByTypes);
  const bool numeric = (r.RoseCode >= byRanges && r.RoseCode < byTypes) ||
                       (r.RoseCode >= byTypes && r.ClassTable(2, 0).number().value_or(0) == 1);
  const double share = static_cast<double>(r.NumClassified) / r.NumData;
  if (!numeric || !(share < 0.7)) return;
  const std::string text =
      "Only " + FormatNumber(100 * share, "#0.0") +
      "% of your Appended data contributed valid values to the classification. " + kLineBreak +
      "The problem appears to be that the decimal values in your Appended data do not appear "
      "to use " +
      (r.DecimalSuspect == 1 ? "comma " : "period ") +
      "decimal delimiters consistent with your Windows Regional Settings." + kLineBreak +
      "If this is a problem then you either need to change the delimiter in your data or "
      "reset the Regional Settings from the Windows Control Panel.";
  ShowMessage("", text, MsgIcon::None, MsgButtons::Ok);
  rose.gRoseFlags[0] = kTrue16;
}

// The scale cells of one layer from its petal scaling.
void StoreScale(PlotRecord& r, int16_t layer) {
  const RoseState& rose = App().rose;
  const double F = rose.gPetalRadii(0, 0), k = rose.gPetalRadii(0, 1);
  const double reference = rose.gRoseMaxValue;
  double percent = reference != 0 ? F * 100 / reference : (F == 0 ? 0 : kNotComputable);
  if (!std::isfinite(percent)) percent = kNotComputable;
  r.RoseScaleValues(layer, 0) = percent;
  r.RoseScaleValues(layer, 1) = F;
  r.RoseScale(layer, 1) = k;
  r.RoseScale(layer, 0) = reference * k / 100;
}

void DrawRose(bool recalculate) {
  AppState& app = App();
  PlotRecord& r = *app.plots.CurrentRecord();
  RoseState& rose = app.rose;

  RoseType base = RoseBaseType(RoseTypeFromCode(r.RoseCode));
  if (recalculate || r.RoseScale(0, 0) == 0 ||
      rose.sectorPlot != PlotInSlot(app.plots.gCurrentPlot)) {
    hook::ShowInfoLine("Please wait - calculating rose diagram sectors");
    if (!CalculateRoseSectors()) return;
    // The base type is the value kind whose total is looked at.
    const int16_t kind = Code(base);
    if (kind >= 0 && kind < kRoseKinds && r.RoseTypeStats(kind, rsTotal) == 0 &&
        !FallBackWhenValuesMissing(r, base))
      return;
  }
  WarnAboutDecimals(r);

  const RoseType type = RoseTypeFromCode(r.RoseCode);
  base = RoseBaseType(type);
  if (recalculate) CalcRoseStatistics(Code(base));

  for (const auto& [kind, layer] : Layers(type)) {
    ScaleRoseSectors(kind, layer);
    StoreScale(r, layer);
    DrawRoseSector(r.HistStyle, layer);
  }

  DrawRoseScale();
  BuildStatisticsText();
  BuildAdvancedStatisticsText();
  const bool printing = app.stereonet.gPrinting;
  if (printing) hook::PrintPlotHeaderText();
  DrawPlotLegend();
  ShowStatisticsAndMeanOverlay();
  rose.gPetalRadii = Table2<double>();
  if (!printing) ShowRoseDialog();
}

}  // namespace

void PlotRoseDiagram(bool recalculate) {
  const PlotRecord* record = App().plots.CurrentRecord();
  if (!record) return;
  if (record->NumData == 0) {
    // Clears what the data now gone left in the legend and statistics.
    DrawPlotLegend();
    ShowStatisticsAndMeanOverlay();
    return;
  }
  // Nothing may escape a replot or a printing: a failure ends this drawing only.
  try {
    DrawRose(recalculate);
  } catch (const std::exception&) {
    App().rose.gPetalRadii = Table2<double>();
  }
  hook::ShowInfoLine("");
}

}  // namespace tv
