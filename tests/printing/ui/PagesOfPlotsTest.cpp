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
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "../../shell/ui/RunningProgram.h"
#include "AppState.h"
#include "PrintedPdf.h"
#include "analysis/ClassificationDialog.h"
#include "density/StatisticsBoxes.h"
#include "geometry/Numbers.h"
#include "printing/PlotPrinting.h"
#include "printing/PrintPageModel.h"
#include "replot/Replot.h"
#include "shell/PlotMenus.h"
#include "shell/ui/PlotForm.h"

namespace tv {
namespace {

using namespace printed_pdf;

constexpr double kTolerance = 72.0 / 600 + 0.01;  // points: a pixel of the printer's page

enum class Classes { None, Types, Ranges };
// A net of points, a rose of the file's lines, contours of the points'
// densities, or faults with their slip lines and the plot of their P and T
// axes beside them.
enum class Shown { Points, Rose, Contours, Faults };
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

// A third user's files: planes classified by type and in ten equal ranges, a
// rose of lines, contoured planes and faults with their P and T axes (six
// plots); then more of them, up to ten plots.
constexpr UsersFile kSurveyFiles[] = {{253, Classes::Types},
                                      {94, Classes::Ranges},
                                      {120, Classes::None, Shown::Rose},
                                      {33, Classes::None, Shown::Contours},
                                      {40, Classes::None, Shown::Faults},
                                      {60, Classes::Types},
                                      {75, Classes::Ranges},
                                      {50, Classes::None},
                                      {80, Classes::None, Shown::Rose}};

// The toolbar's symbol button that draws a net's densities as contours.
constexpr int kContoursButton = 5;

// Each window's texts: none, a description, one fabric name for all, or
// (`Own`) a description and a fabric name of its own, every word of which
// names its plot; `Lines` as `Own`, the description typed in lines of four
// words, `ShortLines` in ten lines of three.
enum class Texts { None, Descriptions, FabricNames, Own, Lines, ShortLines };

// A net the user placed by hand: its diameter and its centre from the
// printable area's top left, cm, as typed into the print page's boxes.
struct ByHand {
  const char* net;
  const char* centre[2];
};

// A page of the first `plots` files, printed after the last of them was
// opened, on a sheet of paper laid upright or lying: placed by Add All, or
// in Manual Fit as the user placed the first plots of the list by hand.
struct PageCase {
  int plots;
  QPageSize::PageSizeId paper;
  QPageLayout::Orientation orientation;
  Texts texts;
  bool ownMargins = false;  // the margins the program's printer gives the sheet
  std::vector<ByHand> byHand = {};
  bool advanced = false;  // the nets' statistics in their advanced boxes
};

std::string NameOf(const PageCase& c) {
  return std::to_string(c.plots) + " plots on " + (c.paper == QPageSize::A4 ? "A4" : "Letter") +
         (c.orientation == QPageLayout::Portrait ? " upright" : " lying") +
         (c.texts == Texts::Descriptions  ? ", described"
          : c.texts == Texts::FabricNames ? ", with fabric names"
          : c.texts == Texts::Own         ? ", described, with fabric names"
          : c.texts == Texts::Lines       ? ", described in short lines, with fabric names"
          : c.texts == Texts::ShortLines  ? ", described in ten lines, with fabric names"
                                          : "") +
         (c.byHand.empty() ? "" : ", placed by hand") +
         (c.advanced ? ", advanced statistics" : "") +
         (c.ownMargins ? ", the printer's margins" : "");
}

// A page of `plots` laid out by Add All on each sheet: A4 and Letter, lying
// and upright.
std::vector<PageCase> OnEachSheet(int plots, Texts texts, bool advanced = false) {
  std::vector<PageCase> cases;
  for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter})
    for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait})
      cases.push_back({plots, paper, orientation, texts, false, {}, advanced});
  return cases;
}

// A net on the sheet, in points from its top left, y downwards.
struct SheetNet {
  int32_t plot;
  double x, y, r;
};

constexpr const char* kDescriptionWords[] = {"Quarry",     "north",  "face,",   "bench",
                                             "bedding",    "planes", "dipping", "gently",
                                             "south-east", "below",  "the",     "sandstone"};
