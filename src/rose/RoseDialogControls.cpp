// The rose dialog's controls while the user edits them: the sector, start,
// width and zero-circle boxes with their sliders and the number of sectors;
// the bias options; the classification controls and the class limit
// procedures.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "AppState.h"
#include "Hooks.h"
#include "data/ClassLimits.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/MessageBoxes.h"
#include "rose/RoseDialog.h"
#include "rose/RoseDialogRules.h"
#include "rose/RoseSectors.h"

namespace tv {

namespace {

constexpr const char* kNoDeviation =
    "The current standard deviation is set to zero\r\nCan't use this option at this time";
constexpr const char* kNoDeviationTitle = "Classification split";
constexpr const char* kTwoClassesNeeded = "You must select at least two classes for this option.";

const std::vector<std::string> kTypeProceduresForNames = {"First Found", "Ascending", "Descending",
                                                          "Last Used", "Custom"};
// The type procedures of types read as numbers, as a fill and as a click of
// "Treat as Numeric" order them.
const std::vector<std::string> kTypeRangeProceduresOnLoad = {"Equal Ranges", "Last Used", "Custom",
                                                             "", ""};
// Both lists of limit procedures hold two blank rows, so they have five entries like the list for
// names. PickTypeProcedure gives a blank row its own treatment.
const std::vector<std::string> kTypeRangeProceduresOnClick = {"Custom", "Equal Ranges", "Last Used",
                                                              "", ""};

// The enumerator is the position in sliders, boxes, boxFocusText and the limit table of
// SettingChanged, so reordering RoseSetting means reordering all of them together.
std::size_t Index(RoseSetting setting) { return static_cast<std::size_t>(setting); }

RoseFocus FocusOf(RoseSetting setting) {
  switch (setting) {
    case RoseSetting::SectSize:
      return RoseFocus::SectSize;
    case RoseSetting::StartAz:
      return RoseFocus::StartAz;
    case RoseSetting::SectorWidth:
      return RoseFocus::SectorWidth;
    case RoseSetting::ZeroCircle:
      break;
  }
  return RoseFocus::ZeroCircle;
}

bool StartsWith(const std::string& whole, const std::string& prefix) {
  return whole.compare(0, prefix.size(), prefix) == 0;
}

// The first name whose start the typed text is (case ignored), else "Custom".
std::string Complete(const std::string& typed, std::initializer_list<const char*> names) {
  // An empty text is the start of any name, so clearing a combo yields the first name of its list.
  // "s" gives "StdDev splits" among the range procedures, while "x" or "custom" matches none and
  // ends as "Custom".
  const std::string lower = LowerCase1252(typed);
  for (const char* name : names)
    if (StartsWith(LowerCase1252(name), lower)) return name;
  return "Custom";
}

template <std::size_t N>
void SelectOnly(std::array<RoseControl, N>& options, int i) {
  // Gives a group of options radio-button behaviour in one pass. An index outside the group would
  // clear every option, so the callers check the range first.
  for (std::size_t k = 0; k < N; ++k) options[k].value = static_cast<int>(k) == i;
}

template <std::size_t N>
int Selected(const std::array<RoseControl, N>& options) {
  for (std::size_t k = 0; k < N; ++k)
    if (options[k].value) return static_cast<int>(k);
  // With no option set the result is -1. Callers either raise it to 0 with std::max or treat zero
  // and below alike.
  return -1;
}

// The click handlers test this themselves, so a click that arrives for a disabled or hidden
// control changes nothing.
bool Usable(const RoseControl& c) { return c.enabled && c.visible; }

}  // namespace

// ---------------------------------------------------------------- writing controls from code

bool RoseDialogModel::SetSlider(RoseSetting setting, long long value) {
  RoseSlider& s = s_.sliders[Index(setting)];
  // The range is tested while the value is still a long long, so the narrowing cast below cannot
  // lose digits.
  if (value < s.min || value > s.max) return false;
  s.value = static_cast<int>(value);
  return true;
}

void RoseDialogModel::WriteText(RoseSetting setting, const std::string& text) {
  RoseBox& box = s_.boxes[Index(setting)];
  // Writing the text already shown ends here. SettingChanged corrects a box by writing to it
  // again, and this test is what stops the two methods from calling each other forever.
  if (box.text == text) return;
  box.text = text;
  SettingChanged(setting);
}

void RoseDialogModel::SelectRoseType(int i) {
  // An option that is already set returns without running its handler, so code may select a type
  // freely without refreshing the classification controls twice.
  if (i < 0 || i >= kRoseTypeOptions || s_.types[static_cast<std::size_t>(i)].value) return;
  SelectOnly(s_.types, i);
  RoseTypeClicked(i);
}

void RoseDialogModel::SelectRoseClassif(int i) {
  if (i < 0 || i > 2 || s_.classif[static_cast<std::size_t>(i)].value) return;
  // The new option must be set before the handler runs, because the handler can come back here
  // through EnableRoseClassifControls and must then find the group up to date.
  SelectOnly(s_.classif, i);
  RoseClassifClicked(i);
}

void RoseDialogModel::SelectBias(int i) {
  // BiasClicked leads through SetBiasOptButtons back to this method. After a change to option 2,
  // for instance, the nested call finds option 2 already set and returns, which ends the loop.
  if (i < 0 || i > 3 || s_.bias[static_cast<std::size_t>(i)].value) return;
  SelectOnly(s_.bias, i);
  BiasClicked(i);
}

void RoseDialogModel::SetTypeNumeric(bool checked) {
  if (s_.typeNumeric.value == checked) return;
  s_.typeNumeric.value = checked;
  TypeNumericClicked();
}

void RoseDialogModel::SetBiasAppended(bool checked) {
  // SetBiasOptButtons calls this on each refresh; the bias text boxes are revisited here just when
  // the check mark really changes.
  if (s_.biasAppended.value == checked) return;
  s_.biasAppended.value = checked;
  EnableBiasTextBoxes();
}

// ---------------------------------------------------------------- sector and display boxes

void RoseDialogModel::SetText(RoseSetting setting, const std::string& text) {
  Follow();
  Action a(*this);
  WriteText(setting, text);
}

void RoseDialogModel::FocusBox(RoseSetting setting) {
  Follow();
  // SettingChanged puts this text back when something that is no number is typed, so it has to be
  // taken on entry, before any edit.
  s_.boxFocusText[Index(setting)] = s_.boxes[Index(setting)].text;
  // From here on the size drives the number of sectors. While the flag is set, NumSectorsChanged
  // does not write the size back; FocusNumSectors clears it and turns the direction round.
  if (setting == RoseSetting::SectSize) s_.sectSizeTyping = true;
}

void RoseDialogModel::LeaveBox(RoseSetting setting) {
  if (setting != RoseSetting::SectorWidth) return;
  Action a(*this);
  // The minimum of 10 waits until the user leaves the box. During typing SettingChanged accepts
  // widths from 1, since "45" passes through "4" and would otherwise be replaced after its first
  // digit.
  if (Val(s_.boxes[Index(setting)].text) < 10) WriteText(setting, "10");
}

// Checks the new text, holds it within its limits, then moves the slider and, for the size, the
// sector count. A correction goes through WriteText, which calls this method again with the
// corrected text; the outer call therefore returns at once and leaves slider and count to the
// nested one.
void RoseDialogModel::SettingChanged(RoseSetting setting) {
  const std::string text = s_.boxes[Index(setting)].text;
  const bool regional = setting == RoseSetting::SectSize || setting == RoseSetting::StartAz;
  // A decimal separator alone is a number being typed.
  if (setting == RoseSetting::SectorWidth && text == ".") return;
  // In the size box a lone decimal separator is excused from both the number test and the lower
  // limit, so that a number can be begun with it.
  const bool loneSeparator =
      setting == RoseSetting::SectSize && text == std::string(1, RegionalDecimal());
  if (!loneSeparator && !IsNumeric(text)) {
    Beep();
    WriteText(setting, s_.boxFocusText[Index(setting)]);
    return;
  }
  // Size and start are read with the regional decimal sign, width and zero circle through Val
  // without it.
  const double value = regional ? ParseLocaleNumber(text, DecimalIsComma()) : Val(text);

  // The smallest and largest value, the text written in place of a value beyond them, and the
  // slider steps for one unit of the box.
  struct Limits {
    double low, high;
    const char* lowText;
    const char* highText;
    int factor;
  };
  // Rows stand in the order of RoseSetting. Size and start have a factor of 2, so their sliders
  // move in half degrees: 22.5 in the box is position 45, and MoveSlider divides by 2 to get back.
  static constexpr Limits kLimits[] = {{1, 360, "1", "360", 2},
                                       {0, 360, "000", "360", 2},
                                       {1, 100, "1", "100", 1},
                                       {0, 30, "0", "30", 1}};
  const Limits& l = kLimits[Index(setting)];
  if (value < l.low && !loneSeparator) {
    WriteText(setting, l.lowText);
    return;
  }
  if (value > l.high) {
    WriteText(setting, l.highText);
    return;
  }
  // A slider refuses what it cannot show: the box keeps its text and the focus.
  if (!SetSlider(setting, RoundedSlider(value * l.factor))) {
    Beep();
    GiveFocus(FocusOf(setting));
  }
  // The count follows the size just while the size is what the user edits; otherwise a size
  // computed from a count would rewrite that count. A size of zero, as a begun number may give,
  // writes no count.
  if (setting == RoseSetting::SectSize && s_.sectSizeTyping && value > 0)
    WriteNumSectors(IntText(SectorCount(value)));
}

void RoseDialogModel::MoveSlider(RoseSetting setting, int value) {
  Follow();
  Action a(*this);
  RoseSlider& s = s_.sliders[Index(setting)];
  // A position outside the slider is pulled to the nearest end here, unlike in SetSlider, which
  // refuses it.
  s.value = std::clamp(value, s.min, s.max);
  const double v = s.value;
  std::string text;
  switch (setting) {
    case RoseSetting::SectSize:
    case RoseSetting::StartAz: {
      // The box keeps showing tenths when it showed them before the move.
      const double tenths =
          RoundHalfEven(10 * ParseLocaleNumber(Box(setting).text, DecimalIsComma()));
      // A box showing "22.5" gives 225, which leaves 5 when divided by 10, so tenths stay in use.
      // "22" gives 220, which leaves 0, and the new value is written in whole degrees.
      const bool tenth = std::fmod(tenths, 10) != 0;
      const bool size = setting == RoseSetting::SectSize;
      text = FormatNumber(v / 2, tenth ? (size ? "##0.0" : "000.0") : (size ? "##0" : "000"));
      break;
    }
    case RoseSetting::SectorWidth:
      text = FormatNumber(v, "##0");
      break;
    case RoseSetting::ZeroCircle:
      text = FormatNumber(v, "#0");
      break;
  }
  // The written text goes through SettingChanged, which sets the slider again from it. With whole
  // degrees shown, a half-degree position is rounded in the text, and the slider then follows the
  // rounded value if the text changed.
  WriteText(setting, text);
}

// ---------------------------------------------------------------- number of sectors

void RoseDialogModel::WriteNumSectors(const std::string& text) {
  // The equality test ends the loop with NumSectorsChanged, which corrects the count by writing it
  // again. The false passed below marks the count as typed or computed, so a fraction in it is
  // cut.
  if (s_.numSectors.text == text) return;
  s_.numSectors.text = text;
  NumSectorsChanged(false);
}

void RoseDialogModel::SetNumSectorsText(const std::string& text) {
  Follow();
  Action a(*this);
  WriteNumSectors(text);
}

void RoseDialogModel::PickNumSectors(int entry) {
  if (entry < 0 || entry >= static_cast<int>(s_.numSectors.list.size())) return;
  Follow();
  Action a(*this);
  // The text is set directly, not through WriteNumSectors, so picking the entry already shown
  // still computes the size again.
  s_.numSectors.text = s_.numSectors.list[static_cast<std::size_t>(entry)];
  NumSectorsChanged(true);
}

void RoseDialogModel::FocusNumSectors() {
  Follow();
  // Keeps the text that NumSectorsChanged restores after an unreadable entry, and hands the lead
  // to the count: from now on it sets the sector size.
  s_.numSectorsFocusText = s_.numSectors.text;
  s_.sectSizeTyping = false;
}

void RoseDialogModel::NumSectorsChanged(bool picked) {
  const std::optional<double> value = ParseRegional(s_.numSectors.text);
  // Counts no box can hold are no numbers either.
  if (!value || !(std::fabs(*value) <= 1e9)) {
    // A value that is not a number ends here too, because the comparison above is written as a
    // negated "at most" and any comparison with NaN is false.
    WriteNumSectors(s_.numSectorsFocusText);
    return;
  }
  // The size box wrote this count; and filling the dialog keeps the stored size.
  if (s_.sectSizeTyping || s_.loading) return;
  // A typed "7.5" is rewritten as "7", and the nested call for "7" then writes the size. An entry
  // picked from the list keeps its fraction.
  if (!picked && *value != std::floor(*value)) {
    WriteNumSectors(IntText(static_cast<long long>(std::floor(*value))));
    return;
  }
  // Zero would be a division by zero below. It can come from typing "0" or from cutting a fraction
  // such as "0.5", and the size then stays as it was.
  if (*value == 0) return;
  // 8 sectors give 45 and the text "45"; 7 give 51.42857 and, with at most three decimals,
  // "51.429".
  const double size = 360 / *value;
  WriteText(RoseSetting::SectSize,
            FormatNumber(size, size == std::floor(size) ? "##0" : "##0.0##"));
}

// ---------------------------------------------------------------- rose type, shape and style

int RoseDialogModel::SelectedRoseType() const { return std::max(Selected(s_.types), 0); }

void RoseDialogModel::ClickRoseType(int i) {
  Follow();
  if (i < 0 || i >= kRoseTypeOptions || !Usable(s_.types[static_cast<std::size_t>(i)])) return;
  Action a(*this);
  SelectRoseType(i);
}

// Types 0 and 1 can carry a bias correction. For the others the frame is switched off and the
// option goes to 0, which BiasClicked also stores in the record. Types 2 and 3 drop their
// classification before the controls are refreshed, so the refresh already sees option 0.
void RoseDialogModel::RoseTypeClicked(int i) {
  if (i <= 1) {
    s_.biasFrame.enabled = true;
  } else {
    s_.biasFrame.enabled = false;
    SelectBias(0);
  }
  if (i == 2 || i == 3) SelectRoseClassif(0);
  EnableRoseClassifControls();
}

void RoseDialogModel::ClickRoseShape(int i) {
  if (i < 0 || i >= kRoseShapeOptions) return;
  Follow();
  Action a(*this);
  SelectOnly(s_.shapes, i);
}

void RoseDialogModel::ClickSegShape(int i) {
  Follow();
  if (i < 0 || i > 1 || !Usable(s_.segShape[static_cast<std::size_t>(i)])) return;
  Action a(*this);
  SelectOnly(s_.segShape, i);
}

void RoseDialogModel::ClickScale(int i) {
  if (i < 0 || i > 1) return;
  Follow();
  Action a(*this);
  SelectOnly(s_.scale, i);
}

void RoseDialogModel::ClickHistStyle(int i) {
  Follow();
  if (i < 0 || i > 3 || !Usable(s_.histStyle[static_cast<std::size_t>(i)])) return;
  Action a(*this);
  SelectOnly(s_.histStyle, i);
}

void RoseDialogModel::ClickRoseWeight() {
  Follow();
  Action a(*this);
  s_.roseWeight.value = !s_.roseWeight.value;
}

void RoseDialogModel::ClickOuterCircle() {
  Follow();
  Action a(*this);
  s_.outerCircle.value = !s_.outerCircle.value;
}

void RoseDialogModel::SetScaleIntervalText(const std::string& text) {
  Follow();
  Action a(*this);
  s_.scaleInterval.text = text;
}

void RoseDialogModel::PickScaleInterval(int entry) {
  if (entry < 0 || entry >= static_cast<int>(s_.scaleInterval.list.size())) return;
  Follow();
  Action a(*this);
  s_.scaleInterval.text = s_.scaleInterval.list[static_cast<std::size_t>(entry)];
}

// ---------------------------------------------------------------- bias

void RoseDialogModel::SetBiasOptButtons() {
  // Offers the bias options the plot's data can take, selects the stored one if it is among them,
  // and brings record and appended-line box into agreement. BiasClicked calls this too, so nested
  // runs are normal.
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r) return;
  Action a(*this);
  // Directions without secondary data leave just options 0 and 2 open. A stored 1 or 3 therefore
  // becomes 0 here, while other data keep any stored option from 0 to 3.
  const bool directions =
      r->PrimaryDataType == PrimaryDataType::kDirections && r->UseSecondary == kFalse16;
  if (directions) {
    s_.bias[2].enabled = true;
    s_.bias[1].enabled = s_.bias[3].enabled = false;
    SelectBias(r->BiasOption == 2 ? 2 : 0);
  } else {
    for (int i = 1; i <= 3; ++i) s_.bias[static_cast<std::size_t>(i)].enabled = true;
    SelectBias(r->BiasOption >= 0 && r->BiasOption <= 3 ? r->BiasOption : 0);
  }
  s_.bias[0].enabled = true;
  // The plot is corrected as the dialog shows it: a stored option the data
  // cannot take is "None" there, and so in the record.
  PlotRecord* w = App().plots.CurrentRecord();
  // SelectBias touches the record only when the selection changes. If option 0 was already
  // selected while the record held 3, this line is what corrects the record.
  if (w) w->BiasOption = static_cast<int16_t>(std::max(Selected(s_.bias), 0));
  r = w;
  // Taking the bias from the appended line needs both an appended line and an option other than 0.
  // Failing either, the check box is cleared as well as disabled, so a check mark cannot linger
  // behind a disabled control.
  if (r && r->LineAppended != kFalse16 && !s_.bias[0].value) {
    s_.biasAppended.enabled = true;
    SetBiasAppended(r->BiasPlunge == kBiasFromAppendedLine);
  } else {
    s_.biasAppended.enabled = false;
    SetBiasAppended(false);
  }
  s_.biasLine.enabled = s_.biasAppended.enabled;
}

