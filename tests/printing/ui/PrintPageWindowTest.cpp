// The print page's window driven as a user drives it, and a page of three plots
// printed to a PDF file, rendered back with pdftoppm and measured: each net
// must stand where the page model put its circle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../../platform/ui/PictureCheck.h"
#include "../../shell/ui/RunningProgram.h"
#include "../../stereonet/TestPlot.h"
#include "AppState.h"
#include "PrintedPdf.h"
#include "analysis/ClassificationDialog.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Numbers.h"
#include "platform/Surface.h"
#include "platform/qt/QtPrinter.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "printing/PlotPrinting.h"
#include "printing/ui/PrintPageDialog.h"
#include "replot/Replot.h"
#include "shell/ControlState.h"
#include "shell/NewPlotDefaults.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

using namespace printed_pdf;

constexpr Rgb kNetFill = MakeRgb(255, 240, 120);

// Plots of poles with windows' captions; the second (or the only) the active one.
void MakePlots(int count) {
  PlotStore& plots = App().plots;
  plots.PrepareSlots(10);
  App().hooks.plotWindowCaption = [](int32_t p) { return "Plot " + std::to_string(p) + ":"; };
  Settings& s = App().settings;
  s.SymbolArray(17, 0) = 2;
  s.SymbolArray(17, 1) = 0;
  s.ColourArray[2] = static_cast<int32_t>(kNetFill);
  s.ColourArray[0] = static_cast<int32_t>(kBlack);
  for (int n = 0; n < count; ++n) {
    const int32_t plot = plots.AddSlot();
    plots.gCurrentPlot = plot;
    SetNewFVariables(plot);
    PlotRecord& r = plots.gPlotData(plot);
    r.PlotType = PlotType::kEqualArea;
    r.DataType = DataType::kPlanes;
    r.SymbolMode = SymbolMode::kPoints;
    for (int k = 0; k < 12; ++k) testing_plot::AddPoint(20 + 5 * k, (37 * k + 90 * n) % 360);
  }
  plots.gCurrentPlot = std::min(count, 2);
}

void MakeThreePlots() { MakePlots(3); }

void Press(QWidget* w, QPointF at, QEvent::Type type) {
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Check(const QImage& image, const QString& name) {
  EXPECT_TRUE(pictures::MatchesControl(image, name));
}

class PrintPageWindowTest : public ::testing::Test, protected FakePlatform {};

TEST_F(PrintPageWindowTest, TheWindowShowsThePageAndTakesTheUsersActions) {
  MakeThreePlots();
  frmPrintDialog window;
  runner.scripts.push_back([&window](ModalDialog&) {
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Print Page Setup");
    EXPECT_EQ(window.lblDefaultPrinter[2]->text(), "Portrait");
    EXPECT_EQ(window.cboPlotName->count(), 3);
    EXPECT_EQ(window.cboPlotName->currentText(), "#Plot 2:");
    EXPECT_EQ(window.txtScale->text(), "10.0");
    EXPECT_TRUE(window.optScale[1]->isChecked());
    EXPECT_FALSE(window.cmdOK[2]->isVisibleTo(&window));
    // The preview's long side is 2780 twips of the screen.
    const double tpp = 1440.0 / window.picPage->logicalDpiX();
    EXPECT_NEAR(window.picPage->height(), 2780 / tpp, 1);

    window.cmdSelect[0]->click();  // Add All
    PrintPageModel& m = window.Model();
    EXPECT_EQ(m.PlacedCount(), 3);
    // The size and centre boxes show the circle now current, as laid out.
    const PlotCircle& current = m.picPlotCircle(m.SelectedCircle());
    EXPECT_EQ(current.back, kCircleNavy);
    EXPECT_EQ(window.sldScale->value(), current.box.width);
    EXPECT_EQ(window.txtScale->text().toStdString(),
              FormatNumber(current.box.width * static_cast<double>(kPreviewFactor) / 567, "#0.0"));
    EXPECT_EQ(window.txtCentre[0]->text().toStdString(),
              FormatNumber((current.box.left + current.box.width / 2) / 567, "#0.0"));
    EXPECT_EQ(window.txtCentre[1]->text().toStdString(),
              FormatNumber((current.box.top + current.box.height / 2) / 567, "#0.0"));
    Check(window.grab().toImage(), "print-page-dialog.png");

    // Drag the third circle to the right edge of the page.
    const PlotCircle c = m.picPlotCircle(2);
    const QPointF from = window.picPage->ToWidget(c.box.left + 50, c.box.top + 50);
    const QPointF to(window.picPage->width() - 2, from.y() - 20);
    Press(window.picPage, from, QEvent::MouseButtonPress);
    EXPECT_EQ(m.DraggedCircle(), 2);
    Press(window.picPage, to, QEvent::MouseMove);
    Press(window.picPage, to, QEvent::MouseButtonRelease);
    EXPECT_EQ(m.DraggedCircle(), -1);
    EXPECT_EQ(m.SelectedCircle(), 2);
    const PlotCircle& moved = m.picPlotCircle(2);
    // Flush with the page's right edge up to the centre box's one decimal.
    EXPECT_NEAR(moved.box.left + moved.box.width, m.PageWidth(), 0.05 * 567);
    EXPECT_EQ(window.txtCentre[0]->text().toStdString(), m.txtCentre(0).text);

    // A size typed into the box; text that is no number brings back the text
    // the box had when the typing began.
    const QString before = window.txtScale->text();
    window.txtScale->setFocus();
    window.txtScale->setText("6");
    window.txtScale->setModified(true);
    emit window.txtScale->editingFinished();
    EXPECT_EQ(m.picPlotCircle(2).box.width,
              RoundHalfEven(6 * 567 / static_cast<double>(kPreviewFactor)));
    window.txtScale->setText("abc");
    emit window.txtScale->editingFinished();
    EXPECT_EQ(m.Beeps(), 1);
    EXPECT_EQ(window.txtScale->text(), before);

    // Laid out again, and back to Manual Fit: the size and centre controls
    // show the current circle where it now stands.
    const auto showsCurrent = [&window, &m] {
      const PlotCircle& now = m.picPlotCircle(m.SelectedCircle());
      const double centre[2] = {now.box.left + now.box.width / 2, now.box.top + now.box.height / 2};
      EXPECT_EQ(window.sldScale->value(), RoundHalfEven(now.box.width));
      EXPECT_EQ(
          window.txtScale->text().toStdString(),
          FormatNumber(RoundHalfEven(now.box.width) * static_cast<double>(kPreviewFactor) / 567,
                       "#0.0"));
      for (int j : {0, 1}) {
        EXPECT_EQ(window.SldCentre[static_cast<std::size_t>(j)]->value(), RoundHalfEven(centre[j]))
            << j;
        EXPECT_EQ(window.txtCentre[static_cast<std::size_t>(j)]->text().toStdString(),
                  FormatNumber(RoundHalfEven(centre[j]) / 567, "#0.0"))
            << j;
      }
    };
    window.optScale[0]->click();  // Fit to Page
    EXPECT_FALSE(window.sldScale->isEnabled());
    showsCurrent();
    Check(window.grab().toImage(), "print-page-dialog-fit.png");
    window.optScale[1]->click();  // Manual Fit
    EXPECT_TRUE(window.SldCentre[0]->isEnabled());
    showsCurrent();
    window.cmdOK[0]->click();  // Close
  });
  RunPrintPageDialog();
  EXPECT_EQ(runner.runs, 1);
  EXPECT_EQ(runner.dismissed, 0);
  EXPECT_FALSE(window.isVisible());
}

// ---------------------------------------------------------------- printed to PDF

struct Disc {
  double left = 1e9, top = 1e9, right = -1, bottom = -1;
  bool Found() const { return right >= left; }
  double CentreX() const { return (left + right + 1) / 2; }
  double CentreY() const { return (top + bottom + 1) / 2; }
  double Width() const { return right - left + 1; }
  double Height() const { return bottom - top + 1; }
};

// The pixels of the net's fill within a window of the rendered page.
Disc FindFill(const QImage& page, const QRect& window) {
  Disc d;
  const QRect r = window.intersected(page.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (std::abs(c.red() - RedOf(kNetFill)) > 12 ||
          std::abs(c.green() - GreenOf(kNetFill)) > 12 ||
          std::abs(c.blue() - BlueOf(kNetFill)) > 12)
        continue;
      d.left = std::min<double>(d.left, x);
      d.right = std::max<double>(d.right, x);
      d.top = std::min<double>(d.top, y);
      d.bottom = std::max<double>(d.bottom, y);
    }
  }
  return d;
}