// The words of a fabric name of a window's own, each to be followed by its
// plot's number.
constexpr const char* kFabricWords[] = {"Cleavage,", "Kirkby",   "Moor", "Formation,",
                                        "outcrop",   "southern", "limb"};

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
  // Faults (dip, dip direction) with their slip lines (plunge, trend) on them.
  std::filesystem::path WriteFaults(const std::string& name, int rows, unsigned seed) {
    const std::filesystem::path path = folder / name;
    std::ofstream out(path, std::ios::binary);
    unsigned x = seed;
    const auto next = [&x] {
      x = x * 1103515245u + 12345u;
      return static_cast<int>((x >> 16) & 0x7fff);
    };
    constexpr double kDegree = 3.14159265358979 / 180;
    for (int i = 0; i < rows; ++i) {
      const int dip = 30 + next() % 55;
      const int direction = next() % 360;
      // The slip line pitches 30 to 150 degrees from the strike.
      const double pitch = (30 + next() % 121) * kDegree;
      const double d = dip * kDegree, a = direction * kDegree;
      const double east =
          std::cos(pitch) * -std::cos(a) + std::sin(pitch) * std::cos(d) * std::sin(a);
      const double north =
          std::cos(pitch) * std::sin(a) + std::sin(pitch) * std::cos(d) * std::cos(a);
      const double down = std::sin(pitch) * std::sin(d);
      const int plunge = static_cast<int>(std::lround(std::asin(down) / kDegree));
      const int trend =
          (static_cast<int>(std::lround(std::atan2(east, north) / kDegree)) + 360) % 360;
      out << dip << '\t' << direction << '\t' << plunge << '\t' << trend << "\r\n";
    }
    return path;
  }
  // The files the user opens.
  void OpenFrom(std::span<const UsersFile> theirs) { files_ = theirs; }
  // The program started, the first `count` of the user's files open, and
  // pdftotext there to read the pages back.
  void StartWith(std::span<const UsersFile> theirs, int count) {
    ASSERT_FALSE(Pdftotext().isEmpty())
        << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
    Start();
    OpenFrom(theirs);
    while (Opened() < count) OpenNext();
  }
  // The same of the survey's files, open in `windows` plot windows.
  void StartWithSurvey(int count, std::size_t windows) {
    ASSERT_NO_FATAL_FAILURE(StartWith(kSurveyFiles, count));
    ASSERT_EQ(PlotWindows().size(), windows);
  }
  // Opens the next of the user's files, as a new plot window shows it,
  // shown and classified as the user shows and classifies it.
  void OpenNext() {
    const UsersFile& f = files_[static_cast<std::size_t>(opened_)];
    ++opened_;
    if (f.shown == Shown::Faults) {
      files.Queue(FileChoice{WriteFaults("faults_" + std::to_string(f.rows) + ".txt", f.rows,
                                         static_cast<unsigned>(opened_))
                                 .string(),
                             1});
      PlotFaultsWithSlipLines();
      Main().cmdOpenButton->trigger();
      QApplication::processEvents();
      QAction* axes = MenuItem("&Plot", "P &&& T &kinematic axes on single plot");
      ASSERT_NE(axes, nullptr);
      axes->trigger();
      QApplication::processEvents();
      return;
    }
    files.Queue(FileChoice{
        WriteData("plot_" + std::to_string(f.rows) + ".txt", f.rows, static_cast<unsigned>(opened_))
            .string(),
        1});
    const DataType type = f.shown == Shown::Rose ? DataType::kLines : DataType::kPlanes;
    runner.scripts.push_back([type](ModalDialog& d) {
      auto& format = static_cast<FileFormatModel&>(d);
      // No slip lines, whatever the faults opened before had.
      format.ClickTab(kDataFormatsPage);
      format.ClickOption(Opt::Secondary, 0);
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

  // Every open window given the texts of the case, typed into its boxes. A
  // description of 30 words names its plot in each of them ("Plot3 Quarry3
  // north3 face3, ..."), so that every word of it is known as its plot's.
  void GiveTexts(Texts texts) {
    for (PlotSubWindow* w : PlotWindows()) {
      frmPlotForms* form = w->Form();
      const std::string mark = std::to_string(form->Tag());
      std::string description, fabric;
      if (texts != Texts::None && texts != Texts::FabricNames) {
        description = "Plot" + mark;
        for (std::size_t i = 1; i < 30; ++i)
          description +=
              ((texts == Texts::Lines && i % 4 == 0) || (texts == Texts::ShortLines && i % 3 == 0)
                   ? "\n"
                   : " ") +
              OwnWord(kDescriptionWords[i % std::size(kDescriptionWords)], mark);
      }
      if (texts == Texts::FabricNames) fabric = "Bedding, north quarry face, Kirkby Moor Formation";
      if (texts == Texts::Own || texts == Texts::Lines || texts == Texts::ShortLines)
        for (const char* word : kFabricWords)
          fabric += (fabric.empty() ? "" : " ") + OwnWord(word, mark);
      form->txtDescBox->setPlainText(QString::fromStdString(description));
      form->txtFabricBox->setText(QString::fromStdString(fabric));
    }
    QApplication::processEvents();
  }
  // View > Use Advanced (or Normal) Statistics Box on every net's window.
  void SwitchNetsStatistics() {
    for (PlotSubWindow* w : PlotWindows()) {
      if (App().plots.gPlotData(w->Form()->Tag()).PlotType >= PlotType::kRose) continue;
      Main().mdiArea->setActiveSubWindow(w);
      QApplication::processEvents();
      SwitchStatisticsBox();
    }
    QApplication::processEvents();
  }
  // A word followed by a plot's number, before its comma.
  static std::string OwnWord(std::string word, const std::string& mark) {
    const bool comma = !word.empty() && word.back() == ',';
    if (comma) word.pop_back();
    return word + mark + (comma ? "," : "");
  }

  // File > Print, Add All, Print, to a PDF file in `dir`: the words of its
  // page, where its nets stand, and the boxes shown.
  struct PrintedPage {
    bool printed = false;
    std::vector<PdfWord> words;
    std::vector<SheetNet> nets;
    QRectF paper;
  };
  // The message the last page printed showed, if any.
  std::string Message() const { return boxes.shown.empty() ? "" : boxes.shown[0].text; }

  PrintedPage PrintPage(const PageCase& c, const QTemporaryDir& dir, const QString& name) {
    PrintedPage out;
    const QString pdf = dir.filePath(name + ".pdf");
    QtPrinter pdfPrinter(nullptr, pdf);
    UsePdfSheet(pdfPrinter, pdf, 600, c.orientation, c.paper, c.ownMargins);
    out.paper = pdfPrinter.Device().pageLayout().paintRect(QPageLayout::Point);
    boxes.shown.clear();
    PrintPageModel& m = tv::PrintPage();
    runner.scripts.push_back([&m, &c](ModalDialog&) {
      if (c.byHand.empty()) m.PressAddAll();
      for (std::size_t i = 0; i < c.byHand.size(); ++i) {
        m.ChoosePlotEntry(static_cast<int32_t>(i));
        m.FocusSizeBox();
        m.TypeSizeText(c.byHand[i].net);
        for (const int j : {0, 1}) {
          m.FocusCentreBox(j);
          m.TypeCentreText(j, c.byHand[i].centre[j]);
        }
      }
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

  // A page of the case printed: the message says what is so and each plot's
  // texts stand apart.
  void ExpectToldAndApart(const PageCase& c, const QTemporaryDir& dir, const QString& name);

  // The page's message said exactly what is so: it was shown where, and only
  // where, a word of the page stands over another word, on a net or off the
  // paper, or a description stands in a column of one or two words a line;
  // and it names what it found.
  void ExpectToldWhatIsSo(const PrintedPage& p);

  // The first `plots` of the field files, their texts given as `texts`, laid
  // out by Add All on each sheet: each page is printed, says what is so, and
  // its plots' texts stand apart and their statistics lines whole; `more`
  // checks it further.
  void ExpectFieldPagesRight(int plots, Texts texts, const QString& name,
                             const std::function<void(const PrintedPage&)>& more = {});

 private:
  int opened_ = 0;
  std::span<const UsersFile> files_ = kFiles;
};

bool WordsMeet(const PdfWord& a, const PdfWord& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > kTolerance &&
         std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kTolerance;
}

// Inside the rim by more than two pixels: the net's centre and a word's
// origin are each rounded to the printer's pixels, so that a word set at the
// rim may read a pixel or two inside it.
bool OnNet(const SheetNet& n, const PdfWord& w) {
  return std::hypot(std::clamp(n.x, w.left, w.right) - n.x,
                    std::clamp(n.y, w.top, w.bottom) - n.y) < n.r - 2 * kTolerance;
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

// The words the descriptions are made of, each followed by its plot's number.
bool DescriptionWord(const std::string& w) {
  std::string word = w;
  const bool comma = !word.empty() && word.back() == ',';
  if (comma) word.pop_back();
  const std::size_t mark = word.find_last_not_of("0123456789") + 1;
  if (mark == 0 || mark == word.size()) return false;
  word.resize(mark);
  if (comma) word += ',';
  return word == "Plot" || std::find(std::begin(kDescriptionWords), std::end(kDescriptionWords),
                                     word) != std::end(kDescriptionWords);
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

// The plot whose description a word of it is: the number it ends with.
int32_t DescribedPlot(const std::string& w) {
  std::string word = w;
  if (!word.empty() && word.back() == ',') word.pop_back();
  const std::size_t mark = word.find_last_not_of("0123456789") + 1;
  return mark < word.size() ? std::stoi(word.substr(mark)) : 0;
}

// The descriptions that stand in a column of one or two words a line: lines
// one under the other, flush left, most of them (the last of a column aside)
// of one or two words; those of the plots `named` as overlapping aside.
int DescriptionColumns(const std::vector<PdfWord>& words, const std::set<int32_t>& named = {}) {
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
    if (counts.size() >= 2 && counts[counts.size() / 2] <= 2 &&
        !named.count(DescribedPlot(lines[i].words.front())))
      ++columns;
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

// The labels of a plot's legend of its classes.
std::vector<std::string> LegendLabels(int32_t plot) {
  const auto whole = [](const Tagged& cell) {
    return static_cast<int>(std::lround(cell.number().value_or(0)));
  };
  const PlotRecord& r = App().plots.gPlotData(plot);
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
}

// The labels of a classified plot's legend that no other plot on the page
// shows.
std::vector<std::string> OwnLegendLabels(const std::vector<SheetNet>& nets, int32_t plot) {
  std::vector<std::string> own = LegendLabels(plot);
  for (const SheetNet& n : nets) {
    if (n.plot == plot) continue;
    const std::vector<std::string> other = LegendLabels(n.plot);
    std::erase_if(own, [&other](const std::string& label) {
      return std::find(other.begin(), other.end(), label) != other.end();
    });
  }
  return own;
}

// A text of a plot on the page.
using PlotsText = std::pair<int32_t, PlotText>;

// What the page's message calls each text of a plot.
constexpr std::pair<PlotText, const char*> kTextNames[] = {
    {PlotText::Count, "the count"},
    {PlotText::Fabric, "the fabric name"},
    {PlotText::Legend, "the legend"},
    {PlotText::Statistics, "the statistics"},
    {PlotText::Description, "the description"}};

std::string NameOf(const PlotsText& t) {
  for (const auto& [text, name] : kTextNames)
    if (text == t.second) return std::string(name) + " of plot " + std::to_string(t.first);
  return "";
}

// The statistics a plot prints: its advanced box's where a net shows that.
std::string PrintedStatistics(int32_t plot) {
  const PlotRecord& r = App().plots.gPlotData(plot);
  return StatisticsBoxText(plot, r.PlotType < PlotType::kRose && r.StatsBoxMode != 0
                                     ? kAdvancedStatsBox
                                     : kNormalStatsBox);
}

// A text of the program's code set as the PDF reads it.
std::string AsRead(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
      .normalized(QString::NormalizationForm_KC)
      .toStdString();
}

// The words of the page each known as one text of one plot: those that text
// alone holds, and that the page prints no more often than it holds them.
struct OwnedWord {
  const PdfWord* word;
  PlotsText owner;
};
std::vector<OwnedWord> OwnedWords(const std::vector<PdfWord>& words,
                                  const std::vector<SheetNet>& nets) {
  std::map<std::string, std::map<PlotsText, int>> holders;
  for (const SheetNet& n : nets) {
    PlotWindowTexts t;
    hook::PlotWindowTexts(n.plot, t);
    const auto hold = [&](PlotText text, const std::vector<std::string>& held) {
      for (const std::string& w : held) ++holders[AsRead(w)][{n.plot, text}];
    };
    hold(PlotText::Count, CountWords(n.plot));
    hold(PlotText::Statistics, WordsOf(PrintedStatistics(n.plot)));
    hold(PlotText::Description, WordsOf(t.description));
    hold(PlotText::Fabric, WordsOf(t.fabric));
    hold(PlotText::Legend, OwnLegendLabels(nets, n.plot));
  }
  std::map<std::string, int> onPage;
  for (const PdfWord& w : words) ++onPage[w.text];
  std::vector<OwnedWord> owned;
  for (const PdfWord& w : words) {
    const auto it = holders.find(w.text);
    if (it == holders.end() || it->second.size() != 1) continue;
    const auto& [owner, held] = *it->second.begin();
    if (onPage[w.text] <= held) owned.push_back({&w, owner});
  }
  return owned;
}

// A net's rim's distance from a point of the sheet.
double ToRim(const SheetNet& n, double x, double y) { return std::hypot(x - n.x, y - n.y) - n.r; }

// Where the lines of each plot's text stand, as far as its own words show
// them (a line: its own words level with each other, a few blanks apart at
// most, so that columns side by side are lines of their own, with the words
// before and after them a blank or so apart): each line by its own net
// where most of its points stand nearer its rim than any other's, by another
// net where most of them stand nearer another net's rim than its own (by the
// one most of those stand nearest), each by more than a pixel; the text by
// another plot's net where most of its lines stand by other plots' nets, by
// the net most of them stand by. A statistics text counts every line it
// holds; those without a word of their own are not judged.
struct LinesBy {
  std::size_t lines = 0, judged = 0, own = 0;
  // The words of the lines that stand by each other plot's net.
  std::map<int32_t, std::vector<const PdfWord*>> other;
  std::size_t Other() const {
    std::size_t n = 0;
    for (const auto& [plot, words] : other) {
      std::set<double> tops;
      for (const PdfWord* w : words) tops.insert(w->top);
      n += tops.size();
    }
    return n;
  }
  bool ByAnother() const { return 2 * Other() > lines; }
  // Whether the lines not judged may make it so.
  bool MayBeByAnother() const { return 2 * (Other() + lines - judged) > lines; }
  bool ByOwn() const { return 2 * own >= lines; }
};
std::map<PlotsText, LinesBy> WhereLinesStand(const std::vector<PdfWord>& words,
                                             const std::vector<SheetNet>& nets) {
  std::map<PlotsText, std::vector<std::vector<const PdfWord*>>> lines;
  for (const OwnedWord& w : OwnedWords(words, nets)) {
    std::vector<std::vector<const PdfWord*>>& of = lines[w.owner];
    const auto level =
        std::find_if(of.begin(), of.end(), [&w](const std::vector<const PdfWord*>& line) {
          constexpr double kLevel = 0.5;  // points
          return std::fabs(line.front()->top - w.word->top) < kLevel;
        });
    if (level == of.end())
      of.push_back({w.word});
    else
      level->push_back(w.word);
  }
  for (auto& [owner, of] : lines) {
    std::vector<std::vector<const PdfWord*>> pieces;
    for (std::vector<const PdfWord*>& line : of) {
      std::sort(line.begin(), line.end(),
                [](const PdfWord* a, const PdfWord* b) { return a->left < b->left; });
      pieces.push_back({line.front()});
      for (std::size_t k = 1; k < line.size(); ++k) {
        const double h = line[k]->bottom - line[k]->top;
        if (line[k]->left - line[k - 1]->right > 1.5 * h) pieces.emplace_back();
        pieces.back().push_back(line[k]);
      }
    }
    of = std::move(pieces);
  }
  std::map<PlotsText, LinesBy> where;
  for (const auto& [owner, of] : lines) {
    LinesBy& by = where[owner];
    const auto mine = std::find_if(nets.begin(), nets.end(),
                                   [&owner](const SheetNet& n) { return n.plot == owner.first; });
    if (mine == nets.end()) continue;
    // Each line whole: its own words with the words before and after them
    // on their level, a blank or so apart.
    std::set<std::array<double, 2>> judged;
    for (const std::vector<const PdfWord*>& line : of) {
      const double top = line.front()->top, h = line.front()->bottom - line.front()->top;
      double left = line.front()->left, right = line.back()->right;
      for (bool grew = true; grew;) {
        grew = false;
        for (const PdfWord& w : words) {
          if (std::fabs(w.top - top) > 0.5) continue;
          if (w.left > right - kTolerance && w.left - right < 0.6 * h) {
            right = w.right;
            grew = true;
          } else if (w.right < left + kTolerance && left - w.right < 0.6 * h) {
            left = w.left;
            grew = true;
          }
        }
      }
      if (!judged.insert({left, top}).second) continue;
      ++by.lines;
      ++by.judged;
      // Points over the line nearer its own net than any other, and points
      // nearer another net than its own (by that net), by more than the
      // tolerance; across and down, as a line between nets stacked one above
      // the other may cross it.
      int own = 0;
      std::map<int32_t, int> nearer;
      constexpr int kAcross = 24, kDown = 8, kPoints = kAcross * kDown;
      for (int i = 0; i < kPoints; ++i) {
        const double x = left + (right - left) * (i % kAcross + 0.5) / kAcross;
        const double y = top + h * (i / kAcross + 0.5) / kDown;
        const SheetNet* other = nullptr;
        for (const SheetNet& n : nets)
          if (n.plot != owner.first && (!other || ToRim(n, x, y) < ToRim(*other, x, y))) other = &n;
        const double apart = other ? ToRim(*other, x, y) - ToRim(*mine, x, y) : 1e9;
        if (apart > kTolerance) ++own;
        if (apart < -kTolerance) ++nearer[other->plot];
      }
      int foreign = 0;
      for (const auto& [plot, n] : nearer) foreign += n;
      if (2 * own > kPoints) ++by.own;
      if (2 * foreign <= kPoints) continue;
      // By the net most of those points are nearer.
      const auto most =
          std::max_element(nearer.begin(), nearer.end(),
                           [](const auto& a, const auto& b) { return a.second < b.second; });
      by.other[most->first].insert(by.other[most->first].end(), line.begin(), line.end());
    }
    // The statistics' lines without a word of their own count as well: the
    // text has at least as many lines as it holds.
    if (owner.second == PlotText::Statistics) {
      std::size_t held = 0;
      const std::string statistics = PrintedStatistics(owner.first);
      for (std::size_t at = 0; at < statistics.size();) {
        const std::size_t end = std::min(statistics.find_first_of("\r\n", at), statistics.size());
        if (!WordsOf(statistics.substr(at, end - at)).empty()) ++held;
        at = end + 1;
      }
      by.lines = std::max(by.lines, held);
    }
    // A legend has a line for each label, shared with another plot's or
    // not, and its title.
    if (owner.second == PlotText::Legend)
      by.lines = std::max(by.lines, LegendLabels(owner.first).size() + 1);
  }
  return where;
}

// What the page's message tells of each plot's texts: which stand where they
// overlap least, and which stand, clear or not, by another plot's net, by
// which and on which side of it.
struct Told {
  std::set<PlotsText> overlapping;
  std::map<PlotsText, std::pair<int32_t, std::string>> offGround;
};
Told WhatTheMessageTells(const std::string& message, const std::vector<SheetNet>& nets) {
  std::map<int32_t, std::string> captions;
  for (const SheetNet& n : nets) {
    std::string caption = hook::PlotWindowCaption(n.plot);
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    captions[n.plot] = caption;
  }
  const auto plotOf = [&captions](const std::string& text, std::size_t& length) {
    int32_t found = 0;
    length = 0;
    for (const auto& [plot, caption] : captions)
      if (text.rfind(caption, 0) == 0 && caption.size() > length) {
        found = plot;
        length = caption.size();
      }
    return found;
  };
  Told told;
  std::string heading;
  std::size_t at = 0;
  while (at <= message.size()) {
    const std::size_t end = std::min(message.find("\r\n", at), message.size());
    const std::string line = message.substr(at, end - at);
    at = end + 2;
    std::size_t length = 0;
    const int32_t plot = plotOf(line, length);
    if (plot == 0 || line.compare(length, 2, " (") != 0 || line.back() != ')') {
      heading = line;
      continue;
    }
    const std::string items = line.substr(length + 2, line.size() - length - 3);
    const bool offGround = heading.find("nearer another plot") != std::string::npos;
    const bool overlapping = heading.find("overlap least") != std::string::npos;
    // A line that names another plot parts its texts with "; ".
    const std::string separator = offGround || items.find("; ") != std::string::npos ? "; " : ", ";
    for (std::size_t from = 0; from <= items.size();) {
      const std::size_t to = std::min(items.find(separator, from), items.size());
      const std::string item = items.substr(from, to - from);
      from = to + separator.size();
      for (const auto& [text, name] : kTextNames) {
        if (item.rfind(name, 0) != 0) continue;
        if (overlapping) told.overlapping.insert({plot, text});
        if (item.size() <= std::string(name).size()) continue;
        std::string where = item.substr(std::string(name).size() + 1);
        for (const char* side : {"above", "below", "left of", "right of"}) {
          if (where.rfind(std::string(side) + " ", 0) != 0) continue;
          std::size_t used = 0;
          const int32_t by = plotOf(where.substr(std::string(side).size() + 1), used);
          EXPECT_EQ(where.size(), std::string(side).size() + 1 + used) << item;
          told.offGround[{plot, text}] = {by, side};
        }
        EXPECT_TRUE(told.offGround.count({plot, text})) << "\"" << item << "\" says where";
      }
    }
  }
  return told;
}

void PagesOfPlots::ExpectToldWhatIsSo(const PrintedPage& p) {
  const std::vector<std::string> overlaps = OverlapsOn(p.words, p.nets, p.paper);
  ASSERT_LE(boxes.shown.size(), 1u);
  const bool told = !boxes.shown.empty();
  const std::string text = told ? boxes.shown[0].text : "";
  const Told tells = WhatTheMessageTells(text, p.nets);
  // A description named as overlapping is named: the page does not name it
  // again for standing in a column.
  std::set<int32_t> overlapping;
  for (const PlotsText& t : tells.overlapping)
    if (t.second == PlotText::Description) overlapping.insert(t.first);
  const int columns = DescriptionColumns(p.words, overlapping);
  // The texts of the plots most of whose lines stand nearer another plot's
  // net than their own.
  const std::map<PlotsText, LinesBy> where = WhereLinesStand(p.words, p.nets);
  std::map<PlotsText, const LinesBy*> off;
  bool mayBeOff = false;
  for (const auto& [owner, by] : where) {
    if (by.ByAnother()) off[owner] = &by;
    mayBeOff = mayBeOff || by.MayBeByAnother();
  }
  std::string found;
  for (const std::string& o : overlaps) found += o + "; ";
  for (const auto& [owner, by] : off)
    found += NameOf(owner) + " by plot " + std::to_string(by->other.begin()->first) + "; ";
  if (!overlaps.empty() || columns > 0 || !off.empty()) {
    EXPECT_TRUE(told) << "over something or off its plot: " << found
                      << "\ndescriptions in a column: " << columns;
  } else if (told) {
    EXPECT_TRUE(mayBeOff) << text << "\nnothing over something or off its plot";
  }
  // Each text most of whose lines stand off its own plot is named where it
  // stands, whether it overlaps or not, and each text named as standing by
  // another plot stands there, most of its lines.
  for (const auto& [owner, by] : off)
    EXPECT_TRUE(tells.offGround.count(owner))
        << NameOf(owner) << " off its plot, unnamed: \"" << by->other.begin()->second.front()->text
        << "\" by plot " << by->other.begin()->first << ", " << by->Other() << " of its "
        << by->lines << " lines by other plots' nets\n"
        << text;
  for (const auto& [owner, named] : tells.offGround) {
    const auto it = where.find(owner);
    if (it == where.end()) continue;  // none of its words is known as its own
    const auto& [plot, side] = named;
    EXPECT_FALSE(it->second.ByOwn())
        << NameOf(owner) << " named by plot " << plot << ", but " << it->second.own << " of its "
        << it->second.lines << " lines stand by its own net\n"
        << text;
    const auto words = it->second.other.find(plot);
    const auto net = std::find_if(p.nets.begin(), p.nets.end(),
                                  [plot](const SheetNet& n) { return n.plot == plot; });
    if (words == it->second.other.end() || net == p.nets.end()) {
      ADD_FAILURE() << NameOf(owner) << " named by plot " << plot << ", no line of it there\n"
                    << text;
      continue;
    }
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const PdfWord* word : words->second) {
      left = std::min(left, word->left);
      top = std::min(top, word->top);
      right = std::max(right, word->right);
      bottom = std::max(bottom, word->bottom);
    }
    const double x = (left + right) / 2, y = (top + bottom) / 2;
    EXPECT_TRUE(side == "above"     ? y < net->y
                : side == "below"   ? y > net->y
                : side == "left of" ? x < net->x
                                    : x > net->x)
        << NameOf(owner) << " " << side << " plot " << plot;
  }
  // Each text named as overlapping has a word that meets another word, a
  // net or the paper's edge: of its own words and the words of its text
  // that no other text holds alone, those among its own words.
  const std::vector<OwnedWord> owned = OwnedWords(p.words, p.nets);
  for (const PlotsText& t : tells.overlapping) {
    SCOPED_TRACE(NameOf(t));
    PlotWindowTexts windowTexts;
    hook::PlotWindowTexts(t.first, windowTexts);
    std::vector<std::string> held;
    switch (t.second) {
      case PlotText::Count:
        held = CountWords(t.first);
        break;
      case PlotText::Fabric:
        held = WordsOf(windowTexts.fabric);
        break;
      case PlotText::Legend:
        held = OwnLegendLabels(p.nets, t.first);
        break;
      case PlotText::Statistics:
        held = WordsOf(PrintedStatistics(t.first));
        break;
      case PlotText::Description:
        held = WordsOf(windowTexts.description);
        break;
    }
    for (std::string& w : held) w = AsRead(w);
    // Where its own words stand, a line about them.
    std::optional<std::array<double, 4>> block;  // left, top, right, bottom
    for (const OwnedWord& w : owned) {
      if (w.owner != t) continue;
      const double h = w.word->bottom - w.word->top;
      const std::array<double, 4> about{w.word->left - h, w.word->top - h, w.word->right + h,
                                        w.word->bottom + h};
      if (!block) block = about;
      block =
          std::array<double, 4>{std::min((*block)[0], about[0]), std::min((*block)[1], about[1]),
                                std::max((*block)[2], about[2]), std::max((*block)[3], about[3])};
    }
    std::vector<const PdfWord*> its;
    for (const PdfWord& w : p.words) {
      if (std::find(held.begin(), held.end(), w.text) == held.end()) continue;
      const bool another = std::any_of(owned.begin(), owned.end(), [&](const OwnedWord& o) {
        return o.word == &w && o.owner != t;
      });
      const bool near = !block || (w.left < (*block)[2] && w.right > (*block)[0] &&
                                   w.top < (*block)[3] && w.bottom > (*block)[1]);
      if (!another && near) its.push_back(&w);
    }
    // Words no text owns alone (a label every plot's statistics hold) that
    // begin or go on a line of its words, a blank or so before or after one,
    // or begin the line above or below one of its lines.
    for (bool more = true; more;) {
      more = false;
      for (const PdfWord& w : p.words) {
        if (std::find(its.begin(), its.end(), &w) != its.end() ||
            std::find(held.begin(), held.end(), w.text) == held.end() ||
            std::any_of(owned.begin(), owned.end(),
                        [&](const OwnedWord& o) { return o.word == &w; }))
          continue;
        const bool onItsLine = std::any_of(its.begin(), its.end(), [&w](const PdfWord* o) {
          const double h = o->bottom - o->top;
          const bool level = std::fabs(o->top - w.top) < kTolerance &&
                             std::max(o->left - w.right, w.left - o->right) < h;
          const bool nextLine = std::fabs(o->left - w.left) < kTolerance &&
                                std::fabs(o->top - w.top) > kTolerance &&
                                std::fabs(o->top - w.top) < 1.5 * h;
          return level || nextLine;
        });
        if (onItsLine) {
          its.push_back(&w);
          more = true;
        }
      }
    }
    if (its.empty()) continue;
    const std::vector<std::string> counts = CountWords(t.first);
    const bool meets = std::any_of(its.begin(), its.end(), [&](const PdfWord* w) {
      if (w->left < p.paper.left() - kTolerance || w->right > p.paper.right() + kTolerance ||
          w->top < p.paper.top() - kTolerance || w->bottom > p.paper.bottom() + kTolerance)
        return true;
      for (const SheetNet& n : p.nets)
        if (OnNet(n, *w) && !(t.second == PlotText::Count && n.plot == t.first)) return true;
      return std::any_of(p.words.begin(), p.words.end(),
                         [w](const PdfWord& o) { return &o != w && WordsMeet(o, *w); });
    });
    EXPECT_TRUE(meets) << NameOf(t) << " named as overlapping meets nothing\n" << text;
  }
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

// The height pdftotext gives a word for each point of its font's size: that
// of a net's count, which is never made smaller, over its font's size (the
// printer fonts are of one family). A word of another text that reads as the
// count is printed no larger.
double HeightPerPoint(const std::vector<PdfWord>& words, const std::vector<SheetNet>& nets) {
  const FontTable& fonts = App().settings.gFonts;
  double most = 0;
  for (const SheetNet& n : nets) {
    const bool rose = App().plots.gPlotData(n.plot).PlotType == PlotType::kRose;
    const std::string count = CountWords(n.plot).back();
    for (const PdfWord& w : words)
      if (w.text == count) most = std::max(most, (w.bottom - w.top) / fonts[rose ? 6 : 5].size);
  }
  if (most > 0) return most;
  ADD_FAILURE() << "no count printed";
  return 1;
}

// The texts of each plot stand apart from one another: half a line where one
// stands above the other, a gutter of two ems of the larger font where they
// stand side by side, of the other text's font beside the count, a short
// label; beside another plot's text the same gutter, so that no line reads on
// into a neighbour's (texts the message names as overlapping aside).
void ExpectEachPlotsTextsApart(const std::vector<PdfWord>& words, const std::vector<SheetNet>& nets,
                               const std::string& message) {
  const Told told = WhatTheMessageTells(message, nets);
  const std::vector<OwnedWord> owned = OwnedWords(words, nets);
  // An em (the font's size) as a share of a word's height.
  const double em = 1 / HeightPerPoint(words, nets);
  for (std::size_t i = 0; i < owned.size(); ++i)
    for (std::size_t j = i + 1; j < owned.size(); ++j) {
      const OwnedWord& a = owned[i];
      const OwnedWord& b = owned[j];
      const bool neighbours = a.owner.first != b.owner.first;
      if ((!neighbours && a.owner.second == b.owner.second) || told.overlapping.count(a.owner) ||
          told.overlapping.count(b.owner))
        continue;
      const PdfWord& u = *a.word;
      const PdfWord& v = *b.word;
      const double across = std::min(u.right, v.right) - std::max(u.left, v.left);
      const double down = std::min(u.bottom, v.bottom) - std::max(u.top, v.top);
      const double h = std::max(u.bottom - u.top, v.bottom - v.top);
      const double gutterH = a.owner.second == PlotText::Count   ? v.bottom - v.top
                             : b.owner.second == PlotText::Count ? u.bottom - u.top
                                                                 : h;
      const std::string pair = "\"" + u.text + "\" of " + NameOf(a.owner) + " and \"" + v.text +
                               "\" of " + NameOf(b.owner);
      if (across > kTolerance) {
        if (!neighbours) {
          EXPECT_GE(-down, h / 2 - kTolerance) << pair << " one above the other";
        }
      } else if (down > kTolerance) {
        EXPECT_GE(-across, 2 * em * gutterH - kTolerance) << pair << " side by side";
      }
    }
}

void PagesOfPlots::ExpectToldAndApart(const PageCase& c, const QTemporaryDir& dir,
                                      const QString& name) {
  SCOPED_TRACE(NameOf(c));
  const PrintedPage p = PrintPage(c, dir, name);
  ASSERT_TRUE(p.printed);
  ExpectToldWhatIsSo(p);
  ExpectEachPlotsTextsApart(p.words, p.nets, Message());
}

// Each plot's fabric name reads as its title: no other net is the nearest
// one straight below it, unless it stands level with its own net, beside it
// (fabric names the message names aside).
void ExpectFabricNamesTitleTheirNets(const std::vector<PdfWord>& words,
                                     const std::vector<SheetNet>& nets,
                                     const std::string& message) {
  const Told told = WhatTheMessageTells(message, nets);
  std::map<int32_t, std::array<double, 4>> fabric;  // left, top, right, bottom
  for (const OwnedWord& w : OwnedWords(words, nets)) {
    if (w.owner.second != PlotText::Fabric) continue;
    const auto [it, fresh] = fabric.try_emplace(
        w.owner.first,
        std::array<double, 4>{w.word->left, w.word->top, w.word->right, w.word->bottom});
    auto& [left, top, right, bottom] = it->second;
    left = std::min(left, w.word->left);
    top = std::min(top, w.word->top);
    right = std::max(right, w.word->right);
    bottom = std::max(bottom, w.word->bottom);
  }
  for (const auto& [plot, box] : fabric) {
    if (told.overlapping.count({plot, PlotText::Fabric}) ||
        told.offGround.count({plot, PlotText::Fabric}))
      continue;
    const auto& [left, top, right, bottom] = box;
    const auto own = std::find_if(nets.begin(), nets.end(),
                                  [plot](const SheetNet& n) { return n.plot == plot; });
    ASSERT_NE(own, nets.end());
    if (bottom > own->y - own->r && top < own->y + own->r) continue;
    const SheetNet* below = nullptr;
    for (const SheetNet& n : nets)
      if (left < n.x + n.r && right > n.x - n.r && n.y - n.r >= bottom - kTolerance &&
          (!below || n.y - n.r < below->y - below->r))
        below = &n;
    if (below) {
      EXPECT_EQ(below->plot, plot)
          << "the fabric name of plot " << plot << " stands over the net of plot " << below->plot;
    }
  }
}

// Whether a word of a statistics line separates its label from its value.
bool LabelsEnd(const std::string& word) {
  return !word.empty() && (word.back() == '=' || word.back() == ':');
}

// A line of a plot's statistics: its words (cut at blanks and tabs), the
// blanks and tabs before each, and whether it begins a unit of the text that
// no column cuts: a line with its value and the lines that go on from it (a
// variance under its mean, a note in brackets), a table of tabbed rows with
// its header, a heading ending in a colon with what it heads, a rule with the
// line under it; a line after a blank line begins one.
struct StatisticsLine {
  std::vector<std::string> words;
  std::vector<int> blanks, tabs;
  bool unit = false;
};

std::vector<StatisticsLine> StatisticsLines(int32_t plot) {
  const std::string statistics = AsRead(PrintedStatistics(plot));
  std::vector<StatisticsLine> lines;
  bool blank = true;
  std::string before;  // the line before, as written
  std::size_t at = 0;
  while (at < statistics.size()) {
    std::size_t end = std::min(statistics.find_first_of("\r\n", at), statistics.size());
    const std::string text = statistics.substr(at, end - at);
    if (end + 1 < statistics.size() && statistics[end] == '\r' && statistics[end + 1] == '\n')
      ++end;
    at = end + 1;
    StatisticsLine line;
    int blanks = 0, tabs = 0;
    std::string word;
    for (const char ch : text + " ") {
      if (ch != ' ' && ch != '\t') {
        word += ch;
        continue;
      }
      if (!word.empty()) {
        line.words.push_back(word);
        line.blanks.push_back(blanks);
        line.tabs.push_back(tabs);
        word.clear();
        blanks = tabs = 0;
      }
      ++(ch == '\t' ? tabs : blanks);
    }
    if (line.words.empty()) {
      blank = blank || text.empty();
      continue;
    }
    const auto isRule = [](const std::string& t) {
      return t.size() > 1 && t.find_first_not_of('_') == std::string::npos;
    };
    const bool tabbed = text.find('\t') != std::string::npos;
    const bool goesOn = text.front() == ' ' || text.front() == '\t' || text.front() == '(' ||
                        text.front() == '[' || isRule(before) || before.back() == ':' ||
                        (tabbed && before.find('\t') != std::string::npos);
    line.unit = lines.empty() || blank || isRule(text) || !goesOn;
    lines.push_back(std::move(line));
    blank = false;
    before = text;
  }
  return lines;
}

// A line of a plot's statistics as the page prints it: the words of each
// piece it stands in, and where its first and its last piece begin.
struct LineRead {
  std::vector<std::size_t> pieces;
  double left = 0, top = 0, lastTop = 0, height = 0;
};

// Every reading of a line whole: its words one after another, each the next
// on its line its blanks or so on (a tab stop or so after a tab), or the
// first of the next line under the first of the piece before.
std::vector<LineRead> ReadingsOf(const std::vector<PdfWord>& words, const StatisticsLine& line) {
  constexpr double kLevel = 0.5;  // points
  // A blank, and a tab's move on to the next stop of eight average
  // characters, at most.
  constexpr double kBlank = 0.4, kTabStop = 4;  // word heights
  std::vector<LineRead> readings;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].text != line.words[0]) continue;
    LineRead read{{1}, words[i].left, words[i].top, words[i].top, words[i].bottom - words[i].top};
    const PdfWord* last = &words[i];
    const PdfWord* first = &words[i];
    for (std::size_t k = 1; k < line.words.size() && last; ++k) {
      const double h = last->bottom - last->top;
      const double gap = std::max(1.0, kBlank * line.blanks[k] + kTabStop * line.tabs[k]) * h;
      const PdfWord* next = nullptr;
      for (const PdfWord& w : words)
        if (w.text == line.words[k] && std::fabs(w.top - last->top) <= kLevel &&
            w.left >= last->right - kTolerance && w.left - last->right < gap)
          next = &w;
      if (next) {
        ++read.pieces.back();
      } else {
        for (const PdfWord& w : words)
          if (w.text == line.words[k] && std::fabs(w.left - first->left) <= kTolerance &&
              w.top > last->top + h / 2 && w.top < last->top + 2 * h)
            next = first = &w;
        if (next) {
          read.pieces.push_back(1);
          read.lastTop = next->top;
        }
      }
      last = next;
    }
    if (last) readings.push_back(read);
  }
  return readings;
}

// Every line of each plot's statistics stands whole, in one line of the
// page, or cut only between words of its label into pieces of three words or
// more, its label's last word with its value (statistics the message names
// as overlapping aside, whose words may run into others).
void ExpectStatisticsLinesWhole(const std::vector<PdfWord>& words,
                                const std::vector<SheetNet>& nets, const std::string& message) {
  const Told told = WhatTheMessageTells(message, nets);
  for (const SheetNet& n : nets) {
    if (told.overlapping.count({n.plot, PlotText::Statistics})) continue;
    for (const StatisticsLine& statisticsLine : StatisticsLines(n.plot)) {
      const std::vector<std::string>& line = statisticsLine.words;
      std::string text;
      for (const std::string& w : line) text += w + " ";
      const std::vector<LineRead> readings = ReadingsOf(words, statisticsLine);
      ASSERT_FALSE(readings.empty()) << "plot " << n.plot << ": \"" << text << "\" not read whole";
      const LineRead& best = *std::min_element(
          readings.begin(), readings.end(),
          [](const LineRead& a, const LineRead& b) { return a.pieces.size() < b.pieces.size(); });
      if (best.pieces.size() == 1) continue;
      std::size_t k = 0;
      for (const std::size_t piece : best.pieces) {
        std::size_t named = 0;
        for (std::size_t m = k; m < k + piece; ++m)
          if (std::any_of(line[m].begin(), line[m].end(),
                          [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); }))
            ++named;
        EXPECT_GE(named, 3u) << "plot " << n.plot << ": \"" << text << "\" cut";
        k += piece;
        if (k < line.size()) {
          EXPECT_FALSE(LabelsEnd(line[k - 1]) || LabelsEnd(line[k]) || line[k] == "=")
              << "plot " << n.plot << ": \"" << text << "\" cut at its value";
        }
      }
    }
  }
}

// Each unit of each plot's statistics stands in one column, each line of it
// the next below the one before, so that a table stands with its header and
// rows, a ratio with its values and a mean with its variance; a further
// column side by side begins only with a unit (statistics the message names
// as overlapping aside). Returns how many units begin another column.
int ExpectUnitsInOneColumn(const std::vector<PdfWord>& words, const std::vector<SheetNet>& nets,
                           const std::string& message) {
  const Told told = WhatTheMessageTells(message, nets);
  int columns = 0;
  for (const SheetNet& n : nets) {
    if (told.overlapping.count({n.plot, PlotText::Statistics})) continue;
    const std::vector<StatisticsLine> lines = StatisticsLines(n.plot);
    std::vector<std::vector<LineRead>> readings;
    for (const StatisticsLine& line : lines) readings.push_back(ReadingsOf(words, line));
    // The next line of a column stands a line below the last piece of the
    // line before; the first of another column does not.
    const auto below = [](const LineRead& r, const LineRead& before) {
      return r.top > before.lastTop + before.height / 2 &&
             r.top < before.lastTop + 1.5 * before.height;
    };
    std::optional<LineRead> before;
    std::string beforeText;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const StatisticsLine& line = lines[i];
      std::string text;
      for (const std::string& w : line.words) text += w + " ";
      if (readings[i].empty()) {
        ADD_FAILURE() << "plot " << n.plot << ": \"" << text << "\" not read whole";
        before.reset();
        continue;
      }
      // Of the readings of a line that other plots' statistics may print
      // too (a table's header): the one that reads on furthest, under the
      // line before and with the next lines of its unit one under the other
      // (a header with its own rows, not another plot's header that happens
      // to stand under the line before); the nearest the line before.
      const auto followers = [&](const LineRead& r) {
        int count = 0;
        const LineRead* at = &r;
        for (std::size_t k = i + 1; k < lines.size() && !lines[k].unit; ++k) {
          const auto next = std::find_if(readings[k].begin(), readings[k].end(),
                                         [&](const LineRead& x) { return below(x, *at); });
          if (next == readings[k].end()) break;
          at = &*next;
          ++count;
        }
        return count;
      };
      const auto rank = [&](const LineRead& r) {
        return -(followers(r) + (before && below(r, *before) ? 1 : 0));
      };
      const auto distance = [&before](const LineRead& r) {
        return before ? std::hypot(r.left - before->left, r.top - before->lastTop) : 0.0;
      };
      const LineRead* read = &readings[i].front();
      for (const LineRead& r : readings[i])
        if (rank(r) < rank(*read) || (rank(r) == rank(*read) && distance(r) < distance(*read)))
          read = &r;
      if (before && !line.unit) {
        EXPECT_TRUE(below(*read, *before)) << "plot " << n.plot << ": \"" << text
                                           << "\" not under \"" << beforeText << "\" in its unit";
      } else if (before && !below(*read, *before)) {
        ++columns;
      }
      before = *read;
      beforeText = text;
    }
  }
  return columns;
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
      {3, kA4, kUpright, Texts::Lines},
      {3, kLetter, kUpright, Texts::Own, true, {}, true},
      {4, kLetter, kUpright, Texts::Lines},
      {5, kA4, kLying, Texts::Descriptions},
      {5, kA4, kUpright, Texts::FabricNames},
      {5, kLetter, kUpright, Texts::FabricNames},
      {5, kLetter, kLying, Texts::FabricNames},
      {6, kA4, kLying, Texts::None},
      {6, kA4, kUpright, Texts::Descriptions},
      {6, kA4, kLying, Texts::Descriptions},
      {6, kA4, kLying, Texts::FabricNames},
      {6, kA4, kUpright, Texts::FabricNames},
      {6, kLetter, kUpright, Texts::FabricNames},
      {6, kLetter, kLying, Texts::FabricNames},
      {6, kA4, kUpright, Texts::Lines},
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
    if (c.advanced) SwitchNetsStatistics();
    const PrintedPage p = PrintPage(c, dir, "page" + QString::number(++page));
    if (c.advanced) SwitchNetsStatistics();
    ASSERT_TRUE(p.printed);
    ASSERT_EQ(p.nets.size(), static_cast<std::size_t>(c.plots));
    ExpectToldWhatIsSo(p);
    const std::string message = Message();
    ExpectEachPlotsTextsApart(p.words, p.nets, message);
    ExpectStatisticsLinesWhole(p.words, p.nets, message);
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

void PagesOfPlots::ExpectFieldPagesRight(int plots, Texts texts, const QString& name,
                                         const std::function<void(const PrintedPage&)>& more) {
  ASSERT_NO_FATAL_FAILURE(StartWith(kFieldFiles, plots));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  GiveTexts(texts);
  int page = 0;
  for (const PageCase& c : OnEachSheet(plots, texts)) {
    SCOPED_TRACE(NameOf(c));
    const PrintedPage p = PrintPage(c, dir, name + QString::number(++page));
    ASSERT_TRUE(p.printed);
    ExpectToldWhatIsSo(p);
    ExpectEachPlotsTextsApart(p.words, p.nets, Message());
    ExpectStatisticsLinesWhole(p.words, p.nets, Message());
    if (more) more(p);
  }
}

// Another user's five files, each described in 30 words: a net of points
// classified by type, one in ranges of their number, a rose, plain points and
// contours, on each sheet. Every text stands clear where a word of it meets
// nothing, even a little nearer another plot; no description stands in a
// column of one or two words a line; the user is told only of what overlaps.
TEST_F(PagesOfPlots, ADescribedPageOfFivePlotsSaysOnlyWhatOverlaps) {
  ExpectFieldPagesRight(5, Texts::Descriptions, "field",
                        [](const PrintedPage& p) { EXPECT_EQ(DescriptionColumns(p.words), 0); });
}

// The words of a plot's own description where the page prints them.
std::vector<PdfWord> DescriptionWordsOf(const std::vector<PdfWord>& words, int32_t plot) {
  const std::string mark = std::to_string(plot);
  std::vector<PdfWord> own;
  for (const PdfWord& w : words) {
    std::string word = w.text;
    if (!word.empty() && word.back() == ',') word.pop_back();
    if (DescriptionWord(w.text) && word.ends_with(mark) &&
        word.find_last_not_of("0123456789") + 1 == word.size() - mark.size())
      own.push_back(w);
  }
  return own;
}

// Three plots, a rose among them, each described in ten short lines as the
// user typed them: the rose's description stands in those lines as a net's
// does, one printed line to each typed line, and the page names a
// description as standing in a column only where its printed lines are one
// or two words each. On each sheet, upright and lying.
TEST_F(PagesOfPlots, ARoseDescriptionTypedInShortLinesStandsInThem) {
  ASSERT_NO_FATAL_FAILURE(StartWith(kFieldFiles, 3));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  constexpr int32_t kRose = 3;
  ASSERT_EQ(App().plots.gPlotData(kRose).PlotType, PlotType::kRose);
  GiveTexts(Texts::ShortLines);
  PlotWindowTexts typed;
  ASSERT_TRUE(hook::PlotWindowTexts(kRose, typed));
  std::multiset<WordLine> lines;
  const std::string& text = typed.description;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.insert(WordsOf(text.substr(at, end - at)));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 10u);
  int page = 0;
  for (const PageCase& c : OnEachSheet(3, Texts::ShortLines)) {
    SCOPED_TRACE(NameOf(c));
    const PrintedPage p = PrintPage(c, dir, "lines" + QString::number(++page));
    ASSERT_TRUE(p.printed);
    ExpectToldWhatIsSo(p);
    const std::string message = Message();
    ExpectEachPlotsTextsApart(p.words, p.nets, message);
    if (WhatTheMessageTells(message, p.nets).overlapping.count({kRose, PlotText::Description}))
      continue;
    std::multiset<WordLine> printed;
    for (const LineOnSheet& line : DescriptionLines(DescriptionWordsOf(p.words, kRose)))
      printed.insert(line.words);
    EXPECT_EQ(printed, lines) << message;
  }
}

// A survey's plots, each window with a description and a fabric name of its
// own: one, two, six (a rose, contours, faults and their P and T axes among
// them) and ten plots laid out by Add All on A4 and Letter, upright and
// lying, and the six placed by hand, five small nets in a row and a large
// one, or about a large one. Each text stands nearer its own net than any
// other, or the page's message names it and says by which plot it stands;
// the texts of a plot stand apart; each statistics line stands whole.
TEST_F(PagesOfPlots, EachTextStandsByItsOwnPlotApartFromItsOthersOrThePageSaysWhere) {
  ASSERT_FALSE(Pdftotext().isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
  Start();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  OpenFrom(kSurveyFiles);
  struct Pages {
    int files, plots;
  };
  int page = 0;
  for (const Pages& pages : {Pages{1, 1}, Pages{2, 2}, Pages{5, 6}, Pages{9, 10}}) {
    while (Opened() < pages.files) OpenNext();
    ASSERT_EQ(PlotWindows().size(), static_cast<std::size_t>(pages.plots));
    GiveTexts(Texts::Own);
    std::vector<PageCase> cases = OnEachSheet(pages.plots, Texts::Own);
    if (pages.plots == 6) {
      cases.push_back({6,
                       QPageSize::A4,
                       QPageLayout::Landscape,
                       Texts::Own,
                       false,
                       {{"4", {"3", "3"}},
                        {"4", {"8.5", "3"}},
                        {"4", {"14", "3"}},
                        {"4", {"19.5", "3"}},
                        {"4", {"25", "3"}},
                        {"9", {"9", "12.5"}}}});
      cases.push_back({6,
                       QPageSize::A4,
                       QPageLayout::Portrait,
                       Texts::Own,
                       false,
                       {{"9", {"6", "7"}},
                        {"4", {"15.5", "3"}},
                        {"4", {"15.5", "9.5"}},
                        {"4", {"4", "17"}},
                        {"4", {"12", "17"}},
                        {"4", {"6", "24"}}}});
    }
    for (const PageCase& c : cases) {
      SCOPED_TRACE(NameOf(c));
      const PrintedPage p = PrintPage(c, dir, "survey" + QString::number(++page));
      ASSERT_TRUE(p.printed);
      ASSERT_EQ(p.nets.size(), static_cast<std::size_t>(c.plots));
      ExpectToldWhatIsSo(p);
      const std::string message = Message();
      ExpectEachPlotsTextsApart(p.words, p.nets, message);
      ExpectStatisticsLinesWhole(p.words, p.nets, message);
      ExpectFabricNamesTitleTheirNets(p.words, p.nets, message);
    }
  }
}

// A survey's seven plots with their advanced statistics, laid out by Add All
// on each sheet, upright and lying, and placed by hand, a small net beside a
// large one: every text the page's message lists is listed for what the
// page shows. A text named as overlapping has a word that meets another
// word, a net or the paper's edge; one named as standing by another plot's
// net stands there, most of its lines, whether it overlaps or not; and every
// text most of whose lines stand by another plot's net is named so. Then ten
// plots upright.
TEST_F(PagesOfPlots, EveryTextTheMessageListsIsListedForWhatThePageShows) {
  ASSERT_NO_FATAL_FAILURE(StartWithSurvey(6, 7));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::vector<PageCase> cases = OnEachSheet(7, Texts::None, true);
  cases.push_back({6,
                   QPageSize::A4,
                   QPageLayout::Landscape,
                   Texts::None,
                   false,
                   {{"9", {"6", "9"}},
                    {"3", {"12.5", "7.5"}},
                    {"4", {"16", "3"}},
                    {"4", {"21.5", "3"}},
                    {"4", {"16", "14"}},
                    {"4", {"21.5", "14"}}},
                   true});
  int page = 0;
  for (const PageCase& c : cases) {
    SCOPED_TRACE(NameOf(c));
    // The statistics the checks read are those printed.
    SwitchNetsStatistics();
    const PrintedPage p = PrintPage(c, dir, "listed" + QString::number(++page));
    EXPECT_TRUE(p.printed);
    EXPECT_EQ(p.nets.size(), static_cast<std::size_t>(c.plots));
    if (p.printed) {
      ExpectToldWhatIsSo(p);
      const std::string message = Message();
      ExpectEachPlotsTextsApart(p.words, p.nets, message);
    }
    SwitchNetsStatistics();
  }
  // Ten plots upright: statistics that found no clear room stand by another
  // plot's legend, apart from its symbols and labels though within the box
  // about them; they meet nothing and are not named as overlapping.
  while (Opened() < 9) OpenNext();
  ASSERT_EQ(PlotWindows().size(), 10u);
  SwitchNetsStatistics();
  for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
    const PageCase c{10, paper, QPageLayout::Portrait, Texts::None, false, {}, true};
    SCOPED_TRACE(NameOf(c));
    const PrintedPage p = PrintPage(c, dir, "listed" + QString::number(++page));
    ASSERT_TRUE(p.printed);
    ExpectToldWhatIsSo(p);
  }
}

// Crowded pages of a survey's nine plots with advanced statistics and
// descriptions typed in short lines, A4 and Letter lying, and its ten plots
// on A4 upright: a text with no clear room by its net stands where it meets a
// word of another text, a net or the paper's edge, and is named so, or apart
// from its own plot's texts, half a line above and below and two ems beside;
// never closer to them unnamed, nor named where it only touches them.
TEST_F(PagesOfPlots, ATextWithoutClearRoomStandsApartFromItsOwnPlotsTextsOrIsNamed) {
  ASSERT_NO_FATAL_FAILURE(StartWithSurvey(8, 9));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  GiveTexts(Texts::Lines);
  SwitchNetsStatistics();
  int page = 0;
  std::vector<PageCase> cases;
  for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter})
    cases.push_back({9, paper, QPageLayout::Landscape, Texts::Lines, false, {}, true});
  cases.push_back({10, QPageSize::A4, QPageLayout::Portrait, Texts::Lines, false, {}, true});
  for (const PageCase& c : cases) {
    if (c.plots == 10) {
      SwitchNetsStatistics();
      OpenNext();
      ASSERT_EQ(PlotWindows().size(), 10u);
      GiveTexts(Texts::Lines);
      SwitchNetsStatistics();
    }
    ExpectToldAndApart(c, dir, "crowded" + QString::number(++page));
  }
}

// Five plots with advanced statistics, each described in ten lines of three
// words, A4 lying: the descriptions stand in those lines, a few of them cut
// in two where a column is narrow. Most of their printed lines hold three
// words, so the page does not name them as standing in a column of one or
// two words a line.
TEST_F(PagesOfPlots, ADescriptionWithAFewLinesCutIsNoColumnOfOneOrTwoWords) {
  ASSERT_NO_FATAL_FAILURE(StartWith(kFiles, 5));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  GiveTexts(Texts::ShortLines);
  SwitchNetsStatistics();
  ExpectToldAndApart({5, QPageSize::A4, QPageLayout::Landscape, Texts::ShortLines, false, {}, true},
                     dir, "cut");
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
  // At most three steps smaller (a tenth each) for either: the gutter of two
  // ems between them takes room they shared before.
  constexpr double kLeast = 0.7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation == QPageLayout::Portrait ? "upright" : "lying");
    const PrintedPage p = PrintPage({5, QPageSize::A4, c.orientation, Texts::None}, dir,
                                    c.orientation == QPageLayout::Portrait ? "upright" : "lying");
    ASSERT_TRUE(p.printed);
    EXPECT_TRUE(boxes.shown.empty()) << Message();
    const auto net = std::find_if(p.nets.begin(), p.nets.end(),
                                  [&c](const SheetNet& n) { return n.plot == c.plot; });
    ASSERT_NE(net, p.nets.end());
    // Each word of a text right of the net, at least `kLeast` of its full
    // size; the text's top and bottom on the sheet, and its smallest word.
    const auto standsRight = [&](const std::vector<std::string>& texts) {
      double top = 1e9, bottom = -1e9, smallest = 1e9;
      for (const std::string& text : texts) {
        const auto at = std::find_if(p.words.begin(), p.words.end(),
                                     [&text](const PdfWord& w) { return w.text == text; });
        if (at == p.words.end()) {
          ADD_FAILURE() << "\"" << text << "\" not printed";
          continue;
        }
        EXPECT_GT(at->left, net->x + net->r) << text;
        EXPECT_GE(at->bottom - at->top, kLeast * full - kTolerance) << text;
        top = std::min(top, at->top);
        bottom = std::max(bottom, at->bottom);
        smallest = std::min(smallest, at->bottom - at->top);
      }
      return std::array<double, 3>{top, bottom, smallest};
    };
    const std::vector<std::string> legend = OwnLegendLabels(p.nets, c.plot);
    ASSERT_GE(legend.size(), 3u);
    const auto [top, bottom, legendSize] = standsRight(legend);
    EXPECT_LT(std::fabs((top + bottom) / 2 - net->y), net->r) << "the legend level with its net";
    const std::vector<std::string> statistics = OwnStatisticsWords(p.nets, p.words, c.plot);
    ASSERT_GE(statistics.size(), 3u);
    // The legend is not made small for the statistics: no smaller than they.
    EXPECT_GE(legendSize, standsRight(statistics)[2] - kTolerance);
  }
}

