// Pages of a user's plots laid out by Add All, printed to PDF and read back
// with pdftotext: files of planes or lines with a number and a type appended,
// opened one after the other and shown as the user shows them.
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
#include <span>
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
// A net of points, a rose of the file's lines, or contours of the points'
// densities.
enum class Shown { Points, Rose, Contours };
struct UsersFile {
  int rows;
  Classes classes;
  Shown shown = Shown::Points;
};
// In the order the user opens them.
constexpr UsersFile kFiles[] = {{253, Classes::Ranges}, {3, Classes::None},  {94, Classes::Types},
                                {33, Classes::Ranges},  {40, Classes::None}, {120, Classes::Types}};
// Another user's five files.
constexpr UsersFile kFieldFiles[] = {{253, Classes::Types},
                                     {94, Classes::Ranges},
                                     {120, Classes::None, Shown::Rose},
                                     {33, Classes::None},
                                     {40, Classes::None, Shown::Contours}};

// The toolbar's symbol button that draws a net's densities as contours.
constexpr int kContoursButton = 5;

enum class Texts { None, Descriptions, FabricNames };

// A page of the first `plots` files, printed after the last of them was
// opened, on a sheet of paper laid upright or lying.
struct PageCase {
  int plots;
  QPageSize::PageSizeId paper;
  QPageLayout::Orientation orientation;
  Texts texts;
  bool ownMargins = false;  // the margins the program's printer gives the sheet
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

constexpr const char* kDescriptionWords[] = {"Quarry",     "north",  "face,",   "bench",
                                             "bedding",    "planes", "dipping", "gently",
                                             "south-east", "below",  "the",     "sandstone"};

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
  // The files the user opens.
  void OpenFrom(std::span<const UsersFile> theirs) { files_ = theirs; }
  // Opens the next of the user's files, as a new plot window shows it,
  // shown and classified as the user shows and classifies it.
  void OpenNext() {
    const UsersFile& f = files_[static_cast<std::size_t>(opened_)];
    ++opened_;
    files.Queue(FileChoice{
        WriteData("plot_" + std::to_string(f.rows) + ".txt", f.rows, static_cast<unsigned>(opened_))
            .string(),
        1});
    const DataType type = f.shown == Shown::Rose ? DataType::kLines : DataType::kPlanes;
    runner.scripts.push_back([type](ModalDialog& d) {
      auto& format = static_cast<FileFormatModel&>(d);
      format.ClickTab(kAppendedDataPage);
      format.ClickCheck(Chk::Appended, 8, true);
      format.ClickCheck(Chk::Appended, 9, true);
      format.ClickTab(kPlotAsPage);
      format.PressDataType(type);
    });
    Main().cmdOpenButton->trigger();
    QApplication::processEvents();
    // A new plot is drawn as the one before it: after a rose the user asks
    // for a net again.
    const bool rose = App().plots.CurrentRecord()->PlotType == PlotType::kRose;
    if ((f.shown == Shown::Rose) != rose) {
      Main().toggles.at({ToolbarGroup::PlotType, rose ? 1 : 3})->trigger();
      QApplication::processEvents();
    }
    if (f.shown == Shown::Contours) {
      Main().toggles.at({ToolbarGroup::Symbol, kContoursButton})->trigger();
      QApplication::processEvents();
    }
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
    std::string description;
    for (std::size_t i = 0; i < 30; ++i)
      description +=
          (i ? " " : "") + std::string(kDescriptionWords[i % std::size(kDescriptionWords)]);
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
    UsePdfSheet(pdfPrinter, pdf, 600, c.orientation, c.paper, c.ownMargins);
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

  // The page's message said exactly what is so: it was shown where, and only
  // where, a word of the page stands over another word, on a net or off the
  // paper, or a description stands in a column of one or two words a line;
  // and it names what it found.
  void ExpectToldWhatIsSo(const PrintedPage& p);

 private:
  int opened_ = 0;
  std::span<const UsersFile> files_ = kFiles;
};

bool WordsMeet(const PdfWord& a, const PdfWord& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > kTolerance &&
         std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kTolerance;
}

bool OnNet(const SheetNet& n, const PdfWord& w) {
  return std::hypot(std::clamp(n.x, w.left, w.right) - n.x,
                    std::clamp(n.y, w.top, w.bottom) - n.y) < n.r - kTolerance;
}

// The words of the count a plot prints at its net's foot.
std::vector<std::string> CountWords(int32_t plot) {
  const PlotRecord& r = App().plots.gPlotData(plot);
  if (r.PlotType == PlotType::kRose) return {IntText(r.NumData), "Data"};
  return WordsOf(CountLabelText(r));
}

// What stands over something on a page: a word off the paper, on a net (but
// a word of the count a net has on it) or over another word.
std::vector<std::string> OverlapsOn(const std::vector<PdfWord>& words,
                                    const std::vector<SheetNet>& nets, const QRectF& paper) {
  std::map<int32_t, std::vector<std::string>> counts;
  for (const SheetNet& n : nets) counts[n.plot] = CountWords(n.plot);
  std::vector<std::string> found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const PdfWord& w = words[i];
    if (w.left < paper.left() - kTolerance || w.right > paper.right() + kTolerance ||
        w.top < paper.top() - kTolerance || w.bottom > paper.bottom() + kTolerance)
      found.push_back("\"" + w.text + "\" off the paper");
    for (const SheetNet& n : nets) {
      const std::vector<std::string>& count = counts[n.plot];
      if (std::find(count.begin(), count.end(), w.text) == count.end() && OnNet(n, w))
        found.push_back("\"" + w.text + "\" on the net of plot " + std::to_string(n.plot));
    }
    for (std::size_t j = i + 1; j < words.size(); ++j)
      if (WordsMeet(w, words[j]))
        found.push_back("\"" + w.text + "\" over \"" + words[j].text + "\"");
  }
  return found;
}

