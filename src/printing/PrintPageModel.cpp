/*
 * Lets the user arrange up to kPlotCircleCount plots as circles on a preview of the printer's page
 * and prints them there. Opening resets the state, reads the printer's page and places the current
 * plot. User actions open an Action, move the focus and write sliders and texts; a text that
 * changes runs its handler, which moves or sizes the selected circle. Circle i, entry i of the
 * plot list and size i belong to one plot. Boxes are in twips of the page, but a net's printed
 * diameter is its box's width times previewFactor_. Printing turns the visible circles into
 * PlacedPlots and reports texts that found no clear room.
 */
#include "printing/PrintPageModel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "AppState.h"
#include "geometry/Numbers.h"
#include "platform/BusyPointer.h"
#include "platform/MessageBoxes.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/Surface.h"
#include "printing/PlotPrinting.h"
#include "printing/PrinterScale.h"

namespace tv {

namespace {

constexpr double kMargins = 1200;  // 600 twips beside the outermost circles
constexpr double kGap = 400;       // between neighbouring circles
constexpr int kLabelLength = 7;
constexpr std::size_t kGeneralFont = 4;
// These three index a plot record's ViewOptions, where HasLegendArea takes a nonzero entry as
// something printed beside the net.
constexpr std::size_t kDescriptionView = 2;
constexpr std::size_t kLegendView = 3;
constexpr std::size_t kStatisticsView = 5;

constexpr const char* kNoPrinterText =
    "Can't detect a default printer.\r\nYou will need to choose Printer Setup.. from the Files "
    "Menu before you can print any data.";
constexpr const char* kPrintFailedText =
    "There has been an unknown problem printing these plots to your printer.";
constexpr const char* kPrintedInfo = "Print another selection or <Close> to return to main plot";
constexpr const char* kUnclearText =
    "The page was printed, but some texts had no clear room by their plots.";
// What is so of the texts listed under each: a count is never made smaller.
constexpr const char* kSmallestWhereLeast =
    "These stand at the smallest size where they overlap least:";
constexpr const char* kOwnSizeWhereLeast =
    "These stand at their own size where they overlap least:";
constexpr const char* kInAColumn = "These stand clear, but in a column of one or two words a line:";
constexpr const char* kByAnotherPlot =
    "These stand clear, but nearer another plot's net than their own:";
constexpr const char* kUnclearAdvice =
    "To give them room, make these plots smaller, move them apart or print fewer plots on the "
    "page.";
// The title of a box without one of its own.
constexpr const char* kProgramTitle = "Tarvelin";

// A value that RoundToInt32 cannot give as an int32_t ends at the nearer end of the range, so
// later arithmetic on sizes still has a usable number.
int32_t Round(double x) {
  if (const std::optional<int32_t> n = RoundToInt32(x)) return *n;
  return x < 0 ? INT32_MIN : INT32_MAX;
}

// A typed number, read under either decimal separator.
std::optional<double> TypedNumber(const std::string& text) {
  return ReadLocaleNumber(text, DecimalIsComma());
}

// Limits compared without the last bits a text round trip loses.
bool Above(double v, double limit) { return v > limit * (1 + 1e-12) + 1e-9; }
// For a limit of 1000, v counts as below it only under about 999.999999998. Without this slack, a
// limit written by SizeBoxChanged could read back a hair beyond itself and be refused again;
// SetSizeText would then find the same text and return, and the circle would never be sized.
bool Below(double v, double limit) { return v < limit * (1 - 1e-12) - 1e-9; }

// A plot that prints something beside its net: a description, legend or statistics.
bool HasLegendArea(int32_t plot) {
  const PlotStore& plots = App().plots;
  // The slot is checked first because gPlotData is read right after it, and a circle's tag may
  // name a plot whose slot is gone by then.
  if (!plots.IsSlot(plot)) return false;
  const PlotRecord& r = plots.gPlotData(plot);
  return r.ViewOptions[kDescriptionView] != 0 || r.ViewOptions[kLegendView] != 0 ||
         r.ViewOptions[kStatisticsView] != 0;
}

// Plot types from kRose upwards count as roses, so the order of the PlotType values matters here.
bool IsRosePlot(int32_t plot) {
  const PlotStore& plots = App().plots;
  return plots.IsSlot(plot) && plots.gPlotData(plot).PlotType >= PlotType::kRose;
}

// Draws on the screen again and abandons an unfinished document, whatever ends
// a print run.
class PrintRun {
 public:
  explicit PrintRun(Printer& printer) : printer_(printer) { SetBusyPointer(true); }
  // Runs when PrintPlots leaves its printer block, also after an exception was caught. The page
  // pointer and gPrinting are reset first, so that nothing draws to the page once the document is
  // killed. KillDoc is skipped only after Done.
  ~PrintRun() {
    App().stereonet.printerPage = nullptr;
    App().stereonet.gPrinting = false;
    if (!done_) printer_.KillDoc();
    SetBusyPointer(false);
  }
  PrintRun(const PrintRun&) = delete;
  PrintRun& operator=(const PrintRun&) = delete;
  void Done() { done_ = true; }

