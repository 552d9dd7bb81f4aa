/*
 * Keeps the state of the classification dialog's controls apart from the window, which an attached
 * view draws. Loading copies the active plot's class table and statistics into the boxes, and
 * stores proposed limits if the table was unset. Clicks and typed text pass through Set and Click
 * methods to handlers that update the dependent controls and run the chosen limit procedure.
 * ClickOK writes the choices to the plot, classifies its data and asks for a replot. Handlers call
 * one another, so they nest Action objects to refresh the view once, and loading_ holds some of
 * them back while controls are being filled.
 */
#include "analysis/ClassificationDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "AppState.h"
#include "Hooks.h"
#include "analysis/Classification.h"
#include "density/GridDensities.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/MessageBoxes.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/Symbols.h"

namespace tv {

namespace {

// Row of SymbolArray whose columns 0 and 1 give the background and foreground colours of the
// symbol boxes.
constexpr int kBackgroundSlot = 17;
constexpr int kFirstSymbolSlot = 39;  // picPlotBox(i) shows class i + 1
constexpr int kNameLength = 14;

constexpr const char* kRangeProcedures[] = {"Equal Ranges", "StdDev splits", "Last Used", "Custom"};
// ShowTypeFrames swaps these two lists as the types are read as names or as numbers. The second is
// padded with blanks to the same five entries, and PickTypeProcedure refuses a blank one.
const std::vector<std::string> kTypeProceduresForNames = {"First Found", "Ascending", "Descending",
                                                          "Last Used", "Custom"};
const std::vector<std::string> kTypeProceduresForRanges = {"Equal Ranges", "Last Used", "Custom",
                                                           "", ""};

constexpr const char* kFrameCaptions[kClassifFrames] = {
    "Numeric plot type",    "Numeric data stats",
    "Null value setting",   "Stereo Data Classification",
    "Appended data ranges", "Value ranges",
    "Value ranges",         "Type"};
constexpr const char* kLabelCaptions[kClassifLabels] = {"Minimum:",
                                                        "Maximum:",
                                                        "Mean:",
                                                        "Std.Dev.:",
                                                        "(for contour plots)",
                                                        "Range selection",
                                                        "Type selection",
                                                        "No.of base classes",
                                                        "Cumul.Min:",
                                                        "Cumul.Max:",
                                                        "Minimum possible background value:",
                                                        "Raw Data:",
                                                        "Gridded data means:",
                                                        "Means Max:",
                                                        "Means Min:",
                                                        "Gridded cumulative data:",
                                                        "",
                                                        "",
                                                        "",
                                                        "Alphanumeric",
                                                        "Numeric"};
constexpr int kRangeSelectionLabel = 5;
constexpr int kTypeSelectionLabel = 6;
constexpr int kClassCountLabel = 7;

constexpr const char* kTwoClassesNeeded = "You must select at least two classes for this option.";

bool StartsWith(const std::string& whole, const std::string& prefix) {
  return whole.compare(0, prefix.size(), prefix) == 0;
}

// A cell without a number, or one whose rounding gives no 16-bit value, reads as 0. The loading
// code relies on this: a class count of 0 there means that no count was stored.
int16_t Whole16(const Tagged& cell) {
  const std::optional<double> v = cell.number();
  return v ? RoundToInt16(*v).value_or(0) : int16_t{0};
}

std::string Cut(const std::string& text, std::size_t n) { return text.substr(0, n); }

// "0.#" below the threshold in magnitude, else "###".
std::string StatText(double value, double threshold) {
  return FormatNumber(value, std::fabs(value) < threshold ? "0.#" : "###");
}

}  // namespace

// Brings the window in step once the outermost handler has finished.
class ClassificationDialogModel::Action {
 public:
  // The depth counts the handlers under way. When SetCountText calls SetNumberOfClasses, which
  // writes limit boxes, the depth rises to 3 or more and falls back, and the view is refreshed on
  // the step from 1 to 0. A handler must therefore hold its Action until its last change to a
  // control.
  explicit Action(ClassificationDialogModel& m) : m_(m) { ++m_.actionDepth_; }
  ~Action() {
    if (--m_.actionDepth_ == 0) m_.RefreshView();
  }
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

