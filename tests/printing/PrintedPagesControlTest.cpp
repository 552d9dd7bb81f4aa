// Where the texts of pages of plots land, kept in a control file: every line
// printed on a set of pages (its plot, font, size, place and words) and what
// each page says of its texts. A change of the page's layout shows as a
// difference from the control; one made on purpose is written anew with
// TARVELIN_WRITE_CONTROLS=1, and the difference looked at before it is
// committed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/PointStore.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "printing/PlotPrinting.h"
#include "printing/PrintPageModel.h"
#include "replot/Replot.h"
#include "shell/NewPlotDefaults.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

// A sheet whose glyphs keep their size in twips whatever a plot's scale, at a
// printer's 600 dots an inch: each character as wide as its kind (a narrow
// "i", a wide "m"), 23 twips a line for each point of the font's size. It
// keeps every line printed on it, in device pixels.
class Sheet : public RecordingSurface {
 public:
  static constexpr double kTwipsPerPixel = 2.4;
  Sheet(double widthTwips, double heightTwips)
      : RecordingSurface(std::round(widthTwips / kTwipsPerPixel),
                         std::round(heightTwips / kTwipsPerPixel), kTwipsPerPixel) {}
  std::ostringstream printed;

 protected:
  void RenderText(double x, double y, const std::string& text, bool lineEnd) override {
    RecordingSurface::RenderText(x, y, text, lineEnd);
    char line[160];
    std::snprintf(line, sizeof line, "%d %s %.9g %.17g %.17g ", App().plots.gCurrentPlot,
                  Font().name.c_str(), static_cast<double>(Font().size), DeviceX(x), DeviceY(y));
    printed << line << text << "\n";
  }
  double MeasureTextWidth(const std::string& text) const override {
    double twips = 0;
    for (const char ch : text) {
      const std::string narrow = " il.,;:'|!()[]";
      const std::string wide = "mwMW@%";
      twips += narrow.find(ch) != std::string::npos ? 5
               : wide.find(ch) != std::string::npos ? 15
                                                    : 10.5;
    }
    return twips * Font().size / kTwipsPerPixel / PixelsPerUnitX();
  }
  double MeasureTextHeight() const override {
    return 23.0 * Font().size / kTwipsPerPixel / PixelsPerUnitY();
  }
};

constexpr int kPlots = 10;
constexpr int32_t kRows[kPlots] = {253, 3, 94, 33, 40, 120, 60, 75, 50, 80};
constexpr int32_t kRose = 3;  // the one rose among the nets