TEST_F(PrintPageWindowTest, APageOfThreePlotsPrintedToPdfHasEachNetWhereItsCircleStands) {
  const QString tool = Pdftoppm();
  ASSERT_FALSE(tool.isEmpty())
      << "pdftoppm (poppler-utils) is needed: scripts/install-deps.sh test";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("plots.pdf");

  QtPrinter pdfPrinter(nullptr, pdf);
  QPrinter& device = pdfPrinter.Device();
  device.setOutputFormat(QPrinter::PdfFormat);
  device.setOutputFileName(pdf);
  device.setResolution(600);
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageOrientation(QPageLayout::Portrait);
  device.setPageMargins(QMarginsF(12, 15, 12, 15), QPageLayout::Millimeter);
  Platform().printer = &pdfPrinter;
  EXPECT_EQ(pdfPrinter.DeviceName(), "PDF file");

  MakeThreePlots();
  PrintPageModel& m = PrintPage();
  runner.scripts.push_back([&m](ModalDialog&) {
    m.PressAddAll();
    m.PressPrint();
    m.PressClose();
  });
  RunPrintPageDialog();
  ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_FALSE(QFile::exists(pdf + ".part"));
  EXPECT_FALSE(App().stereonet.gPrinting);
  EXPECT_EQ(App().plots.gCurrentPlot, 2);

  // Rendered at 100 pixels an inch.
  constexpr double kDpi = 100;
  const QImage page = RenderPdf(tool, pdf, dir.filePath("page"), kDpi);
  ASSERT_FALSE(page.isNull());
  Check(page, "printed-page.png");
#ifdef TARVELIN_OUTPUT
  QFile::remove(QString(TARVELIN_OUTPUT) + "/printed-page.pdf");
  QFile::copy(pdf, QString(TARVELIN_OUTPUT) + "/printed-page.pdf");
#endif
  EXPECT_NEAR(page.width(), 210 / 25.4 * kDpi, 2);

  // Twips of the printable area to pixels of the rendered sheet.
  const double left = 12 / 25.4 * 1440, top = 15 / 25.4 * 1440;
  auto px = [&](double twips, double margin) { return (margin + twips) / 1440 * kDpi; };
  ASSERT_EQ(m.PlacedCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const PlotCircle& c = m.picPlotCircle(i);
    const double cx = RoundHalfEven(c.box.left + c.box.width / 2);
    const double cy = RoundHalfEven(c.box.top + c.box.height / 2);
    const double d = RoundHalfEven(c.box.width * static_cast<double>(kPreviewFactor));
    const QRect window(static_cast<int>(px(c.box.left, left)), static_cast<int>(px(c.box.top, top)),
                       static_cast<int>(c.box.width / 1440 * kDpi),
                       static_cast<int>(c.box.height / 1440 * kDpi));
    const Disc disc = FindFill(page, window);
    ASSERT_TRUE(disc.Found()) << "circle " << i;
    EXPECT_NEAR(disc.CentreX(), px(cx, left), 2.5) << "circle " << i;
    EXPECT_NEAR(disc.CentreY(), px(cy, top), 2.5) << "circle " << i;
    EXPECT_NEAR(disc.Width(), d / 1440 * kDpi, 4) << "circle " << i;
    EXPECT_NEAR(disc.Height(), d / 1440 * kDpi, 4) << "circle " << i;
  }
}