 private:
  Printer& printer_;
  bool done_ = false;
};

}  // namespace

// Gives n equal circles, centred as a group on (cx, cy). One stands alone; two or three form a
// column on a tall page and a row otherwise; four form a square; from five on they stand two
// abreast in m rows or columns. An n outside 1 to kPlotCircleCount gives no places, which
// ArrangePlotCircles takes as nothing to move.
CircleLayout DefaultCircleLayout(int n, double w, double h, float aspect, int32_t cx, int32_t cy) {
  CircleLayout out;
  if (n < 1 || n > kPlotCircleCount) return out;
  const bool tall = aspect > 1;
  // Rows (or columns) of a two-wide layout.
  const int m = n <= 4 ? 0 : (n + 1) / 2;
  double along = 0;  // the page dimension the layout is spread along
  double s = 0;
  if (n == 1) {
    along = tall ? w : h;
    s = along - kMargins;
  } else if (n <= 3) {
    along = tall ? h : w;
    // The margins and the gaps are taken off before dividing. Two plots on a page 15000 wide and
    // 10000 high get (15000 - 1200 - 400) / 2 = 6700 each.
    s = (along - kMargins - kGap * (n - 1)) / n;
  } else if (n == 4) {
    along = tall ? w : h;
    s = (along - kMargins - kGap) / 2;
  } else {
    along = tall ? h : w;
    s = (along - kMargins - kGap * (m - 1)) / m;
  }
  // The places are worked out from the rounded size, since that is the size the circles really
  // get; the gaps then stay right to within the rounding of each place.
  out.size = Round(s);
  const double S = out.size;
  const double g = kGap;
  for (int k = 1; k <= n; ++k) {
    // From four plots on, k runs across the pair first: c is the place within the pair and r
    // counts the pairs. With five plots, the fifth has c = 0 and r = 2 and stands alone in the
    // last pair.
    const int c = (k - 1) % 2;
    const int r = (k - 1) / 2;
    double left = 0, top = 0;
    if (n == 1) {
      left = cx - S / 2;
      top = cy - S / 2;
    } else if (n <= 3) {
      // Half the group's length back from the centre, then one circle and one gap for each step.
      // With two circles of 6700 and cx = 7500 the lefts are 600 and 7700, and the second ends at
      // 14400, so 600 stays free on both sides.
      const double run = -n * S / 2 - (n - 1) * g / 2 + (k - 1) * (S + g);
      left = tall ? cx - S / 2 : cx + run;
      top = tall ? cy + run : cy - S / 2;
    } else if (n == 4) {
      left = cx - S - g / 2 + c * (S + g);
      top = cy - S - g / 2 + r * (S + g);
    } else if (tall) {
      left = cx - S - g / 2 + c * (S + g);
      top = cy - m * S / 2 - (m - 1) * g / 2 + r * (S + g);
    } else {
      left = cx - m * S / 2 - (m - 1) * g / 2 + r * (S + g);
      top = cy - S - g / 2 + c * (S + g);
    }
    out.places.push_back({Round(left), Round(top)});
  }
  return out;
}

// Refreshes the window once, after the outermost action.
class PrintPageModel::Action {
 public:
  // Actions nest when one user action calls another; the depth lets only the outermost one
  // refresh.
  explicit Action(PrintPageModel& m) : m_(m) { ++m_.actionDepth_; }
  ~Action() {
    if (--m_.actionDepth_ == 0 && m_.changed_) {
      // Cleared before Refresh, so an action that the view starts from inside Refresh does not
      // refresh again for the same change.
      m_.changed_ = false;
      if (m_.view_) m_.view_->Refresh();
    }
  }
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

