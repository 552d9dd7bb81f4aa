#pragma once
// Plots opened from text files described in the data-format dialog, as the
// user describes them, and what a test reads of their points.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "SavedPlots.h"
#include "data/DataKinds.h"
#include "data/FormatDialogModel.h"
#include "data/OpenPlot.h"
#include "data/TextLoader.h"
#include "geometry/Numbers.h"
#include "shell/PlotModes.h"

namespace tv::testing {

// How the data of a file are described in the data-format dialog.
struct Format {
  int16_t conventions = 1;
  PrimaryDataType primary = PrimaryDataType::kPlanes;
  SecondaryDataType secondary = SecondaryDataType::kNone;
  bool number = false, text = false, line = false;
  bool headings = false;
  DataType plotAs{};          // the data type to plot as; none: as the primary data are
  bool primaryShown = false;  // a plot of secondary data shows its primary data
  // "Apply to Secondary Data" as the type is chosen; none: as the dialog has it.
  std::optional<bool> applySecondary{};
};

// The format with "Apply to Secondary Data" ticked or cleared.
inline Format Applied(Format f, bool secondary) {
  f.applySecondary = secondary;
  return f;
}

// One valid point as the plot holds it.
struct Point {
  int32_t dip, az, secDip, secAz, lineDip, lineAz;
  std::string number, text;
  bool operator==(const Point&) const = default;
};
inline void PrintTo(const Point& p, std::ostream* out) {
  *out << p.dip << "/" << p.az << " sec " << p.secDip << "/" << p.secAz << " line " << p.lineDip
       << "/" << p.lineAz << " [" << p.number << "] [" << p.text << "]";
}

// Plots opened as a user opens them: the data-format dialog answered with a
// description.
class DescribedPlotsTest : public PlotsTest {
 protected:
  // Opens `path` as a new plot, described as `f` in the dialog; the plot.
  int32_t Open(const std::string& path, const Format& f) {
    Describe(f);
    const int32_t plot = NewPlot();
    App().plots.gPlotData(plot).FilePath = path;
    EXPECT_EQ(LoadTextFile(OpenMode::kFile, path), OpenResult::kOpened) << path;
    const PlotRecord& r = App().plots.gPlotData(plot);
    EXPECT_EQ(r.PrimaryDataType, f.primary);
    EXPECT_EQ(r.SecondaryDataType, f.secondary);
    EXPECT_EQ(r.NumericAppended != 0, f.number);
    EXPECT_EQ(r.NonNumericAppended != 0, f.text);
    EXPECT_EQ(r.LineAppended != 0, f.line);
    EXPECT_EQ(App().settings.Conventions, f.conventions);
    // Which set a plot of two shows is the dialog's; the test decides it.
    if (f.secondary != SecondaryDataType::kNone && (r.UseSecondary != 0) == f.primaryShown)
      ToggleSecondaryData();
    return plot;
  }

  // The data-format dialog, when it next shows, is answered with `f`.
  void Describe(const Format& f) {
    // The dialog starts from the conventions and the kinds of data last used.
    Settings& s = App().settings;
    s.Conventions = f.conventions;
    s.gPrimaryDataType = f.primary;
    s.gSecondaryDataType = f.secondary;
    s.gFileNumericAppended = f.number;
    s.gFileNonNumericAppended = f.text;
    s.gFileLineAppended = f.line;
    runner.scripts.push_back([f](ModalDialog& d) {
      auto& dialog = static_cast<FileFormatModel&>(d);
      dialog.ClickTab(kDataFormatsPage);
      dialog.ClickCheck(Chk::TableHeadings, 0, f.headings);
      dialog.ClickOption(Opt::Primary, Code(f.primary));
      dialog.ClickCheck(Chk::SecondaryData, 0, f.secondary != SecondaryDataType::kNone);
      if (f.secondary != SecondaryDataType::kNone)
        dialog.ClickOption(Opt::Secondary, Code(f.secondary));
      dialog.ClickTab(kAppendedDataPage);
      dialog.ClickCheck(Chk::Appended, 6, f.line);
      dialog.ClickCheck(Chk::Appended, 8, f.number);
      dialog.ClickCheck(Chk::Appended, 9, f.text);
      // A dialog shown before may have left the secondary columns empty: they
      // follow the primary pair.
      if (f.secondary != SecondaryDataType::kNone)
        for (int box : {3, 4})
          if (dialog.Combo(Cbo::Columns, box).text == "0")
            dialog.TypeComboText(Cbo::Columns, box, std::to_string(box));
      // The appended line's trend follows its plunge, then the number and the text.
      if (f.line) {
        int column = f.secondary != SecondaryDataType::kNone ? 5 : 3;
        for (int box : {6, 7, 8, 9})
          if (box < 8 || (box == 8 && f.number) || (box == 9 && f.text))
            dialog.TypeComboText(Cbo::Columns, box, std::to_string(column++));
      }
      dialog.ClickTab(kPlotAsPage);
      if (f.applySecondary) dialog.ClickCheck(Chk::SecondaryData, 0, *f.applySecondary);
      const DataType asPrimary =
          f.primary == PrimaryDataType::kLines ? DataType::kLines : DataType::kPlanes;
      dialog.PressDataType(f.plotAs != DataType{} ? f.plotAs : asPrimary);
    });
  }

  // Every valid point of the plot's main set; `withOverlays`, its overlays' too.
  static std::vector<Point> ValidPoints(int32_t plot, bool withOverlays = false) {
    PlotStore& store = App().plots;
    const PlotRecord& r = store.gPlotData(plot);
    PointArrays& p = store.Points(plot);
    std::vector<Point> points;
    for (int32_t i = 1; i <= (withOverlays ? r.NumAllRows : r.NumRows); ++i) {
      if (p.gDataDip(i) == -9999) continue;
      Point pt{p.gDataDip(i), p.gDataAz(i), 0, 0, 0, 0, "", ""};
      if (r.SecondaryDataType != SecondaryDataType::kNone)
        pt.secDip = p.gSecDip(i), pt.secAz = p.gSecAz(i);
      if (r.LineAppended != 0) pt.lineDip = p.gAppLineDip(i), pt.lineAz = p.gAppLineAz(i);
      if (r.NumericAppended != 0) pt.number = PrintFormSingle(p.gAppNumValue(i));
      if (r.NonNumericAppended != 0) pt.text = p.gAppNonNumValue(i);
      points.push_back(pt);
    }
    return points;
  }

  // Any box that asks something of the user.
  std::vector<std::string> Questions() const {
    std::vector<std::string> asked;
    for (const auto& b : boxes.shown)
      if (b.buttons != MsgButtons::Ok) asked.push_back(b.text);
    return asked;
  }

  TempFolder folder{"described"};
};

}  // namespace tv::testing
