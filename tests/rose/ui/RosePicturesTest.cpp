// Pictures of roses of one fixture in every type and style, with class keys,
// compared with their controls; and pixel checks that petals land where their
// sectors are.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/ui/PictureCheck.h"
#include "AppState.h"
#include "geometry/Constants.h"
#include "platform/qt/QImageSurface.h"
#include "platform/testing/FakePlatform.h"
#include "rose/RoseCode.h"
#include "rose/RosePlot.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

// Side in pixels of each rose picture, which stands for 2200 net units, so one pixel covers about
// 6.1 units. PixelAt and the legend's scale in Draw are both worked out from it, and the control
// images have this size too.
constexpr int kCell = 360;
constexpr int kLegendWidth = 180;

Rgb PaletteOf(int index) { return static_cast<Rgb>(App().settings.ColourArray[index]); }

FontSpec SheetFont(float size) {
  FontSpec font;
  font.name = "DejaVu Sans";
  font.size = size;
  return font;
}

// The fixture's rows: trend, appended number, appended text (a wind speed).
struct Row {
  int32_t trend;
  float number;
  std::string text;
};

// Blank lines and lines that begin with a semicolon are skipped. The appended text is read with
// >>, so it ends at the first white space. A file that can't be opened gives an empty list, which
// the row count in SetUp catches.
std::vector<Row> ReadFixture() {
  std::ifstream in(std::string(TARVELIN_FIXTURES) + "/rose_winds.txt");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    std::istringstream fields(line);
    Row r;
    fields >> r.trend >> r.number >> r.text;
    rows.push_back(r);
  }
  return rows;
}

// Plot 1, a rose of the fixture, current, drawing on `picture`.
void MakeRosePlot(const std::vector<Row>& rows, Surface* picture) {
  PlotStore& plots = App().plots;
  plots.PrepareSlots(10);
  plots.AddSlot();
  // The rest of the function writes to plot 1, so the slot has to exist before this point.
  plots.gCurrentPlot = 1;
  PlotRecord& r = plots.gPlotData(1);
  r.PlotType = PlotType::kRose;
  r.DataType = DataType::kPolarLines;
  r.PrimaryDataType = PrimaryDataType::kLines;
  r.SectorSize = 10;
  r.SectorFraction = 100;
  r.ShowScaleNumbers = kTrue16;
  r.RoseScaleSpec = "circauto";
  r.AppNumName = "value";
  r.AppNonNumName = "speed";
  PointArrays& p = plots.Points(1);
  const auto n = static_cast<int32_t>(rows.size());
  // The arrays are grown before the loop writes to them. A failed ASSERT leaves this function but
  // not its caller, so Draw would go on with an empty plot.
  ASSERT_TRUE(p.growMain(n) && p.growAppNum(n) && p.growAppText(n));
  for (int32_t i = 1; i <= n; ++i) {
    const Row& row = rows[static_cast<std::size_t>(i - 1)];
    // The fixture gives trends alone, so each line is laid flat with dip 0 and its trend becomes
    // the azimuth. Plot rows count from 1 and the vector from 0, so plot row 1 takes rows[0].
    p.gDataDip(i) = 0;
    p.gDataAz(i) = row.trend;
    p.gAppNumValue(i) = row.number;
    p.gAppNonNumValue(i) = row.text;
  }
  r.NumRows = r.NumAllRows = r.NumData = n;
  r.NumericAppended = r.NonNumericAppended = kTrue16;
  SetPlotPicture(1, picture);
}

// A plot picture as a plot window sets it up: net units, a grey picture, the
// rose's background and axes colours.
void SetUpPicture(QImageSurface& s) {
  // Left, top, right and bottom in net units: the origin is at the centre and y grows upward.
  // PixelAt undoes exactly this scale, so the two must change together.
  s.Scale(-1100, 1100, 1100, -1100);
  s.SetBackColor(MakeRgb(192, 192, 192));
  s.SetFillColor(PaletteOf(App().settings.SymbolArray(17, 0)));
  s.SetForeColor(PaletteOf(App().settings.SymbolArray(17, 1)));
  ResetDrawStyle(s);
}