 private:
  PrintPageModel& m_;
};

PrintPageModel::PrintPageModel() {
  cmdOK_[0].caption = "Close";
  cmdOK_[1].caption = "Print";
  cmdOK_[2].caption = "Stop printing";
  lblDefaultPrinter_[0] = "Default Printer:";
}

PrintPageModel::~PrintPageModel() = default;

void PrintPageModel::AttachView(PrintPageView* view) { view_ = view; }

// An index out of range gets a blank circle here, whereas Circle clamps it to an existing one.
const PlotCircle& PrintPageModel::picPlotCircle(int i) const {
  static const PlotCircle none;
  return i >= 0 && i < static_cast<int>(circles_.size()) ? circles_[static_cast<std::size_t>(i)]
                                                         : none;
}

// The clamp only prevents reading outside the array: a wrong index would change the first or last
// circle instead of failing. Handlers that take an index from outside check it before they come
// here.
PlotCircle& PrintPageModel::Circle(int i) {
  return circles_[static_cast<std::size_t>(
      std::clamp(i, 0, static_cast<int>(circles_.size()) - 1))];
}

// Index 1 is the vertical centre and anything else the horizontal one.
const PageSlider& PrintPageModel::SldCentre(int j) const {
  return sldCentre_[static_cast<std::size_t>(j == 1 ? 1 : 0)];
}

const PageTextBox& PrintPageModel::txtCentre(int j) const {
  return txtCentre_[static_cast<std::size_t>(j == 1 ? 1 : 0)];
}

const PageButton& PrintPageModel::cmdOK(int i) const {
  return cmdOK_[static_cast<std::size_t>(std::clamp(i, 0, 2))];
}

const std::string& PrintPageModel::lblDefaultPrinter(int i) const {
  return lblDefaultPrinter_[static_cast<std::size_t>(std::clamp(i, 0, 2))];
}

// ---------------------------------------------------------------- showing and leaving

void PrintPageModel::Open() {
  Action a(*this);
  shown_ = true;
  Changed();
  Load();
  // Load unloads the dialog again when there is no printer, and then neither the window nor the
  // lists must follow.
  if (!shown_) return;
  if (view_) view_->OpenWindow();
  FirstPaint();
}

void PrintPageModel::Exec() {
  {
    // This Action must end before ExecWindow. Its refresh shows the first state, and if it lived
    // on through the modal window, the depth would not return to zero and no user action would
    // refresh the view.
    Action a(*this);
    shown_ = true;
    Changed();
    Load();
    if (!shown_) return;
    FirstPaint();
  }
  if (view_) {
    view_->ExecWindow();
    // A window closed behind the dialog's back leaves it as the close box does.
    if (shown_) Dismiss();
  } else {
    // With no view there is nobody to close the dialog, so it is left at once in the state that
    // FirstPaint gave it.
    Dismiss();
  }
}

void PrintPageModel::Dismiss() {
  Action a(*this);
  Unload();
}

void PrintPageModel::Unload() {
  // A second call does nothing, so closing by the button and then returning from ExecWindow hides
  // the window once.
  if (!shown_) return;
  shown_ = false;
  dragged_ = -1;
  Changed();
  if (view_) view_->HideWindow();
}

// Puts everything back to the start for a new showing. The smallest circle must be known before
// SetupPrinterPage, which builds the sliders' ranges from it, and paintDone_ is cleared so that
// FirstPaint fills the lists again.
void PrintPageModel::Load() {
  circles_ = {};
  for (int i = 0; i < static_cast<int>(circles_.size()); ++i) {
    Circle(i).picture =
        i == kRosePicture ? kRosePicture : (i == kStereonetPicture ? kStereonetPicture : 0);
  }
  cboPlotName_ = {};
  cboScaleUnits_ = {};
  // The dialog starts with manual sizes; the first option is Fit to Page, as ClickScaleOption sets
  // it.
  optScale_ = {false, true};
  sldScale_ = {};
  sldCentre_ = {};
  txtScale_ = {};
  txtCentre_ = {};
  focus_ = FocusOn::Other;
  dragged_ = -1;
  listCount_ = 0;
  grabX_ = grabY_ = 0;

  circleSizes_.assign(2, 0);
  paintDone_ = false;
  cmdOK_[2].visible = false;
  previewFactor_ = kPreviewFactor;
  minCircleBox_ = Round(1134 / static_cast<double>(previewFactor_));
  SetupPrinterPage();
  if (!shown_) return;
  selectedCircle_ = 0;
  placedCount_ = 0;
}

// Runs once for each Load. The lists are filled here and not in Load because placing the active
// plot needs the page size and slider ranges that Load has set up.
void PrintPageModel::FirstPaint() {
  if (paintDone_ || !shown_) return;
  paintDone_ = true;
  Changed();
  cboScaleUnits_.list = {"cms", "inches"};
  // Must come before the slider is set: through UnitChanged it fixes unitTwips_, which Unit()
  // gives to the next line. No circle is placed yet, so the handlers change only the controls.
  SelectUnitEntry(0);
  // Starts with a net of ten units. Slider values are box widths, hence the division by the
  // factor; SetSliderValue brings the result into range if the page is too small.
  SetSliderValue(sldScale_, Unit() * 10 / static_cast<double>(previewFactor_));

  const PlotStore& plots = App().plots;
  const int32_t active = plots.gCurrentPlot;
  auto open = [&plots](int32_t p) {
    return p >= 1 && plots.IsSlot(p) && plots.gPlotData(p).SlotClosed == kFalse16;
  };
  // Appends the entry and fills the circle at the same index. This pairing must hold for as long
  // as the dialog is shown, because entries are looked up by circle index; removing a plot from
  // the page therefore leaves its entry in the list.
  auto bind = [this](int32_t p, const std::string& entry) {
    PlotCircle& c = Circle(listCount_);
    c.tag = IntText(p);
    c.label = hook::PlotWindowCaption(p).substr(0, kLabelLength);
    cboPlotName_.list.push_back(entry);
    ++listCount_;
  };
  // The active plot stands first and is placed at once; without one the list
  // starts with the other plots.
  if (open(active)) {
    bind(active, hook::PlotWindowCaption(active));
    SelectPlotEntry(0);
  }
  for (int32_t p = 1; p <= plots.SlotCount() && listCount_ < kPlotCircleCount; ++p) {
    // The active plot was bound above, so it is passed over here to keep it from getting two
    // circles.
    if (p == active || !open(p)) continue;
    // The leading space marks a plot not yet on the page. SelectCircle puts '#' before it, giving
    // "# Name", and PressRemove takes that first character off again.
    bind(p, " " + hook::PlotWindowCaption(p));
  }
}

// ---------------------------------------------------------------- the printer's page

void PrintPageModel::SetupPrinterPage() {
  Changed();
  Printer* printer = Platform().printer;
  const std::string name = printer ? printer->DeviceName() : std::string();
  if (name.empty()) {
    ShowMessage(kVersionTitle, kNoPrinterText, MsgIcon::Critical, MsgButtons::Ok);
    Unload();
    return;
  }
  lblDefaultPrinter_[1] = name + " on " + printer->Port();

  const double w = printer->PrintableWidth();
  const double h = printer->PrintableHeight();
  // A page that cannot be measured leaves the preview as it was.
  if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) return;
  // Height over width, so above 1 is portrait. The longer side fills kPreviewLongSide and the
  // other follows: a page of 10000 by 15000 has aspect 1.5 and a preview two thirds as wide as it
  // is high. The largest circle is taken from the shorter side.
  pageAspect_ = static_cast<float>(h / w);
  if (pageAspect_ > 1) {
    lblDefaultPrinter_[2] = "Portrait";
    previewHeight_ = kPreviewLongSide;
    previewWidth_ = kPreviewLongSide / static_cast<double>(pageAspect_);
    maxCircleBox_ = Round(w);
  } else {
    lblDefaultPrinter_[2] = "Landscape";
    previewWidth_ = kPreviewLongSide;
    previewHeight_ = static_cast<double>(pageAspect_) * kPreviewLongSide;
    maxCircleBox_ = Round(h);
  }
  pageWidth_ = w;
  pageHeight_ = h;
  pageCentreX_ = Round(pageWidth_ / 2);
  pageCentreY_ = Round(pageHeight_ / 2);

  // A shorter side that holds the circle of a 15-unit net but not of a 20-unit
  // one lets the slider reach the 20-unit net.
  const double pf = previewFactor_;
  if (unitTwips_ * 15 / pf < maxCircleBox_ && unitTwips_ * 20 / pf > maxCircleBox_)
    maxCircleBox_ = Round(unitTwips_ * 20 / pf);

  auto limits = [this](PageSlider& slider, int32_t min, int32_t max) {
    slider.min = min;
    // Keeps max from falling below min on a very small page, and setting the value again brings it
    // into the new range.
    slider.max = std::max(min, max);
    SetSliderValue(slider, slider.value);
  };
  limits(sldScale_, minCircleBox_, maxCircleBox_);
  const int32_t halfMin = Round(minCircleBox_ / 2.0);
  limits(sldCentre_[0], halfMin, Round(w));
  limits(sldCentre_[1], halfMin, Round(h));
}