 private:
  ClassificationDialogModel& m_;
};

ClassificationDialogModel::ClassificationDialogModel() {
  for (int i = 0; i < kClassifFrames; ++i)
    frames_[static_cast<std::size_t>(i)].caption = kFrameCaptions[i];
  classif_[0] = {"No classification", true};
  classif_[1].caption = "by numeric range";
  classif_[2].caption = "by alphanumeric type";
  const char* presentations[] = {"Classified data points", "Gridded values",
                                 "Contoured gridded values", "Contours with grid points",
                                 "Contours with data points"};
  for (int i = 0; i < 5; ++i) plotTypes_[static_cast<std::size_t>(i)].caption = presentations[i];
  plotTypes_[0].value = true;
  gridValues_[0] = {"Mean", true};
  gridValues_[1].caption = "Cumulative";
  showOthers_[0].caption = "<1: show?";
  showOthers_[1].caption = "show >11?";
  showOthers_[2].caption = "Other data?";
  showOthers_[3].caption = "show >11?";
  typeNumeric_.caption = "Treat as Numeric";
  caseSensitive_.caption = "Case sensitive";
  for (int i = 0; i < kClassifLabels; ++i) {
    labels_[static_cast<std::size_t>(i)].caption = kLabelCaptions[i];
    // A label without a caption stays hidden but keeps its index, so the numbers of the labels
    // after it do not shift.
    labels_[static_cast<std::size_t>(i)].visible = kLabelCaptions[i][0] != '\0';
  }
  minValue_.text = "0";
  // Boxes 1 to kClassRowsShown are the lower limits in column 0. Box kTopLimitRow is the upper
  // limit of the last class and moves with the count. Box kTopLimitRow + r is the upper limit of
  // row r in column 1. Entry 0 of the array is not a box.
  for (int box = 1; box <= kLimitBoxes; ++box) {
    ClassifBox& a = ranges_[static_cast<std::size_t>(box)];
    if (box <= kClassRowsShown) {
      a.row = box;
      a.column = 0;
    } else if (box == kTopLimitRow) {
      a.row = kClassRowsShown;
      a.column = 1;
    } else {
      a.row = box - kTopLimitRow;
      a.column = 1;
    }
    typeRanges_[static_cast<std::size_t>(box)] = a;
  }
  for (int box = 1; box <= kTypeBoxes; ++box) types_[static_cast<std::size_t>(box)].row = box;
  for (int row = 1; row <= kClassRowsShown; ++row) {
    rangeLabels_[static_cast<std::size_t>(row)] = {IntText(row), true, true, row, 0};
    typeLabels_[static_cast<std::size_t>(row)] = {IntText(row), true, true, row, 0};
  }
  range_.list.assign(std::begin(kRangeProcedures), std::end(kRangeProcedures));
  range_.text = kRangeProcedures[0];
  type_.list = kTypeProceduresForNames;
  type_.text = kTypeProceduresForNames[0];
  // The range list offers 1 to kMaxRangeClasses and the type list 1 to kMaxTextTypes, but both
  // start out showing kMaxRangeClasses.
  for (int list = 0; list < 2; ++list) {
    ClassifCombo& c = counts_[static_cast<std::size_t>(list)];
    const int most = list == 0 ? kMaxRangeClasses : kMaxTextTypes;
    for (int n = 1; n <= most; ++n) c.list.push_back(IntText(n));
    c.text = IntText(kMaxRangeClasses);
  }
  frames_[kFrameTypeRanges].visible = false;
  frames_[kFrameNullValue].visible = false;
}

// The model also works with no view attached: the calls to the view test the pointer first.
// Attaching one refreshes it at once, so that it shows the state built up before it existed.
void ClassificationDialogModel::AttachView(ClassificationDialogView* view) {
  view_ = view;
  RefreshView();
}

void ClassificationDialogModel::RefreshView() {
  if (view_) view_->Refresh();
}

// ---------------------------------------------------------------- life

void ClassificationDialogModel::Load() {
  loaded_ = true;
  if (view_) view_->PlaceWindow();
  const int32_t plot = App().plots.gCurrentPlot;
  if (App().plots.CurrentRecord()) caption_ = kClassifLoadCaption + IntText(plot);
  App().analysis.gClassifDialogOpen = kTrue16;
}

// Load runs once until Unload clears loaded_, so a window that was only hidden is not placed
// again. Activate comes last and runs on every opening, which reads the boxes from the plot afresh
// and drops edits left from before.
void ClassificationDialogModel::Open() {
  Action a(*this);
  if (!loaded_) Load();
  shown_ = true;
  if (view_) view_->OpenWindow();
  Activate();
}

void ClassificationDialogModel::Hide() {
  Action a(*this);
  shown_ = false;
  if (view_) view_->HideWindow();
}

void ClassificationDialogModel::Unload() {
  if (!loaded_) return;
  Action a(*this);
  // The toggle is released first. As its handler may not run when it is already up, the window is
  // hidden and the open flag cleared here as well; doing both twice changes nothing.
  hook::SetClassifToggle(false);
  Hide();
  App().analysis.gClassifDialogOpen = kFalse16;
  loaded_ = false;
  caption_ = "Data Classification dialog";
}

void ClassificationDialogModel::Activate() {
  Action a(*this);
  DrawClassSymbols();
  LoadClassifDialog();
}

// Coming back to the window reloads the boxes only when the active plot, its data counts or its
// classification differ from what was last loaded or stored. Otherwise limits typed but not yet
// confirmed would be lost each time the user looked at another window.
void ClassificationDialogModel::ActivateWindow() {
  Action a(*this);
  DrawClassSymbols();
  if (!(Snapshot() == loadedPlot_)) LoadClassifDialog();
}

ClassificationDialogModel::LoadedPlot ClassificationDialogModel::Snapshot() const {
  LoadedPlot s;
  const PlotStore& plots = App().plots;
  const PlotRecord* r = plots.CurrentRecord();
  // Without an active plot the snapshot keeps its default values, and LoadClassifDialog returns
  // early in that case, leaving the boxes alone.
  if (!r) return s;
  s.plot = PlotInSlot(plots.gCurrentPlot);
  s.numRows = r->NumRows;
  s.numData = r->NumData;
  s.mode = r->ClassifMode;
  s.presentation = r->ClassifPlotType;
  s.table = r->ClassTable;
  return s;
}

void ClassificationDialogModel::CaptionForPlot(int32_t plot) {
  Action a(*this);
  caption_ = kClassifCaption + IntText(plot);
}

void ClassificationDialogModel::Restore() {
  if (view_) view_->RestoreWindow();
}

// ---------------------------------------------------------------- control states

namespace {
const ClassifControl kNoControl{"", false, false, false};
const ClassifBox kNoBox{"", false, false, 0, 0};
const ClassifCombo kNoCombo{"", {}, false};
const std::string kNoText;

// An index outside first..size - 1 gives the shared blank item instead of reading past the array.
// Arrays numbered from 1 pass 1 as first, so their unused entry 0 is refused too. The result is a
// reference, which is why the blanks are constants that outlive the call.
template <typename A>
const auto& Item(const A& array, int i, int first, const typename A::value_type& none) {
  return i >= first && i < static_cast<int>(array.size()) ? array[static_cast<std::size_t>(i)]
                                                          : none;
}
}  // namespace

const ClassifControl& ClassificationDialogModel::fraClassifDialog(int i) const {
  return Item(frames_, i, 0, kNoControl);
}
const ClassifControl& ClassificationDialogModel::optDataClassif(int i) const {
  return Item(classif_, i, 0, kNoControl);
}
const ClassifControl& ClassificationDialogModel::optClassifPlotType(int i) const {
  return Item(plotTypes_, i, 0, kNoControl);
}
const ClassifControl& ClassificationDialogModel::chkGridValues(int i) const {
  return Item(gridValues_, i, 0, kNoControl);
}
const ClassifControl& ClassificationDialogModel::chkShowOthers(int i) const {
  return Item(showOthers_, i, 0, kNoControl);
}
const ClassifControl& ClassificationDialogModel::lblClassifDialog(int i) const {
  return Item(labels_, i, 0, kNoControl);
}
const std::string& ClassificationDialogModel::lblNumericStats(int i) const {
  return Item(stats_, i, 0, kNoText);
}
const ClassifBox& ClassificationDialogModel::txtRange(int box) const {
  return Item(ranges_, box, 1, kNoBox);
}
const ClassifBox& ClassificationDialogModel::txtTypeRange(int box) const {
  return Item(typeRanges_, box, 1, kNoBox);
}
const ClassifBox& ClassificationDialogModel::txtType(int box) const {
  return Item(types_, box, 1, kNoBox);
}
const ClassifBox& ClassificationDialogModel::lblRanges(int row) const {
  return Item(rangeLabels_, row, 1, kNoBox);
}
const ClassifBox& ClassificationDialogModel::lblTypes(int row) const {
  return Item(typeLabels_, row, 1, kNoBox);
}
const ClassifCombo& ClassificationDialogModel::cboNumClasses(int list) const {
  return Item(counts_, list, 0, kNoCombo);
}

// ---------------------------------------------------------------- loading from the plot

void ClassificationDialogModel::LoadClassifDialog() {
  AppState& app = App();
  PlotStore& plots = app.plots;
  const int32_t plot = plots.gCurrentPlot;
  PlotRecord* rec = plots.CurrentRecord();
  if (!rec) return;
  PlotRecord& r = *rec;
  Table2<Tagged>& t = r.ClassTable;
  // Everything below reads cells up to column 2 of the switch row, so a smaller table ends the
  // loading before any control has changed.
  if (!t.contains(2, kSwitchRow)) return;
  Action a(*this);

  Restore();
  // While this is set, SetNumberOfClasses stops before running a procedure and TypeNumericClicked
  // does nothing. Counts, kinds and limits depend on each other, and a procedure run halfway would
  // propose limits for a count that is still to change.
  loading_ = true;
  caption_ = kClassifCaption + IntText(plot);
  const bool unset = ClassTableUnset(t);
  const int32_t probe = std::min<int32_t>(r.NumData, kFoundValues);

  // The options: 0 none, 1 value ranges, 2 types (read as numbers or as text).
  chosenClassif_ = r.ClassifMode == ClassifMode::kByTextTypes
                       ? int16_t{2}
                       : Code(std::clamp(r.ClassifMode, ClassifMode::kNotClassified,
                                         ClassifMode::kByTypeRanges));
  SetCountText(0, t(0, 0).text());
  SetCountText(1, t(1, 0).text());
  // The counts are taken from the cells again because SetCountText puts back the saved text when a
  // cell holds no number. A stored 0 gives kMaxRangeClasses in both lists; other values are held
  // between 1 and the most the list allows.
  const int16_t rangeCount = Whole16(t(0, 0)), typeCount = Whole16(t(1, 0));
  numRangeClasses_ =
      rangeCount == 0 ? kMaxRangeClasses : std::clamp<int32_t>(rangeCount, 1, kMaxRangeClasses);
  numTypeClasses_ =
      typeCount == 0 ? kMaxRangeClasses : std::clamp<int32_t>(typeCount, 1, kMaxTextTypes);
  numericName_ = "Value";
  textName_ = "Type";
  frames_[kFrameValueRanges].caption = numericName_;
  frames_[kFrameTypeRanges].caption = frames_[kFrameTypeNames].caption = textName_;
  SetClassif(chosenClassif_);

  if (chosenClassif_ == 1) {
    frames_[kFramePlotType].visible = frames_[kFrameNullValue].visible = true;
    SetPlotType(std::clamp<int16_t>(r.ClassifPlotType, 0, 4));
  } else {
    frames_[kFramePlotType].visible = frames_[kFrameNullValue].visible = false;
  }
  SetGridValues(plots.gGridValueKind(plot) != 0 ? 1 : 0, true);

  if (r.NumericAppended == kFalse16) {
    hasNumericValues_ = false;
    frames_[kFramePlotType].visible = frames_[kFrameStats].visible = false;
    heightTwips_ = kClassifHeightNoNumbers;
  } else {
    // The gridded minima and maxima shown below, and the limits proposed from the grid, come from
    // the record, so a stale grid is worked out again before they are read.
    if (DensityGridIsStale(r)) CalcGridDensities();
    hasNumericValues_ = true;
    numericName_ = Cut(r.AppNumName, kNameLength);
    frames_[kFrameValueRanges].caption = numericName_;
    classif_[1].caption = "Classify by " + LowerCase1252(r.AppNumName);
    heightTwips_ = kClassifHeightWithNumbers;
    frames_[kFrameStats].visible = true;

    stats_[0] = FormatNumber(r.AppendedRange(0, 0), "0.###");
    stats_[1] = FormatNumber(r.AppendedRange(0, 1), "0.###");
    stats_[2] = FormatNumber(r.AppendedMean, "0.###");
    stats_[3] = FormatNumber(r.AppendedStdDev, "0.##");
    // Minima below 2 and maxima below 5 in magnitude keep one decimal, larger ones are shown as
    // whole numbers: a minimum of 1.5 stays 1.5, while a maximum of 7.4 becomes 7.
    stats_[4] = StatText(r.GridValueRange(0, 0), 2);
    stats_[5] = StatText(r.GridValueRange(0, 1), 5);
    stats_[6] = StatText(r.GridValueRange(1, 0), 2);
    stats_[7] = StatText(r.GridValueRange(1, 1), 5);
    // A background value still at its marker gets a default one deviation below the smallest
    // appended number: a minimum of 10 with a deviation of 2.5 gives 7.5. A value already set is
    // kept.
    if (r.MinBackgroundValue == kNotComputedLow)
      r.MinBackgroundValue = r.AppendedRange(0, 0) - r.AppendedStdDev;
  }

  if (r.NonNumericAppended == kFalse16) {
    hasTextValues_ = false;
  } else {
    hasTextValues_ = true;
    // The dialog works on its own copy because SortTypeBoxes reorders it. The plot's list stays in
    // its order, which LoadFoundTypes reads for the "First Found" procedure.
    for (int k = 0; k < kFoundValues; ++k)
      dialogFoundTypes_[static_cast<std::size_t>(k)] = r.FoundTypes(1, k);
    textName_ = Cut(r.AppNonNumName, kNameLength);
    frames_[kFrameTypeRanges].caption = frames_[kFrameTypeNames].caption = textName_;
    classif_[2].caption = "Classify by " + LowerCase1252(r.AppNonNumName);
    if (!unset) {
      SetTypeNumeric(Whole16(t(2, 0)) == 1);
    } else {
      // With no table to say how the types are read, the found texts decide. They are treated as
      // numbers when at most one of the probed values is not a number: for a probe of 8, 7 numbers
      // show ranges and 6 show names. The count shown is then lowered to the entries that can fill
      // it.
      int32_t filled = 0, numbers = 0;
      for (int k = 0; k < kFoundValues; ++k) {
        const std::string text = r.FoundTypes(1, k).text();
        if (text.empty()) continue;
        ++filled;
        if (IsNumeric(text)) ++numbers;
      }
      const int32_t shown = static_cast<int32_t>(Val(counts_[1].text));
      if (numbers < probe - 1) {
        SetTypeNumeric(false);
        if (shown > filled) SetCountText(1, IntText(filled));
      } else {
        SetTypeNumeric(true);
        if (shown > numbers) SetCountText(1, IntText(numbers));
      }
    }
  }

  // The most classes the type list allows depends on whether types are read as numbers, which is
  // settled only now, so both counts are checked again before boxes are shown or filled.
  SetNumberOfClasses(0);
  SetNumberOfClasses(1);
  ShowTypeFrames(typeNumeric_.value);

  if (!unset) {
    // "Custom" is set before the limits are written: it leaves the box texts alone, whereas any
    // other procedure would replace the stored limits at the next SetClassifSettings.
    SetRangeProcedureText("Custom");
    const int32_t n = numRangeClasses_;
    for (int row = 1; row <= std::min<int32_t>(n + 1, kClassRowsShown); ++row)
      WriteLimitBox(false, row, t(0, row).text());
    WriteLimitBox(false, kTopLimitRow, t(0, kTopLimitRow).text());
  } else {
    // Only entries from index 1 on are counted. The range count is lowered to that number when it
    // shows more; with no entry filled it is set to 0, which SetNumberOfClasses turns into 1.
    int32_t distinct = 0;
    for (int k = 1; k < kFoundValues; ++k)
      if (!r.FoundTypes(0, k).text().empty()) ++distinct;
    if (Val(counts_[0].text) > distinct) SetCountText(0, IntText(distinct));
    SetRangeProcedureText("Equal Ranges");
  }
  // One number holds both switches, the sum that ClickOK stores. The low one is tested as a bit,
  // the high one by size.
  const int16_t numericSwitches = Whole16(t(0, kSwitchRow));
  SetShowOthers(0, (numericSwitches & kKeepLow) != 0);
  SetShowOthers(1, numericSwitches >= kKeepHigh);

  EnableClassOptions();
  SetCaseSensitive(Whole16(t(2, kSwitchRow)) == 1);
  // SetClassifTextBoxes lays out the list named here and no other. It is called with 0 for the
  // ranges and further down with 1 for the types, so that both sets of boxes fit their counts.
  activeCountList_ = 0;
  SetClassifTextBoxes();

  if (!unset) {
    SetTypeProcedureText("Custom");
    const int32_t m = numTypeClasses_;
    if (typeNumeric_.value) {
      for (int row = 1; row <= std::min<int32_t>(m, kClassRowsShown); ++row)
        WriteLimitBox(true, row, t(1, row).text());
      WriteLimitBox(true, kTopLimitRow, t(1, kTopLimitRow).text());
    } else {
      for (int row = 1; row <= std::min<int32_t>(m, kTypeBoxes); ++row)
        SetTypeText(row, t(2, row).text());
    }
  } else {
    SetTypeProcedureText(typeNumeric_.value ? "Equal ranges" : "First found");
  }
  const int16_t typeSwitches = Whole16(t(1, kSwitchRow));
  SetShowOthers(2, (typeSwitches & kKeepLow) != 0);
  SetShowOthers(3, typeSwitches >= kKeepHigh);

  activeCountList_ = 1;
  SetClassifTextBoxes();
  // SetProcedureText returns early when the procedure's text has not changed, as when a second
  // plot loads with the same one. This call runs both procedures regardless, so the boxes hold
  // limits for the plot just loaded.
  SetClassifSettings();

  // EnableClassOptions has disabled the options the plot has no values for. A plot whose stored
  // mode is one of those is shown as not classified; its record keeps the mode until OK is
  // clicked.
  if (!classif_[static_cast<std::size_t>(chosenClassif_)].enabled) {
    chosenClassif_ = 0;
    SetClassif(0);
  }
  // The proposed limits go into the plot's table, which therefore no longer counts as unset. The
  // next loading shows them under "Custom" instead of proposing again.
  if (unset) {
    StoreClassRanges();
    // With the counts they were made for, so that loading again shows them.
    t(0, 0) = Tagged(numRangeClasses_);
    t(1, 0) = Tagged(numTypeClasses_);
  }
  loading_ = false;
  // Taken after the writes to the table above; an earlier snapshot would differ from the plot, and
  // the next ActivateWindow would load everything again.
  loadedPlot_ = Snapshot();
}

// Replaces the list of procedures but not the text chosen from it. The callers set a procedure
// afterwards that suits the kind now shown.
void ClassificationDialogModel::ShowTypeFrames(bool typeNumeric) {
  frames_[kFrameTypeRanges].visible = typeNumeric;
  frames_[kFrameTypeNames].visible = !typeNumeric;
  type_.list = typeNumeric ? kTypeProceduresForRanges : kTypeProceduresForNames;
  // The low check box of the type list names its role for the kind shown.
  showOthers_[2].caption =
      typeNumeric ? "<" + typeRanges_[1].text + ": show?" : std::string("Other data?");
}

// ---------------------------------------------------------------- enabling and layout

void ClassificationDialogModel::EnableClassOptions() {
  Action a(*this);
  const PlotRecord* r = App().plots.CurrentRecord();
  const bool any = hasNumericValues_ || hasTextValues_;
  labels_[kClassCountLabel].enabled = any;
  if (!any) {
    for (int i : {kRangeSelectionLabel, kTypeSelectionLabel})
      labels_[static_cast<std::size_t>(i)].enabled = false;
    counts_[0].enabled = counts_[1].enabled = false;
    range_.enabled = type_.enabled = false;
    typeNumeric_.enabled = false;
    for (ClassifControl& c : showOthers_) c.enabled = false;
    caseSensitive_.visible = false;
    // Nothing to classify by.
    classif_[1].enabled = classif_[2].enabled = false;
    for (int box = 1; box <= kTopLimitRow; ++box) {
      typeRanges_[static_cast<std::size_t>(box)].enabled = false;
      types_[static_cast<std::size_t>(box)].enabled = false;
      ranges_[static_cast<std::size_t>(box)].enabled = false;
    }
    return;
  }
  const bool numbers = hasNumericValues_, texts = hasTextValues_;
  classif_[1].enabled = labels_[kRangeSelectionLabel].enabled = range_.enabled = numbers;
  counts_[0].enabled = showOthers_[0].enabled = showOthers_[1].enabled = numbers;
  classif_[2].enabled = type_.enabled = labels_[kTypeSelectionLabel].enabled = texts;
  counts_[1].enabled = showOthers_[2].enabled = showOthers_[3].enabled = texts;
  // A range with its minimum still at the high marker and its maximum at the low one was never
  // narrowed by a value. No type can then be read as a number, and the check box stays disabled.
  const bool textNumbers = r && !(r->AppendedRange(1, 0) == kNotComputedHigh &&
                                  r->AppendedRange(1, 1) == kNotComputedLow);
  typeNumeric_.enabled = texts && textNumbers;
}

void ClassificationDialogModel::SetClassifTextBoxes() {
  if (numRangeClasses_ == 0 && numTypeClasses_ == 0) return;
  Action a(*this);
  if (activeCountList_ == 0) {
    LayOutLimitRows(false, numRangeClasses_);
  } else if (typeNumeric_.value) {
    LayOutLimitRows(true, numTypeClasses_);
  } else {
    for (int box = 1; box <= kTypeBoxes; ++box)
      types_[static_cast<std::size_t>(box)].visible = box <= numTypeClasses_;
  }
}

// Shows the rows for the count given and moves the top box to the last of them. For a count of 3,
// lower boxes 1 to 3 and the upper boxes of rows 1 and 2 are visible, the top box stands at row 3
// in column 1, and the check box for higher values goes to row 4.
void ClassificationDialogModel::LayOutLimitRows(bool types, int32_t count) {
  const int m = std::clamp<int32_t>(count, 1, kClassRowsShown);
  auto& boxes = types ? typeRanges_ : ranges_;
  auto& labels = types ? typeLabels_ : rangeLabels_;
  for (int row = 1; row <= kClassRowsShown; ++row) {
    boxes[static_cast<std::size_t>(row)].visible = row <= m;
    labels[static_cast<std::size_t>(row)].visible = row <= m;
  }
  for (int row = 1; row < kClassRowsShown; ++row)
    boxes[static_cast<std::size_t>(row + kTopLimitRow)].visible = row < m;
  ClassifBox& top = boxes[kTopLimitRow];
  top.visible = true;
  top.row = m;
  top.column = 1;
  highCheckRow_[types ? 1 : 0] = m + 1;
}

// Counts the boxes up to the first hidden one. Box 1 is not tested, so the result is at least 1;
// with boxes 1 to 4 visible, the loop stops at 5 and returns 4.
int32_t ClassificationDialogModel::ShownBoxes(bool typeRanges) const {
  const int last = typeRanges ? kClassRowsShown : kTypeBoxes;
  for (int box = 2; box <= last; ++box) {
    const ClassifBox& b = typeRanges ? typeRanges_[static_cast<std::size_t>(box)]
                                     : types_[static_cast<std::size_t>(box)];
    if (!b.visible) return box - 1;
  }
  return last;
}

// ---------------------------------------------------------------- class counts

void ClassificationDialogModel::SetCountText(int list, const std::string& text) {
  if (list < 0 || list > 1) return;
  ClassifCombo& c = counts_[static_cast<std::size_t>(list)];
  // Ending here on an equal text also ends the exchange with SetNumberOfClasses, which calls back
  // with the corrected count.
  if (c.text == text) return;
  Action a(*this);
  c.text = text;
  SetNumberOfClasses(list);
}

void ClassificationDialogModel::PickCount(int list, int entry) {
  if (list < 0 || list > 1) return;
  const ClassifCombo& c = counts_[static_cast<std::size_t>(list)];
  if (entry < 0 || entry >= static_cast<int>(c.list.size())) return;
  Action a(*this);
  counts_[static_cast<std::size_t>(list)].text = c.list[static_cast<std::size_t>(entry)];
  SetNumberOfClasses(list);
}

// Called before the user types, so that SetNumberOfClasses can put this text back when the entry
// is not a number.
void ClassificationDialogModel::FocusCount(int list) {
  if (list < 0 || list > 1) return;
  savedCountText_[static_cast<std::size_t>(list)] = counts_[static_cast<std::size_t>(list)].text;
}

// Turns the text of a count list into a class count, then fits the boxes and limits to it. The
// number is cut to a whole one and held in range: "3.7" gives 3 and "0" gives 1. A text that is
// not a number goes back to the saved one and the count stays as it was.
void ClassificationDialogModel::SetNumberOfClasses(int list) {
  if (list < 0 || list > 1) return;
  Action a(*this);
  ClassifCombo& c = counts_[static_cast<std::size_t>(list)];
  const std::optional<double> typed = ParseRegional(c.text);
  if (!typed || !std::isfinite(*typed)) {
    c.text = savedCountText_[static_cast<std::size_t>(list)];
    return;
  }
  const int most = list == 0 || typeNumeric_.value ? kMaxRangeClasses : kMaxTextTypes;
  const auto n =
      static_cast<int32_t>(std::clamp(std::trunc(*typed), 1.0, static_cast<double>(most)));
  if (const std::string corrected = IntText(n); *typed != n && c.text != corrected) {
    SetCountText(list, corrected);  // which takes the corrected count
    return;
  }
  (list == 0 ? numRangeClasses_ : numTypeClasses_) = n;
  // The boxes are laid out for the new count before a procedure fills them. The procedures take
  // the count from the member just set, not from the list's text.
  activeCountList_ = static_cast<int16_t>(list);
  SetClassifTextBoxes();
  // The limits or types shown are those of the count shown: the chosen
  // procedure runs again for it. Loading runs the procedures once its counts
  // are all set.
  if (loading_) return;
  // A count typed passes through its first digit ("10" through "1"): one
  // class cannot be split by deviations, so the boxes wait for the next.
  if (list == 0 && n < 2 && LowerCase1252(range_.text) == "stddev splits") return;
  if (list == 0)
    RunRangeProcedure();
  else
    RunTypeProcedure();
}

// ---------------------------------------------------------------- limit boxes

ClassifBox* ClassificationDialogModel::LimitBox(bool types, int box) {
  if (box < 1 || box > kLimitBoxes) return nullptr;
  return &(types ? typeRanges_ : ranges_)[static_cast<std::size_t>(box)];
}

void ClassificationDialogModel::SetRangeText(int box, const std::string& text) {
  WriteLimitBox(false, box, text);
}

void ClassificationDialogModel::SetTypeRangeText(int box, const std::string& text) {
  WriteLimitBox(true, box, text);
}

void ClassificationDialogModel::WriteLimitBox(bool types, int box, const std::string& text) {
  ClassifBox* b = LimitBox(types, box);
  // An unchanged text runs no handler, so captions that depend on the box are not rewritten. The
  // limit procedures set the caption of the low check box themselves for this reason.
  if (!b || b->text == text) return;
  Action a(*this);
  b->text = text;
  LimitBoxChanged(types, box);
}

// Checks a changed limit and passes it on to what repeats it. The running flag, one for each kind
// of box, keeps the handler from entering itself. The texts it changes are assigned directly and
// not through WriteLimitBox.
void ClassificationDialogModel::LimitBoxChanged(bool types, int box) {
  bool& running = types ? typeRangeHandlerRunning_ : rangeHandlerRunning_;
  if (running) return;
  running = true;
  auto& boxes = types ? typeRanges_ : ranges_;
  std::string& accepted = types ? savedTypeRangeText_ : savedRangeText_;
  ClassifBox& b = boxes[static_cast<std::size_t>(box)];
  // A text that is not a number is replaced by the last one accepted for this kind of box. The
  // Focus methods load that with the text of the box entered, so a refused entry falls back to
  // what the box held.
  if (!IsNumeric(b.text)) {
    b.text = accepted;
  } else {
    accepted = b.text;
    if (box == 1) {
      // Text types keep their own caption on this check box.
      if (!types || typeNumeric_.value)
        showOthers_[types ? 2 : 0].caption = "<" + b.text + ": show?";
    } else if (box <= kClassRowsShown) {
      // A class ends where the next begins, so a lower limit is repeated as the upper limit of the
      // row before. With lower limits 0, 10 and 20, the 10 of box 2 also appears as the upper
      // limit of row 1.
      boxes[static_cast<std::size_t>(box + kClassRowsShown)].text = b.text;
    } else if (box == kTopLimitRow) {
      showOthers_[types ? 3 : 1].caption = "show >" + b.text + "?";
    }
  }
  running = false;
}

void ClassificationDialogModel::FocusRangeBox(int box) {
  if (const ClassifBox* b = LimitBox(false, box)) savedRangeText_ = b->text;
}

void ClassificationDialogModel::FocusTypeRangeBox(int box) {
  if (const ClassifBox* b = LimitBox(true, box)) savedTypeRangeText_ = b->text;
}

// Type names are free text, so unlike the limits they are taken without a check.
void ClassificationDialogModel::SetTypeText(int box, const std::string& text) {
  if (box < 1 || box > kTypeBoxes) return;
  Action a(*this);
  types_[static_cast<std::size_t>(box)].text = text;
}

// Covers the lower limits and the top box. The other upper limits repeat a lower limit and are
// left as they are. For types, the name boxes and the range boxes change together, whichever of
// them is showing.
void ClassificationDialogModel::SetLimitBoxesEnabled(bool types, bool enabled) {
  for (int box = 1; box <= kTopLimitRow; ++box) {
    if (types) {
      typeRanges_[static_cast<std::size_t>(box)].enabled = enabled;
      types_[static_cast<std::size_t>(box)].enabled = enabled;
    } else {
      ranges_[static_cast<std::size_t>(box)].enabled = enabled;
    }
  }
}

// ---------------------------------------------------------------- procedures

void ClassificationDialogModel::SetRangeProcedureText(const std::string& text) {
  SetProcedureText(range_, text, {"Equal Ranges", "StdDev splits", "Last Used"});
}

// Completes a typed procedure name without regard to case, then applies it. "st" becomes "StdDev
// splits", and a text that starts no name becomes "Custom", which unlocks the boxes. The first
// match wins, so the order of the names matters where two share a beginning.
void ClassificationDialogModel::SetProcedureText(ClassifCombo& combo, const std::string& text,
                                                 std::initializer_list<const char*> names) {
  if (combo.text == text || completing_) return;
  Action a(*this);
  combo.text = text;
  // The typed start of a name completes to the first name it starts, else "Custom".
  const std::string typed = LowerCase1252(combo.text);
  std::string completed = "Custom";
  for (const char* name : names) {
    if (StartsWith(LowerCase1252(name), typed)) {
      completed = name;
      break;
    }
  }
  completing_ = true;
  combo.text = completed;
  completing_ = false;
  SetClassifSettings();
}

void ClassificationDialogModel::PickRangeProcedure(int entry) {
  if (entry < 0 || entry >= static_cast<int>(range_.list.size())) return;
  Action a(*this);
  range_.text = range_.list[static_cast<std::size_t>(entry)];
  SetClassifSettings();
}

void ClassificationDialogModel::ValidateRangeProcedure() { SetClassifSettings(); }

void ClassificationDialogModel::SetTypeProcedureText(const std::string& text) {
  SetProcedureText(type_, text, {"Ascending", "Descending", "First found", "Equal Ranges"});
}

void ClassificationDialogModel::PickTypeProcedure(int entry) {
  if (entry < 0 || entry >= static_cast<int>(type_.list.size())) return;
  Action a(*this);
  const std::string& picked = type_.list[static_cast<std::size_t>(entry)];
  // A blank entry is padding of the list, not a procedure: the text goes back to the last one
  // picked and the boxes are not touched.
  if (picked.empty()) {
    type_.text = savedTypeProcedure_;
    return;
  }
  type_.text = picked;
  SetClassifSettings();
  // The name picked is a reference into type_.list, so nothing that replaces the list, as
  // ShowTypeFrames does, may run before this last use.
  savedTypeProcedure_ = picked;
}

void ClassificationDialogModel::ValidateTypeProcedure() { SetClassifSettings(); }

void ClassificationDialogModel::SetClassifSettings() {
  Action a(*this);
  // Without appended values there is nothing to match.
  caseSensitive_.visible = !typeNumeric_.value && (hasNumericValues_ || hasTextValues_);
  RunRangeProcedure();
  RunTypeProcedure();
}

// Procedures that compute limits lock the boxes, while "Custom" opens them if the plot has numbers
// and leaves their texts alone. The comparison is in lower case because the lists and the callers
// spell some names differently. A name not listed here changes nothing.
void ClassificationDialogModel::RunRangeProcedure() {
  const std::string rangeProcedure = LowerCase1252(range_.text);
  if (rangeProcedure == "custom") {
    SetLimitBoxesEnabled(false, hasNumericValues_);
  } else if (rangeProcedure == "equal ranges") {
    SetLimitBoxesEnabled(false, false);
    SetEqualRanges(false);
  } else if (rangeProcedure == "stddev splits") {
    SetLimitBoxesEnabled(false, false);
    SetStdDevRanges();
  } else if (rangeProcedure == "last used") {
    SetLimitBoxesEnabled(false, false);
    LoadLastUsedClasses(false);
  }
}

// Serves both ways of reading the types. Sorting fills the name boxes, equal ranges fill the limit
// boxes, and the other two fill whichever kind is showing.
void ClassificationDialogModel::RunTypeProcedure() {
  const std::string typeProcedure = LowerCase1252(type_.text);
  if (typeProcedure == "ascending" || typeProcedure == "descending") {
    SetLimitBoxesEnabled(true, false);
    SortTypeBoxes(typeProcedure == "ascending");
  } else if (typeProcedure == "custom") {
    SetLimitBoxesEnabled(true, hasTextValues_);
  } else if (typeProcedure == "equal ranges") {
    SetLimitBoxesEnabled(true, false);
    SetEqualRanges(true);
  } else if (typeProcedure == "first found") {
    SetLimitBoxesEnabled(true, false);
    LoadFoundTypes(true, typeNumeric_.value);
  } else if (typeProcedure == "last used") {
    SetLimitBoxesEnabled(true, false);
    LoadLastUsedClasses(true);
  }
}

void ClassificationDialogModel::SetEqualRanges(bool types) {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r) return;
  Action a(*this);
  if (!types) {
    const int32_t n = std::clamp<int32_t>(numRangeClasses_, 1, kClassRowsShown);
    // Presentation 0 splits the range of the appended numbers; the others split that of the chosen
    // grid layer, so the same count can give different limits after the presentation changes.
    const ValueSource source = ClassValueSource(*r, chosenPlotType_, chosenGridKind_);
    // Without a range to split, the boxes get the counting texts and the top box keeps its text.
    if (source.Unset()) {
      const std::vector<std::string> texts = CountingTexts(n);
      for (int32_t i = 1; i <= n; ++i)
        WriteLimitBox(false, i, texts[static_cast<std::size_t>(i - 1)]);
      return;
    }
    const ProposedLimits p = EqualRanges(source.minimum, source.maximum, n);
    for (int32_t i = 1; i <= n; ++i)
      WriteLimitBox(false, i, p.lower[static_cast<std::size_t>(i - 1)]);
    // Set here as well because WriteLimitBox does nothing when the first limit already had this
    // text, and the caption may still name another one.
    showOthers_[0].caption = "<" + ranges_[1].text + ": show?";
    WriteLimitBox(false, kTopLimitRow, p.top);
    return;
  }
  const int32_t m = std::clamp<int32_t>(numTypeClasses_, 1, kClassRowsShown);
  const ProposedLimits p = EqualRanges(r->AppendedRange(1, 0), r->AppendedRange(1, 1), m);
  for (int32_t i = 1; i <= m; ++i) WriteLimitBox(true, i, p.lower[static_cast<std::size_t>(i - 1)]);
  showOthers_[2].caption = "<" + typeRanges_[1].text + ": show?";
  WriteLimitBox(true, kTopLimitRow, p.top);
}

