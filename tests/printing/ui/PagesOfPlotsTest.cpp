// Pages of a user's plots laid out by Add All, printed to PDF and read back
// with pdftotext: six files of planes with a number and a type appended, four
// of them classified, opened one after the other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../../shell/ui/RunningProgram.h"
#include "AppState.h"
#include "PrintedPdf.h"
#include "analysis/ClassificationDialog.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Numbers.h"
#include "printing/PrintPageModel.h"
#include "replot/Replot.h"
#include "shell/ui/PlotForm.h"

namespace tv {
namespace {

using namespace printed_pdf;

constexpr double kTolerance = 72.0 / 600 + 0.01;  // points: a pixel of the printer's page

enum class Classes { None, Types, Ranges };
struct UsersFile {
  int rows;
  Classes classes;
};
// In the order the user opens them.
constexpr UsersFile kFiles[] = {{253, Classes::Ranges}, {3, Classes::None},  {94, Classes::Types},
                                {33, Classes::Ranges},  {40, Classes::None}, {120, Classes::Types}};

enum class Texts { None, Descriptions, FabricNames };

// A page of the first `plots` files, printed after the last of them was
// opened, on a sheet of paper laid upright or lying.
struct PageCase {
  int plots;
  QPageSize::PageSizeId paper;
  QPageLayout::Orientation orientation;
  Texts texts;
};

std::string NameOf(const PageCase& c) {
  return std::to_string(c.plots) + " plots on " + (c.paper == QPageSize::A4 ? "A4" : "Letter") +
         (c.orientation == QPageLayout::Portrait ? " upright" : " lying") +
         (c.texts == Texts::Descriptions  ? ", described"
          : c.texts == Texts::FabricNames ? ", with fabric names"
                                          : "");
}

// A net on the sheet, in points from its top left, y downwards.
struct SheetNet {
  int32_t plot;
  double x, y, r;
};

class PagesOfPlots : public RunningProgram {
 protected:
  // Planes with a number (0 to 100) and a type (one of ten) appended.
  std::filesystem::path WriteData(const std::string& name, int rows, unsigned seed) {
    const std::filesystem::path path = folder / name;
    std::ofstream out(path, std::ios::binary);
    const char* types[] = {"bed",   "joint", "vein", "cleavage",  "fault",
                           "shear", "dyke",  "sill", "foliation", "fracture"};
    unsigned x = seed;
    const auto next = [&x] {
      x = x * 1103515245u + 12345u;
      return static_cast<int>((x >> 16) & 0x7fff);
    };
    for (int i = 0; i < rows; ++i) {
      const int dip = 10 + next() % 80;
      const int direction = next() % 360;
      out << dip << '\t' << direction << '\t' << (next() % 1000) / 10.0 << '\t' << types[i % 10]
          << "\r\n";
    }
    return path;
  }
  // Opens the next of the user's files, as a new plot window shows it,
  // classified as the user classifies it.
  void OpenNext() {
    const UsersFile& f = kFiles[opened_];
    ++opened_;
    files.Queue(FileChoice{
        WriteData("plot_" + std::to_string(f.rows) + ".txt", f.rows, static_cast<unsigned>(opened_))
            .string(),
        1});
    runner.scripts.push_back([](ModalDialog& d) {
      auto& format = static_cast<FileFormatModel&>(d);
      format.ClickTab(kAppendedDataPage);
      format.ClickCheck(Chk::Appended, 8, true);
      format.ClickCheck(Chk::Appended, 9, true);
      format.ClickTab(kPlotAsPage);
      format.PressDataType(DataType::kPlanes);
    });
    Main().cmdOpenButton->trigger();
    QApplication::processEvents();
    if (f.classes != Classes::None) {
      cmdClassifToggle(true);
      ClassificationDialogModel& d = ClassificationDialog();
      if (f.classes == Classes::Types) {
        d.ClickClassif(2);
      } else {
        d.ClickClassif(1);
        d.SetCountText(0, "10");
        d.PickRangeProcedure(0);
      }
      d.ClickOK();
      QApplication::processEvents();
    }
  }
  int Opened() const { return opened_; }