// Lays the visible circles out afresh, overwriting sizes and places set by hand. Places are given
// in list order, not in the order in which the plots were added: k advances only at visible
// circles while i runs over the list.
void PrintPageModel::ArrangePlotCircles() {
  const int n = placedCount_;
  if (n <= 0) return;
  Changed();
  const CircleLayout layout =
      DefaultCircleLayout(n, pageWidth_, pageHeight_, pageAspect_, pageCentreX_, pageCentreY_);
  int k = 0;
  for (int i = 0; i < listCount_ && k < static_cast<int>(layout.places.size()); ++i) {
    PlotCircle& c = Circle(i);
    if (!c.visible) continue;
    if (static_cast<std::size_t>(i) >= circleSizes_.size())
      circleSizes_.resize(static_cast<std::size_t>(i) + 1);
    circleSizes_[static_cast<std::size_t>(i)] = layout.size;
    c.box = {static_cast<double>(layout.places[static_cast<std::size_t>(k)][0]),
             static_cast<double>(layout.places[static_cast<std::size_t>(k)][1]),
             static_cast<double>(layout.size), static_cast<double>(layout.size)};
    PlaceLabel(i);
    if (c.legendVisible) PlaceLegendBeside(i);
    ++k;
  }
  ShowCurrentCircleInControls();
}

// ---------------------------------------------------------------- helpers

double PrintPageModel::Unit() const { return unitTwips_ > 0 ? unitTwips_ : kCentimetreTwips; }

// Tells the printed net's diameter, so the box width is multiplied by the factor. CentreText
// leaves the factor out because centres are already in twips of the page.
std::string PrintPageModel::SizeText(double sliderValue) const {
  return FormatNumber(sliderValue * static_cast<double>(previewFactor_) / Unit(), "#0.0");
}

std::string PrintPageModel::CentreText(double twips) const {
  return FormatNumber(twips / Unit(), "#0.0");
}

void PrintPageModel::Beep() {
  ++beeps_;
  if (view_) view_->Beep();
}

// The only place where a slider's value is written, apart from the resets in Load, and so where
// its range is kept.
void PrintPageModel::SetSliderValue(PageSlider& slider, double value) {
  // A slider never holds a value outside its range.
  slider.value = std::clamp(Round(value), slider.min, std::max(slider.min, slider.max));
  Changed();
}

// Writing a new text runs SizeBoxChanged, as typing it would; writing the same text does nothing.
// That test ends the recursion when the handler corrects the text itself. Code that only wants to
// show a number must assign txtScale_.text directly.
void PrintPageModel::SetSizeText(const std::string& text) {
  if (txtScale_.text == text) return;
  txtScale_.text = text;
  Changed();
  SizeBoxChanged();
}

void PrintPageModel::SetCentreText(int j, const std::string& text) {
  PageTextBox& box = txtCentre_[static_cast<std::size_t>(j)];
  if (box.text == text) return;
  box.text = text;
  Changed();
  CentreBoxChanged(j);
}

// Selecting an entry also places its plot if it is not yet on the page. The chain runs through
// PlacePlotOfEntry, GiveFocus and SelectCircle back to here; the second time the circle is
// visible, so nothing more is placed.
void PrintPageModel::SelectPlotEntry(int32_t entry) {
  if (entry < 0 || entry >= static_cast<int32_t>(cboPlotName_.list.size())) return;
  cboPlotName_.index = entry;
  Changed();
  PlacePlotOfEntry(entry);
}

void PrintPageModel::SelectUnitEntry(int32_t entry) {
  if (entry < 0 || entry >= static_cast<int32_t>(cboScaleUnits_.list.size())) return;
  cboScaleUnits_.index = entry;
  Changed();
  UnitChanged();
}

void PrintPageModel::GiveFocus(FocusOn target, int index) {
  // A circle that already has the focus is not selected again. User actions move the focus to
  // Other first, so that a later GiveFocus for the same circle takes effect.
  if (focus_ == target && focusIndex_ == index) return;
  focus_ = target;
  focusIndex_ = index;
  switch (target) {
    case FocusOn::Circle:
      SelectCircle(index);
      break;
    case FocusOn::SizeBox:
      // Taken when the focus enters, not at each change, so an unreadable number goes back to what
      // the box showed when the user came to it.
      savedSizeText_ = txtScale_.text;
      break;
    case FocusOn::CentreBox:
      savedCentreText_[static_cast<std::size_t>(index)] =
          txtCentre_[static_cast<std::size_t>(index)].text;
      break;
    case FocusOn::Other:
      break;
  }
}

void PrintPageModel::PlaceLabel(int i) {
  Circle(i).labelVisible = true;
  Changed();
}

// The strip has half the circle's width and touches its right side. It must be placed again after
// each move or change of size; PrintPlots does not pass it on, only the net's centre and diameter.
void PrintPageModel::PlaceLegendBeside(int i) {
  PlotCircle& c = Circle(i);
  c.legend = {c.box.left + c.box.width, c.box.top, c.box.width / 2, c.box.height};
  Changed();
}

// Goes through the text handlers, so the circle moves to the number shown: a centre at 7.26 units
// reads "7.3" and the circle is moved to 7.3. ShowCircleInControls is the one to call where the
// circle must stay put.
void PrintPageModel::ShowCentreOfCircle(int i) {
  const PlotCircle& c = Circle(i);
  SetSliderValue(sldCentre_[0], c.box.left + c.box.width / 2);
  SetSliderValue(sldCentre_[1], c.box.top + c.box.height / 2);
  SetCentreText(0, CentreText(sldCentre_[0].value));
  SetCentreText(1, CentreText(sldCentre_[1].value));
}