void ClassificationDialogModel::SetStdDevRanges() {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r) return;
  Action a(*this);
  const int32_t n = std::clamp<int32_t>(numRangeClasses_, 1, kClassRowsShown);
  const ValueSource source = ClassValueSource(*r, chosenPlotType_, chosenGridKind_);
  // A deviation of 0 leaves nothing to step by, so it is handled like missing statistics: counting
  // texts fill the boxes and the two check boxes stay as they are.
  if (source.Unset() || source.deviation == 0) {
    const std::vector<std::string> texts = CountingTexts(n);
    for (int32_t i = 1; i <= n; ++i)
      WriteLimitBox(false, i, texts[static_cast<std::size_t>(i - 1)]);
    return;
  }
  const std::optional<ProposedLimits> p = StdDevSplits(source, n);
  if (!p) {
    ShowMessageBox(kTwoClassesNeeded);
    return;
  }
  for (int32_t i = 1; i <= n; ++i)
    WriteLimitBox(false, i, p->lower[static_cast<std::size_t>(i - 1)]);
  showOthers_[0].caption = "<" + ranges_[1].text + ": show?";
  // This procedure decides the two check boxes along with the limits, unlike equal ranges, which
  // set limits and captions only.
  SetShowOthers(0, p->keepLow);
  WriteLimitBox(false, kTopLimitRow, p->top);
  SetShowOthers(1, p->keepHigh);
}