// Option 1 opens the first two boxes, option 2 just the trend and option 3 just the plunge; option
// 0 or the appended line closes both. The third box is left alone because BiasClicked governs it.
void RoseDialogModel::EnableBiasTextBoxes() {
  const int option = Selected(s_.bias);
  bool plunge = true, trend = true;
  if (s_.biasAppended.value || option <= 0) {
    plunge = trend = false;
  } else if (option == 2) {
    plunge = false;
  } else if (option == 3) {
    trend = false;
  }
  s_.biasBoxes[0].enabled = plunge;
  s_.biasBoxes[1].enabled = trend;
}

void RoseDialogModel::ClickBias(int i) {
  Follow();
  if (i < 0 || i > 3 || !s_.biasFrame.enabled || !Usable(s_.bias[static_cast<std::size_t>(i)]))
    return;
  Action a(*this);
  SelectBias(i);
}

void RoseDialogModel::BiasClicked(int i) {
  s_.biasBoxes[2].enabled = i != 0;
  // The record has to get the option before SetBiasOptButtons runs. That method selects what the
  // record holds, so with the old value still there it would undo the click.
  if (PlotRecord* r = App().plots.CurrentRecord()) r->BiasOption = static_cast<int16_t>(i);
  SetBiasOptButtons();
  EnableBiasTextBoxes();
}