void PrintPageModel::ShowCircleInControls(int i) {
  // Only shown: the boxes' handlers would move the circle to their rounded numbers.
  const PlotCircle& c = Circle(i);
  SetSliderValue(sldScale_, c.box.width);
  txtScale_.text = SizeText(sldScale_.value);
  SetSliderValue(sldCentre_[0], c.box.left + c.box.width / 2);
  SetSliderValue(sldCentre_[1], c.box.top + c.box.height / 2);
  for (std::size_t j = 0; j < 2; ++j) txtCentre_[j].text = CentreText(sldCentre_[j].value);
  Changed();
}

void PrintPageModel::ShowCurrentCircleInControls() {
  if (placedCount_ > 0 && Circle(selectedCircle_).visible) ShowCircleInControls(selectedCircle_);
}

void PrintPageModel::SetCircleSize(int i, double size) {
  PlotCircle& c = Circle(i);
  c.box.width = size;
  c.box.height = size;
  Changed();
}

// ---------------------------------------------------------------- handlers

void PrintPageModel::PlacePlotOfEntry(int32_t entry) {
  if (entry < 0 || entry >= listCount_ || entry >= kPlotCircleCount) return;
  PlotCircle& c = Circle(entry);
  if (c.visible) return;
  ++placedCount_;
  const int32_t plot = static_cast<int32_t>(Val(c.tag));
  c.picture = IsRosePlot(plot) ? kRosePicture : kStereonetPicture;
  if (circleSizes_.size() <= static_cast<std::size_t>(entry))
    circleSizes_.resize(static_cast<std::size_t>(entry) + 1, 0);
  c.legendVisible = HasLegendArea(plot);

  if (FitToPage()) {
    // Must be set before arranging, which passes over hidden circles though placedCount_ already
    // includes this one.
    c.visible = true;
    ArrangePlotCircles();
  } else {
    const int32_t size = sldScale_.value;
    circleSizes_[static_cast<std::size_t>(entry)] = size;
    c.box = {pageCentreX_ - size / 2.0, pageCentreY_ - size / 2.0, static_cast<double>(size),
             static_cast<double>(size)};
    c.visible = true;
    if (c.legendVisible) PlaceLegendBeside(entry);
  }
  PlaceLabel(entry);
  Changed();
  // Comes last: SelectCircle selects this entry again, and only the visible flag set above stops
  // it from placing the plot a second time.
  GiveFocus(FocusOn::Circle, entry);
}

void PrintPageModel::SelectCircle(int i) {
  Circle(selectedCircle_).back = kCircleGrey;
  // Set before the controls are written, because SizeBoxChanged and CentreBoxChanged act on
  // selectedCircle_; otherwise they would give the new circle's numbers to the old one.
  selectedCircle_ = i;
  if (static_cast<std::size_t>(i) < cboPlotName_.list.size()) {
    std::string& entry = cboPlotName_.list[static_cast<std::size_t>(i)];
    // Marks the entry as on the page. The test keeps a plot selected repeatedly from collecting
    // several marks, of which PressRemove would take off only one.
    if (entry.empty() || entry[0] != '#') entry.insert(entry.begin(), '#');
  }
  SelectPlotEntry(i);
  Circle(i).back = kCircleNavy;
  Changed();
  // In Fit to Page the controls only show it: they must not move a fitted circle.
  if (FitToPage()) {
    ShowCurrentCircleInControls();
    return;
  }
  const PlotCircle& c = Circle(i);
  SetSliderValue(sldScale_, c.box.width);
  SetSizeText(SizeText(sldScale_.value));
  ShowCentreOfCircle(i);
}

void PrintPageModel::UnitChanged() {
  // Changed before the texts are written, since their handlers read them in the new unit.
  unitTwips_ = cboScaleUnits_.index == 1 ? kInchTwips : kCentimetreTwips;
  if (FitToPage()) {
    // The fitted layout stays as it is; the numbers are only told again.
    txtScale_.text = SizeText(sldScale_.value);
    for (std::size_t j = 0; j < 2; ++j) txtCentre_[j].text = CentreText(sldCentre_[j].value);
    Changed();
    ShowCurrentCircleInControls();
    return;
  }
  // The new texts run their handlers, so the circle takes the rounded number: 10.0 cm is 3.937
  // inches, reads "3.9" and becomes a net of about 9.9 cm.
  SetSizeText(SizeText(sldScale_.value));
  SetCentreText(0, CentreText(sldCentre_[0].value));
  SetCentreText(1, CentreText(sldCentre_[1].value));
}

// Sizes the selected circle from the typed diameter. Unreadable text returns to the saved one, and
// a number outside the limits is replaced by the limit, each with a beep.
void PrintPageModel::SizeBoxChanged() {
  const std::optional<double> typed = TypedNumber(txtScale_.text);
  if (!typed) {
    Beep();
    SetSizeText(savedSizeText_);
    return;
  }
  const double pf = previewFactor_;
  const double v = *typed * Unit();
  // The limits are kept as box widths, while the user types the net's diameter, so they are
  // brought to the diameter for comparison.
  const double largest = maxCircleBox_ * pf;
  const double smallest = minCircleBox_ * pf;
  // Writing the limit runs this handler again, which sizes the circle.
  if (Above(v, largest)) {
    Beep();
    SetSizeText(GeneralNumber(largest / Unit()));
    return;
  }
  if (Below(v, smallest)) {
    Beep();
    SetSizeText(GeneralNumber(smallest / Unit()));
    return;
  }
  SetSliderValue(sldScale_, v / pf);
  if (placedCount_ == 0) return;

  const int i = selectedCircle_;
  const double s = sldScale_.value;
  if (static_cast<std::size_t>(i) < circleSizes_.size())
    circleSizes_[static_cast<std::size_t>(i)] = sldScale_.value;
  PlotCircle& c = Circle(i);
  // The circle grows or shrinks about its centre: a box at left 1000 and 2000 wide has its centre
  // at 2000, and at a width of 3000 its left becomes 500.
  const double cx = Round(c.box.left + c.box.width / 2);
  const double cy = Round(c.box.top + c.box.height / 2);
  c.box = {cx - s / 2, cy - s / 2, s, s};
  PlaceLabel(i);
  if (c.legendVisible) PlaceLegendBeside(i);
  Changed();
}