void ClassificationDialogModel::LoadFoundTypes(bool types, bool asNumbers) {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!types || !r) return;
  Action a(*this);
  const int32_t m = numTypeClasses_;
  if (!asNumbers) {
    for (int32_t i = 0; i < std::min<int32_t>(m, kTypeBoxes); ++i)
      SetTypeText(i + 1, r->FoundTypes(1, i).text());
  } else {
    // The loop runs one past the count: for 3 classes it writes boxes 1 to 4. A found text that is
    // not a number is turned down by LimitBoxChanged.
    for (int32_t i = 0; i <= std::min<int32_t>(m, kClassRowsShown); ++i)
      WriteLimitBox(true, i + 1, r->FoundTypes(1, i).text());
  }
}

// The whole list of found types is sorted before the boxes are filled. With more types than
// classes, the boxes therefore show the first ones in sorted order, not a sorted choice of those
// shown before.
void ClassificationDialogModel::SortTypeBoxes(bool ascending) {
  Action a(*this);
  std::vector<Tagged> sorted(dialogFoundTypes_.begin(), dialogFoundTypes_.end());
  SortArray(sorted, ascending);
  std::copy(sorted.begin(), sorted.end(), dialogFoundTypes_.begin());
  for (int32_t i = 0; i < std::min<int32_t>(numTypeClasses_, kTypeBoxes); ++i)
    SetTypeText(i + 1, dialogFoundTypes_[static_cast<std::size_t>(i)].text());
}