// Pictures side by side with a caption above each, saved as one PNG and
// compared with its control image.
class Sheet {
 public:
  explicit Sheet(int columns) : columns_(columns) {}
  void Add(const QImage& image, const QString& caption) { items_.push_back({image, caption}); }
  // Each cell takes the width and height of the largest picture added, so a smaller one leaves
  // white at its right and bottom edges instead of moving its neighbours.
  void Check(const QString& name) const {
    int width = 0, height = 0;
    for (const auto& item : items_) {
      width = std::max(width, item.image.width());
      height = std::max(height, item.image.height());
    }
    // Rounds up so that a part-filled last row still gets its space: 8 pictures in 2 columns give
    // (8 + 1) / 2 = 4 rows, and 9 in 3 columns give (9 + 2) / 3 = 3.
    const int rows = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
    QImage sheet(columns_ * width, rows * (height + kCaption), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setFont(QFont("DejaVu Sans", 9));
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // The remainder is taken before the multiplication. With 3 columns of 540 pixels, item 4
      // stands in column 1 at x = 540, and in row 1 at y = 360 + 22 = 382.
      const int x = static_cast<int>(i) % columns_ * width;
      const int y = static_cast<int>(i) / columns_ * (height + kCaption);
      p.drawText(x + 4, y + kCaption - 6, items_[i].caption);
      p.drawImage(x, y + kCaption, items_[i].image);
    }
    // Painting is ended by hand because the painter would otherwise stay active on the sheet while
    // it is compared.
    p.end();
    EXPECT_TRUE(pictures::MatchesControl(sheet, name));
  }

 private:
  static constexpr int kCaption = 22;
  struct Item {
    QImage image;
    QString caption;
  };
  int columns_;
  std::vector<Item> items_;
};

// The picture and, to its right, the legend picture with the class key.
QImage WithLegend(const QImage& rose, const QImage& legend) {
  QImage both(rose.width() + legend.width(), rose.height(), QImage::Format_RGB32);
  both.fill(Qt::white);
  QPainter p(&both);
  p.drawImage(0, 0, rose);
  p.drawImage(rose.width(), 0, legend);
  return both;
}

class RosePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    rows = ReadFixture();
    // A missing or shortened fixture stops the test here, before it can show up as a puzzling
    // difference between pictures.
    ASSERT_EQ(rows.size(), 90u);
  }

  // One rose of the fixture after `setUp` changed its record and settings; the
  // class key beside it when the rose is classified.
  QImage Draw(const std::function<void(PlotRecord&, Settings&)>& setUp) {
    // Fakes, hooks and fonts are put in on each call, ahead of the plot, because one test calls
    // Draw many times and each call fills plot 1 anew.
    fake.InstallFakes();
    InstallCoreHooks(App().hooks);
    App().settings.gFonts[0] = SheetFont(7);
    App().settings.gFonts[2] = SheetFont(7);
    QImageSurface picture(kCell, kCell);
    SetUpPicture(picture);
    MakeRosePlot(rows, &picture);
    // The legend picture as the plot window scales it: net units of the plot
    // picture's size, from 0 at its top downward.
    QImageSurface legend(kLegendWidth, kCell);
    // Net units per pixel, 2200 / 360 or about 6.11. The legend's 180 pixels are then 1100 units
    // wide and its height runs from 0 down to -2200, so the key is drawn at the same scale as the
    // rose.
    const double unit = 2200.0 / kCell;
    legend.Scale(0, 0, kLegendWidth * unit, -kCell * unit);
    legend.SetBackColor(kWhite);
    SetLegendPicture(1, &legend);
    PlotRecord& r = App().plots.gPlotData(1);
    r.ShowMeanArrow = kTrue16;
    r.ShowMeanArc = kTrue16;
    // Runs after the defaults and before any drawing, so a case can override whatever MakeRosePlot
    // and the lines above have set.
    setUp(r, App().settings);
    DrawPlotFrame();
    PlotRoseDiagram(true);
    const QImage both = WithLegend(picture.Image(), legend.Image());
    // Both surfaces are locals that the application knows by pointer. They are taken out before
    // the function returns, and after their images have been joined, so that no pointer to a dead
    // surface stays behind.
    SetLegendPicture(1, nullptr);
    SetPlotPicture(1, nullptr);
    return both;
  }

  FakePlatform fake;
  std::vector<Row> rows;
};