void RoseDialogModel::ClickBiasAppended() {
  Follow();
  if (!s_.biasFrame.enabled || !Usable(s_.biasAppended)) return;
  Action a(*this);
  SetBiasAppended(!s_.biasAppended.value);
}

void RoseDialogModel::SetBiasText(int i, const std::string& text) {
  if (i < 0 || i > 2) return;
  Follow();
  Action a(*this);
  s_.biasBoxes[static_cast<std::size_t>(i)].text = text;
}

void RoseDialogModel::LeaveBiasBox(int i) {
  if (i < 0 || i > 2) return;
  Action a(*this);
  std::string& text = s_.biasBoxes[static_cast<std::size_t>(i)].text;
  // The sign is dropped before the limits are applied: "-120" in box 0 becomes "120" and then
  // "90", and "-0.5" in box 2 becomes 0.5 and then "1". A text within its limits stays exactly as
  // typed.
  if (const double v = Val(text); v < 0) text = GeneralNumber(-v);
  const double v = Val(text);
  if (i == 0 && v > 90)
    text = "90";
  else if (i == 1 && v > 360)
    text = "360";
  else if (i == 2 && v < 1)
    text = "1";
}

// ---------------------------------------------------------------- classification options

void RoseDialogModel::EnableRoseClassifOptions() {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r) return;
  Action a(*this);
  // Classes need the matching kind of appended data and a rose type that does not plot a mean or a
  // variance. Option 0 is not touched here; EnableRoseClassifControls reads it as the switch for
  // the whole group.
  const auto type = static_cast<RoseType>(SelectedRoseType());
  const bool valueKind = type == RoseType::kMeanValue || type == RoseType::kVariance;
  s_.classif[1].enabled = r->NumericAppended != kFalse16 && !valueKind;
  s_.classif[2].enabled = r->NonNumericAppended != kFalse16 && !valueKind;
}

