/*
 * Keeps the state of the rose dialog's controls, fills it from the active plot's record and stores
 * it there again at GO. LoadRoseSettings() compares the active slot, its plot and its row count
 * with those of the last fill, and rewrites the controls when one of them differs; ClickGo() reads
 * the same controls into the record and the program settings, then replots. Between the two, the
 * state is one State value that FormLoad() and Unload() replace whole. The public handlers here
 * open an Action where they change state, so that nested calls give the window one refresh at the
 * end. The free functions at the bottom reach the single dialog held by the application state, and
 * the restrict, retarget and bias ones do nothing while it is closed.
 */
#include "rose/RoseDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "AppState.h"
#include "Hooks.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "rose/RoseCode.h"
#include "rose/RoseDialogRules.h"
#include "rose/RoseSectors.h"

namespace tv {

namespace {

// Marks class limits that were not set yet. LoadRoseSettings() looks for it in the first limit of
// both the value ranges and the types; when both hold it, limits are worked out from the data
// instead of being read from the table.
constexpr double kUnsetClassTable = 999999;
constexpr const char* kGroupedName = "primarydatafrequency";

constexpr const char* kTypeCaptions[kRoseTypeOptions] = {"Frequency - Azimuth",
                                                         "Value - Azimuth",
                                                         "Mean Value - Azimuth",
                                                         "Value variance - Azimuth",
                                                         "Mean wind speed - Azimuth",
                                                         "Wind energy (speed^3) x frequency ",
                                                         "Overlaid wind rose",
                                                         "Overlaid Value - Frequency plot",
                                                         "Overlaid Cum. Value - Mean Value"};

const char* FrameCaption(int i) {
  switch (i) {
    case 0:
      return "Scale";
    case 3:
      return "Classified Rose";
    case 4:
      return "Appended data ranges";
    case 5:
    case 6:
      return "Value ranges";
    case 7:
      return "Type";
    case 8:
      return "Sector segment shapes";
    case 9:
      return "Histogram style";
    case 12:
      return "Classified circular histogram";
    case 13:
      return "% sector width";
    case 14:
      return "Zero-circle size";
    default:
      return "";
  }
}

// An index without a case gives an empty caption, and State() hides a label whose caption is
// empty. A caption added here therefore also makes its label visible.
const char* LabelCaption(int i) {
  switch (i) {
    case 0:
      return "Plunge Trend";
    case 1:
      return "Sampling line";
    case 2:
      return "Min. angle used";
    case 3:
      return "Number:";
    case 4:
      return "%";
    case 5:
      return "Range selection";
    case 6:
      return "Type selection";
    case 7:
      return "No. of base classes";
    case 19:
      return "Alphanumeric";
    case 20:
      return "Numeric";
    case 21:
      return "100";
    case 22:
      return "10";
    case 23:
      return "%";
    case 24:
      return "0";
    case 25:
      return "30";
    case 26:
      return " sector lengths";
    default:
      return "";
  }
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

std::size_t Index(RoseSetting setting) { return static_cast<std::size_t>(setting); }

// Writes the option states directly, so no click handler runs. An index outside the array clears
// the whole group.
template <std::size_t N>
void SelectOnly(std::array<RoseControl, N>& options, int i) {
  for (std::size_t k = 0; k < N; ++k) options[k].value = static_cast<int>(k) == i;
}

// Gives -1 when nothing is selected, which ClickGo() takes as a reason to keep the stored shape,
// type or histogram style.
template <std::size_t N>
int Selected(const std::array<RoseControl, N>& options) {
  for (std::size_t k = 0; k < N; ++k)
    if (options[k].value) return static_cast<int>(k);
  return -1;
}

}  // namespace

// ---------------------------------------------------------------- the controls as designed

RoseDialogModel::State::State() {
  for (int i = 0; i < kRoseFrames; ++i)
    frames[static_cast<std::size_t>(i)].caption = FrameCaption(i);
  frames[6].visible = false;
  for (int i = 0; i < kRoseLabels; ++i) {
    RoseControl& l = labels[static_cast<std::size_t>(i)];
    l.caption = LabelCaption(i);
    l.visible = !l.caption.empty();
  }
  classif[0] = {"No classification", true};
  classif[1].caption = "by length range";
  classif[2].caption = "by type";
  const char* shapeCaptions[] = {"Full Circle", "N half-circle", "E half-circle", "S half-circle",
                                 "W half-circle"};
  for (int i = 0; i < kRoseShapeOptions; ++i)
    shapes[static_cast<std::size_t>(i)].caption = shapeCaptions[i];
  shapes[0].value = true;
  for (int i = 0; i < kRoseTypeOptions; ++i)
    types[static_cast<std::size_t>(i)].caption = kTypeCaptions[i];
  types[0].value = true;
  checkSectorSize.caption = "Check size matches input";
  // Agrees with the sector size of 10 set next: 360 / 10 = 36 sectors.
  numSectors = {"36", {"36", "32", "16", "8", "4"}, true};
  boxes[Index(RoseSetting::SectSize)].text = "10";
  boxes[Index(RoseSetting::StartAz)].text = "000";
  boxes[Index(RoseSetting::SectorWidth)].text = "100";
  boxes[Index(RoseSetting::ZeroCircle)].text = "0";
  // The size and start sliders move in half degrees, so 20 belongs to the text "10", and the start
  // azimuth's 720 stands for 360. The width and zero-circle sliders carry the number of their box
  // unchanged.
  sliders[Index(RoseSetting::SectSize)] = {20, 1, 360};
  sliders[Index(RoseSetting::StartAz)] = {0, 0, 720};
  sliders[Index(RoseSetting::SectorWidth)] = {100, 10, 100};
  sliders[Index(RoseSetting::ZeroCircle)] = {0, 0, 30};
  for (int set = 0; set < 2; ++set) {
    RoseCombo& c = counts[static_cast<std::size_t>(set)];
    c.text = "10";
    // The lists run downwards, so entry 0 is the largest count: 10 for value ranges, 11 for types.
    for (int n = set == 0 ? 10 : 11; n >= 1; --n) c.list.push_back(IntText(n));
  }
  range = {"Equal Ranges", {"Equal Ranges", "StdDev splits", "Last Used", "Custom"}, true};
  type = {"First found", {"First found", "Ascending", "Descending", "Last Used", "Custom"}, true};
  // Boxes 1 to 10 are the lower limits of rows 1 to 10. Box 11 is the upper limit of the last
  // class and starts beside row 10. Boxes 12 to 20 are the upper limits of rows 1 to 9 (box 12 in
  // row 1, box 20 in row 9) and are locked against typing. Element 0 of the arrays is a spare,
  // which is why the accessors start at 1.
  for (int box = 1; box <= kRoseLimitBoxes; ++box) {
    RoseBox b;
    if (box < kRoseTopLimitBox) {
      b.row = box;
    } else if (box == kRoseTopLimitBox) {
      b.row = kRoseClassRows;
      b.column = 1;
    } else {
      b.row = box - kRoseTopLimitBox;
      b.column = 1;
      b.locked = true;
    }
    ranges[static_cast<std::size_t>(box)] = typeRanges[static_cast<std::size_t>(box)] = b;
  }
  for (int box = 1; box <= kRoseTypeBoxes; ++box) {
    RoseBox& b = typeNames[static_cast<std::size_t>(box)];
    b.text = "Type" + IntText(box);
    b.row = box;
  }
  for (int row = 1; row <= kRoseClassRows; ++row) {
    RoseBox l;
    l.text = "-";
    l.row = row;
    rangeLabels[static_cast<std::size_t>(row)] = typeLabels[static_cast<std::size_t>(row)] = l;
  }
  showOthers[0].caption = "<1: show?";
  showOthers[1].caption = "show >11?";
  showOthers[2].caption = "Other data?";
  showOthers[3].caption = "show >11?";
  typeNumeric.caption = "Treat as Numeric";
  caseSensitive.caption = "Case sensitive";
  segShape[0] = {"Simple division", true};
  segShape[1].caption = "Stepped width";
  outerCircle.caption = "Show outer circle";
  scale[0] = {"Circles", true};
  scale[1].caption = "Tick marks";
  scaleInterval = {"auto", {"auto", "0", "1", "2", "5", "10", "20"}, true};
  const char* styles[] = {"Rose diagram", "Circular histogram", "Flight diagram",
                          "Linear histogram"};
  for (int i = 0; i < 4; ++i) {
    RoseControl& o = histStyle[static_cast<std::size_t>(i)];
    o.caption = styles[i];
    // Only the rose diagram is offered.
    o.enabled = o.visible = i == 0;
  }
  histStyle[0].value = true;
  roseWeight.caption = "Area-weighted";
  biasFrame.caption = "Terzaghi bias correction";
  const char* biasCaptions[] = {"None", "3-D", "Strike/trend", "Dip only"};
  for (int i = 0; i < 4; ++i) bias[static_cast<std::size_t>(i)].caption = biasCaptions[i];
  bias[0].value = true;
  biasAppended.caption = "Use Appended";
  biasLine.caption = "Line from file";
  biasBoxes[0].text = "0";
  biasBoxes[1].text = "000";
  biasBoxes[2].text = "5";
}

RoseDialogModel::RoseDialogModel() = default;

// The view is not owned. A null view is allowed and leaves the dialog running headless; a real one
// is brought in step at once.
void RoseDialogModel::AttachView(RoseDialogView* view) {
  view_ = view;
  RefreshView();
}

void RoseDialogModel::RefreshView() {
  if (view_) view_->Refresh();
}

// Counted even without a window, so a headless run can still tell that the dialog beeped.
// GiveFocus() records its control for the same reason.
void RoseDialogModel::Beep() {
  ++beeps_;
  if (view_) view_->Beep();
}

void RoseDialogModel::GiveFocus(RoseFocus control) {
  lastFocus_ = control;
  if (view_) view_->GiveFocus(control);
}

// ---------------------------------------------------------------- life

bool RoseDialogModel::IsLoaded() const { return App().rose.gRoseDialogOpen != kFalse16; }

void RoseDialogModel::FormLoad() {
  // A dialog loaded again starts as made.
  s_ = State();
  if (view_) view_->PlaceWindow();
  // No slot counts as loaded, so the call below cannot take its early return for an unchanged
  // plot.
  s_.loadedPlot = 0;
  LoadRoseSettings();
  if (App().plots.gCurrentPlot > 0) CaptionWithPlot();
  // Set after the fill: until here IsLoaded() is false, and calls such as Retarget() or Restrict()
  // return without touching half-filled controls.
  App().rose.gRoseDialogOpen = kTrue16;
}

void RoseDialogModel::CaptionWithPlot() {
  s_.caption = kRoseCaptionPrefix + hook::PlotWindowCaption(App().plots.gCurrentPlot);
}

void RoseDialogModel::Show() {
  Action a(*this);
  if (!IsLoaded()) FormLoad();
  shown_ = true;
  if (view_) view_->ShowView();
}

void RoseDialogModel::Hide() {
  Action a(*this);
  shown_ = false;
  if (view_) view_->HideView();
}

// Does not load or refill anything: a dialog that was closed stays closed, and one that is loaded
// comes back with the controls as they were left.
void RoseDialogModel::ShowAgain() {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!IsLoaded() || !r || r->PlotType != PlotType::kRose) return;
  Action a(*this);
  shown_ = true;
  if (view_) view_->ShowView();
}

void RoseDialogModel::Unload() {
  Action a(*this);
  Hide();
  App().rose.gRoseDialogOpen = kFalse16;
  // Done while the Action is still open, so the closing refresh already sees the controls as
  // designed. The view pointer, the action depth and the beep count lie outside State and survive;
  // edits that were not stored by GO and the remembered tab do not.
  s_ = State();
}

// Differs from Follow() in its Action: the window is refreshed here even when the controls are
// still current and LoadRoseSettings() returns early.
void RoseDialogModel::Activate() {
  if (!IsLoaded()) return;
  Action a(*this);
  LoadRoseSettings();
}

void RoseDialogModel::Follow() {
  if (IsLoaded()) LoadRoseSettings();
}

void RoseDialogModel::Retarget(bool formatDialogVisible) {
  if (!IsLoaded()) return;
  Action a(*this);
  const PlotRecord* r = App().plots.CurrentRecord();
  if (r && r->PlotType == PlotType::kRose) {
    CaptionWithPlot();
    const SlotPlot& shown = s_.loadedFrom;
    // Slot 0 means the controls were not filled yet. Otherwise a refill happens here only if the
    // plot they came from has left its slot; for a change to another rose while the old one still
    // exists, it waits for Activate() or Follow().
    if (shown.slot != 0 && shown != PlotInSlot(shown.slot)) LoadRoseSettings();
    if (!formatDialogVisible) {
      shown_ = true;
      if (view_) view_->ShowView();
    }
  } else if (shown_) {
    // The dialog is hidden, not unloaded, so the controls keep their state until a rose becomes
    // active again.
    Hide();
  }
}

void RoseDialogModel::Restrict(bool valuesMissing, bool typesMissing) {
  if (!IsLoaded()) return;
  Action a(*this);
  if (valuesMissing) {
    for (int i = 1; i <= 5; ++i) {
      RoseControl& o = s_.types[static_cast<std::size_t>(i)];
      o.value = false;
      o.enabled = false;
    }
  }
  // The handlers of the frequency rose and of "No classification" offer every
  // classification the plot's values allow: what is missing is taken away
  // after them.
  SelectRoseType(0);
  // The classification is dropped only if the chosen one is the one taken away. With typesMissing
  // alone, a rose classified by value ranges keeps that choice.
  if ((valuesMissing && s_.classif[1].value) || (typesMissing && s_.classif[2].value))
    SelectRoseClassif(0);
  if (valuesMissing) s_.classif[1].enabled = false;
  if (typesMissing) s_.classif[2].enabled = false;
}

void RoseDialogModel::SelectTab(int tab) {
  if (tab < 0 || tab >= kRoseTabs) return;
  Action a(*this);
  s_.tab = tab;
}

// ---------------------------------------------------------------- control states

namespace {
const RoseControl kNoControl{"", false, false, false};
const RoseBox kNoBox{"", false, false, false, 0, 0, 0};
const RoseCombo kNoCombo{"", {}, false};
const RoseFillPreview kNoPreview{};

// `first` is 0 for arrays used from their start and 1 for those whose element 0 is a spare. The
// result refers into the live state, so a caller that holds on to it sees later changes.
template <typename A>
const auto& Item(const A& array, int i, int first, const typename A::value_type& none) {
  return i >= first && i < static_cast<int>(array.size()) ? array[static_cast<std::size_t>(i)]
                                                          : none;
}
}  // namespace

const RoseControl& RoseDialogModel::fraRoseDialog(int i) const {
  return Item(s_.frames, i, 0, kNoControl);
}
const RoseControl& RoseDialogModel::lblRoseDialog(int i) const {
  return Item(s_.labels, i, 0, kNoControl);
}
const RoseControl& RoseDialogModel::optRoseClassif(int i) const {
  return Item(s_.classif, i, 0, kNoControl);
}
const RoseControl& RoseDialogModel::optRoseOptions(int i) const {
  return Item(s_.shapes, i, 0, kNoControl);
}
const RoseControl& RoseDialogModel::optRoseType(int i) const {
  return Item(s_.types, i, 0, kNoControl);
}
const RoseBox& RoseDialogModel::Box(RoseSetting setting) const { return s_.boxes[Index(setting)]; }
const RoseSlider& RoseDialogModel::Slider(RoseSetting setting) const {
  return s_.sliders[Index(setting)];
}
const RoseCombo& RoseDialogModel::cboNumClasses(int set) const {
  return Item(s_.counts, set, 0, kNoCombo);
}
const RoseFillPreview& RoseDialogModel::picPlotBox(int i) const {
  return Item(s_.previews, i, 0, kNoPreview);
}
const RoseBox& RoseDialogModel::txtRange(int box) const { return Item(s_.ranges, box, 1, kNoBox); }
const RoseBox& RoseDialogModel::txtTypeRange(int box) const {
  return Item(s_.typeRanges, box, 1, kNoBox);
}
const RoseBox& RoseDialogModel::txtType(int box) const {
  return Item(s_.typeNames, box, 1, kNoBox);
}
const RoseBox& RoseDialogModel::lblRanges(int row) const {
  return Item(s_.rangeLabels, row, 1, kNoBox);
}
const RoseBox& RoseDialogModel::lblTypes(int row) const {
  return Item(s_.typeLabels, row, 1, kNoBox);
}
const RoseControl& RoseDialogModel::chkShowOthers(int i) const {
  return Item(s_.showOthers, i, 0, kNoControl);
}
const RoseControl& RoseDialogModel::optSegShape(int i) const {
  return Item(s_.segShape, i, 0, kNoControl);
}
const RoseControl& RoseDialogModel::optScale(int i) const {
  return Item(s_.scale, i, 0, kNoControl);
}
const RoseControl& RoseDialogModel::optHistStyle(int i) const {
  return Item(s_.histStyle, i, 0, kNoControl);
}
const RoseControl& RoseDialogModel::optBias(int i) const { return Item(s_.bias, i, 0, kNoControl); }
const RoseBox& RoseDialogModel::txtBias(int i) const { return Item(s_.biasBoxes, i, 0, kNoBox); }

// ---------------------------------------------------------------- loading from the plot

void RoseDialogModel::LoadRoseSettings() {
  // Runs in an order that matters: the plain settings and class counts first, then which rose
  // types the appended values allow, then the selected type, then the class limits, and the
  // classification option after those. Selecting an option earlier would test it against the
  // enabled states of the previous plot.
  PlotStore& plots = App().plots;
  const int32_t plot = plots.gCurrentPlot;
  // Without an active plot there is nothing to fill from.
  PlotRecord* rec = plots.CurrentRecord();
  // The row counts are kept by slot number, so a slot beyond that array cannot be tracked and is
  // not filled.
  if (!rec || plot >= static_cast<int32_t>(s_.loadedRowCounts.size())) return;
  const std::size_t slot = static_cast<std::size_t>(plot);
  // Same slot, same plot and same number of rows: the controls stay as they are, which preserves
  // edits the user has not yet stored. A changed row count forces a refill, since the classes
  // found in the data may differ.
  if (s_.loadedPlot == plot && s_.loadedFrom == PlotInSlot(plot) &&
      s_.loadedRowCounts[slot] == rec->NumRows)
    return;
  // Checked before the plot is marked as loaded, so a record whose tables are still too small is
  // tried again at the next call.
  if (!rec->ClassTable.contains(2, 12) || !rec->FoundTypes.contains(1, 10)) return;
  PlotRecord& r = *rec;
  const Table2<Tagged>& t = r.ClassTable;
  Action a(*this);

  // Marked before any control is written: if a handler run by the writes below leads back here, it
  // finds the plot loaded and returns instead of starting a second fill.
  s_.loadedPlot = static_cast<int16_t>(plot);
  s_.loadedFrom = PlotInSlot(plot);
  s_.loadedRowCounts[slot] = r.NumRows;
  // Stays set until the end of the fill, so handlers run by the writes can tell them from the
  // user's edits.
  s_.loading = true;
  const bool numbers = r.NumericAppended != kFalse16;
  const bool texts = r.NonNumericAppended != kFalse16;
  const bool grouped = r.AppNumName == kGroupedName && numbers;
  if (numbers) hook::AppendedDataStats();

  s_.roseWeight.value = r.RoseAreaWeighted != kFalse16;
  // A stored shape outside 0 to 4 shows as the full circle.
  SelectOnly(s_.shapes, r.RoseHalf >= 0 && r.RoseHalf < kRoseShapeOptions ? r.RoseHalf : 0);

  const bool atDefaults =
      t(0, 1).number() == kUnsetClassTable && t(1, 1).number() == kUnsetClassTable;
  const int32_t typeCountLimit = std::min<int32_t>(r.NumData, 10);

  WriteText(RoseSetting::StartAz, GeneralNumber(r.RoseStartAz));
  // Doubled for the half-degree slider: a start of 22.5 becomes 45.
  SetSlider(RoseSetting::StartAz, RoundedSlider(2 * r.RoseStartAz));
  WriteText(RoseSetting::SectSize, GeneralNumber(r.SectorSize));
  WriteNumSectors(IntText(SectorCount(r.SectorSize)));

  // The first four characters name the scale and the rest is the interval: "tick10" selects tick
  // marks with "10", "circauto" selects circles with "auto". Anything but "tick" counts as
  // circles.
  const std::string style = LowerCase1252(r.RoseScaleSpec.substr(0, 4));
  SelectOnly(s_.scale, style == "tick" ? 1 : 0);
  s_.scaleInterval.text = r.RoseScaleSpec.size() > 4 ? r.RoseScaleSpec.substr(4) : std::string();

  WriteText(RoseSetting::SectorWidth, GeneralNumber(r.SectorFraction));
  SetSlider(RoseSetting::SectorWidth, r.SectorFraction);
  WriteText(RoseSetting::ZeroCircle, GeneralNumber(r.ZeroCircle));
  SetSlider(RoseSetting::ZeroCircle, r.ZeroCircle);
  s_.outerCircle.value = App().settings.RoseOuterCircle;

  // A count of 0 was never chosen: the combo shows the 10 classes laid out.
  const int16_t rangeCount = WholeOf(t(0, 0)), typeCount = WholeOf(t(1, 0));
  WriteCount(0, rangeCount == 0 ? "10" : t(0, 0).text());
  SetNumberOfClasses(0);
  WriteCount(1, typeCount == 0 ? "10" : t(1, 0).text());
  SetNumberOfClasses(1);
  // The counts used for the layout are clamped apart from the text in the combo. A stored 15 gives
  // 10 range classes and 11 type classes, and a stored 0 gives 10 of both.
  s_.numRangeClasses = rangeCount == 0 ? 10 : std::clamp<int32_t>(rangeCount, 1, 10);
  s_.numTypeClasses = typeCount == 0 ? 10 : std::clamp<int32_t>(typeCount, 1, kRoseTypeBoxes);
  s_.caseSensitive.value = WholeOf(t(2, 12)) == 1;
  s_.classif[0].enabled = numbers || texts;

  // Rose types by the plot's appended values.
  RoseControl* type = s_.types.data();
  type[0].caption = kTypeCaptions[0];
  type[1].visible = true;
  s_.checkSectorSize.visible = false;
  bool windFrequency = false;
  if (!numbers) {
    // The plain frequency rose needs no appended numbers and stays on offer. Type 4 is left out
    // because it depends on the appended text column, which is looked at further down.
    for (int i : {1, 2, 3, 5, 6, 7, 8}) type[i].enabled = false;
  } else {
    for (int i : {1, 2, 3, 7, 8}) type[i].enabled = true;
    const std::string name = LowerCase1252(r.AppNumName);
    windFrequency = Contains(name, "wind freq");
    if (!windFrequency) type[5].enabled = type[6].enabled = false;
    const std::string S = ShortRoseAxisLabel(r.AppNumName);
    if (name == "weighting") {
      type[1].caption = "Weighted frequency";
    } else if (name == "wind frequency" || name == "mean wind frequency") {
      type[0].caption = "Data Freq. per sector";
      type[1].caption = r.AppNumName + " - Azimuth";
    } else if (name == "raw wind speed") {
      type[0].caption = "Data Freq. per sector";
      type[1].caption = "Wind speed - Azimuth";
    } else if (name == kGroupedName) {
      type[0].caption = "Frequency per sector - Azimuth";
      type[1].visible = false;
      s_.checkSectorSize.caption = "Check sector size matches input";
      s_.checkSectorSize.visible = true;
    } else {
      type[0].caption = kTypeCaptions[0];
      type[1].caption = r.AppNumName + " - Azimuth";
    }
    if (grouped) {
      type[2].caption = "Mean " + r.AppNumName + " - azimuth";
      type[3].caption = "Value variance - azimuth";
      type[7].caption = "Overlaid value & frequency plot";
      type[8].caption = "Overlaid value & Mean value";
      for (int i : {2, 3, 7, 8}) type[i].enabled = false;
    } else {
      // A name of 19 characters or more gives way to its short label. "raw wind speed" has 14, so
      // this caption keeps it whole, while the variance and overlay captions use "Wind speed".
      type[2].caption = "Mean " + (r.AppNumName.size() < 19 ? r.AppNumName : S) + " - azimuth";
      type[3].caption = S + " variance - azimuth";
      type[7].caption = "Overlaid " + S + " && frequency plot";
      type[8].caption = "Overlaid " + S + " && Mean " + S;
    }
    s_.classif[1].caption = "by " + name;
    s_.frames[5].caption = S;
  }

  if (!texts) {
    type[4].enabled = false;
  } else {
    // Works on a copy, because the record's own row must stay in the order the types were found.
    for (int k = 0; k < 11; ++k)
      s_.dialogFoundTypes[static_cast<std::size_t>(k)] = r.FoundTypes(1, k);
    std::vector<Tagged> sorted(s_.dialogFoundTypes.begin(), s_.dialogFoundTypes.end());
    SortArray(sorted, false);
    std::copy(sorted.begin(), sorted.end(), s_.dialogFoundTypes.begin());
    const std::string name = LowerCase1252(r.AppNonNumName);
    if (Contains(name, "wind speed")) {
      type[4].enabled = true;
      // Wind speeds as text beside wind frequencies as numbers allow the wind energy rose and the
      // overlaid wind rose, in place of the mean, variance and value overlays.
      if (windFrequency) {
        for (int i : {2, 3, 7, 8}) type[i].enabled = false;
        type[5].enabled = type[6].enabled = true;
      } else {
        type[5].enabled = type[6].enabled = false;
        type[7].enabled = type[8].enabled = type[1].enabled;
      }
    } else {
      type[4].enabled = false;
    }
    const std::string shortType = r.AppNonNumName.substr(0, 12);
    s_.classif[2].caption = "By " + name;
    s_.frames[6].caption = s_.frames[7].caption = shortType;
    if (!atDefaults) {
      SetTypeNumeric(WholeOf(t(2, 0)) == 1);
    } else {
      // With no stored choice, the entries themselves decide whether the types are read as
      // numbers. Empty entries are skipped, so `found` and `numeric` count only real ones.
      int32_t found = 0, numeric = 0;
      for (int k = 0; k <= 10; ++k) {
        const std::string entry = r.FoundTypes(1, k).text();
        if (entry.empty()) continue;
        ++found;
        if (IsNumeric(entry)) ++numeric;
      }
      int32_t limit = 0;
      // Wind speed is numeric whatever the counts say.
      // NOLINTNEXTLINE(bugprone-branch-clone)
      if (Contains(name, "wind speed")) {
        SetTypeNumeric(true);
        limit = numeric;
      } else if (numeric < typeCountLimit - 1) {
        SetTypeNumeric(false);
        limit = found;
      } else {
        SetTypeNumeric(true);
        limit = numeric;
      }
      // The count is lowered to what the data holds but not raised, so a smaller stored count
      // stands.
      if (Val(s_.counts[1].text) > limit) WriteCount(1, IntText(limit));
    }
  }

  const int roseType = Code(RoseTypeFromCode(r.RoseCode));  // the type's option
  // The range test comes first because a code can give a type outside the options, even a negative
  // one. The enabled test relies on the appended-value checks above; a type this plot cannot show
  // falls back to frequency.
  SelectRoseType(roseType >= 0 && roseType < kRoseTypeOptions && type[roseType].enabled ? roseType
                                                                                        : 0);
  // A stored style outside 0 to 3 leaves no option selected.
  for (int i = 0; i < 4; ++i) s_.histStyle[static_cast<std::size_t>(i)].value = i == r.HistStyle;
  SelectOnly(s_.segShape, r.SteppedSegments != kFalse16 ? 1 : 0);
  ShowTypeFrames(s_.typeNumeric.value, true);
  // The classification option of the code's band: 10..19 ranges, 20 on types.
  RoseClassifMode band = RoseClassifMode::kUnclassified;
  // The last band whose start the code reaches wins: 12 reaches 10 but not 20 and gives ranges, 23
  // reaches both and gives types, and a code under 10 stays unclassified.
  for (RoseClassifMode m : {RoseClassifMode::kByRanges, RoseClassifMode::kByTypes})
    if (r.RoseCode >= RoseCodeOf(RoseType::kFrequency, m)) band = m;
  s_.roseClassifChoice = Code(band);

  // Value ranges. The top limit is loaded too, so that GO keeps it.
  if (!atDefaults) {
    WriteRangeProcedure("Custom");
    // n classes need n + 1 limits: 4 classes read boxes 1 to 5, and 10 classes read all 11. A
    // count text that reads as 0 still loads the first box.
    const int last =
        std::clamp<int>(static_cast<int>(Val(s_.counts[0].text)) + 1, 1, kRoseTopLimitBox);
    for (int i = 1; i <= last; ++i) WriteLimitBox(false, i, t(0, i).text());
    WriteLimitBox(false, kRoseTopLimitBox, t(0, kRoseTopLimitBox).text());
  } else {
    // More classes than distinct values would leave some empty, so the count is cut to the number
    // of values found.
    int32_t distinct = 0;
    for (int k = 1; k <= 10; ++k)
      if (!r.FoundTypes(0, k).text().empty()) ++distinct;
    if (Val(s_.counts[0].text) > distinct) WriteCount(0, IntText(distinct));
    WriteRangeProcedure("Equal Ranges");
  }
  // The two check boxes are packed into one number: 1 is the low one, 2 the high one, 3 both. Odd
  // means low, and a value above 1 means high.
  const int16_t rangeBits = WholeOf(t(0, 12));
  s_.showOthers[0].value = rangeBits % 2 == 1;
  s_.showOthers[1].value = rangeBits + 1 > 2;

  EnableRoseClassifOptions();
  EnableRoseClassifControls();
  // Names the set the next SetClassifTextBoxes() works for: 0 for value ranges here, 1 for types
  // further down. It must be set before each call.
  s_.classBoxSet = 0;
  SetClassifTextBoxes();

  if (!atDefaults) {
    WriteTypeProcedure("Custom");
    const int n = static_cast<int>(Val(s_.counts[1].text));
    // Types read as numbers have limits in table row 1, with the top limit loaded from its own
    // box; types read as text have names in row 2. Columns 0 and 12 of row 2 hold flags, so names
    // lie between them.
    if (s_.typeNumeric.value) {
      for (int i = 1; i <= std::min(n, kRoseClassRows); ++i) WriteLimitBox(true, i, t(1, i).text());
      WriteLimitBox(true, kRoseTopLimitBox, t(1, kRoseTopLimitBox).text());
    } else {
      for (int i = 1; i <= std::min(n, kRoseTypeBoxes); ++i) WriteTypeName(i, t(2, i).text());
    }
    s_.tab = s_.savedRoseTab;
  } else {
    WriteTypeProcedure(s_.typeNumeric.value ? "Equal ranges" : "First found");
    s_.tab = 0;
  }
  const int16_t typeBits = WholeOf(t(1, 12));
  s_.showOthers[2].value = typeBits % 2 == 1;
  s_.showOthers[3].value = typeBits + 1 > 2;

  s_.classBoxSet = 1;
  SetClassifTextBoxes();
  // The stored classification may need appended values this plot no longer has; then no
  // classification is chosen.
  if (!s_.classif[static_cast<std::size_t>(s_.roseClassifChoice)].enabled) s_.roseClassifChoice = 0;
  SelectRoseClassif(s_.roseClassifChoice);

  ShowFillPatterns();
  SetBiasOptButtons();
  // With the line taken from appended data, GO stores a marker in place of the plunge. Copying the
  // record then would show that marker as an angle.
  if (!s_.biasAppended.value) {
    s_.biasBoxes[0].text = GeneralNumber(r.BiasPlunge);
    s_.biasBoxes[1].text = GeneralNumber(r.BiasTrend);
  }
  EnableBiasTextBoxes();
  s_.biasBoxes[2].text = GeneralNumber(r.BiasMinAngle);
  s_.biasBoxes[2].enabled = !s_.bias[0].value;

  if (atDefaults) {
    StoreClassRanges();
    // With the counts they were made for, so that the next fill shows them.
    Table2<Tagged>& table = r.ClassTable;
    table(0, 0) = Tagged(s_.numRangeClasses);
    table(1, 0) = Tagged(s_.numTypeClasses);
  }
  s_.loading = false;
}

// ---------------------------------------------------------------- GO

void RoseDialogModel::ClickGo() {
  // If the active plot changed since the last fill, the controls are refilled before they are
  // read, so GO does not store the previous plot's settings in this one.
  Follow();
  AppState& app = App();
  PlotRecord* rec = app.plots.CurrentRecord();
  if (!rec || !rec->ClassTable.contains(2, 12) ||
      !app.settings.gLastClasses.contains(kRoseTopLimitBox, 2))
    return;
  PlotRecord& r = *rec;
  Settings& settings = app.settings;
  PlotStore& plots = app.plots;
  Table2<Tagged>& t = r.ClassTable;
  Table2<Tagged>& last = settings.gLastClasses;
  const bool comma = DecimalIsComma();
  // The rose is drawn again at once: a size that leaves a smaller last sector
  // is asked about before anything is stored, so that Cancel leaves the plot
  // and the defaults of new plots as they were.
  const std::string& size = s_.boxes[Index(RoseSetting::SectSize)].text;
  // An empty box has a fixed meaning: size 1 here, start azimuth 0 and sector width 100 below.
  const double sectorSize = size.empty() ? 1 : ParseLocaleNumber(size, comma);
  if (r.PlotType >= PlotType::kRose && r.NumData != 0 && !AcceptSectorSize(sectorSize)) return;
  Action a(*this);

  s_.savedRoseTab = static_cast<int16_t>(s_.tab);
  if (const int shape = Selected(s_.shapes); shape >= 0) r.RoseHalf = static_cast<int16_t>(shape);
  r.RoseAreaWeighted = TruthFlag(s_.roseWeight.value);
  const std::string& start = s_.boxes[Index(RoseSetting::StartAz)].text;
  r.RoseStartAz = start.empty() ? 0 : ParseLocaleNumber(start, comma);
  settings.gRoseSectorSize = sectorSize;
  r.SectorSize = settings.gRoseSectorSize;
  const std::string& width = s_.boxes[Index(RoseSetting::SectorWidth)].text;
  settings.gRoseSectorFraction =
      width.empty() ? int16_t{100} : Saturated16(ParseLocaleNumber(width, comma));
  r.SectorFraction = settings.gRoseSectorFraction;
  plots.gZeroCircle = Saturated16(Val(s_.boxes[Index(RoseSetting::ZeroCircle)].text));
  r.ZeroCircle = plots.gZeroCircle;
  settings.RoseOuterCircle = s_.outerCircle.value;

  // Without a type chosen the plot keeps its own.
  const int chosenType = Selected(s_.types);
  // The clamp keeps a usable type for the classified case: a code of -13 gives -3, which becomes
  // the frequency rose. With no option chosen and no classification, the record's code is not
  // rewritten at all.
  const RoseType roseType = chosenType >= 0
                                ? static_cast<RoseType>(chosenType)
                                : std::clamp(RoseTypeFromCode(r.RoseCode), RoseType::kFrequency,
                                             RoseType::kCumulativeMean);
  if (chosenType >= 0) r.RoseCode = RoseCodeOf(roseType, RoseClassifMode::kUnclassified);
  t(2, 0) = Tagged(static_cast<int16_t>(s_.typeNumeric.value ? 1 : 0));
  t(2, 12) = Tagged(static_cast<int16_t>(s_.caseSensitive.value ? 1 : 0));
  // An unclassified GO leaves the stored limits and names alone, so they are still there when the
  // user classifies again. A classified one replaces the code set above: type 2 becomes 12 by
  // ranges and 22 by types.
  if (!s_.classif[0].value) {
    r.RoseCode = RoseCodeOf(
        roseType, s_.classif[1].value ? RoseClassifMode::kByRanges : RoseClassifMode::kByTypes);
    t(1, 0) = Tagged(s_.numTypeClasses);
    last(0, 0) = Tagged(s_.numRangeClasses);
    last(0, 1) = Tagged(s_.numTypeClasses);
    // An empty box is stored as empty text, not as 0, so a limit that was not given stays apart
    // from a limit of zero.
    auto limit = [comma](const std::string& text) {
      return text.empty() ? Tagged(std::string()) : Tagged(ParseLocaleNumber(text, comma));
    };
    for (int i = 1; i <= kRoseTopLimitBox; ++i) {
      t(0, i) = limit(s_.ranges[static_cast<std::size_t>(i)].text);
      t(1, i) = limit(s_.typeRanges[static_cast<std::size_t>(i)].text);
      t(2, i) = Tagged(s_.typeNames[static_cast<std::size_t>(i)].text);
      // The last-used table is kept the other way round, with boxes as rows and the three sets as
      // columns: t(0, 11) goes to last(11, 0). Its row 0 holds the two class counts written above.
      for (int c = 0; c < 3; ++c) last(i, c) = t(c, i);
    }
    auto bits = [this](int low, int high) {
      return Tagged(
          static_cast<int16_t>((s_.showOthers[static_cast<std::size_t>(low)].value ? 1 : 0) +
                               (s_.showOthers[static_cast<std::size_t>(high)].value ? 2 : 0)));
    };
    t(0, 12) = bits(0, 1);
    t(1, 12) = bits(2, 3);
  }

  const bool circles = s_.scale[0].value;
  // The program-wide setting records the kind of scale with an automatic interval; the typed
  // interval, cut to four characters, goes into this plot's record alone.
  settings.RoseScaleType = circles ? "circauto" : "tickauto";
  r.RoseScaleSpec =
      std::string(circles ? "circ" : "tick") + LowerCase1252(s_.scaleInterval.text.substr(0, 4));
  if (const int histStyle = Selected(s_.histStyle); histStyle >= 0)
    plots.gHistStyle = Tagged(static_cast<int16_t>(histStyle));
  r.HistStyle = Saturated16(plots.gHistStyle.number().value_or(0));
  plots.gSteppedSegments = TruthFlag(s_.segShape[1].value);
  r.SteppedSegments = plots.gSteppedSegments;
  t(0, 0) = Tagged(Val(s_.counts[0].text));

  if (!s_.biasAppended.value) {
    // Signs are dropped, so "-30" is stored as 30.
    r.BiasPlunge = Saturated16(std::fabs(Val(s_.biasBoxes[0].text)));
    r.BiasTrend = Saturated16(std::fabs(Val(s_.biasBoxes[1].text)));
  } else {
    r.BiasPlunge = kBiasFromAppendedLine;
  }
  r.BiasMinAngle = Saturated16(std::fabs(Val(s_.biasBoxes[2].text)));
  // Makes the next Activate() or Follow() refill from the record, so the controls then show what
  // was really stored. loadedFrom is kept, because Retarget() still needs to know which plot the
  // controls came from.
  s_.loadedPlot = 0;
  hook::ReplotActivePlot(true);
  // The size accepted above holds for that drawing only.
  app.rose.gRoseFlags[1] = kFalse16;
}

void RoseDialogModel::ClickPreferences() {
  Action a(*this);
  hook::ShowPreferences(2);
  // Read again after the preferences, where the colours and patterns of the previews may have
  // changed.
  ShowFillPatterns();
}

void RoseDialogModel::DoubleClickPreview(int i) {
  if (i < 0 || i >= kRosePreviews) return;
  ClickPreferences();
}

void RoseDialogModel::ShowFillPatterns() {
  const Settings& settings = App().settings;
  const Table2<int16_t>& symbols = settings.SymbolArray;
  // Tests the highest slot and column used below. A table that is too small leaves the previews as
  // they were.
  if (!symbols.contains(kRoseClassFillSlot + kRosePreviews - 1, 1) ||
      !symbols.contains(kRoseBackgroundSlot, 0))
    return;
  Action a(*this);
  const auto back = static_cast<Rgb>(settings.PaletteColour(symbols(kRoseBackgroundSlot, 0)));
  for (int i = 0; i < kRosePreviews; ++i) {
    RoseFillPreview& p = s_.previews[static_cast<std::size_t>(i)];
    p.back = back;
    // Column 1 of a slot is the fill style and column 0 a palette index for its colour. The
    // previews take consecutive slots, so preview 3 shows the class fill slot plus 3.
    p.style = symbols(kRoseClassFillSlot + i, 1);
    p.fill = static_cast<Rgb>(settings.PaletteColour(symbols(kRoseClassFillSlot + i, 0)));
  }
}

// ---------------------------------------------------------------- the program's dialog

RoseDialogModel& RoseDialog() {
  std::shared_ptr<RoseDialogModel>& dialog = App().rose.roseDialog;
  if (!dialog) dialog = std::make_shared<RoseDialogModel>();
  return *dialog;
}

void ShowRoseDialog() { RoseDialog().Show(); }

void RestrictRoseDialog(bool valuesMissing, bool typesMissing) {
  // Tested before RoseDialog() is called, since that call would create the dialog just to find it
  // closed.
  if (App().rose.gRoseDialogOpen == kFalse16) return;
  RoseDialog().Restrict(valuesMissing, typesMissing);
}

void RetargetRoseDialog(bool formatDialogVisible) {
  if (App().rose.gRoseDialogOpen == kFalse16) return;
  RoseDialog().Retarget(formatDialogVisible);
}

void RefreshRoseBiasOptions() {
  const PlotRecord* r = App().plots.CurrentRecord();
  // A dialog that is open but hidden behind a plot of another kind is left alone; its bias options
  // belong to a rose.
  if (App().rose.gRoseDialogOpen == kFalse16 || !r || r->PlotType != PlotType::kRose) return;
  RoseDialog().SetBiasOptButtons();
}

}  // namespace tv