// Value-range classes of the appended number: 5, 10, 15 with the top at 20.
void ValueClasses(PlotRecord& r) {
  // Row 0 of the table serves the appended number. Entry 0 holds the class count, entries 1 to 3
  // the lower limits and entry 11 the top, so the second class runs from 10 to 15 and the third
  // from 15 to 20. Entry 12 repeats the count.
  Table2<Tagged>& t = r.ClassTable;
  t(0, 0) = Tagged(int16_t{3});
  t(0, 1) = Tagged(5.0);
  t(0, 2) = Tagged(10.0);
  t(0, 3) = Tagged(15.0);
  t(0, 11) = Tagged(20.0);
  t(0, 12) = Tagged(int16_t{3});
}

TEST_F(RosePictures, EveryRoseTypeOfOneFixture) {
  const char* captions[] = {
      "0 frequency",        "1 value",       "2 mean value",    "3 value variance",
      "4 mean wind speed",  "5 wind energy", "6 overlaid wind", "7 value - frequency",
      "8 cum. value - mean"};
  Sheet sheet(3);
  // The type is both the rose code and the index of its caption, so a new type needs a caption at
  // the same place. Nothing else differs between the nine cells.
  for (int16_t type = 0; type <= 8; ++type) {
    const QImage image = Draw([type](PlotRecord& r, Settings&) { r.RoseCode = type; });
    sheet.Add(image, captions[type]);
  }
  sheet.Check("rose-types.png");
}

// Sector size, petal width and scale start from the values of MakeRosePlot in each cell, so a case
// names them just where it departs from 10 degrees, 100 % and automatic circles.
TEST_F(RosePictures, StylesShapesScalesAndClassKeys) {
  Sheet sheet(2);
  sheet.Add(Draw([](PlotRecord& r, Settings& s) {
              r.DataType = DataType::kLines;
              r.RoseScaleSpec = "tickauto";
              s.RoseAxesStyle = 1;
              s.ShowCompassPoints = true;
            }),
            "axial lines, tick scale, compass points, axes style 1");
  // Sectors of 15 degrees make 360 / 15 = 24 of them, and a petal of 80 % covers 12 degrees of its
  // sector.
  sheet.Add(Draw([](PlotRecord& r, Settings&) {
              r.RoseAreaWeighted = kTrue16;
              r.ZeroCircle = 10;
              r.SectorFraction = 80;
              r.SectorSize = 15;
            }),
            "area weighted, zero circle 10, 80 % petals, 15 degree sectors");
  // In the classified codes used here the tens choose what is classified and the units the rose
  // type: 10 is frequency by value ranges, 11 value by value ranges, and 20 frequency by speed
  // classes.
  sheet.Add(Draw([](PlotRecord& r, Settings&) {
              r.RoseCode = 10;
              r.SteppedSegments = kTrue16;
              ValueClasses(r);
            }),
            "frequency by value ranges, stepped");
  sheet.Add(Draw([](PlotRecord& r, Settings&) {
              r.RoseCode = 11;
              r.DataType = DataType::kLines;
              r.RoseAreaWeighted = kTrue16;
              ValueClasses(r);
            }),
            "value by value ranges, axial, area weighted");
  // Row 1 of the table serves the appended texts, laid out as row 0 is in ValueClasses: two
  // classes, 0 to 4 and 4 to 8. The 1 in row 2 has the texts read as numbers, without which such
  // limits would mean nothing for them.
  sheet.Add(Draw([](PlotRecord& r, Settings&) {
              r.RoseCode = 20;
              Table2<Tagged>& t = r.ClassTable;
              t(2, 0) = Tagged(int16_t{1});
              t(1, 0) = Tagged(int16_t{2});
              t(1, 1) = Tagged(0.0);
              t(1, 2) = Tagged(4.0);
              t(1, 11) = Tagged(8.0);
              t(1, 12) = Tagged(int16_t{2});
            }),
            "frequency by speed classes (types read as numbers)");
  sheet.Add(Draw([](PlotRecord& r, Settings& s) {
              r.RoseHalf = 1;
              r.RoseScaleSpec = "circ2";
              s.ShowCompassPoints = true;
            }),
            "north half, circles every 2 %");
  // The scale text joins a style, circ or tick, to either auto or a step in percent, so tick2.5
  // asks for a tick every 2.5 %.
  sheet.Add(Draw([](PlotRecord& r, Settings& s) {
              r.RoseHalf = 2;
              r.DataType = DataType::kLines;
              r.RoseScaleSpec = "tick2.5";
              s.RoseAxesStyle = 0;
            }),
            "east half of axes, ticks every 2.5 %");
  // Ten sectors of 35 degrees cover 350, which leaves 10 degrees over. Starting from 20, the last
  // sector runs from 10 to 20.
  sheet.Add(Draw([](PlotRecord& r, Settings&) {
              r.SectorSize = 35;
              r.SectorFraction = 70;
              r.RoseStartAz = 20;
            }),
            "35 degree sectors from 20: a smaller last sector");
  sheet.Check("rose-styles.png");
}