void RoseDialogModel::SetLimitBoxesEnabled(bool types, bool enabled) {
  // Counting starts at 1 because element 0 stands for no box. The boxes beyond kRoseTopLimitBox
  // are locked copies of lower limits and need no switching.
  for (int box = 1; box <= kRoseTopLimitBox; ++box) {
    if (types) {
      s_.typeRanges[static_cast<std::size_t>(box)].enabled = enabled;
      s_.typeNames[static_cast<std::size_t>(box)].enabled = enabled;
    } else {
      s_.ranges[static_cast<std::size_t>(box)].enabled = enabled;
    }
  }
}

// Central refresh after a change of rose type, classification or procedure. It settles which
// options are open, enables the controls that belong to them, and runs both limit procedures,
// which may refill the class boxes. If option 0 is disabled, everything is switched off and no
// procedure runs.
void RoseDialogModel::EnableRoseClassifControls() {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r) return;
  Action a(*this);
  if (!s_.classif[0].enabled) {
    for (RoseControl& o : s_.segShape) o.enabled = false;
    for (int i : {5, 6, 7}) s_.labels[static_cast<std::size_t>(i)].enabled = false;
    s_.counts[0].enabled = s_.counts[1].enabled = s_.range.enabled = s_.type.enabled = false;
    s_.typeNumeric.enabled = false;
    for (RoseControl& c : s_.showOthers) c.enabled = false;
    SetLimitBoxesEnabled(false, false);
    SetLimitBoxesEnabled(true, false);
    s_.caseSensitive.visible = false;
    return;
  }
  for (RoseControl& o : s_.segShape) o.enabled = true;
  s_.labels[7].enabled = true;
  s_.caseSensitive.visible = !s_.typeNumeric.value;
  const auto type = static_cast<RoseType>(SelectedRoseType());
  // Selecting the option runs this method once more from the inside. The nested run finds it set
  // and goes through to the end, and then this run continues.
  if (type == RoseType::kMeanValue || type == RoseType::kVariance)
    SelectRoseClassif(Code(RoseClassifMode::kUnclassified));
  EnableRoseClassifOptions();

  // Read after EnableRoseClassifOptions, which has just decided it. RunRangeProcedure reads the
  // same flag, so the order of these steps matters.
  const bool R = s_.classif[1].enabled;
  s_.labels[5].enabled = s_.range.enabled = s_.counts[0].enabled = R;
  s_.showOthers[0].enabled = s_.showOthers[1].enabled = R;
  RunRangeProcedure();

  const bool T = s_.classif[2].enabled;
  s_.type.enabled = s_.labels[6].enabled = s_.counts[1].enabled = T;
  s_.showOthers[2].enabled = s_.showOthers[3].enabled = T;
  const PlotRecord* current = App().plots.CurrentRecord();
  // A range still holding its two "not computed" marks means no numbers were found among the
  // types, so reading them as numbers is not offered.
  const bool textNumbers = current && !(current->AppendedRange(1, 0) == kNotComputedHigh &&
                                        current->AppendedRange(1, 1) == kNotComputedLow);
  s_.typeNumeric.enabled = T && textNumbers;
  RunTypeProcedure();
}