  // Every open window given the texts of the case, typed into its boxes.
  void GiveTexts(Texts texts) {
    const char* words[] = {"Quarry",  "north",  "face,",      "bench", "bedding", "planes",
                           "dipping", "gently", "south-east", "below", "the",     "sandstone"};
    std::string description;
    for (int i = 0; i < 30; ++i) description += (i ? " " : "") + std::string(words[i % 12]);
    for (PlotSubWindow* w : PlotWindows()) {
      frmPlotForms* form = w->Form();
      form->txtDescBox->setPlainText(
          texts == Texts::Descriptions ? QString::fromStdString(description) : QString());
      form->txtFabricBox->setText(
          texts == Texts::FabricNames ? "Bedding, north quarry face, Kirkby Moor Formation" : "");
    }
    QApplication::processEvents();
  }

  // File > Print, Add All, Print, to a PDF file in `dir`: the words of its
  // page, where its nets stand, and the boxes shown.
  struct PrintedPage {
    bool printed = false;
    std::vector<PdfWord> words;
    std::vector<SheetNet> nets;
    QRectF paper;
  };
  PrintedPage PrintPage(const PageCase& c, const QTemporaryDir& dir, const QString& name) {
    PrintedPage out;
    const QString pdf = dir.filePath(name + ".pdf");
    QtPrinter pdfPrinter(nullptr, pdf);
    UsePdfSheet(pdfPrinter, pdf, 600, c.orientation, c.paper);
    out.paper = pdfPrinter.Device().pageLayout().paintRect(QPageLayout::Point);
    boxes.shown.clear();
    PrintPageModel& m = tv::PrintPage();
    runner.scripts.push_back([&m](ModalDialog&) {
      m.PressAddAll();
      m.PressPrint();
      m.PressClose();
    });
    RunPrintPageDialog();
    QFile file(pdf);
    out.printed = file.open(QIODevice::ReadOnly) && file.read(4) == "%PDF";
    if (!out.printed) return out;
    out.words = PdfWords(Pdftotext(), pdf, dir.filePath(name + ".html"));
    for (int i = 0; i < m.ListCount(); ++i) {
      const PlotCircle& circle = m.picPlotCircle(i);
      if (!circle.visible) continue;
      const double d = RoundHalfEven(circle.box.width * static_cast<double>(m.PreviewFactor()));
      out.nets.push_back(
          {static_cast<int32_t>(Val(circle.tag)),
           out.paper.left() + RoundHalfEven(circle.box.left + circle.box.width / 2) / 20,
           out.paper.top() + RoundHalfEven(circle.box.top + circle.box.height / 2) / 20, d / 40});
    }
    return out;
  }