// A home of the user's own for the time of a test: the documents folder of a
// fresh account follows it.
class TemporaryHome {
 public:
  explicit TemporaryHome(const QString& path)
      : home_(qgetenv("HOME")),
        config_(qgetenv("XDG_CONFIG_HOME")),
        hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("HOME", path.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (path + "/.config").toLocal8Bit());
  }
  ~TemporaryHome() {
    qputenv("HOME", home_);
    if (hadConfig_)
      qputenv("XDG_CONFIG_HOME", config_);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

 private:
  QByteArray home_, config_;
  bool hadConfig_;
};

// The first print on a fresh account, without a printer: the PDF goes to the
// documents folder, made for it, or to the home folder when that cannot be
// made; the information line says where. Its statistics stand on the page.
TEST_F(PrintPageWindowTest, TheFirstPdfOfAFreshHomeIsWrittenAndItsStatisticsStayOnThePage) {
  const QString tool = Pdftoppm();
  ASSERT_FALSE(tool.isEmpty())
      << "pdftoppm (poppler-utils) is needed: scripts/install-deps.sh test";
  struct Case {
    const char* name;
    bool documentsBlocked;  // a file stands where the folder would be made
    const char* folder;     // where the PDF must land, under the home
  };
  const Case cases[] = {{"no documents folder", false, "/Documents"},
                        {"documents folder cannot be made", true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFakes();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString homePath = dir.filePath("home");
    ASSERT_TRUE(QDir().mkpath(homePath));
    if (c.documentsBlocked) {
      QFile blocker(homePath + "/Documents");
      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    TemporaryHome home(homePath);
    const QString expected = homePath + c.folder + "/Tarvelin plots.pdf";

    QtPrinter plainPrinter;
    // As on a machine without a printer, whatever this one has.
    QPrinter& device = plainPrinter.Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(QtPrinter::DefaultPdfPath());
    device.setResolution(300);
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(12, 15, 12, 15), QPageLayout::Millimeter);
    Platform().printer = &plainPrinter;

    MakeThreePlots();
    App().hooks.printStatisticsText = [] { PrintStatisticsText(); };
    App().hooks.statisticsButtonPressed = StatisticsButtonPressed;
    App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
    App().plots.gPlotData(2).ViewOptions[5] = kTrue16;
    const std::string stats =
        "No. of Data = 12\r\nMean Principal Orientation = 38/127\r\n"
        "Spherical standard error: 0.123 and a good deal more text\r\n";
    SetStatisticsBoxText(2, kNormalStatsBox, stats);
    std::vector<std::string> info;
    App().hooks.showInfoLine = [&info](const std::string& t) { info.push_back(t); };

    PrintPageModel& m = PrintPage();
    runner.scripts.push_back([&m](ModalDialog&) {
      m.ClickScaleOption(0);  // one plot as large as the page holds
      m.PressPrint();
      m.PressClose();
    });
    RunPrintPageDialog();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    ASSERT_TRUE(QFile::exists(expected));
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back(), "Printed to " + QDir::toNativeSeparators(expected).toStdString() +
                               ". Print another selection or <Close> to return to main plot");

    constexpr double kDpi = 100;
    const QImage page = RenderPdf(tool, expected, dir.filePath("page"), kDpi);
    ASSERT_FALSE(page.isNull());
    Check(page, QString("fresh-home-page-%1.png").arg(c.documentsBlocked ? 2 : 1));

    // The statistics are the dark pixels right of the net or below it; no
    // dark pixel at all may lie outside the printable area.
    const double left = 12 / 25.4 * kDpi, top = 15 / 25.4 * kDpi;
    const double right = (210 - 12) / 25.4 * kDpi, bottom = (297 - 15) / 25.4 * kDpi;
    const PlotCircle& circle = m.picPlotCircle(0);
    const double radius = circle.box.width * static_cast<double>(kPreviewFactor) / 2 / 1440 * kDpi;
    const double cx = left + (circle.box.left + circle.box.width / 2) / 1440 * kDpi;
    const double cy = top + (circle.box.top + circle.box.height / 2) / 1440 * kDpi;
    int statistics = 0, outside = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        if (qGray(page.pixel(x, y)) > 128) continue;
        if (x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1) ++outside;
        if (x > cx + radius + 3 || y > cy + radius + 3) ++statistics;
      }
    }
    EXPECT_GT(statistics, 0) << "the statistics were not printed beside the net";
    EXPECT_EQ(outside, 0);
  }
}

TEST_F(PrintPageWindowTest, AStoppedPdfLeavesTheEarlierFileAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("kept.pdf");
  {
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
  }
  QtPrinter pdfPrinter(nullptr, pdf);
  pdfPrinter.Device().setOutputFormat(QPrinter::PdfFormat);
  pdfPrinter.Device().setOutputFileName(pdf);
  ASSERT_NE(pdfPrinter.Page(), nullptr);
  pdfPrinter.Page()->Circle(0, 0, 100);
  pdfPrinter.KillDoc();
  QFile kept(pdf);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
  EXPECT_FALSE(QFile::exists(pdf + ".part"));
  EXPECT_EQ(pdfPrinter.Port(), QDir::toNativeSeparators(pdf).toStdString());

  // A folder that is not there: no page, and nothing left behind.
  QtPrinter nowhere(nullptr, dir.filePath("missing/out.pdf"));
  nowhere.Device().setOutputFormat(QPrinter::PdfFormat);
  nowhere.Device().setOutputFileName(dir.filePath("missing/out.pdf"));
  EXPECT_EQ(nowhere.Page(), nullptr);
  EXPECT_FALSE(nowhere.EndDoc());
}

QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A PDF under a name of any letters: the printer's place and the file printed
// are named in the file system's own bytes, as the information line shows them.
TEST_F(PrintPageWindowTest, APdfIsNamedAsTheFileSystemNamesIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath(QString::fromUtf8("kerrokset \u2013 S\u00e4kyl\u00e4.pdf"));
  const std::string bytes =
      dir.path().toStdString() + "/kerrokset \xE2\x80\x93 S\xC3\xA4kyl\xC3\xA4.pdf";
  QtPrinter pdfPrinter(nullptr, pdf);
  UsePdfSheet(pdfPrinter, pdf, 150);
  EXPECT_EQ(pdfPrinter.Port(), bytes);
  Surface* page = pdfPrinter.Page();
  ASSERT_NE(page, nullptr);
  page->Circle(0, 0, 100);
  ASSERT_TRUE(pdfPrinter.EndDoc());
  EXPECT_EQ(pdfPrinter.PrintedFile(), bytes);
  EXPECT_TRUE(Contents(pdf).startsWith("%PDF"));
}

// One plot printed where the user put it, its statistics, legend,
// description and fabric shown: on the rendered page no text ink lies on the
// net's disc or outside the printable area, and the statistics stand where
// the page has room for them.
TEST_F(PrintPageWindowTest, TheTextsOfAPrintedPlotStayOffItsNetAndOnThePage) {
  const QString tool = Pdftoppm();
  ASSERT_FALSE(tool.isEmpty())
      << "pdftoppm (poppler-utils) is needed: scripts/install-deps.sh test";
  enum class Where { Right, Left, Above };
  struct Case {
    const char* name;
    const char* net;        // the net's diameter, cm
    const char* centre[2];  // from the printable area's top left, cm
    Where where;            // where most of the statistics stand
  };
  // The printable area is 18.6 by 26.7 cm.
  const Case cases[] = {
      {"left half", "8", {"5", "8"}, Where::Right},
      {"right half, low", "8", {"14", "21.5"}, Where::Left},
      {"small net near the foot", "3", {"4", "24.8"}, Where::Right},
  };
  constexpr Rgb kTextInk = MakeRgb(0, 0, 255);
  constexpr Rgb kFabricInk = MakeRgb(0, 160, 0);
  RecordingSurface legendPicture;
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFakes();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("page.pdf");
    QtPrinter pdfPrinter(nullptr, pdf);
    UsePdfSheet(pdfPrinter, pdf, 300);

    MakeThreePlots();
    App().hooks.printStatisticsText = [] { PrintStatisticsText(); };
    App().hooks.statisticsButtonPressed = StatisticsButtonPressed;
    App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
    Settings& settings = App().settings;
    for (std::size_t font : {4u, 5u, 6u})
      settings.gFontColours[font] = static_cast<int32_t>(kTextInk);
    settings.gFontColours[7] = static_cast<int32_t>(kFabricInk);
    PlotRecord& r = App().plots.gPlotData(2);
    r.ViewOptions[1] = kTrue16;
    r.ViewOptions[2] = kTrue16;
    r.ViewOptions[4] = kFalse16;  // the count stands inside the net
    r.ViewOptions[5] = kTrue16;
    r.FabricText = "S0 BEDDING";  // no descender to reach down to the rim
    r.DescText = "Quarry north face, bench 3";
    // A key of 'down' and 'up' plunges in the legend.
    r.SymbolMode = SymbolMode::kPolarPoints;
    SetLegendPicture(2, &legendPicture);
    SetStatisticsBoxText(2, kNormalStatsBox,
                         "No. of Data = 12\r\nMean Principal Orientation = 38/127\r\n"
                         "Spherical variance = 0.2313\r\nR-bar = 0.7687\r\n"
                         "Fisher K = 4.33\r\nSpherical error = 9.7\r\n"
                         "Confidence cone (95%) = 26.4\r\nEigenvalue 1 = 0.612\r\n"
                         "Eigenvalue 2 = 0.251\r\nEigenvalue 3 = 0.137\r\n"
                         "Eigenvector 1 = 38/127\r\nGirdle axis = 12/301\r\n");

    PrintPageModel& m = PrintPage();
    runner.scripts.push_back([&m, &c](ModalDialog&) {
      m.FocusSizeBox();
      m.TypeSizeText(c.net);
      for (int j : {0, 1}) {
        m.FocusCentreBox(j);
        m.TypeCentreText(j, c.centre[j]);
      }
      m.PressPrint();
      m.PressClose();
    });
    RunPrintPageDialog();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    ASSERT_TRUE(QFile::exists(pdf));

    constexpr double kDpi = 100;
    const QImage page = RenderPdf(tool, pdf, dir.filePath("page"), kDpi);
    ASSERT_FALSE(page.isNull());
    Check(page, QString("printed-texts-%1.png").arg(++number));

    const double left = 12 / 25.4 * kDpi, top = 15 / 25.4 * kDpi;
    const double right = (210 - 12) / 25.4 * kDpi, bottom = (297 - 15) / 25.4 * kDpi;
    const PlotCircle& circle = m.picPlotCircle(0);
    ASSERT_TRUE(circle.visible);
    const double cx = left + (circle.box.left + circle.box.width / 2) / 1440 * kDpi;
    const double cy = top + (circle.box.top + circle.box.height / 2) / 1440 * kDpi;
    const double radius = circle.box.width * static_cast<double>(kPreviewFactor) / 2 / 1440 * kDpi;
    const Disc disc = FindFill(page, page.rect());
    ASSERT_TRUE(disc.Found());
    EXPECT_NEAR(disc.CentreX(), cx, 2.5);
    EXPECT_NEAR(disc.CentreY(), cy, 2.5);

    // Ink of a colour: the channel of its own well above the others.
    auto inkOf = [](QRgb p, Rgb ink) {
      const int rgb[3] = {qRed(p), qGreen(p), qBlue(p)};
      const int own = BlueOf(ink) ? 2 : 1;
      return rgb[own] - std::max(rgb[(own + 1) % 3], rgb[(own + 2) % 3]) > 60;
    };
    int onNet = 0, offPage = 0, text = 0, inPlace = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        const QRgb p = page.pixel(x, y);
        const bool textInk = inkOf(p, kTextInk), fabricInk = inkOf(p, kFabricInk);
        if (qGray(p) < 200 && (x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1))
          ++offPage;
        if (!textInk && !fabricInk) continue;
        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < radius + 1) ++onNet;
        if (!textInk) continue;
        ++text;
        const bool there = c.where == Where::Right  ? x > cx + radius
                           : c.where == Where::Left ? x < cx - radius
                                                    : y < cy - radius;
        if (there) ++inPlace;
      }
    }
    EXPECT_EQ(onNet, 0) << "text ink on the net";
    EXPECT_EQ(offPage, 0) << "ink outside the printable area";
    EXPECT_GT(text, 1000) << "the statistics were not printed";
    EXPECT_GT(inPlace, text / 2);
  }
}