// "Custom" opens the limit boxes and leaves their contents; the other procedures close them and
// fill them. A text that names no procedure changes nothing.
void RoseDialogModel::RunRangeProcedure() {
  const bool R = s_.classif[1].enabled;
  const std::string rangeProcedure = LowerCase1252(s_.range.text);
  if (rangeProcedure == "custom") {
    SetLimitBoxesEnabled(false, R);
  } else if (rangeProcedure == "equal ranges") {
    SetLimitBoxesEnabled(false, false);
    SetEqualRanges(0);
  } else if (rangeProcedure == "stddev splits") {
    SetLimitBoxesEnabled(false, false);
    const PlotRecord* current = App().plots.CurrentRecord();
    // Without spread there is nothing to split by. Writing "custom" completes to "Custom" and
    // refreshes the controls, which runs this method again and opens the boxes with the limits
    // they already show.
    if (current && current->AppendedStdDev == 0) {
      ShowMessage(kNoDeviationTitle, kNoDeviation, MsgIcon::Exclamation, MsgButtons::Ok);
      WriteRangeProcedure("custom");
    } else {
      SetStdDevRanges();
    }
  } else if (rangeProcedure == "last used") {
    SetLimitBoxesEnabled(false, false);
    LoadLastUsedClasses(0);
  }
}

void RoseDialogModel::RunTypeProcedure() {
  const bool T = s_.classif[2].enabled;
  // Comparing in lower case lets "First Found" from the list and "First found" from the completion
  // reach the same branch.
  const std::string typeProcedure = LowerCase1252(s_.type.text);
  if (typeProcedure == "ascending" || typeProcedure == "descending") {
    SetLimitBoxesEnabled(true, false);
    SortTypeBoxes(typeProcedure == "ascending");
  } else if (typeProcedure == "custom") {
    SetLimitBoxesEnabled(true, T);
  } else if (typeProcedure == "equal ranges") {
    SetLimitBoxesEnabled(true, false);
    SetEqualRanges(1);
  } else if (typeProcedure == "first found") {
    SetLimitBoxesEnabled(true, false);
    LoadFoundTypes(1, s_.typeNumeric.value);
  } else if (typeProcedure == "last used") {
    SetLimitBoxesEnabled(true, false);
    LoadLastUsedClasses(1);
  }
}

void RoseDialogModel::ClickRoseClassif(int i) {
  Follow();
  if (i < 0 || i > 2 || !Usable(s_.classif[static_cast<std::size_t>(i)])) return;
  Action a(*this);
  SelectRoseClassif(i);
}

void RoseDialogModel::RoseClassifClicked(int i) {
  EnableRoseClassifControls();
  s_.roseClassifChoice = static_cast<int16_t>(i);
}

// ---------------------------------------------------------------- class counts and layout

void RoseDialogModel::WriteCount(int set, const std::string& text) {
  RoseCombo& c = s_.counts[static_cast<std::size_t>(set)];
  // SetNumberOfClasses corrects a count by writing it here, and the equality test ends that
  // exchange once the text no longer changes.
  if (c.text == text) return;
  c.text = text;
  // A separator alone starts a number.
  if (text == "," || text == ".") return;
  SetNumberOfClasses(set);
}

void RoseDialogModel::SetCountText(int set, const std::string& text) {
  if (set < 0 || set > 1) return;
  Follow();
  Action a(*this);
  WriteCount(set, text);
}

void RoseDialogModel::PickCount(int set, int entry) {
  if (set < 0 || set > 1) return;
  RoseCombo& c = s_.counts[static_cast<std::size_t>(set)];
  if (entry < 0 || entry >= static_cast<int>(c.list.size())) return;
  Follow();
  Action a(*this);
  c.text = c.list[static_cast<std::size_t>(entry)];
  // Called directly, so picking the count already shown lays out the rows and runs the procedure
  // again.
  SetNumberOfClasses(set);
}

void RoseDialogModel::FocusCount(int set) {
  if (set < 0 || set > 1) return;
  Follow();
  s_.countFocusText[static_cast<std::size_t>(set)] = s_.counts[static_cast<std::size_t>(set)].text;
}

// Turns the text of a count box into a class count, corrects the text if need be, shows that many
// boxes and lets the chosen procedure fill them. Set 0 is the numeric ranges, set 1 the types.
void RoseDialogModel::SetNumberOfClasses(int set) {
  if (set < 0 || set > 1) return;
  Action a(*this);
  const std::string text = s_.counts[static_cast<std::size_t>(set)].text;
  const std::optional<double> value = ParseRegional(text);
  if (!value) {
    WriteCount(set, s_.countFocusText[static_cast<std::size_t>(set)]);
    return;
  }
  // Classes with limits go up to 10, type names up to 11.
  const int limit = set == 0 || s_.typeNumeric.value ? 10 : 11;
  // The fraction is cut first and the result held between 1 and the limit: "3.7" gives 3, "0"
  // gives 1, and "25" gives 10 for ranges.
  const auto n =
      static_cast<int32_t>(std::clamp(std::trunc(Val(text)), 1.0, static_cast<double>(limit)));
  // Text is replaced just when its value differs from the count taken, so "03" may stay as typed
  // while "3.7" is rewritten as "3".
  if (const std::string corrected = IntText(n); *value != n && text != corrected) {
    WriteCount(set, corrected);  // which takes the corrected count
    return;
  }
  (set == 1 ? s_.numTypeClasses : s_.numRangeClasses) = n;
  // SetClassifTextBoxes takes the set from this field, so it must be stored before the call, as
  // must the count above.
  s_.classBoxSet = static_cast<int16_t>(set);
  SetClassifTextBoxes();
  // The limits or types shown are those of the count shown: the chosen
  // procedure runs again for it (not while filling, which runs the procedures
  // once its counts are set, nor without values to classify by).
  if (s_.loading || !s_.classif[0].enabled) return;
  // A count typed passes through its first digit ("10" through "1"): one
  // class cannot be split by deviations, so the boxes wait for the next.
  if (set == 0 && n < 2 && LowerCase1252(s_.range.text) == "stddev splits") return;
  if (set == 0)
    RunRangeProcedure();
  else
    RunTypeProcedure();
}