void ClassificationDialogModel::LoadLastUsedClasses(bool types) {
  Action a(*this);
  // The settings keep the last-used table as (row, column).
  const Table2<Tagged>& last = App().settings.gLastClasses;
  // A box has the same number as its row in the table. Row 0 holds the last-used counts and is not
  // read here, so the count now shown stays.
  for (int row = 1; row <= kTopLimitRow; ++row) {
    if (!types)
      WriteLimitBox(false, row, last(row, 0).text());
    else if (typeNumeric_.value)
      WriteLimitBox(true, row, last(row, 1).text());
    else
      SetTypeText(row, last(row, 2).text());
  }
}

void ClassificationDialogModel::StoreClassRanges() {
  AppState& app = App();
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  const bool comma = DecimalIsComma();
  Table2<Tagged>& t = r->ClassTable;
  Table2<Tagged>& last = app.settings.gLastClasses;
  // Rows are stored up to the top limit whether or not their boxes are visible, and the last-used
  // table gets a copy with row and column exchanged. The class counts in row 0 and the switches
  // are left to the callers.
  for (int row = 1; row <= kTopLimitRow; ++row) {
    t(0, row) = Tagged(ParseLocaleNumber(ranges_[static_cast<std::size_t>(row)].text, comma));
    t(1, row) = Tagged(ParseLocaleNumber(typeRanges_[static_cast<std::size_t>(row)].text, comma));
    t(2, row) = Tagged(types_[static_cast<std::size_t>(row)].text);
    for (int c = 0; c < 3; ++c) last(row, c) = t(c, row);
  }
}