// What a placed plot shows on screen, as its words; its count stands inside
// its net.
struct ShownPlot {
  std::vector<std::string> words;
  std::string count;
};

ShownPlot GiveTexts(int32_t plot, int statisticsLines, int descriptionWords) {
  PlotRecord& r = App().plots.gPlotData(plot);
  for (std::size_t view : {1u, 2u, 4u, 5u}) r.ViewOptions[view] = kTrue16;
  const std::string p = std::to_string(plot);
  r.FabricText = "S" + p + " BEDDING";
  const char* kinds[] = {"Quarry",  "north",  "face,",      "bench", "bedding", "planes",
                         "dipping", "gently", "south-east", "below", "the",     "sandstone"};
  r.DescText.clear();
  for (int i = 0; i < descriptionWords; ++i)
    r.DescText += (i ? " " : "") + std::string(kinds[i % 12]) + (i % 12 == 11 ? p : "");
  std::string statistics;
  for (int k = 1; k <= statisticsLines; ++k) {
    statistics += "Axis E" + std::to_string(k) + "p" + p +
                  " plunge/trend = " + std::to_string(k * 7 % 90) + "/" +
                  std::to_string(k * 37 % 360) + "\r\n";
    if (k % 10 == 0) statistics += "\r\n";  // a blank line on screen, none on paper
  }
  SetStatisticsBoxText(plot, kNormalStatsBox, statistics);
  r.SymbolMode = SymbolMode::kPolarPoints;  // a legend of 'down' and 'up' plunges
  ShownPlot shown;
  shown.count = CountLabelText(r);
  for (const std::string* text : {&r.FabricText, &r.DescText, &statistics})
    for (const std::string& w : WordsOf(*text)) shown.words.push_back(w);
  shown.words.push_back(shown.count);
  return shown;
}