void PrintPageModel::CentreBoxChanged(int j) {
  const auto k = static_cast<std::size_t>(j);
  PageTextBox& box = txtCentre_[k];
  const std::optional<double> typed = TypedNumber(box.text);
  if (!typed) {
    Beep();
    SetCentreText(j, savedCentreText_[k]);
    return;
  }
  PageSlider& slider = sldCentre_[k];
  double v = *typed * Unit();
  if (std::fabs(v) > slider.max) {
    const std::string extent = FormatNumber(slider.max / Unit(), "#0.0");
    // Writing the extent runs this handler again; an extent that rounds up
    // beyond the page still takes the circle to the page's edge.
    if (box.text != extent) {
      SetCentreText(j, extent);
      return;
    }
    // If the page is 21.06 units wide, the extent reads "21.1", which is again beyond the page. As
    // the box already holds that text, writing it would run no handler, so the slider's maximum is
    // used directly.
    v = slider.max;
  }
  SetSliderValue(slider, v);
  if (placedCount_ == 0) return;
  // The circle follows the slider rather than the typed number, because the slider has been
  // brought into its range. Only the axis of box j moves.
  PlotCircle& c = Circle(selectedCircle_);
  if (j == 0)
    c.box.left = slider.value - c.box.width / 2;
  else
    c.box.top = slider.value - c.box.height / 2;
  if (c.legendVisible) PlaceLegendBeside(selectedCircle_);
  Changed();
}

// ---------------------------------------------------------------- user actions

void PrintPageModel::ChoosePlotEntry(int32_t entry) {
  Action a(*this);
  GiveFocus(FocusOn::Other);
  SelectPlotEntry(entry);
  // The entry of a plot already on the page makes its circle the one that Size,
  // the centre boxes and Remove act on, as clicking the circle would.
  if (entry >= 0 && entry < std::min(listCount_, kPlotCircleCount) && Circle(entry).visible)
    GiveFocus(FocusOn::Circle, entry);
}

void PrintPageModel::ChooseUnitEntry(int32_t entry) {
  Action a(*this);
  GiveFocus(FocusOn::Other);
  SelectUnitEntry(entry);
}

void PrintPageModel::PressAddAll() {
  Action a(*this);
  GiveFocus(FocusOn::Other);
  for (int32_t i = 0; i < listCount_; ++i) {
    if (!Circle(i).visible) SelectPlotEntry(i);
  }
  // Also lays the circles out with manual sizes, where each plot was just put at the page's centre
  // and they would lie on top of one another.
  ArrangePlotCircles();
}

void PrintPageModel::PressRemove() {
  Action a(*this);
  GiveFocus(FocusOn::Other);
  if (placedCount_ > 0) {
    PlotCircle& c = Circle(selectedCircle_);
    c.visible = false;
    c.legendVisible = false;
    c.labelVisible = false;
    if (static_cast<std::size_t>(selectedCircle_) < cboPlotName_.list.size()) {
      std::string& entry = cboPlotName_.list[static_cast<std::size_t>(selectedCircle_)];
      if (!entry.empty()) entry.erase(entry.begin());
    }
    --placedCount_;
    // The first remaining circle in list order becomes the selected one. The focus was moved to
    // Other above, so this reaches SelectCircle even if that circle had the focus before.
    for (int i = 0; i < listCount_; ++i) {
      if (Circle(i).visible) {
        GiveFocus(FocusOn::Circle, i);
        break;
      }
    }
  }
  // With no plot on the page no entry may look selected; choosing one then places it.
  if (placedCount_ == 0) cboPlotName_.index = -1;
  Changed();
}

void PrintPageModel::ClickScaleOption(int index) {
  Action a(*this);
  GiveFocus(FocusOn::Other);
  optScale_ = {index == 0, index != 0};
  const bool manual = index != 0;
  sldScale_.enabled = manual;
  txtScale_.enabled = manual;
  for (std::size_t j = 0; j < 2; ++j) {
    sldCentre_[j].enabled = manual;
    txtCentre_[j].enabled = manual;
  }
  Changed();
  if (!manual) {
    ArrangePlotCircles();
    return;
  }
  // The circles keep their places, and the controls take the current one up.
  ShowCurrentCircleInControls();
}

void PrintPageModel::PressCircle(int i, double x, double y) {
  Action a(*this);
  if (i < 0 || i >= listCount_ || !Circle(i).visible) return;
  GiveFocus(FocusOn::Circle, i);
  // Repeats part of SelectCircle, because GiveFocus does nothing for a circle that already has the
  // focus. The pressed circle turns black instead of navy.
  Circle(selectedCircle_).back = kCircleGrey;
  selectedCircle_ = i;
  SelectPlotEntry(i);
  Circle(i).back = kCircleBlack;
  if (FitToPage())
    ShowCurrentCircleInControls();
  else
    ShowCentreOfCircle(i);
  // Where inside the circle it was taken hold of; DropOnPage subtracts this so that the circle
  // does not jump to put its corner at the pointer.
  grabX_ = Round(x);
  grabY_ = Round(y);
  dragged_ = i;
  Changed();
}

// Expects PressCircle for the same circle to have come first: the text's handler sizes
// selectedCircle_, not circle i.
void PrintPageModel::ClickCircle(int i) {
  Action a(*this);
  if (i < 0 || i >= listCount_ || !Circle(i).visible || FitToPage()) return;
  SetSliderValue(sldScale_, Circle(i).box.width);
  SetSizeText(SizeText(sldScale_.value));
}