class PrintedPagesControl : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    PlotStore& plots = App().plots;
    plots.PrepareSlots(kPlots);
    const char* words[] = {"Quarry",  "north",  "face,",      "bench", "bedding", "planes",
                           "dipping", "gently", "south-east", "below", "the",     "sandstone"};
    for (int k = 0; k < kPlots; ++k) {
      const int32_t plot = plots.AddSlot();
      plots.gCurrentPlot = plot;
      SetNewFVariables(plot);
      PlotRecord& r = plots.gPlotData(plot);
      r.PlotType = plot == kRose ? PlotType::kRose : PlotType::kEqualArea;
      r.DataType = plot == kRose ? DataType::kLines : DataType::kPlanes;
      r.SymbolMode = plot % 4 == 0 ? SymbolMode::kGreatCircles : SymbolMode::kPoints;
      StorePoints(plot, kRows[k]);
      const std::string n = std::to_string(plot);
      fabric[k] = "Cleavage" + n + ", Kirkby" + n + " Moor" + n + " Formation" + n;
      description[k] = "Plot" + n;
      for (int i = 1; i < 30; ++i)
        description[k] +=
            (plot % 3 == 0 && i % 4 == 0 ? "\r\n" : " ") + std::string(words[i % 12]) + n;
      pictures.emplace_back(std::make_unique<RecordingSurface>());
      legends.emplace_back(std::make_unique<RecordingSurface>(300, 1000));
      pictures.back()->Scale(-1100, 1100, 1100, -1100);
      legends.back()->Scale(0, 0, 660, -2200);
      SetPlotPicture(plot, pictures.back().get());
      SetLegendPicture(plot, legends.back().get());
      ReplotActivePlot(true);
    }
    App().print.gPrinterReady = kTrue16;
  }
  void TearDown() override {
    for (int32_t plot = 1; plot <= kPlots; ++plot) {
      SetPlotPicture(plot, nullptr);
      SetLegendPicture(plot, nullptr);
    }
  }

  // n planes or lines of dips and directions from a fixed sequence.
  static void StorePoints(int32_t plot, int32_t n) {
    PlotStore& plots = App().plots;
    PlotRecord& r = plots.gPlotData(plot);
    PointArrays& p = plots.Points(plot);
    p.growMain(n);
    DataGrid& grid = plots.grdData(plot);
    const Table2<int16_t>& t = App().settings.SymbolArray;
    char code[32];
    std::snprintf(code, sizeof code, "%02d%02d%02d", t(0, 0), t(0, 1), t(0, 2));
    uint32_t seed = static_cast<uint32_t>(plot) * 7919u;
    const auto next = [&seed](uint32_t range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int32_t>((seed >> 8) % range);
    };
    const bool planes = r.DataType == DataType::kPlanes;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t dip = 10 + next(80), direction = next(360);
      p.gDataDip(i) = dip;
      p.gDataAz(i) = direction;
      p.gPointSymbol(i) = code;
      p.gPointBaseSymbol(i) = code;
      AddDataGridRow(grid, i, std::to_string(planes ? 90 - dip : dip),
                     std::to_string(planes ? (direction + 180) % 360 : direction));
    }
    r.NumData = r.NumRows = r.NumAllRows = n;
    grid.SortRows();
  }

  // Every plot's texts shown or hidden, its statistics plain or advanced.
  void Show(bool texts, bool advanced) {
    for (int k = 0; k < kPlots; ++k) {
      PlotRecord& r = App().plots.gPlotData(k + 1);
      r.FabricText = texts ? fabric[k] : "";
      r.DescText = texts ? description[k] : "";
      for (const std::size_t view : {1u, 2u, 3u, 4u, 5u}) r.ViewOptions[view] = kTrue16;
      r.StatsBoxMode = advanced ? kTrue16 : kFalse16;
    }
    App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
  }

  FakePlatform fake;
  std::string fabric[kPlots], description[kPlots];
  std::vector<std::unique_ptr<RecordingSurface>> pictures, legends;
};

struct PageCase {
  int plots;
  bool letter, lying, texts, advanced;
};

std::string NameOf(const PageCase& c) {
  return std::to_string(c.plots) + " plots on " + (c.letter ? "Letter" : "A4") +
         (c.lying ? " lying" : " upright") + (c.texts ? ", described, with fabric names" : "") +
         (c.advanced ? ", advanced statistics" : "");
}

// A page of plots laid out as Add All lays it out and printed on a sheet of
// its paper, margins of 12 and 15 mm: what it says of its texts.
std::vector<UnclearTexts> PrintPage(const PageCase& c, std::unique_ptr<Sheet>& sheet) {
  const double sheetWidth = c.letter ? 215.9 : 210, sheetHeight = c.letter ? 279.4 : 297;
  double w = (sheetWidth - 24) / 25.4 * 1440, h = (sheetHeight - 30) / 25.4 * 1440;
  if (c.lying) {
    w = (sheetHeight - 24) / 25.4 * 1440;
    h = (sheetWidth - 30) / 25.4 * 1440;
  }
  w = std::round(w);
  h = std::round(h);
  const CircleLayout layout = DefaultCircleLayout(c.plots, w, h, static_cast<float>(h / w),
                                                  static_cast<int32_t>(std::lround(w / 2)),
                                                  static_cast<int32_t>(std::lround(h / 2)));
  std::vector<PlacedPlot> placed;
  for (int k = 0; k < c.plots; ++k) {
    const auto& at = layout.places[static_cast<std::size_t>(k)];
    placed.push_back({k + 1, at[0] + layout.size / 2, at[1] + layout.size / 2,
                      static_cast<int32_t>(std::lround(layout.size * 10.0 / 11))});
  }
  sheet = std::make_unique<Sheet>(w, h);
  App().stereonet.printerPage = sheet.get();
  std::vector<UnclearTexts> unclear = PrintPlotsOnPage(*sheet, placed);
  App().stereonet.printerPage = nullptr;
  return unclear;
}