// Plots printed on one sheet, one alone at many places and sizes, fitted to the
// page, or all of them: read back from the PDF, every word the screen shows is
// printed whole, no two words meet, none meets a net or its ticks (the count
// stands inside its own) and none leaves the printable area.
TEST_F(PrintPageWindowTest, EveryPrintedWordStandsApartOffTheNetsAndOnThePaper) {
  const QString tool = Pdftotext();
  ASSERT_FALSE(tool.isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
  enum class How { Typed, Fit, AddAll };
  struct Case {
    const char* name;
    QPageLayout::Orientation orientation;
    int plots;
    How how;
    const char* net;        // typed: the net's diameter, cm
    const char* centre[2];  // typed: from the printable area's top left, cm
    int statisticsLines, descriptionWords;
  };
  constexpr auto kPortrait = QPageLayout::Portrait;
  constexpr auto kLandscape = QPageLayout::Landscape;
  // The printable area is 18.6 by 26.7 cm upright.
  const Case cases[] = {
      {"left half", kPortrait, 1, How::Typed, "8", {"5", "8"}, 14, 8},
      {"right half, low", kPortrait, 1, How::Typed, "8", {"14", "21.5"}, 14, 8},
      {"statistics below, description beside", kPortrait, 1, How::Typed, "8", {"13", "5"}, 12, 6},
      {"at the top edge", kPortrait, 1, How::Typed, "8", {"9.3", "4"}, 14, 8},
      {"small net near the foot", kPortrait, 1, How::Typed, "3", {"4", "24.8"}, 14, 8},
      {"small net in the top right corner", kPortrait, 1, How::Typed, "2", {"17.5", "1.1"}, 14, 8},
      {"a 2 cm net with a long description", kPortrait, 1, How::Typed, "2", {"6", "10"}, 8, 40},
      {"fitted to the page, long statistics", kPortrait, 1, How::Fit, "", {"", ""}, 60, 30},
      {"fitted to a landscape page, long statistics",
       kLandscape,
       1,
       How::Fit,
       "",
       {"", ""},
       60,
       30},
      {"two plots", kPortrait, 2, How::AddAll, "", {"", ""}, 30, 30},
      {"three plots", kPortrait, 3, How::AddAll, "", {"", ""}, 30, 30},
      {"two plots across", kLandscape, 2, How::AddAll, "", {"", ""}, 30, 30},
      {"three plots across", kLandscape, 3, How::AddAll, "", {"", ""}, 30, 30},
  };
  RecordingSurface legendPicture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFakes();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("page.pdf");
    QtPrinter pdfPrinter(nullptr, pdf);
    UsePdfSheet(pdfPrinter, pdf, 600, c.orientation);
    const QRectF sheet = pdfPrinter.Device().pageLayout().fullRect(QPageLayout::Point);
    const QRectF paper = pdfPrinter.Device().pageLayout().paintRect(QPageLayout::Point);

    MakePlots(c.plots);
    App().hooks.printStatisticsText = [] { PrintStatisticsText(); };
    App().hooks.statisticsButtonPressed = StatisticsButtonPressed;
    App().shell.toolbar.Button(ToolbarGroup::Display, 5).pressed = true;
    App().settings.PlotAxesStyle = 1;  // ticks east, west and south of the net
    std::map<int32_t, ShownPlot> shown;
    for (int32_t plot = 1; plot <= c.plots; ++plot) {
      shown[plot] = GiveTexts(plot, c.statisticsLines, c.descriptionWords);
      SetLegendPicture(plot, &legendPicture);
    }

    PrintPageModel& m = PrintPage();
    runner.scripts.push_back([&m, &c](ModalDialog&) {
      if (c.how == How::Typed) {
        m.FocusSizeBox();
        m.TypeSizeText(c.net);
        for (int j : {0, 1}) {
          m.FocusCentreBox(j);
          m.TypeCentreText(j, c.centre[j]);
        }
      } else if (c.how == How::Fit) {
        m.ClickScaleOption(0);
      } else {
        m.PressAddAll();
      }
      m.PressPrint();
      m.PressClose();
    });
    RunPrintPageDialog();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    ASSERT_TRUE(QFile::exists(pdf));

    // The nets as the page model placed them, in points on the sheet.
    struct Net {
      int32_t plot;
      double x, y, r;
    };
    std::vector<Net> nets;
    for (int i = 0; i < m.ListCount(); ++i) {
      const PlotCircle& circle = m.picPlotCircle(i);
      if (!circle.visible) continue;
      const double d = RoundHalfEven(circle.box.width * static_cast<double>(m.PreviewFactor()));
      nets.push_back({static_cast<int32_t>(Val(circle.tag)),
                      paper.left() + RoundHalfEven(circle.box.left + circle.box.width / 2) / 20,
                      paper.top() + RoundHalfEven(circle.box.top + circle.box.height / 2) / 20,
                      d / 40});
    }
    ASSERT_EQ(nets.size(), static_cast<std::size_t>(c.plots));

    const std::vector<PdfWord> words = PdfWords(tool, pdf, dir.filePath("words.html"));
    ASSERT_FALSE(words.empty());
    EXPECT_NEAR(sheet.width(), c.orientation == kPortrait ? 595.3 : 841.9, 0.5);

    // Every word shown on screen printed whole, as often as it is shown.
    std::map<std::string, int> printed;
    for (const PdfWord& w : words) ++printed[w.text];
    std::map<std::string, int> wanted;
    for (const auto& [plot, texts] : shown)
      for (const std::string& w : texts.words) ++wanted[w];
    int missing = 0;
    for (const auto& [w, n] : wanted) {
      if (printed[w] >= n) continue;
      missing += n - printed[w];
      ADD_FAILURE() << "\"" << w << "\" printed " << printed[w] << " of " << n << " times";
    }
    EXPECT_EQ(missing, 0);

    // A text stands on whole pixels of the printer's page: 600 an inch.
    constexpr double kTolerance = 72.0 / 600 + 0.01;  // points
    for (std::size_t i = 0; i < words.size(); ++i) {
      const PdfWord& w = words[i];
      EXPECT_GE(w.left, paper.left() - kTolerance) << w.text;
      EXPECT_LE(w.right, paper.right() + kTolerance) << w.text;
      EXPECT_GE(w.top, paper.top() - kTolerance) << w.text;
      EXPECT_LE(w.bottom, paper.bottom() + kTolerance) << w.text;
      for (const Net& n : nets) {
        const bool count =
            w.text == shown[n.plot].count &&
            std::hypot((w.left + w.right) / 2 - n.x, (w.top + w.bottom) / 2 - n.y) < n.r;
        if (count) continue;
        const double nx = std::clamp(n.x, w.left, w.right) - n.x;
        const double ny = std::clamp(n.y, w.top, w.bottom) - n.y;
        EXPECT_GE(std::hypot(nx, ny), n.r - kTolerance) << "\"" << w.text << "\" on the net";
        // The ticks reach 5% of the radius out from the rim: north, east, south, west.
        const double tick = 1.05 * n.r;
        const QRectF ticks[] = {QRectF(QPointF(n.x - 0.3, n.y - tick), QPointF(n.x + 0.3, n.y)),
                                QRectF(QPointF(n.x, n.y - 0.3), QPointF(n.x + tick, n.y + 0.3)),
                                QRectF(QPointF(n.x - 0.3, n.y), QPointF(n.x + 0.3, n.y + tick)),
                                QRectF(QPointF(n.x - tick, n.y - 0.3), QPointF(n.x, n.y + 0.3))};
        for (const QRectF& t : ticks) {
          const bool meets = std::min(w.right, t.right()) - std::max(w.left, t.left()) > 0 &&
                             std::min(w.bottom, t.bottom()) - std::max(w.top, t.top()) > 0;
          EXPECT_FALSE(meets) << "\"" << w.text << "\" over a tick";
        }
      }
      for (std::size_t j = i + 1; j < words.size(); ++j) {
        const PdfWord& o = words[j];
        const double across = std::min(w.right, o.right) - std::max(w.left, o.left);
        const double down = std::min(w.bottom, o.bottom) - std::max(w.top, o.top);
        EXPECT_FALSE(across > kTolerance && down > kTolerance)
            << "\"" << w.text << "\" over \"" << o.text << "\"";
      }
    }
  }
}