// The words the descriptions are made of.
bool DescriptionWord(const std::string& w) {
  return std::find(std::begin(kDescriptionWords), std::end(kDescriptionWords), w) !=
         std::end(kDescriptionWords);
}

// The lines of the descriptions on a page: their words level with each other
// and a blank or so apart, each line as its words.
using WordLine = std::vector<std::string>;
struct LineOnSheet {
  WordLine words;
  double left, top, height;
};
std::vector<LineOnSheet> DescriptionLines(const std::vector<PdfWord>& words) {
  std::vector<PdfWord> described;
  for (const PdfWord& w : words)
    if (DescriptionWord(w.text)) described.push_back(w);
  constexpr double kLevel = 0.3;  // points
  std::sort(described.begin(), described.end(), [](const PdfWord& a, const PdfWord& b) {
    return std::fabs(a.top - b.top) > kLevel ? a.top < b.top : a.left < b.left;
  });
  std::vector<LineOnSheet> lines;
  std::vector<double> rights;
  for (const PdfWord& w : described) {
    const double h = w.bottom - w.top;
    bool joined = false;
    for (std::size_t k = 0; k < lines.size() && !joined; ++k) {
      LineOnSheet& line = lines[k];
      // A blank is about a third of the height of the line.
      if (std::fabs(line.top - w.top) < kLevel && w.left >= rights[k] - kTolerance &&
          w.left - rights[k] < 0.6 * h) {
        line.words.push_back(w.text);
        rights[k] = w.right;
        joined = true;
      }
    }
    if (!joined) {
      lines.push_back({{w.text}, w.left, w.top, h});
      rights.push_back(w.right);
    }
  }
  return lines;
}

// The descriptions that stand in a column of one or two words a line: lines
// one under the other, flush left, most of them (the last of a column aside)
// of one or two words.
int DescriptionColumns(const std::vector<PdfWord>& words) {
  std::vector<LineOnSheet> lines = DescriptionLines(words);
  std::sort(lines.begin(), lines.end(), [](const LineOnSheet& a, const LineOnSheet& b) {
    return std::fabs(a.left - b.left) > kTolerance ? a.left < b.left : a.top < b.top;
  });
  int columns = 0;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t end = i + 1;
    while (end < lines.size() && std::fabs(lines[end].left - lines[i].left) <= kTolerance &&
           lines[end].top - lines[end - 1].top < 1.5 * lines[i].height)
      ++end;
    // The last line of a column may hold the rest of the text.
    std::vector<std::size_t> counts;
    for (std::size_t k = i; k + 1 < end; ++k) counts.push_back(lines[k].words.size());
    std::sort(counts.begin(), counts.end());
    if (counts.size() >= 2 && counts[counts.size() / 2] <= 2) ++columns;
    i = end;
  }
  return columns;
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