void RoseDialogModel::SetClassifTextBoxes() {
  Action a(*this);
  if (s_.classBoxSet == 0) {
    LayOutLimitRows(false, s_.numRangeClasses);
  } else if (s_.typeNumeric.value) {
    LayOutLimitRows(true, s_.numTypeClasses);
  } else {
    for (int box = 1; box <= kRoseTypeBoxes; ++box)
      s_.typeNames[static_cast<std::size_t>(box)].visible = box <= s_.numTypeClasses;
  }
}

void RoseDialogModel::LayOutLimitRows(bool types, int32_t count) {
  // With a count of 4, rows 1 to 4 show their lower limit and label, rows 1 to 3 also show an
  // upper limit, and the top box serves as the upper limit of row 4.
  const int n = std::clamp<int32_t>(count, 1, kRoseClassRows);
  auto& boxes = types ? s_.typeRanges : s_.ranges;
  auto& labels = types ? s_.typeLabels : s_.rangeLabels;
  for (int k = 1; k <= kRoseClassRows; ++k) {
    boxes[static_cast<std::size_t>(k)].visible = k <= n;
    labels[static_cast<std::size_t>(k)].visible = k <= n;
    // The upper limit beside each class but the last repeats the next lower limit.
    if (k < kRoseClassRows) {
      RoseBox& upper = boxes[static_cast<std::size_t>(k + kRoseTopLimitBox)];
      upper.visible = k < n;
      upper.locked = true;
    }
  }
  // One box holds the highest limit whatever the count, and is moved to the last row in use. The
  // check box for higher values goes one row below it, row 5 for four classes.
  RoseBox& top = boxes[kRoseTopLimitBox];
  top.row = n;
  top.column = 1;
  top.riseTwips = 20;
  s_.highCheckRow[types ? 1 : 0] = n + 1;
}

// ---------------------------------------------------------------- procedure combos

void RoseDialogModel::WriteRangeProcedure(const std::string& text) {
  // While a name is being completed, further writes to the combo are ignored, so the completion
  // cannot start itself again.
  if (s_.range.text == text || s_.completing) return;
  s_.range.text = text;
  CompleteRangeProcedure();
  EnableRoseClassifControls();
}

void RoseDialogModel::CompleteRangeProcedure() {
  s_.completing = true;
  s_.range.text = Complete(s_.range.text, {"Equal Ranges", "StdDev splits", "Last Used"});
  s_.completing = false;
}

void RoseDialogModel::SetRangeProcedureText(const std::string& text) {
  Follow();
  Action a(*this);
  WriteRangeProcedure(text);
}

void RoseDialogModel::PickRangeProcedure(int entry) {
  if (entry < 0 || entry >= static_cast<int>(s_.range.list.size())) return;
  Follow();
  Action a(*this);
  // A list entry is a full name and skips the completion. The refresh runs even if the entry was
  // already shown, which fills the boxes anew.
  s_.range.text = s_.range.list[static_cast<std::size_t>(entry)];
  EnableRoseClassifControls();
}

void RoseDialogModel::ValidateRangeProcedure() {
  Follow();
  Action a(*this);
  EnableRoseClassifControls();
}

void RoseDialogModel::WriteTypeProcedure(const std::string& text) {
  if (s_.type.text == text || s_.completing) return;
  s_.type.text = text;
  CompleteTypeProcedure();
  EnableRoseClassifControls();
}

void RoseDialogModel::CompleteTypeProcedure() {
  s_.completing = true;
  s_.type.text = Complete(s_.type.text, {"Ascending", "Descending", "First found", "Equal Ranges"});
  s_.completing = false;
}

void RoseDialogModel::SetTypeProcedureText(const std::string& text) {
  Follow();
  Action a(*this);
  WriteTypeProcedure(text);
}

void RoseDialogModel::PickTypeProcedure(int entry) {
  if (entry < 0 || entry >= static_cast<int>(s_.type.list.size())) return;
  Follow();
  Action a(*this);
  const std::string picked = s_.type.list[static_cast<std::size_t>(entry)];
  // A blank row is no procedure: the combo goes back to the last one picked from the list, and
  // neither the controls nor the boxes are refreshed.
  if (picked.empty()) {
    s_.type.text = s_.lastTypeProcedure;
    return;
  }
  s_.type.text = picked;
  EnableRoseClassifControls();
  s_.lastTypeProcedure = picked;
}

void RoseDialogModel::ValidateTypeProcedure() {
  Follow();
  Action a(*this);
  EnableRoseClassifControls();
}

// ---------------------------------------------------------------- types read as numbers

void RoseDialogModel::ClickTypeNumeric() {
  Follow();
  if (!Usable(s_.typeNumeric)) return;
  Action a(*this);
  SetTypeNumeric(!s_.typeNumeric.value);
}

// The two frames share one place in the dialog's logic: frame 6 takes limits, frame 7 takes names.
// SetTypeRangeText and SetTypeText test these flags before accepting input, so exactly one of the
// two sets can be edited.
void RoseDialogModel::ShowTypeFrames(bool typeNumeric, bool onLoad) {
  s_.frames[6].visible = typeNumeric;
  s_.frames[7].visible = !typeNumeric;
  if (!typeNumeric)
    s_.type.list = kTypeProceduresForNames;
  else
    s_.type.list = onLoad ? kTypeRangeProceduresOnLoad : kTypeRangeProceduresOnClick;
}

void RoseDialogModel::TypeNumericClicked() {
  if (s_.loading) return;
  const bool checked = s_.typeNumeric.value;
  ShowTypeFrames(checked, false);
  // The count is recovered from the boxes of the kind now shown. It starts at the full number and
  // is cut at the first hidden box: if box 5 is the first one hidden, the count is 4.
  int count = checked ? kRoseClassRows : kRoseTypeBoxes;
  if (checked) {
    // LimitBoxChanged leaves this caption alone while the types are names, so the switch to
    // numbers has to write it from the first limit.
    s_.showOthers[2].caption = "<" + s_.typeRanges[1].text + ": show?";
    for (int k = 2; k <= kRoseClassRows; ++k) {
      if (!s_.typeRanges[static_cast<std::size_t>(k)].visible) {
        count = k - 1;
        break;
      }
    }
  } else {
    s_.showOthers[2].caption = "Other data?";
    for (int k = 2; k <= kRoseTypeBoxes; ++k) {
      if (!s_.typeNames[static_cast<std::size_t>(k)].visible) {
        count = k - 1;
        break;
      }
    }
  }
  // "Custom" first: the boxes of the other kind keep what they hold when the
  // count follows them.
  WriteTypeProcedure("Custom");
  WriteCount(1, IntText(count));
  s_.caseSensitive.visible = !checked;
}