// Without a printer every print is a PDF file of its own: the name asked for
// while it is free, else the first free numbered one; a file that stood there
// before, or that came there while the page was drawn, is left as it was. The
// information line names each file.
TEST_F(PrintPageWindowTest, EachPrintToAPdfIsAFileOfItsOwn) {
  struct Case {
    const char* name;
    std::vector<QString> before;   // files in the documents folder, each with its own text
    std::vector<QString> printed;  // the files of three prints in a row
  };
  const Case cases[] = {
      {"an empty folder",
       {},
       {"Tarvelin plots.pdf", "Tarvelin plots 2.pdf", "Tarvelin plots 3.pdf"}},
      {"earlier prints",
       {"Tarvelin plots.pdf", "Tarvelin plots 3.pdf"},
       {"Tarvelin plots 2.pdf", "Tarvelin plots 4.pdf", "Tarvelin plots 5.pdf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFakes();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString homePath = dir.filePath("home");
    const QString documents = homePath + "/Documents";
    ASSERT_TRUE(QDir().mkpath(documents));
    for (const QString& name : c.before) {
      QFile earlier(documents + "/" + name);
      ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
      earlier.write(name.toUtf8());
    }
    TemporaryHome home(homePath);
    QtPrinter plainPrinter;
    UsePdfSheet(plainPrinter, QtPrinter::DefaultPdfPath(), 150);
    MakeThreePlots();
    std::vector<std::string> info;
    App().hooks.showInfoLine = [&info](const std::string& t) { info.push_back(t); };

    PrintPageModel& m = PrintPage();
    runner.scripts.push_back([&m](ModalDialog&) {
      for (int i = 0; i < 3; ++i) m.PressPrint();
      m.PressClose();
    });
    RunPrintPageDialog();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;

    std::vector<std::string> named;
    for (const std::string& line : info)
      if (line.rfind("Printed to ", 0) == 0) named.push_back(line);
    ASSERT_EQ(named.size(), c.printed.size());
    for (std::size_t i = 0; i < c.printed.size(); ++i) {
      const QString file = documents + "/" + c.printed[i];
      EXPECT_EQ(named[i], "Printed to " + QDir::toNativeSeparators(file).toStdString() +
                              ". Print another selection or <Close> to return to main plot");
      EXPECT_TRUE(Contents(file).startsWith("%PDF")) << c.printed[i].toStdString();
    }
    for (const QString& name : c.before)
      EXPECT_EQ(Contents(documents + "/" + name), name.toUtf8()) << name.toStdString();
    EXPECT_EQ(QDir(documents).entryList(QDir::Files).size(),
              static_cast<qsizetype>(c.before.size() + c.printed.size()));
  }

  // A file that comes to the chosen name while the page is drawn stays.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("plots.pdf");
  QtPrinter racing(nullptr, pdf);
  UsePdfSheet(racing, pdf, 150);
  Surface* page = racing.Page();
  ASSERT_NE(page, nullptr);
  page->Circle(0, 0, 100);
  {
    QFile meanwhile(pdf);
    ASSERT_TRUE(meanwhile.open(QIODevice::WriteOnly));
    meanwhile.write("meanwhile");
  }
  ASSERT_TRUE(racing.EndDoc());
  EXPECT_EQ(Contents(pdf), QByteArray("meanwhile"));
  EXPECT_EQ(racing.PrintedFile(),
            QDir::toNativeSeparators(dir.filePath("plots 2.pdf")).toStdString());
  EXPECT_TRUE(Contents(dir.filePath("plots 2.pdf")).startsWith("%PDF"));
  EXPECT_FALSE(QFile::exists(dir.filePath("plots 2.pdf.part")));
  EXPECT_FALSE(QFile::exists(pdf + ".part"));
}

// ---------------------------------------------------------------- a page of five plots

// Five plots of a user's files, as the program opens them: 253 folded beds,
// 3 planes classified by their types, 94 classified by their sense, 33 more
// beds, and 40 lines drawn as a rose. Add All places them, two by three on an
// upright sheet and three by two on a lying one, and Print writes a PDF.
class PrintedPageOfPlots : public RunningProgram {
 protected:
  // Planes with a sense (1 or -1) and a type (bed, joint, vein) appended;
  // `folded` about an axis plunging gently to the south-east.
  std::filesystem::path WriteData(const std::string& name, int rows, unsigned seed, bool folded) {
    const std::filesystem::path path = folder / name;
    std::ofstream out(path, std::ios::binary);
    const char* types[] = {"bed", "joint", "vein"};
    unsigned x = seed;
    const auto next = [&x] {
      x = x * 1103515245u + 12345u;
      return static_cast<int>((x >> 16) & 0x7fff);
    };
    for (int i = 0; i < rows; ++i) {
      const int limb = next() % 180 - 90;
      const int dip = folded ? std::abs(limb) % 90 : 20 + next() % 50;
      const int direction =
          folded ? ((limb < 0 ? 27 : 207) + next() % 21 + 350) % 360 : 150 + next() % 80;
      out << dip << '\t' << direction << '\t' << (next() % 2 ? 1 : -1) << '\t' << types[i % 3]
          << "\r\n";
    }
    return path;
  }
  void Open(const std::filesystem::path& path) {
    files.Queue(FileChoice{path.string(), 1});
    runner.scripts.push_back([](ModalDialog& d) {
      auto& f = static_cast<FileFormatModel&>(d);
      f.ClickTab(kAppendedDataPage);
      f.ClickCheck(Chk::Appended, 8, true);
      f.ClickCheck(Chk::Appended, 9, true);
      f.ClickTab(kPlotAsPage);
      f.PressDataType(DataType::kPlanes);
    });
    Main().cmdOpenButton->trigger();
    QApplication::processEvents();
  }
  void Activate(std::size_t window) {
    Main().mdiArea->setActiveSubWindow(PlotWindows()[window]);
    QApplication::processEvents();
  }
};

TEST_F(PrintedPageOfPlots, EachPlotsTextsStandWholeBesideItsOwnNet) {
  const QString tool = Pdftotext();
  ASSERT_FALSE(tool.isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
  Start();
  Open(WriteData("beds_253.txt", 253, 1, true));
  Open(WriteData("three.txt", 3, 2, false));
  Open(WriteData("faults_94.txt", 94, 3, false));
  Open(WriteData("beds_33.txt", 33, 4, true));
  Open(WriteData("lines_40.txt", 40, 5, false));
  ASSERT_EQ(PlotWindows().size(), 5u);
  // Plot 2 classified by its types, plot 3 by its sense, plot 5 a rose.
  for (const auto& [window, option] : {std::pair<std::size_t, int>{1, 2}, {2, 1}}) {
    Activate(window);
    cmdClassifToggle(true);
    ClassificationDialog().ClickClassif(option);
    ClassificationDialog().ClickOK();
    QApplication::processEvents();
  }
  Activate(4);
  Main().toggles.at({ToolbarGroup::PlotType, 3})->trigger();
  QApplication::processEvents();
  ASSERT_EQ(App().plots.gPlotData(2).ClassifMode, ClassifMode::kByTextTypes);
  ASSERT_EQ(App().plots.gPlotData(3).ClassifMode, ClassifMode::kByValueRanges);
  ASSERT_EQ(App().plots.gPlotData(5).PlotType, PlotType::kRose);

  for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    SCOPED_TRACE(orientation == QPageLayout::Portrait ? "upright" : "lying");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("page.pdf");
    QtPrinter pdfPrinter(nullptr, pdf);
    UsePdfSheet(pdfPrinter, pdf, 600, orientation);
    const QRectF paper = pdfPrinter.Device().pageLayout().paintRect(QPageLayout::Point);
    PrintPageModel& m = PrintPage();
    runner.scripts.push_back([&m](ModalDialog&) {
      m.PressAddAll();
      m.PressPrint();
      m.PressClose();
    });
    RunPrintPageDialog();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    ASSERT_TRUE(QFile::exists(pdf));

    // The nets, in points on the sheet, and what each plot prints beside it:
    // the words of its statistics that no other plot's texts hold, and the
    // class names of plot 2's legend.
    struct Net {
      int32_t plot;
      double x, y, r;
      std::vector<std::string> own, legend;
    };
    std::vector<Net> nets;
    std::map<std::string, int> everywhere;
    for (int i = 0; i < m.ListCount(); ++i) {
      const PlotCircle& circle = m.picPlotCircle(i);
      ASSERT_TRUE(circle.visible);
      const auto plot = static_cast<int32_t>(Val(circle.tag));
      const double d = RoundHalfEven(circle.box.width * static_cast<double>(m.PreviewFactor()));
      nets.push_back({plot,
                      paper.left() + RoundHalfEven(circle.box.left + circle.box.width / 2) / 20,
                      paper.top() + RoundHalfEven(circle.box.top + circle.box.height / 2) / 20,
                      d / 40,
                      WordsOf(StatisticsBoxText(plot, kNormalStatsBox)),
                      {}});
      for (const std::string& w : nets.back().own) ++everywhere[w];
      for (const std::string& w : WordsOf(CountLabelText(App().plots.gPlotData(plot))))
        ++everywhere[w];
    }
    ASSERT_EQ(nets.size(), 5u);
    const std::vector<PdfWord> words = PdfWords(tool, pdf, dir.filePath("words.html"));
    ASSERT_FALSE(words.empty());
    // A word found once on the page is found where it stands (a legend may
    // hold a word of its statistics).
    std::map<std::string, int> onPage;
    for (const PdfWord& w : words) ++onPage[w.text];
    for (Net& n : nets) {
      // Words of the page's code set alone compare with the PDF's.
      std::erase_if(n.own, [&everywhere, &onPage](const std::string& w) {
        return everywhere[w] > 1 || onPage[w] > 1 ||
               std::any_of(w.begin(), w.end(), [](char ch) { return (ch & 0x80) != 0; });
      });
      if (n.plot == 2) n.legend = {"Classified", "bed", "joint", "vein", "Other"};
      ASSERT_GE(n.own.size(), 3u) << "plot " << n.plot;
    }

    constexpr double kTolerance = 72.0 / 600 + 0.01;  // points
    const auto toRim = [](const Net& n, double x, double y) {
      return std::hypot(x - n.x, y - n.y) - n.r;
    };
    const auto onNet = [](const Net& n, double left, double top, double right, double bottom) {
      return std::hypot(std::clamp(n.x, left, right) - n.x, std::clamp(n.y, top, bottom) - n.y) <
             n.r - kTolerance;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
      const PdfWord& w = words[i];
      EXPECT_GE(w.left, paper.left() - kTolerance) << w.text;
      EXPECT_LE(w.right, paper.right() + kTolerance) << w.text;
      EXPECT_GE(w.top, paper.top() - kTolerance) << w.text;
      EXPECT_LE(w.bottom, paper.bottom() + kTolerance) << w.text;
      for (const Net& n : nets) {
        // A count stands on its own net's foot.
        const bool count =
            std::hypot((w.left + w.right) / 2 - n.x, (w.top + w.bottom) / 2 - n.y) < n.r;
        if (!count) {
          EXPECT_FALSE(onNet(n, w.left, w.top, w.right, w.bottom)) << w.text;
        }
      }
      for (std::size_t j = i + 1; j < words.size(); ++j) {
        const PdfWord& o = words[j];
        EXPECT_FALSE(std::min(w.right, o.right) - std::max(w.left, o.left) > kTolerance &&
                     std::min(w.bottom, o.bottom) - std::max(w.top, o.top) > kTolerance)
            << "\"" << w.text << "\" over \"" << o.text << "\"";
      }
    }
    // Each of a text's words printed, nearer its net than any other, all of
    // them together on one side of it.
    const auto standsWhole = [&](const Net& n, const std::vector<std::string>& text) {
      if (text.empty()) return;
      double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
      for (const std::string& own : text) {
        const auto at = std::find_if(words.begin(), words.end(),
                                     [&own](const PdfWord& w) { return w.text == own; });
        ASSERT_NE(at, words.end()) << "\"" << own << "\" not printed";
        for (const double x : {at->left, at->right})
          for (const double y : {at->top, at->bottom})
            for (const Net& other : nets)
              EXPECT_LE(toRim(n, x, y), toRim(other, x, y) + kTolerance)
                  << "\"" << own << "\" nearer the net of plot " << other.plot;
        left = std::min(left, at->left);
        top = std::min(top, at->top);
        right = std::max(right, at->right);
        bottom = std::max(bottom, at->bottom);
      }
      EXPECT_FALSE(onNet(n, left, top, right, bottom)) << "the text stands about its net";
    };
    for (const Net& n : nets) {
      SCOPED_TRACE("plot " + std::to_string(n.plot));
      standsWhole(n, n.own);
      standsWhole(n, n.legend);
    }
  }
}

}  // namespace
}  // namespace tv