// ---------------------------------------------------------------- options and check boxes

void ClassificationDialogModel::SetClassif(int index) {
  if (index < 0 || index > 2) return;
  Action a(*this);
  for (int i = 0; i < 3; ++i) classif_[static_cast<std::size_t>(i)].value = i == index;
  ClassifClicked(index);
}

// Clicks respect the enabled state. SetClassif does not, because loading sets the option before
// EnableClassOptions has decided which ones are available.
void ClassificationDialogModel::ClickClassif(int index) {
  if (index < 0 || index > 2 || !classif_[static_cast<std::size_t>(index)].enabled) return;
  SetClassif(index);
}

void ClassificationDialogModel::ClassifClicked(int index) {
  SetClassifSettings();
  chosenClassif_ = static_cast<int16_t>(index);
  if (index == 1) {
    frames_[kFramePlotType].visible = true;
    frames_[kFrameNullValue].visible = chosenPlotType_ > 1;
  } else {
    frames_[kFramePlotType].visible = frames_[kFrameNullValue].visible = false;
  }
}

void ClassificationDialogModel::SetPlotType(int index) {
  if (index < 0 || index > 4) return;
  Action a(*this);
  for (int i = 0; i < 5; ++i) plotTypes_[static_cast<std::size_t>(i)].value = i == index;
  PlotTypeClicked(index);
}