// One plot of 253 planes classified by type, described in 30 words and with
// a fabric name, on each sheet by Add All: where its texts stand side by side
// (the statistics, the description, the legend, the fabric name), a gutter of
// two ems of the larger font parts them, so that no line of one reads on into
// the other.
TEST_F(PagesOfPlots, TheTextsOfAPlotSideBySideKeepAGutterOfTwoEms) {
  ExpectFieldPagesRight(1, Texts::Own, "gutter");
}

// Five plots with advanced statistics by Add All: each plot's statistics
// stand whole, each of their units in one column, the table's header with its
// rows and each ratio with its values; where they stand in columns side by
// side, a column begins only with a unit.
TEST_F(PagesOfPlots, TheAdvancedStatisticsStandInColumnsOnlyBetweenTheirUnits) {
  ASSERT_FALSE(Pdftotext().isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
  Start();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const PageCase cases[] = {
      {5, QPageSize::A4, QPageLayout::Landscape, Texts::None, false, {}, true},
      {5, QPageSize::A4, QPageLayout::Portrait, Texts::None, false, {}, true},
      {5, QPageSize::Letter, QPageLayout::Landscape, Texts::Descriptions, false, {}, true},
      {5, QPageSize::A4, QPageLayout::Landscape, Texts::Own, false, {}, true},
  };
  while (Opened() < 5) OpenNext();
  SwitchNetsStatistics();
  int page = 0;
  int besideOthers = 0;
  for (const PageCase& c : cases) {
    SCOPED_TRACE(NameOf(c));
    GiveTexts(c.texts);
    const PrintedPage p = PrintPage(c, dir, "units" + QString::number(++page));
    ASSERT_TRUE(p.printed);
    ExpectToldWhatIsSo(p);
    ExpectStatisticsLinesWhole(p.words, p.nets, Message());
    besideOthers += ExpectUnitsInOneColumn(p.words, p.nets, Message());
  }
  // Some statistics stand in columns side by side.
  EXPECT_GT(besideOthers, 0);
}

// A plot alone with advanced statistics on an upright sheet: no text is
// printed smaller than the largest size at which a layout meeting every rule
// stands on the page. One block of its statistics beside or below the net
// holds them only at about half their size; columns side by side, each
// unit whole, hold them at most three steps smaller, lines whole and apart
// from the other texts.
TEST_F(PagesOfPlots, APlotAloneKeepsTheSizeAClearLayoutGivesIt) {
  ASSERT_FALSE(Pdftotext().isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh test";
  Start();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  OpenNext();
  SwitchNetsStatistics();
  int page = 0;
  for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
    const PageCase c{1, paper, QPageLayout::Portrait, Texts::None, false, {}, true};
    SCOPED_TRACE(NameOf(c));
    const PrintedPage p = PrintPage(c, dir, "alone" + QString::number(++page));
    ASSERT_TRUE(p.printed);
    EXPECT_TRUE(boxes.shown.empty()) << Message();
    ExpectEachPlotsTextsApart(p.words, p.nets, "");
    ExpectStatisticsLinesWhole(p.words, p.nets, "");
    EXPECT_GT(ExpectUnitsInOneColumn(p.words, p.nets, ""), 0);
    const auto at = std::find_if(p.words.begin(), p.words.end(),
                                 [](const PdfWord& w) { return w.text == "Eigenvectors"; });
    ASSERT_NE(at, p.words.end());
    const double size = (at->bottom - at->top) / HeightPerPoint(p.words, p.nets);
    EXPECT_GE(size, 0.729 * App().settings.gFonts[5].size - kTolerance);
  }
}

}  // namespace
}  // namespace tv