void PrintPageModel::DropOnPage(double x, double y) {
  Action a(*this);
  if (dragged_ < 0) return;
  dragged_ = -1;
  PlotCircle& c = Circle(selectedCircle_);
  // A circle held at (300, 200) and dropped at (5000, 4000) gets its corner at (4700, 3800). It is
  // then pushed back onto the page; the far edges are tested last, so a circle wider than the page
  // ends flush with the right edge.
  double left = x - grabX_;
  double top = y - grabY_;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (left + c.box.width > pageWidth_) left = pageWidth_ - c.box.width;
  if (top + c.box.height > pageHeight_) top = pageHeight_ - c.box.height;
  c.box.left = left;
  c.box.top = top;
  if (c.legendVisible) PlaceLegendBeside(selectedCircle_);
  Changed();
  // With Fit to Page the circle stays exactly where it was dropped until the next arranging;
  // otherwise it moves to the rounded centre that the texts show.
  if (FitToPage())
    ShowCurrentCircleInControls();
  else
    ShowCentreOfCircle(selectedCircle_);
}

void PrintPageModel::DropOnCircle(int i, double x, double y) {
  // The drop point on the page, whichever circle it fell on.
  const PlotCircle& target = picPlotCircle(i);
  DropOnPage(target.box.left + x, target.box.top + y);
}

void PrintPageModel::MoveSizeSlider(int32_t value) {
  Action a(*this);
  GiveFocus(FocusOn::Other);
  SetSliderValue(sldScale_, value);
  // The circle is sized by the text's handler, which also sets the slider back to the rounded
  // number. A move too small to change the text leaves the circle as it is.
  SetSizeText(SizeText(sldScale_.value));
}

void PrintPageModel::MoveCentreSlider(int j, int32_t value) {
  Action a(*this);
  if (j != 0 && j != 1) return;
  GiveFocus(FocusOn::Other);
  const auto k = static_cast<std::size_t>(j);
  PageSlider& slider = sldCentre_[k];
  SetSliderValue(slider, value);
  const PlotCircle& c = Circle(selectedCircle_);
  const double w = j == 0 ? c.box.width : c.box.height;
  const double extent = j == 0 ? pageWidth_ : pageHeight_;
  const double v = slider.value;
  // Keeps the whole circle on the page: with a width of 12000 and a circle of 4000 the centre may
  // go from 2000 to 10000. The slider's own range does not know the circle's size.
  if (v > extent - w / 2) {
    Beep();
    SetSliderValue(slider, extent - w / 2);
  } else if (v < w / 2) {
    Beep();
    SetSliderValue(slider, w / 2);
  }
  SetCentreText(j, CentreText(slider.value));
  if (Circle(selectedCircle_).legendVisible) PlaceLegendBeside(selectedCircle_);
}

void PrintPageModel::FocusSizeBox() {
  Action a(*this);
  GiveFocus(FocusOn::SizeBox);
}

void PrintPageModel::TypeSizeText(const std::string& text) {
  Action a(*this);
  if (!txtScale_.enabled) return;
  // The focus comes first, so that the old text is saved before the new one replaces it.
  GiveFocus(FocusOn::SizeBox);
  SetSizeText(text);
}

void PrintPageModel::FocusCentreBox(int j) {
  Action a(*this);
  if (j == 0 || j == 1) GiveFocus(FocusOn::CentreBox, j);
}

void PrintPageModel::TypeCentreText(int j, const std::string& text) {
  Action a(*this);
  if ((j != 0 && j != 1) || !txtCentre_[static_cast<std::size_t>(j)].enabled) return;
  GiveFocus(FocusOn::CentreBox, j);
  SetCentreText(j, text);
}

void PrintPageModel::PressClose() {
  Action a(*this);
  Unload();
}

void PrintPageModel::PressStopPrinting() {
  Action a(*this);
  GiveFocus(FocusOn::Other);
  if (Printer* printer = Platform().printer) printer->KillDoc();
  cmdOK_[2].visible = false;
  Changed();
}

void PrintPageModel::PressPrint() {
  Action a(*this);
  GiveFocus(FocusOn::Other);
  PrintPlots();
}

namespace {

// What a plot's texts are called in a message.
const char* TextName(PlotText text) {
  switch (text) {
    case PlotText::Count:
      return "the count";
    case PlotText::Fabric:
      return "the fabric name";
    case PlotText::Legend:
      return "the legend";
    case PlotText::Statistics:
      return "the statistics";
    case PlotText::Description:
      return "the description";
  }
  return "";
}

// A side of another plot's net, as the message names it.
const char* SideName(Side side) {
  switch (side) {
    case Side::Above:
      return "above";
    case Side::Below:
      return "below";
    case Side::Left:
      return "left of";
    case Side::Right:
      return "right of";
  }
  return "";
}

}  // namespace