void ClassificationDialogModel::ClickPlotType(int index) {
  if (index < 0 || index > 4 || !plotTypes_[static_cast<std::size_t>(index)].enabled) return;
  SetPlotType(index);
}

void ClassificationDialogModel::PlotTypeClicked(int index) {
  // Set before SetClassif, which runs the range procedure: that procedure looks here to choose
  // between the appended numbers and the grid.
  chosenPlotType_ = static_cast<int16_t>(index);
  // Gridded presentations go with classes by numeric range, so choosing one while "No
  // classification" is on switches to that option.
  if (index != 0 && classif_[0].value) SetClassif(1);
  frames_[kFrameNullValue].visible = index >= 2;
}

void ClassificationDialogModel::SetGridValues(int index, bool ticked) {
  if (index < 0 || index > 1) return;
  ClassifControl& box = gridValues_[static_cast<std::size_t>(index)];
  if (box.value == ticked) return;
  Action a(*this);
  box.value = ticked;
  GridValuesClicked(index);
}

void ClassificationDialogModel::ClickGridValues(int index) {
  if (index < 0 || index > 1) return;
  SetGridValues(index, !gridValues_[static_cast<std::size_t>(index)].value);
}

// Keeps exactly one of the two boxes ticked. Ticking 0 unticks 1, whose own handler asks for 0 to
// be ticked; as it already is, SetGridValues returns and the exchange ends. The layer is then read
// from box 0.
void ClassificationDialogModel::GridValuesClicked(int index) {
  const int other = 1 - index;
  SetGridValues(other, !gridValues_[static_cast<std::size_t>(index)].value);
  chosenGridKind_ = gridValues_[0].value ? 0 : 1;
}

void ClassificationDialogModel::SetTypeNumeric(bool ticked) {
  if (typeNumeric_.value == ticked) return;
  Action a(*this);
  typeNumeric_.value = ticked;
  TypeNumericClicked();
}

void ClassificationDialogModel::ClickTypeNumeric() {
  if (!typeNumeric_.enabled) return;
  SetTypeNumeric(!typeNumeric_.value);
}

void ClassificationDialogModel::TypeNumericClicked() {
  // LoadClassifDialog calls ShowTypeFrames itself and sets count and procedure in its own order,
  // so the steps below would disturb it.
  if (loading_) return;
  const bool ticked = typeNumeric_.value;
  ShowTypeFrames(ticked);
  // "Custom" first: the boxes of the other kind keep what they hold when the
  // count follows them.
  SetTypeProcedureText("Custom");
  // The two kinds keep separate boxes, so the count follows the number visible in the kind now
  // shown.
  SetCountText(1, IntText(ShownBoxes(ticked)));
  caseSensitive_.visible = !ticked;
}

void ClassificationDialogModel::SetShowOthers(int index, bool ticked) {
  if (index < 0 || index > 3) return;
  Action a(*this);
  showOthers_[static_cast<std::size_t>(index)].value = ticked;
}

void ClassificationDialogModel::SetCaseSensitive(bool ticked) {
  Action a(*this);
  caseSensitive_.value = ticked;
}

// Kept as typed; ClickOK turns it into a number.
void ClassificationDialogModel::SetMinValueText(const std::string& text) {
  Action a(*this);
  minValue_.text = text;
}

// ---------------------------------------------------------------- symbols and buttons

void ClassificationDialogModel::DrawClassSymbols() {
  if (!view_) return;
  Surface* first = view_->SymbolBox(0);
  // The height is the divisor of the next line, and a box not yet laid out may have none.
  if (!first || first->DeviceHeight() <= 0) return;
  // Half the width in units where half the height is 50, which keeps the symbols from being
  // stretched: a box of 60 by 40 pixels gives 75, and the scale runs from -75 to 75 across and
  // from 50 at the top to -50 at the bottom.
  const double w = RoundHalfEven(50 * first->DeviceWidth() / first->DeviceHeight());
  const Settings& s = App().settings;
  const Table2<int16_t>& symbols = s.SymbolArray;
  // Tests the furthest row and column the loop reads, so a symbol table that is too small draws
  // nothing at all instead of some of the boxes.
  if (!symbols.contains(kFirstSymbolSlot + kSymbolBoxes - 1, 2) ||
      !symbols.contains(kBackgroundSlot, 1))
    return;
  const std::optional<Rgb> back = PaletteRgb(symbols(kBackgroundSlot, 0));
  const std::optional<Rgb> fore = PaletteRgb(symbols(kBackgroundSlot, 1));
  for (int i = 0; i < kSymbolBoxes; ++i) {
    Surface* box = view_->SymbolBox(i);
    if (!box) continue;
    box->Scale(-w, 50, w, -50);
    if (back) box->SetBackColor(*back);
    if (fore) box->SetForeColor(*fore);
    box->Cls();
    const int slot = kFirstSymbolSlot + i;
    PlotSymbol(*box, 0, 0, symbols(slot, 0), symbols(slot, 1), symbols(slot, 2), 0, 0);
  }
  RefreshView();
}