void RoseDialogModel::ClickShowOthers(int i) {
  Follow();
  if (i < 0 || i > 3 || !Usable(s_.showOthers[static_cast<std::size_t>(i)])) return;
  Action a(*this);
  s_.showOthers[static_cast<std::size_t>(i)].value =
      !s_.showOthers[static_cast<std::size_t>(i)].value;
}

void RoseDialogModel::ClickCaseSensitive() {
  Follow();
  if (!Usable(s_.caseSensitive)) return;
  Action a(*this);
  s_.caseSensitive.value = !s_.caseSensitive.value;
}

// ---------------------------------------------------------------- class boxes

void RoseDialogModel::WriteLimitBox(bool types, int box, const std::string& text) {
  if (box < 1 || box > kRoseLimitBoxes) return;
  RoseBox& b = (types ? s_.typeRanges : s_.ranges)[static_cast<std::size_t>(box)];
  // Unchanged text ends here, without the checks, copies and captions of LimitBoxChanged.
  if (b.text == text) return;
  b.text = text;
  LimitBoxChanged(types, box);
}

void RoseDialogModel::WriteTypeName(int box, const std::string& text) {
  if (box < 1 || box > kRoseTypeBoxes) return;
  s_.typeNames[static_cast<std::size_t>(box)].text = text;
}

// Accepts or reverts a changed limit and passes it on: the first limit to the caption for lower
// values, limits of later classes to the locked box beside the class before, the top limit to the
// caption for higher values. The guard, one for each set, keeps the method from running inside
// itself.
void RoseDialogModel::LimitBoxChanged(bool types, int box) {
  bool& guard = types ? s_.typeRangeGuard : s_.rangeGuard;
  if (guard) return;
  guard = true;
  auto& boxes = types ? s_.typeRanges : s_.ranges;
  // One accepted text serves the whole set, so the focus methods must load it for the box being
  // entered. It then follows each numeric entry: typing "12" and then "12a" goes back to "12".
  std::string& accepted = types ? s_.typeRangeFocusText : s_.rangeFocusText;
  RoseBox& b = boxes[static_cast<std::size_t>(box)];
  if (!IsNumeric(b.text)) {
    b.text = accepted;
  } else {
    accepted = b.text;
    if (box == 1) {
      // For text types this check box keeps data of no listed type.
      if (!types || s_.typeNumeric.value)
        s_.showOthers[types ? 2 : 0].caption = "<" + b.text + ": show?";
    } else if (box <= kRoseClassRows) {
      // Lower limit k + 1 is also the upper limit of class k. This index and the one for upper
      // boxes in LayOutLimitRows must name the same box, or the copy shows up in the wrong row.
      boxes[static_cast<std::size_t>(box + kRoseClassRows)].text = b.text;
    } else if (box == kRoseTopLimitBox) {
      s_.showOthers[types ? 3 : 1].caption = "show >" + b.text + "?";
    }
  }
  guard = false;
}

void RoseDialogModel::SetRangeText(int box, const std::string& text) {
  Follow();
  if (box < 1 || box > kRoseTopLimitBox) return;
  const RoseBox& b = s_.ranges[static_cast<std::size_t>(box)];
  // The limit boxes are enabled under "Custom" and hidden beyond the class count, so typing is
  // accepted just where the user may set a limit.
  if (!b.enabled || !b.visible) return;
  Action a(*this);
  WriteLimitBox(false, box, text);
}

void RoseDialogModel::FocusRangeBox(int box) {
  Follow();
  if (box >= 1 && box <= kRoseLimitBoxes)
    s_.rangeFocusText = s_.ranges[static_cast<std::size_t>(box)].text;
}

void RoseDialogModel::SetTypeRangeText(int box, const std::string& text) {
  Follow();
  if (box < 1 || box > kRoseTopLimitBox || !s_.frames[6].visible) return;
  const RoseBox& b = s_.typeRanges[static_cast<std::size_t>(box)];
  if (!b.enabled || !b.visible) return;
  Action a(*this);
  WriteLimitBox(true, box, text);
}

void RoseDialogModel::FocusTypeRangeBox(int box) {
  Follow();
  if (box >= 1 && box <= kRoseLimitBoxes)
    s_.typeRangeFocusText = s_.typeRanges[static_cast<std::size_t>(box)].text;
}

void RoseDialogModel::SetTypeText(int box, const std::string& text) {
  Follow();
  if (box < 1 || box > kRoseTypeBoxes || !s_.frames[7].visible) return;
  const RoseBox& b = s_.typeNames[static_cast<std::size_t>(box)];
  if (!b.enabled || !b.visible) return;
  Action a(*this);
  WriteTypeName(box, text);
}

// ---------------------------------------------------------------- class limit procedures

void RoseDialogModel::SetEqualRanges(int kind) {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r) return;
  Action a(*this);
  const bool types = kind == 1;
  const int32_t n =
      std::clamp<int32_t>(types ? s_.numTypeClasses : s_.numRangeClasses, 1, kRoseClassRows);
  const double lo = r->AppendedRange(types ? 1 : 0, 0), hi = r->AppendedRange(types ? 1 : 0, 1);
  // Without computed values the lower limits become the plain numbers 1 to n, and the top limit
  // keeps its text.
  if (lo == kNotComputedHigh && hi == kNotComputedLow) {
    for (int32_t i = 1; i <= n; ++i) WriteLimitBox(types, i, IntText(i));
    return;
  }
  const ProposedLimits p = EqualRanges(lo, hi, n, TopLimitRule::ByStep);
  for (int32_t i = 1; i <= n; ++i)
    WriteLimitBox(types, i, p.lower[static_cast<std::size_t>(i - 1)]);
  const auto& boxes = types ? s_.typeRanges : s_.ranges;
  // WriteLimitBox does nothing if box 1 already holds the same text, so the caption is written
  // here in any case.
  if (!types || s_.typeNumeric.value)
    s_.showOthers[types ? 2 : 0].caption = "<" + boxes[1].text + ": show?";
  WriteLimitBox(types, kRoseTopLimitBox, p.top);
}