void PagesOfPlots::ExpectToldWhatIsSo(const PrintedPage& p) {
  const std::vector<std::string> overlaps = OverlapsOn(p.words, p.nets, p.paper);
  const int columns = DescriptionColumns(p.words);
  ASSERT_LE(boxes.shown.size(), 1u);
  const bool told = !boxes.shown.empty();
  const std::string text = told ? boxes.shown[0].text : "";
  std::string found;
  for (const std::string& o : overlaps) found += o + "; ";
  EXPECT_EQ(told, !overlaps.empty() || columns > 0)
      << text << "\nover something: " << found << "\ndescriptions in a column: " << columns;
  if (!told) return;
  EXPECT_EQ(
      text.rfind("The page was printed, but some texts had no clear room by their plots.\r\n", 0),
      0u)
      << text;
  EXPECT_EQ(text.find("where they overlap least:\r\n") != std::string::npos, !overlaps.empty())
      << text << "\nover something: " << found;
  EXPECT_EQ(text.find("These stand clear, but in a column of one or two words a line:\r\n") !=
                std::string::npos,
            columns > 0)
      << text;
  EXPECT_NE(text.find(" (the "), std::string::npos) << text;
}

// The pages Add All laid out that were refused before: each is printed, with
// every plot's statistics, every word on the paper; the user is told exactly
// where a word stands over another or on a net, or a description stands in a
// column, and of nothing else.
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
    ExpectToldWhatIsSo(p);
    for (const SheetNet& n : p.nets) {
      for (const std::string& own : OwnStatisticsWords(p.nets, p.words, n.plot)) {
        EXPECT_TRUE(std::any_of(p.words.begin(), p.words.end(),
                                [&own](const PdfWord& w) { return w.text == own; }))
            << "\"" << own << "\" of plot " << n.plot << " not printed";
      }
    }
    for (const PdfWord& w : p.words) {
      EXPECT_GE(w.left, p.paper.left() - kTolerance) << w.text;
      EXPECT_LE(w.right, p.paper.right() + kTolerance) << w.text;
      EXPECT_GE(w.top, p.paper.top() - kTolerance) << w.text;
      EXPECT_LE(w.bottom, p.paper.bottom() + kTolerance) << w.text;
    }
  }
}

// Another user's five files, each described in 30 words: a net of points
// classified by type, one in ranges of their number, a rose, plain points and
// contours, on each sheet. Every text stands clear where a word of it meets
// nothing, even a little nearer another plot; no description stands in a
// column of one or two words a line; the user is told only of what overlaps.
TEST_F(PagesOfPlots, ADescribedPageOfFivePlotsSaysOnlyWhatOverlaps) {
  ASSERT_FALSE(Pdftotext().isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
  Start();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  OpenFrom(kFieldFiles);
  while (Opened() < 5) OpenNext();
  GiveTexts(Texts::Descriptions);
  int page = 0;
  for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
    for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait}) {
      const PageCase c{5, paper, orientation, Texts::Descriptions};
      SCOPED_TRACE(NameOf(c));
      const PrintedPage p = PrintPage(c, dir, "field" + QString::number(++page));
      ASSERT_TRUE(p.printed);
      ExpectToldWhatIsSo(p);
      EXPECT_EQ(DescriptionColumns(p.words), 0);
    }
  }
}

// A plot printed alone, or among others on a page with room for their texts,
// prints every text at its full size: as large as its count, which is never
// made smaller. On each sheet, upright and lying, with the margins the
// program's printer gives it.
TEST_F(PagesOfPlots, APlotWithRoomOnItsPagePrintsItsTextsAtFullSize) {
  ASSERT_FALSE(Pdftotext().isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
  Start();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    int plots;
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
  };
  const Case cases[] = {
      {1, QPageSize::A4, QPageLayout::Portrait},  {1, QPageSize::Letter, QPageLayout::Portrait},
      {1, QPageSize::A4, QPageLayout::Landscape}, {1, QPageSize::Letter, QPageLayout::Landscape},
      {3, QPageSize::A4, QPageLayout::Portrait},  {3, QPageSize::Letter, QPageLayout::Portrait},
  };
  int page = 0;
  for (const Case& k : cases) {
    const PageCase c{k.plots, k.paper, k.orientation, Texts::None, true};
    SCOPED_TRACE(NameOf(c));
    while (Opened() < c.plots) OpenNext();
    const PrintedPage p = PrintPage(c, dir, "full" + QString::number(++page));
    ASSERT_TRUE(p.printed);
    EXPECT_TRUE(boxes.shown.empty());
    // The count of the plot of the first file.
    const std::string count = WordsOf(CountLabelText(App().plots.gPlotData(1))).back();
    const auto at = std::find_if(p.words.begin(), p.words.end(),
                                 [&count](const PdfWord& w) { return w.text == count; });
    ASSERT_NE(at, p.words.end()) << count;
    const double full = at->bottom - at->top;
    for (const PdfWord& w : p.words) EXPECT_NEAR(w.bottom - w.top, full, kTolerance) << w.text;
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