// Prints the visible circles as one document, then tells the user how it went. Having no printer
// or no page, an exception and a failed EndDoc all end in the same message.
void PrintPageModel::PrintPlots() {
  if (placedCount_ <= 0) return;
  Printer* printer = Platform().printer;
  bool printed = false;
  std::vector<UnclearTexts> unclear;
  if (printer) {
    // Declared outside the try block, so it is still alive while an exception is caught, and gone
    // before any message is shown: by then the pointer is normal and an unfinished document is
    // dropped.
    PrintRun run(*printer);
    try {
      cmdOK_[2].visible = true;
      Changed();
      Surface* page = printer->Page();
      if (page) {
        page->SetFont(App().settings.gFonts[kGeneralFont]);
        // Must be set before PrintPlotsOnPage, because the plots' drawing routines find their page
        // here, and is taken back before the document ends.
        App().stereonet.printerPage = page;
        std::vector<PlacedPlot> placed;
        for (int i = 0; i < listCount_; ++i) {
          const PlotCircle& c = Circle(i);
          if (!c.visible) continue;
          // Only the diameter takes the factor, since the centre is already a place on the page.
          // If the factor were 0.8, a box 5000 wide would print a net of 4000 twips about the same
          // centre.
          const int32_t diameter = Round(c.box.width * static_cast<double>(previewFactor_));
          const int32_t cx = Round(c.box.left + c.box.width / 2);
          const int32_t cy = Round(c.box.top + c.box.height / 2);
          // A net of no size cannot be given a scale.
          if (diameter < 1) continue;
          placed.push_back({static_cast<int32_t>(Val(c.tag)), cx, cy, diameter});
        }
        unclear = PrintPlotsOnPage(*page, placed);
        App().stereonet.printerPage = nullptr;
        printed = printer->EndDoc();
        // Only a document that ended well counts as done; otherwise the destructor of run kills
        // it.
        if (printed) run.Done();
      }
    } catch (const std::exception&) {
      printed = false;
    }
  }
  if (!printed) {
    ShowMessage(kProgramTitle, kPrintFailedText, MsgIcon::None, MsgButtons::Ok);
    return;
  }
  // A page written to a file says where it went, so it can be found.
  const std::string file = printer->PrintedFile();
  hook::ShowInfoLine(file.empty() ? std::string(kPrintedInfo)
                                  : "Printed to " + file + ". " + kPrintedInfo);
  if (unclear.empty()) return;
  // The user is told which texts stand over something, in a column or by
  // another plot (and by which), and how to give them room.
  std::string text = kUnclearText;
  const auto captionOf = [](int32_t plot) {
    std::string caption = hook::PlotWindowCaption(plot);
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    return caption;
  };
  // Adds one heading with a line for each plot that has texts under it, such as "Name (the legend,
  // the statistics)". The heading waits for the first such plot, so an empty list adds nothing.
  const auto list = [&](const char* heading, const auto& textsOf, const auto& separatorOf) {
    bool headed = false;
    for (const UnclearTexts& u : unclear) {
      const std::vector<std::string> texts = textsOf(u);
      if (texts.empty()) continue;
      if (!headed) text += "\r\n" + std::string(heading);
      headed = true;
      text += "\r\n" + captionOf(u.plot) + " (";
      const std::string separator = separatorOf(u);
      for (std::size_t i = 0; i < texts.size(); ++i) text += (i == 0 ? "" : separator) + texts[i];
      text += ")";
    }
  };
  const auto named = [](const std::vector<PlotText>& texts) {
    std::vector<std::string> names;
    names.reserve(texts.size());
    for (const PlotText t : texts) names.emplace_back(TextName(t));
    return names;
  };
  // A text named with the side of another plot's net it stands by; a line
  // that names another plot parts its texts with "; ", which the plots'
  // captions hold no more than the other lists' lines do.
  const auto placed = [&captionOf](PlotText t, const ByOtherPlot& by) {
    return std::string(TextName(t)) + " " + SideName(by.side) + " " + captionOf(by.plot);
  };
  const auto overlapping = [&](bool count) {
    // count is copied because the returned lambda outlives this call's parameter; the rest are
    // locals of PrintPlots and can be held by reference. Counts are listed apart from the other
    // texts because they keep their size.
    return [&, count](const UnclearTexts& u) {
      std::vector<std::string> texts;
      for (const PlotText t : u.overlapping) {
        if ((t == PlotText::Count) != count) continue;
        // An overlapping text that also stands nearer another plot's net is listed once, with that
        // plot named, as in "the legend left of Name".
        const auto by = std::find_if(u.overlappingBy.begin(), u.overlappingBy.end(),
                                     [t](const auto& b) { return b.first == t; });
        texts.push_back(by == u.overlappingBy.end() ? std::string(TextName(t))
                                                    : placed(t, by->second));
      }
      return texts;
    };
  };
  const auto separatorOf = [](const UnclearTexts& u, bool count) {
    return std::any_of(u.overlappingBy.begin(), u.overlappingBy.end(),
                       [count](const auto& b) { return (b.first == PlotText::Count) == count; })
               ? "; "
               : ", ";
  };
  list(kSmallestWhereLeast, overlapping(false),
       [&](const UnclearTexts& u) { return separatorOf(u, false); });
  list(kOwnSizeWhereLeast, overlapping(true),
       [&](const UnclearTexts& u) { return separatorOf(u, true); });
  const auto commas = [](const UnclearTexts&) { return ", "; };
  list(
      kInAColumn, [&named](const UnclearTexts& u) { return named(u.inColumn); }, commas);
  list(
      kByAnotherPlot,
      [&placed](const UnclearTexts& u) {
        std::vector<std::string> texts;
        for (const auto& [t, by] : u.byOther) texts.push_back(placed(t, by));
        return texts;
      },
      [](const UnclearTexts&) { return "; "; });
  ShowMessage(kVersionTitle, text + "\r\n" + kUnclearAdvice, MsgIcon::Exclamation, MsgButtons::Ok);
}

void PrintPageModel::PressPrinterSetup() {
  Action a(*this);
  GiveFocus(FocusOn::Other);
  // ShowPrinterSetupDialog reports through this number. Cancelling changes nothing, success reads
  // the new printer's page, and other values are shown to the user as an error.
  int16_t e = 0;
  ShowPrinterSetupDialog(e);
  if (e == kPrinterSetupCancelled) return;
  if (e == kPrinterSetupDone) {
    SetupPrinterPage();
    return;
  }
  ShowMessage(kVersionTitle, "The printer could not be set up (error " + IntText(e) + ").",
              MsgIcon::Critical, MsgButtons::Ok);
}

// ---------------------------------------------------------------- the program's dialog

PrintPageModel& PrintPage() {
  std::shared_ptr<PrintPageModel>& dialog = App().print.printPage;
  if (!dialog) dialog = std::make_shared<PrintPageModel>();
  return *dialog;
}

void RunPrintPageDialog() {
  // Held for the showing, should the program's state be replaced meanwhile.
  PrintPage();
  std::shared_ptr<PrintPageModel> keep = App().print.printPage;
  // A runner, where the platform has one, takes over the whole showing; otherwise the model runs
  // itself through Exec.
  if (DialogRunner* runner = Platform().dialogs)
    runner->RunModal(*keep);
  else
    keep->Exec();
}

}  // namespace tv