 private:
  int opened_ = 0;
};

bool WordsMeet(const PdfWord& a, const PdfWord& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > kTolerance &&
         std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kTolerance;
}

bool OnNet(const SheetNet& n, const PdfWord& w) {
  return std::hypot(std::clamp(n.x, w.left, w.right) - n.x,
                    std::clamp(n.y, w.top, w.bottom) - n.y) < n.r - kTolerance;
}

// The words of a plot's statistics that no other plot on the page prints,
// and that stand once on the page (a legend may hold a word of them).
std::vector<std::string> OwnStatisticsWords(const std::vector<SheetNet>& nets,
                                            const std::vector<PdfWord>& words, int32_t plot) {
  std::map<std::string, int> everywhere;
  for (const SheetNet& n : nets) {
    for (const std::string& w : WordsOf(StatisticsBoxText(n.plot, kNormalStatsBox)))
      ++everywhere[w];
    for (const std::string& w : WordsOf(CountLabelText(App().plots.gPlotData(n.plot))))
      ++everywhere[w];
  }
  std::map<std::string, int> onPage;
  for (const PdfWord& w : words) ++onPage[w.text];
  std::vector<std::string> own = WordsOf(StatisticsBoxText(plot, kNormalStatsBox));
  std::erase_if(own, [&everywhere, &onPage](const std::string& w) {
    return everywhere[w] > 1 || onPage[w] > 1 ||
           std::any_of(w.begin(), w.end(), [](char ch) { return (ch & 0x80) != 0; });
  });
  return own;
}

// The labels of a classified plot's legend that no other plot on the page
// shows.
std::vector<std::string> OwnLegendLabels(const std::vector<SheetNet>& nets, int32_t plot) {
  const auto whole = [](const Tagged& cell) {
    return static_cast<int>(std::lround(cell.number().value_or(0)));
  };
  const auto labelsOf = [&whole](int32_t p) {
    const PlotRecord& r = App().plots.gPlotData(p);
    std::vector<std::string> labels;
    if (r.ClassifMode == ClassifMode::kByTextTypes) {
      for (int k = 1; k <= whole(r.ClassTable(1, 0)); ++k)
        labels.push_back(r.ClassTable(2, k).text());
    } else if (r.ClassifMode == ClassifMode::kByValueRanges) {
      const int n = whole(r.ClassTable(0, 0));
      for (int k = 1; k <= n; ++k)
        labels.push_back(r.ClassTable(0, k).text() + "-" +
                         r.ClassTable(0, k == n ? 11 : k + 1).text());
    }
    return labels;
  };
  std::vector<std::string> own = labelsOf(plot);
  for (const SheetNet& n : nets) {
    if (n.plot == plot) continue;
    const std::vector<std::string> other = labelsOf(n.plot);
    std::erase_if(own, [&other](const std::string& label) {
      return std::find(other.begin(), other.end(), label) != other.end();
    });
  }
  return own;
}

// The pages Add All laid out that were refused before: each is printed, with
// every plot's statistics; where every text has clear room, no word stands on
// a net (but a count on its own) or on another word; where some has not, the
// user is told which texts of which plots overlap.
TEST_F(PagesOfPlots, EveryPageAddAllLaysOutIsPrintedAndTheUserToldOfTextsThatOverlap) {
  ASSERT_FALSE(Pdftotext().isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
  constexpr auto kA4 = QPageSize::A4;
  constexpr auto kLetter = QPageSize::Letter;
  constexpr auto kUpright = QPageLayout::Portrait;
  constexpr auto kLying = QPageLayout::Landscape;
  // In the order the files are opened.
  const PageCase cases[] = {
      {3, kLetter, kLying, Texts::FabricNames},
      {5, kA4, kLying, Texts::Descriptions},
      {5, kLetter, kUpright, Texts::FabricNames},
      {5, kLetter, kLying, Texts::FabricNames},
      {6, kA4, kLying, Texts::None},
      {6, kA4, kUpright, Texts::Descriptions},
      {6, kA4, kLying, Texts::Descriptions},
      {6, kA4, kLying, Texts::FabricNames},
      {6, kLetter, kUpright, Texts::FabricNames},
      {6, kLetter, kLying, Texts::FabricNames},
  };
  Start();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int page = 0;
  for (const PageCase& c : cases) {
    const std::string name = NameOf(c);
    SCOPED_TRACE(name);
    while (Opened() < c.plots) OpenNext();
    ASSERT_EQ(PlotWindows().size(), static_cast<std::size_t>(c.plots));
    GiveTexts(c.texts);
    const PrintedPage p = PrintPage(c, dir, "page" + QString::number(++page));
    ASSERT_TRUE(p.printed);
    ASSERT_EQ(p.nets.size(), static_cast<std::size_t>(c.plots));

    // Told only where texts overlap, and of those plots and texts.
    ASSERT_LE(boxes.shown.size(), 1u);
    const bool told = !boxes.shown.empty();
    if (told) {
      const std::string& text = boxes.shown[0].text;
      EXPECT_EQ(text.rfind("The page was printed, but some texts had no clear room by their "
                           "plots. They stand at the smallest size where they overlap least:\r\n",
                           0),
                0u)
          << text;
      EXPECT_NE(text.find(" (the "), std::string::npos) << text;
    }

    for (const SheetNet& n : p.nets) {
      for (const std::string& own : OwnStatisticsWords(p.nets, p.words, n.plot)) {
        EXPECT_TRUE(std::any_of(p.words.begin(), p.words.end(),
                                [&own](const PdfWord& w) { return w.text == own; }))
            << "\"" << own << "\" of plot " << n.plot << " not printed";
      }
    }
    for (std::size_t i = 0; i < p.words.size(); ++i) {
      const PdfWord& w = p.words[i];
      EXPECT_GE(w.left, p.paper.left() - kTolerance) << w.text;
      EXPECT_LE(w.right, p.paper.right() + kTolerance) << w.text;
      EXPECT_GE(w.top, p.paper.top() - kTolerance) << w.text;
      EXPECT_LE(w.bottom, p.paper.bottom() + kTolerance) << w.text;
      if (told) continue;
      for (const SheetNet& n : p.nets) {
        const bool count =
            std::hypot((w.left + w.right) / 2 - n.x, (w.top + w.bottom) / 2 - n.y) < n.r;
        if (!count) {
          EXPECT_FALSE(OnNet(n, w)) << "\"" << w.text << "\" on the net of plot " << n.plot;
        }
      }
      for (std::size_t j = i + 1; j < p.words.size(); ++j)
        EXPECT_FALSE(WordsMeet(w, p.words[j]))
            << "\"" << w.text << "\" over \"" << p.words[j].text << "\"";
    }
  }
}

// Where a page has room beside a plot's net, its legend and statistics stand
// there, right of the net, the legend level with it, each nearly as large as
// when the plot stands alone: the two share the room, neither made small for
// the other. On a page of five plots lying, beside the plot with the empty
// place on its right; upright, beside the plot alone in the last row (the
// part of the row nearer the net above being that net's).
TEST_F(PagesOfPlots, APlotWithRoomBesideItsNetHasItsLegendAndStatisticsThere) {
  ASSERT_FALSE(Pdftotext().isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
  Start();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The full size of the words of the statistics and of the legend: a plot
  // alone on a page.
  OpenNext();
  const PrintedPage alone =
      PrintPage({1, QPageSize::A4, QPageLayout::Landscape, Texts::None}, dir, "alone");
  ASSERT_TRUE(alone.printed);
  const auto heightOf = [](const std::vector<PdfWord>& words, const std::string& text) {
    const auto at = std::find_if(words.begin(), words.end(),
                                 [&text](const PdfWord& w) { return w.text == text; });
    return at == words.end() ? 0.0 : at->bottom - at->top;
  };
  const double full = heightOf(alone.words, "Mean");
  ASSERT_GT(full, 0);
  ASSERT_NEAR(heightOf(alone.words, "Data:"), full, kTolerance);

  while (Opened() < 5) OpenNext();
  struct Case {
    QPageLayout::Orientation orientation;
    int32_t plot;  // the plot with room beside its net: 33 planes, 94 planes
  };
  const Case cases[] = {{QPageLayout::Portrait, 4}, {QPageLayout::Landscape, 3}};
  // At most one step smaller (a tenth) for the legend, three for the statistics.
  constexpr double kLegendLeast = 0.85, kStatisticsLeast = 0.7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation == QPageLayout::Portrait ? "upright" : "lying");
    const PrintedPage p = PrintPage({5, QPageSize::A4, c.orientation, Texts::None}, dir,
                                    c.orientation == QPageLayout::Portrait ? "upright" : "lying");
    ASSERT_TRUE(p.printed);
    EXPECT_TRUE(boxes.shown.empty());
    const auto net = std::find_if(p.nets.begin(), p.nets.end(),
                                  [&c](const SheetNet& n) { return n.plot == c.plot; });
    ASSERT_NE(net, p.nets.end());
    // Each word of a text right of the net, at least `least` of its full
    // size; the text's top and bottom on the sheet.
    const auto standsRight = [&](const std::vector<std::string>& texts, double least) {
      double top = 1e9, bottom = -1e9;
      for (const std::string& text : texts) {
        const auto at = std::find_if(p.words.begin(), p.words.end(),
                                     [&text](const PdfWord& w) { return w.text == text; });
        if (at == p.words.end()) {
          ADD_FAILURE() << "\"" << text << "\" not printed";
          continue;
        }
        EXPECT_GT(at->left, net->x + net->r) << text;
        EXPECT_GE(at->bottom - at->top, least * full - kTolerance) << text;
        top = std::min(top, at->top);
        bottom = std::max(bottom, at->bottom);
      }
      return std::array<double, 2>{top, bottom};
    };
    const std::vector<std::string> legend = OwnLegendLabels(p.nets, c.plot);
    ASSERT_GE(legend.size(), 3u);
    const auto [top, bottom] = standsRight(legend, kLegendLeast);
    EXPECT_LT(std::fabs((top + bottom) / 2 - net->y), net->r) << "the legend level with its net";
    const std::vector<std::string> statistics = OwnStatisticsWords(p.nets, p.words, c.plot);
    ASSERT_GE(statistics.size(), 3u);
    standsRight(statistics, kStatisticsLeast);
  }
}

}  // namespace
}  // namespace tv