// The colour of the pixel at net position (x, y) on a 360-pixel picture.
QColor PixelAt(const QImage& image, double x, double y) {
  // The net's centre falls on pixel (180, 180), and azimuth 45 at radius 700 on (261, 99). A
  // position at the very edge, x = 1100, would give column 360, one past the last.
  const int px = static_cast<int>(std::lround((x + 1100) / 2200 * kCell));
  const int py = static_cast<int>(std::lround((1100 - y) / 2200 * kCell));
  return image.pixelColor(px, py);
}

TEST_F(RosePictures, PetalsFillTheirSectorsAndTheirAxialTwins) {
  // Two lines at 45 make that petal twice as long as the one for 100. The trend 100 lies on a
  // sector boundary, and the probes at 95 show that it counts in the sector from 90 to 100.
  rows = {{45, 1, ""}, {45, 1, ""}, {100, 1, ""}};
  const QImage polar = Draw([](PlotRecord&, Settings&) {});
  const QColor petal = QColor::fromRgb(0, 0, 0);  // the simple rose's default fill
  // White is the inside of the net, while the picture around it is grey, so a white pixel also
  // shows that the probe fell within the net.
  const QColor background = QColor::fromRgb(255, 255, 255);
  auto at = [](double azimuthDeg, double radius) {
    // Azimuths run clockwise from north, hence sine for x and cosine for y: 90 degrees gives
    // (radius, 0).
    const double a = azimuthDeg * kPi / 180;
    return std::make_pair(radius * std::sin(a), radius * std::cos(a));
  };
  auto [x1, y1] = at(45, 700);
  EXPECT_EQ(PixelAt(polar, x1, y1), petal);
  auto [x2, y2] = at(95, 300);
  EXPECT_EQ(PixelAt(polar, x2, y2), petal);
  auto [x3, y3] = at(95, 700);  // the smaller petal ends at 500
  EXPECT_EQ(PixelAt(polar, x3, y3), background);
  // 225 is the direction opposite 45. It stays empty for polar lines, which count at one end, and
  // is filled below once the same rows are axial.
  auto [x4, y4] = at(225, 700);
  EXPECT_EQ(PixelAt(polar, x4, y4), background);

  const QImage axial = Draw([](PlotRecord& r, Settings&) { r.DataType = DataType::kLines; });
  EXPECT_EQ(PixelAt(axial, x1, y1), petal);
  EXPECT_EQ(PixelAt(axial, x4, y4), petal);
}

}  // namespace
}  // namespace tv