// The plots of each page laid out as Add All lays them out, printed, and
// written down line by line with what the page says of its texts: the same
// as the control, to the last bit of every place.
TEST_F(PrintedPagesControl, EveryPageLaysOutItsTextsAsTheControlHolds) {
  const PageCase cases[] = {
      {1, false, false, false, false}, {1, true, true, true, true},
      {2, false, true, true, false},   {2, true, false, false, true},
      {3, false, true, true, false},   {4, false, false, true, true},
      {4, true, true, false, false},   {5, true, false, true, true},
      {6, false, false, true, false},  {6, false, true, false, true},
      {6, true, true, true, true},     {8, false, false, true, true},
      {10, false, false, false, true}, {10, false, false, true, false},
      {10, false, false, true, true},  {10, true, true, true, true},
  };
  std::string all;
  for (const PageCase& c : cases) {
    SCOPED_TRACE(NameOf(c));
    Show(c.texts, c.advanced);
    std::unique_ptr<Sheet> sheet;
    const std::vector<UnclearTexts> unclear = PrintPage(c, sheet);
    std::string page = "page: " + NameOf(c) + "\n" + sheet->printed.str();
    for (const UnclearTexts& u : unclear) {
      page += "unclear " + std::to_string(u.plot) + ":";
      for (const PlotText t : u.overlapping) page += " over " + std::to_string(int(t));
      for (const PlotText t : u.inColumn) page += " column " + std::to_string(int(t));
      for (const auto& [t, by] : u.byOther)
        page += " by " + std::to_string(int(t)) + "/" + std::to_string(by.plot) + "/" +
                std::to_string(int(by.side));
      page += "\n";
    }
    EXPECT_EQ(sheet->printed.str().find("Cleavage") != std::string::npos, c.texts);
    all += page;
  }

  const std::filesystem::path control =
      std::filesystem::path(TARVELIN_SOURCE) / "tests/controls/printed-pages.txt";
  const char* write = std::getenv("TARVELIN_WRITE_CONTROLS");
  if (write && std::string(write) == "1") {
    std::ofstream(control, std::ios::binary) << all;
    GTEST_SKIP() << "written " << control;
  }
  std::ifstream in(control, std::ios::binary);
  ASSERT_TRUE(in) << control << " is missing (TARVELIN_WRITE_CONTROLS=1 writes it)";
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (kept == all) return;
  // The first line that differs, with the page it stands on.
  std::istringstream a(kept), b(all);
  std::string la, lb, page;
  int line = 0;
  while (true) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    ++line;
    if (moreB && lb.starts_with("page: ")) page = lb;
    if (!moreA && !moreB) break;
    if (la != lb || moreA != moreB) {
      ADD_FAILURE() << page << "\nline " << line << " of the control:\n  " << la
                    << "\nprinted now:\n  " << lb;
      break;
    }
  }
}

// A page whose layout takes long shows its progress on the main window's
// bar, plot by plot, from the first plot after it has tried many layouts to
// the bar's end, and takes the bar down once printed; a page laid out
// quickly shows none.
TEST_F(PrintedPagesControl, ALongPageShowsItsProgressUntilItIsPrinted) {
  struct Bar {
    bool shown;
    int32_t minimum, maximum, value;
  };
  std::vector<Bar> bar;
  App().hooks.showProgressBar = [&bar](bool shown, int32_t minimum, int32_t maximum,
                                       int32_t value) {
    bar.push_back({shown, minimum, maximum, value});
  };
  struct Case {
    PageCase page;
    bool long_;
  };
  const Case cases[] = {{{10, false, false, true, true}, true},
                        {{10, true, true, true, true}, true},
                        {{2, false, true, true, false}, false},
                        {{10, false, false, false, false}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.page));
    bar.clear();
    Show(c.page.texts, c.page.advanced);
    std::unique_ptr<Sheet> sheet;
    PrintPage(c.page, sheet);
    if (!c.long_) {
      EXPECT_TRUE(bar.empty());
      continue;
    }
    ASSERT_GE(bar.size(), 3u);
    EXPECT_FALSE(bar.back().shown) << "taken down";
    bar.pop_back();
    const Bar& first = bar.front();
    EXPECT_EQ(first.minimum, 0);
    EXPECT_GT(first.maximum, 0);
    // Not from the start: the page first had to prove long.
    EXPECT_GT(bar[1].value, c.page.plots);
    for (std::size_t i = 1; i < bar.size(); ++i) {
      EXPECT_TRUE(bar[i].shown);
      EXPECT_EQ(bar[i].maximum, first.maximum);
      EXPECT_GE(bar[i].value, bar[i - 1].value);
      EXPECT_LE(bar[i].value, first.maximum);
    }
    EXPECT_EQ(bar.back().value, first.maximum) << "at its end once printed";
  }
}

}  // namespace
}  // namespace tv
