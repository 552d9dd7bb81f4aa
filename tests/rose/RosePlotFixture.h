/*
 * Puts the application state each rose test starts from in place and records what the plotting
 * code does to it. SetUp makes two rose plots of line data that share one recording picture and
 * one legend picture, points hooks at lambdas that append to the recorded lists, and attaches the
 * recording window to the dialog. A test then fills the point arrays through SetData or SetTrends,
 * runs the plotting code, and reads back the calls, the pictures or the plot record. TearDown
 * detaches the window again, because the dialog is reached through a global accessor and does not
 * belong to the fixture.
 */
#pragma once
// A current rose plot with data points, a recording picture, recorded hooks and
// the rose dialog's window noting when it is shown, shared by the rose tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppState.h"
#include "geometry/Constants.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "rose/RoseDialog.h"
#include "stereonet/DrawTarget.h"

namespace tv {

// One datum as the per-point arrays hold it.
struct Datum {
  // The defaults give a datum with no appended number, text or line, so {45, t} is enough for a
  // plain trend. SetData casts kMissing to float in the same way, which is what makes its equality
  // test exact.
  Datum(int32_t dipIn = 45, int32_t azIn = 0, float numberIn = static_cast<float>(kMissing),
        std::string textIn = "", int32_t lineDipIn = static_cast<int32_t>(kMissing),
        int32_t lineAzIn = 0)
      : dip(dipIn),
        az(azIn),
        number(numberIn),
        text(std::move(textIn)),
        lineDip(lineDipIn),
        lineAz(lineAzIn) {}
  int32_t dip, az;
  float number;
  std::string text;
  int32_t lineDip, lineAz;
};

// The rose dialog's window: "dialog" in the calls when it is shown.
class RoseDialogWindow : public RoseDialogView {
 public:
  // Holds a reference, so the list must outlive the window. The fixture declares calls before
  // dialogWindow, which also means it is destroyed after it.
  explicit RoseDialogWindow(std::vector<std::string>& calls) : calls_(calls) {}
  void Refresh() override {}
  void PlaceWindow() override {}
  void ShowView() override { calls_.push_back("dialog"); }
  void HideView() override {}
  void Beep() override {}
  void GiveFocus(RoseFocus) override {}

 private:
  std::vector<std::string>& calls_;
};

class RoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.AddSlot();
    plots.AddSlot();
    plots.gCurrentPlot = 1;
    for (int p = 1; p <= 2; ++p) {
      PlotRecord& r = plots.gPlotData(p);
      r.PlotType = PlotType::kRose;
      r.DataType = DataType::kLines;
      r.PrimaryDataType = PrimaryDataType::kLines;
      r.SectorSize = 10;
      r.SectorFraction = 100;
      r.BiasMinAngle = 5;
      r.ShowScaleNumbers = kTrue16;
      r.RoseScaleSpec = "circauto";
      r.AppNumName = "value";
      r.AppNonNumName = "type";
    }
    picture.Scale(-1100, 1100, 1100, -1100);
    SetPlotPicture(1, &picture);
    SetPlotPicture(2, &picture);
    SetLegendPicture(1, &legendPicture);
    SetLegendPicture(2, &legendPicture);
    legendPicture.Scale(0, 0, 1100, -2200);
    Hooks& h = App().hooks;
    h.showInfoLine = [this](const std::string& t) { calls.push_back("info:" + t); };
    // Records only the box number, as "box0" or "box1"; a test that needs the wording asks
    // StatisticsBoxText.
    h.setStatsBox = [this](int32_t, int16_t box, const std::string&, bool) {
      calls.push_back("box" + std::to_string(box));
    };
    h.printPlotHeaderText = [this] { calls.push_back("header"); };
    h.growLegendPicture = [this](int32_t plot, int32_t twips) {
      growths.emplace_back(plot, twips);
    };
    RoseDialog().AttachView(&dialogWindow);
  }
  void TearDown() override {
    // Detach before unloading, so that nothing the unload does can reach a window about to be
    // destroyed with the fixture.
    RoseDialog().AttachView(nullptr);
    if (RoseDialog().IsLoaded()) RoseDialog().Unload();
  }

  PlotRecord& Record(int plot = 1) { return App().plots.gPlotData(plot); }

  // Replaces the plot's data; appended arrays grow only for the values given.
  void SetData(const std::vector<Datum>& data, int plot = 1) {
    PointArrays& p = App().plots.Points(plot);
    const auto n = static_cast<int32_t>(data.size());
    // A failed ASSERT returns from SetData only. The test is marked as failed, but its caller
    // carries on with half-filled data.
    ASSERT_TRUE(p.growMain(n));
    bool numbers = false, texts = false, lines = false;
    for (const Datum& d : data) {
      numbers = numbers || d.number != static_cast<float>(kMissing);
      texts = texts || !d.text.empty();
      lines = lines || d.lineDip != static_cast<int32_t>(kMissing);
    }
    // The three locals are reused below to mean "this array has cells", so what the data really
    // gave is kept here for the record's flags. If numbers were set earlier and the new data have
    // none, the old number cells are overwritten with kMissing while NumericAppended becomes
    // false.
    const bool numbersGiven = numbers, textsGiven = texts, linesGiven = lines;
    if (numbers) {
      ASSERT_TRUE(p.growAppNum(n));
    }
    if (texts) {
      ASSERT_TRUE(p.growAppText(n));
    }
    if (lines) {
      ASSERT_TRUE(p.growAppLine(n));
    }
    // Arrays grown for earlier data keep their cells: write every one there is.
    numbers = p.appNumCapacity() >= n;
    texts = p.appTextCapacity() >= n;
    lines = p.appLineCapacity() >= n;
    int32_t valid = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const Datum& d = data[static_cast<std::size_t>(i - 1)];
      p.gDataDip(i) = d.dip;
      p.gDataAz(i) = d.az;
      if (numbers) p.gAppNumValue(i) = d.number;
      if (texts) p.gAppNonNumValue(i) = d.text;
      if (lines) {
        p.gAppLineDip(i) = d.lineDip;
        p.gAppLineAz(i) = d.lineAz;
      }
      // A datum with a missing dip still takes a row, so NumData can be smaller than NumRows.
      if (d.dip != kMissing) ++valid;
    }
    PlotRecord& r = Record(plot);
    r.NumRows = r.NumAllRows = n;
    r.NumData = valid;
    r.NumericAppended = TruthFlag(numbersGiven);
    r.NonNumericAppended = TruthFlag(textsGiven);
    r.LineAppended = TruthFlag(linesGiven);
  }

  // Lines at these trends, each 45 degrees plunge.
  void SetTrends(const std::vector<int32_t>& trends, int plot = 1) {
    std::vector<Datum> data;
    for (int32_t t : trends) data.push_back({45, t});
    SetData(data, plot);
  }

  // Matches the whole entry, so "info:" counts only the calls that cleared the info line.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  // Members are built in this order and destroyed in reverse, so the fake platform is there before
  // the surfaces and outlasts them.
  FakePlatform fake;
  RecordingSurface picture{1000, 1000};
  RecordingSurface legendPicture{500, 1000};
  std::vector<std::string> calls;
  std::vector<std::pair<int32_t, int32_t>> growths;
  RoseDialogWindow dialogWindow{calls};
};

}  // namespace tv