void ClassificationDialogModel::ClickPreferences() {
  Action a(*this);
  hook::ShowPreferences(0);
  // The symbols come from the settings, which may have changed while the preferences were open.
  DrawClassSymbols();
}

void ClassificationDialogModel::DoubleClickSymbolBox(int index) {
  if (index < 0 || index >= kSymbolBoxes) return;
  ClickPreferences();
}

// Closes without writing to the plot. The model stays loaded, and the next Open reads the plot
// again, so the edits given up here do not return.
void ClassificationDialogModel::ClickCancel() {
  Action a(*this);
  hook::SetClassifToggle(false);
  // A toggle already up runs no handler: the dialog goes all the same.
  if (shown_) {
    Hide();
    App().analysis.gClassifDialogOpen = kFalse16;
  }
}

void ClassificationDialogModel::ShowMessageBox(const std::string& text) {
  ShowMessage("", text, MsgIcon::None, MsgButtons::Ok);
}

void ClassificationDialogModel::ClickOK() {
  AppState& app = App();
  PlotStore& plots = app.plots;
  const int32_t plot = plots.gCurrentPlot;
  PlotRecord* rec = plots.CurrentRecord();
  if (!rec) return;
  PlotRecord& r = *rec;
  Table2<Tagged>& t = r.ClassTable;
  Action a(*this);

  bool replot = false;
  // Turning the classification off leaves the class table as it is, so its limits are there when
  // the dialog is next loaded. A replot is asked for only if the plot was classified before.
  if (classif_[0].value) {
    replot = r.ClassifMode != ClassifMode::kNotClassified;
    r.ClassifMode = ClassifMode::kNotClassified;
    r.ClassifPlotType = 0;
  } else {
    replot = true;
    const int16_t numeric = typeNumeric_.value ? 1 : 0;
    if (classif_[1].value) {
      r.ClassifMode = ClassifMode::kByValueRanges;
      t(2, 0) = Tagged(numeric);
      // The plot's grid layer is changed only when classifying by numeric range, the option under
      // which the gridded presentations are offered.
      plots.gGridValueKind(plot) = chosenGridKind_;
    } else {
      r.ClassifMode = typeNumeric_.value ? ClassifMode::kByTypeRanges : ClassifMode::kByTextTypes;
      t(2, 0) = Tagged(numeric);
    }
    Table2<Tagged>& last = app.settings.gLastClasses;
    t(0, 0) = last(0, 0) = Tagged(numRangeClasses_);
    t(1, 0) = last(0, 1) = Tagged(numTypeClasses_);
    r.MinBackgroundValue = ParseLocaleNumber(minValue_.text, DecimalIsComma());
    // Mode, counts, limits and switches have to be in the record before AssignDataClasses, which
    // classifies from the record and not from the controls.
    StoreClassRanges();
    t(0, kSwitchRow) = Tagged(static_cast<int16_t>((showOthers_[0].value ? kKeepLow : 0) +
                                                   (showOthers_[1].value ? kKeepHigh : 0)));
    t(1, kSwitchRow) = Tagged(static_cast<int16_t>((showOthers_[2].value ? kKeepLow : 0) +
                                                   (showOthers_[3].value ? kKeepHigh : 0)));
    t(2, kSwitchRow) = Tagged(static_cast<int16_t>(caseSensitive_.value ? 1 : 0));
    AssignDataClasses(r.ClassifMode);
    r.ClassifPlotType = chosenPlotType_;
  }
  // Taken before the replot and the message, so that a window activated by either finds the plot
  // as it was stored and does not reload.
  loadedPlot_ = Snapshot();
  if (!replot) return;
  hook::ReplotActivePlot(true);

  const bool ranges =
      r.ClassifMode == ClassifMode::kByValueRanges || r.ClassifMode == ClassifMode::kByTypeRanges;
  // The message is about numbers that could not be read, so it applies to the two range modes and
  // only when the decimal delimiter is in doubt. The test on NumData also keeps the division below
  // from dividing by 0.
  if (!ranges || r.DecimalSuspect == 0 || r.NumData <= 0) return;
  if (static_cast<double>(r.NumClassified) / r.NumData < kLowClassifiedShare)
    ShowMessageBox(LowShareMessage(r.NumClassified, r.NumData, r.DecimalSuspect));
}

std::string LowShareMessage(int32_t numClassified, int32_t numData, int16_t decimalSuspect) {
  // 12 classified data out of 80 give 15, shown with one decimal; a plot without data gives 0
  // instead of a division by 0.
  const double share = numData > 0 ? static_cast<double>(numClassified) * 100 / numData : 0;
  return "Only " + FormatNumber(share, "#0.0") +
         "% of your Appended data contributed valid values " + "to the classification. " + "\r\n" +
         "The problem appears to be that the decimal values in your Appended data " +
         "do not appear to use " + (decimalSuspect == 1 ? "comma " : "period ") +
         "decimal delimiters consistent with your Windows Regional Settings." + "\r\n" +
         "If this is a problem then you either need to change the delimiter in your data " +
         "or reset the Regional Settings from the Windows Control Panel.";
}

// ---------------------------------------------------------------- the program's dialog

ClassificationDialogModel& ClassificationDialog() {
  // The reference is to the pointer in the analysis state, so the dialog made on the first call is
  // stored there and later calls return the same one.
  std::shared_ptr<ClassificationDialogModel>& dialog = App().analysis.classificationDialog;
  if (!dialog) dialog = std::make_shared<ClassificationDialogModel>();
  return *dialog;
}

void cmdClassifToggle(bool pressed) {
  ClassificationDialogModel& dialog = ClassificationDialog();
  int16_t& open = App().analysis.gClassifDialogOpen;
  if (!pressed) {
    dialog.Hide();
    open = kFalse16;
    return;
  }
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r || r->NumData <= 0) return;
  if (open == kFalse16) {
    dialog.Open();
    // Load sets this flag too, but it runs only for a dialog not yet loaded. After a mere Hide,
    // Open skips it, and the flag has to be set here.
    open = kTrue16;
  }
  dialog.Restore();
}

void RetargetClassificationDialog(bool formatDialogVisible) {
  // Tested before ClassificationDialog is called, which would otherwise make a dialog only to find
  // it closed.
  if (App().analysis.gClassifDialogOpen == kFalse16) return;
  ClassificationDialogModel& dialog = ClassificationDialog();
  const PlotRecord* r = App().plots.CurrentRecord();
  const bool classifiable = r && r->PlotType != PlotType::kRose && r->NumericAppended != kFalse16 &&
                            r->NonNumericAppended != kFalse16;
  if (!classifiable) {
    if (dialog.IsShown()) hook::SetClassifToggle(false);
    return;
  }
  dialog.CaptionForPlot(App().plots.gCurrentPlot);
  // With the format dialog visible only the caption follows the new plot. The boxes are loaded
  // later, when ActivateWindow finds that the plot differs from the one loaded.
  if (!formatDialogVisible) dialog.Open();
}

}  // namespace tv