void RoseDialogModel::SetStdDevRanges() {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r) return;
  Action a(*this);
  const int32_t n = std::clamp<int32_t>(s_.numRangeClasses, 1, kRoseClassRows);
  const ValueSource source{r->AppendedRange(0, 0), r->AppendedRange(0, 1), r->AppendedMean,
                           r->AppendedStdDev};
  if (source.Unset()) {
    for (int32_t i = 1; i <= n; ++i) WriteLimitBox(false, i, IntText(i));
    return;
  }
  // The message can come up when the procedure is chosen with one class set. While a count is
  // typed, SetNumberOfClasses stops earlier and spares the user the message.
  if (n < 2) {
    ShowMessage("", kTwoClassesNeeded, MsgIcon::None, MsgButtons::Ok);
    return;
  }
  // RunRangeProcedure has its own message for this case, so nothing is said here.
  if (source.deviation == 0) return;
  const std::optional<ProposedLimits> p = StdDevSplits(source, n);
  if (!p) return;
  for (int32_t i = 1; i <= n; ++i)
    WriteLimitBox(false, i, p->lower[static_cast<std::size_t>(i - 1)]);
  // The limit following the last class goes into the next box. The top limit is written
  // afterwards, so it has the last word should both fall on the same box.
  WriteLimitBox(false, n + 1, p->next);
  s_.showOthers[0].caption = "<" + s_.ranges[1].text + ": show?";
  // The split also decides whether values below the first and above the top limit are shown,
  // replacing what the user had checked.
  s_.showOthers[0].value = p->keepLow;
  WriteLimitBox(false, kRoseTopLimitBox, p->top);
  s_.showOthers[1].value = p->keepHigh;
}

void RoseDialogModel::LoadLastUsedClasses(int kind) {
  // The settings keep the last-used table as (row, column).
  const Table2<Tagged>& last = App().settings.gLastClasses;
  // Testing the largest row and column once covers all the reads below. If the table is smaller,
  // the boxes keep their contents.
  if (!last.contains(kRoseTopLimitBox, 2)) return;
  Action a(*this);
  // Column 0 holds the numeric limits, column 1 the limits of types read as numbers and column 2
  // the type names. All rows are loaded, hidden ones included, so raising the count later uncovers
  // filled boxes.
  for (int k = 1; k <= kRoseTopLimitBox; ++k) {
    if (kind == 0)
      WriteLimitBox(false, k, last(k, 0).text());
    else if (s_.typeNumeric.value)
      WriteLimitBox(true, k, last(k, 1).text());
    else
      WriteTypeName(k, last(k, 2).text());
  }
}

void RoseDialogModel::LoadFoundTypes(int kind, bool numeric) {
  const PlotRecord* r = App().plots.CurrentRecord();
  // Names are read from row 1 of the found types, up to column 10, which this test makes sure
  // exists.
  if (kind != 1 || !r || !r->FoundTypes.contains(1, 10)) return;
  Action a(*this);
  const int32_t n = s_.numTypeClasses;
  if (!numeric) {
    for (int32_t i = 0; i < std::min<int32_t>(n, kRoseTypeBoxes); ++i)
      WriteTypeName(i + 1, r->FoundTypes(1, i).text());
    return;
  }
  const bool comma = DecimalIsComma();
  // The loop includes i = n, so three classes write boxes 1 to 4.
  for (int32_t i = 0; i <= std::min<int32_t>(n, kRoseClassRows); ++i) {
    const std::string entry = r->FoundTypes(1, i).text();
    WriteLimitBox(true, i + 1,
                  entry.empty() ? std::string() : GeneralNumber(ParseLocaleNumber(entry, comma)));
  }
}

void RoseDialogModel::SortTypeBoxes(bool ascending) {
  Action a(*this);
  // The dialog's own list is sorted, not the record's, so "First Found" can still read the
  // original order. Sorting the whole list before taking the first numTypeClasses names means that
  // a smaller count shows the first names in sort order, not the first found ones.
  std::vector<Tagged> sorted(s_.dialogFoundTypes.begin(), s_.dialogFoundTypes.end());
  SortArray(sorted, ascending);
  std::copy(sorted.begin(), sorted.end(), s_.dialogFoundTypes.begin());
  for (int32_t k = 1; k <= std::min<int32_t>(s_.numTypeClasses, kRoseTypeBoxes); ++k)
    WriteTypeName(k, s_.dialogFoundTypes[static_cast<std::size_t>(k - 1)].text());
}

void RoseDialogModel::StoreClassRanges() {
  AppState& app = App();
  PlotRecord* r = app.plots.CurrentRecord();
  Table2<Tagged>& last = app.settings.gLastClasses;
  // Both tables are tested before anything is written, so the record and the last-used settings
  // cannot end up with different classes.
  if (!r || !r->ClassTable.contains(2, kRoseTopLimitBox) || !last.contains(kRoseTopLimitBox, 2))
    return;
  Table2<Tagged>& t = r->ClassTable;
  const bool comma = DecimalIsComma();
  for (int k = 1; k <= kRoseTopLimitBox; ++k) {
    // Limits are stored as numbers read with the regional decimal sign, names as text. Hidden
    // boxes are stored as well, whatever the class count.
    t(0, k) = Tagged(ParseLocaleNumber(s_.ranges[static_cast<std::size_t>(k)].text, comma));
    t(1, k) = Tagged(ParseLocaleNumber(s_.typeRanges[static_cast<std::size_t>(k)].text, comma));
    t(2, k) = Tagged(s_.typeNames[static_cast<std::size_t>(k)].text);
    // The record's table is (set, box) and the settings' table (box, set), hence the swapped
    // indices. LoadLastUsedClasses relies on this order.
    for (int c = 0; c < 3; ++c) last(k, c) = t(c, k);
  }
}

}  // namespace tv
