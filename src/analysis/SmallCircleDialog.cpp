/*
 * Edits the current plot's small-circle sets through plain state (texts, switches, one style
 * chooser) that a view, if attached, only displays. A user action enters a handler, which changes
 * this state, writes it into the plot's SmallCircle objects and draws or erases on the plot; the
 * view is refreshed once, when the outermost handler ends. Sets are reached through ShownSet,
 * which gives null once the slot holds another plot, so ActivateSmallCircleSettings has to run
 * after a change of plot. A pick on the plot needs a set armed by ChooseCircleSet, then boxes
 * filled by SetBoxText, then StorePickedCircle.
 */
#include "analysis/SmallCircleDialog.h"

#include <memory>

#include "AppState.h"
#include "Hooks.h"
#include "analysis/SmallCircleDrawing.h"
#include "analysis/SmallCircles.h"
#include "platform/Surface.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

constexpr const char* kActivatedHint =
    "Double click any box to activate that set for mouse input directly from the plot.";
constexpr const char* kDisarmedHint = "Double click a box to activate it for input using mouse";
constexpr const char* kArmedHint =
    "Left click on plot, and drag mouse, to set centre and angle of small circle.";

// The preview picture: 120 units each way from its centre, y up.
constexpr double kPreviewExtent = 120;
constexpr double kPreviewRadius = 100;

// Boxes and sets count from 1, so element 0 of both state arrays stays unused. These tests come
// before the indexing.
bool ValidBox(int box) { return box >= 1 && box <= kSmallCircleBoxes; }
bool ValidSet(int set) { return set >= 1 && set <= kSmallCircleSets; }

// Changes only ASCII letters, whatever the locale: "n45e" becomes "N45E", and other bytes pass
// through.
std::string Capitals(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Set k of a plot; null for a plot or set that is not there.
std::shared_ptr<SmallCircle> SetOfPlot(int32_t plot, int set) {
  PlotStore& plots = App().plots;
  if (plot < 1 || !plots.IsSlot(plot) || !ValidSet(set)) return nullptr;
  return SmallCirclesOf(plots.gPlotData(plot)).Item(set);
}

}  // namespace

// Brings the window in step once the outermost handler has finished.
class SmallCircleDialogModel::Action {
 public:
  // Handlers call one another, each with its own Action, so the depth counts the nesting. A double
  // click goes 1, 2, 1, 2, 1, 0 and the view sees a single refresh, never a half-changed state.
  explicit Action(SmallCircleDialogModel& m) : m_(m) { ++m_.actionDepth_; }
  ~Action() {
    if (--m_.actionDepth_ == 0) m_.RefreshView();
  }
  // A copy would lower the depth without having raised it.
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

 private:
  SmallCircleDialogModel& m_;
};

void SmallCircleDialogModel::AttachView(SmallCircleDialogView* view) {
  // The pointer is not owned: the view has to outlive its attachment, and null leaves the dialog
  // headless.
  view_ = view;
  RefreshView();
}

void SmallCircleDialogModel::RefreshView() {
  if (view_) view_->Refresh();
}

// ---------------------------------------------------------------- life

void SmallCircleDialogModel::Load() {
  loaded_ = true;
  if (view_) {
    view_->PlaceWindow();
    if (Surface* preview = view_->Preview())
      preview->Scale(-kPreviewExtent, kPreviewExtent, kPreviewExtent, -kPreviewExtent);
  }
  // With no plot current on a first load, the next call finds nothing to do and the boxes keep
  // their empty defaults.
  caption_ = kSmallCircleCaption + hook::PlotWindowCaption(App().plots.gCurrentPlot);
  ActivateSmallCircleSettings();
  App().analysis.gSmallCircleDialogOpen = -1;
}

void SmallCircleDialogModel::Open() {
  Action a(*this);
  if (!loaded_) {
    Load();
  } else {
    // Hidden, it followed no plot: the slot may hold another by now.
    caption_ = kSmallCircleCaption + hook::PlotWindowCaption(App().plots.gCurrentPlot);
    ActivateSmallCircleSettings();
  }
  // A first opening and a reopening meet here. The view's refresh follows OpenWindow, when the
  // Action ends.
  shown_ = true;
  if (view_) view_->OpenWindow();
}

void SmallCircleDialogModel::Hide() {
  Action a(*this);
  shown_ = false;
  if (view_) view_->HideWindow();
}

void SmallCircleDialogModel::Unload() {
  Action a(*this);
  // Hide's own Action is nested in this one, so the window is refreshed only after the state below
  // has been reset.
  Hide();
  App().analysis.gSmallCircleDialogOpen = 0;
  // Nothing is armed in a dialog that is gone.
  if (textBoxIndex_ != 0) App().analysis.gSmallCirclePick = false;
  loaded_ = false;
  caption_ = "Small Circle";
  boxes_ = {};
  switches_ = {};
  sliderPosition_ = kWidthSliderMax;
  // With activeForm_ back at 0, the next Load takes any current plot for a new one and reads its
  // sets again.
  smallCircleFocus_ = textBoxIndex_ = activeForm_ = 0;
  shownPlot_ = {};
  activeSets_.reset();
  currentColour_ = currentStyle_ = currentWidth_ = focusBox_ = 0;
}

void SmallCircleDialogModel::Activate() {
  Action a(*this);
  ActivateSmallCircleSettings();
  hook::ShowInfoLine(kActivatedHint);
}

// ---------------------------------------------------------------- public members

void SmallCircleDialogModel::DrawSmallCircle(int16_t set, bool erase) {
  DrawSmallCircles(set, erase);
}

void SmallCircleDialogModel::SetSmallCircleObject(int16_t box) {
  if (!ValidBox(box)) return;
  std::shared_ptr<SmallCircle> set = ShownSet(SetOfBox(box));
  if (!set) return;
  const std::string text = Capitals(boxes_[static_cast<std::size_t>(box)].text);
  // Box 8, for example, belongs to set 3 and leaves remainder 2, so its text becomes that set's
  // AxisAz.
  switch (box % 3) {
    case 1:
      set->AxisPl = text;
      break;
    case 2:
      set->AxisAz = text;
      break;
    default:
      set->Angle = text;
      break;
  }
}

void SmallCircleDialogModel::SetFocusText(int16_t box, bool on) {
  if (!ValidBox(box)) return;
  Action a(*this);
  const int16_t first = static_cast<int16_t>(FirstBoxOfSet(SetOfBox(box)));
  // The armed set keeps its yellow: dark red or black text would vanish on
  // its dark red background.
  const bool armed = textBoxIndex_ == first;
  if (on) {
    for (int b = first; b < first + 3; ++b)
      boxes_[static_cast<std::size_t>(b)].fore = armed ? kArmedSetText : kCurrentSetText;
    // The former current set is unmarked first, because that call zeroes smallCircleFocus_, which
    // is set just below. It goes through the other branch, so the recursion is one level deep.
    if (focusBox_ != 0 && focusBox_ != first) SetFocusText(focusBox_, false);
    focusBox_ = first;
    // First boxes 1, 4, 7 and 10 give sets 1, 2, 3 and 4.
    smallCircleFocus_ = static_cast<int16_t>(first / 3 + 1);
    ShowCircleStyle(smallCircleFocus_);
  } else {
    for (int b = first; b < first + 3; ++b)
      boxes_[static_cast<std::size_t>(b)].fore = armed ? kArmedSetText : kBlack;
    // focusBox_ keeps its value, so it names the current set only while smallCircleFocus_ is not
    // 0.
    smallCircleFocus_ = 0;
  }
}

bool SmallCircleDialogModel::ShowsCurrentPlot() const {
  const PlotStore& plots = App().plots;
  // The slot number alone is not enough: the plot in it and its collection of sets must also be
  // the ones loaded. Without a current plot, the equal number settles it.
  if (activeForm_ != plots.gCurrentPlot) return false;
  if (plots.gCurrentPlot < 1 || !plots.IsSlot(plots.gCurrentPlot)) return true;
  return shownPlot_ == PlotInSlot(plots.gCurrentPlot) &&
         activeSets_.lock() == plots.gPlotData(plots.gCurrentPlot).PlotSmallCircles;
}

std::shared_ptr<SmallCircle> SmallCircleDialogModel::ShownSet(int set) const {
  // Another plot in the slot is not the one whose sets the boxes show.
  if (!(shownPlot_ == PlotInSlot(activeForm_))) return nullptr;
  return SetOfPlot(activeForm_, set);
}

void SmallCircleDialogModel::ActivateSmallCircleSettings() {
  // Leaving early keeps the texts, the armed set and the colours when the same plot is merely
  // activated again.
  if (ShowsCurrentPlot()) return;
  Action a(*this);
  const int32_t plot = App().plots.gCurrentPlot;
  activeForm_ = static_cast<int16_t>(plot);
  // The boxes are filled without their change handler, which would store the
  // texts back and switch shown sets off, erasing or even drawing circles of
  // the new plot; the switches show the new plot's sets as they are.
  for (int k = 1; k <= kSmallCircleSets; ++k) {
    std::shared_ptr<SmallCircle> set = SetOfPlot(plot, k);
    const int first = FirstBoxOfSet(k);
    const std::string texts[3] = {set ? set->AxisPl : "", set ? set->AxisAz : "",
                                  set ? set->Angle : ""};
    bool anyText = false;
    for (int i = 0; i < 3; ++i) {
      CircleBoxState& box = boxes_[static_cast<std::size_t>(first + i)];
      box.text = texts[i];
      box.fore.reset();
      box.back.reset();
      anyText = anyText || !texts[i].empty();
    }
    ShowCircleState& sw = switches_[static_cast<std::size_t>(k)];
    sw.value = set && set->Visible;
    // A shown set can be switched off even if its texts are empty.
    sw.enabled = sw.value || anyText;
  }
  // This has to precede ShowCircleStyle below, as ShownSet gives null until the recorded plot
  // matches the slot.
  shownPlot_ = PlotInSlot(plot);
  activeSets_.reset();
  if (plot >= 1 && App().plots.IsSlot(plot))
    activeSets_ = App().plots.gPlotData(plot).PlotSmallCircles;
  // No highlight needs removing here, since the loop has already reset the box colours.
  textBoxIndex_ = 0;
  App().analysis.gSmallCirclePick = false;
  if (Surface* preview = view_ ? view_->Preview() : nullptr) {
    if (std::optional<Rgb> back = PaletteRgb(0)) preview->SetBackColor(*back);
  }
  ShowCircleStyle(1);
}

void SmallCircleDialogModel::ChooseCircleSet(int16_t box) {
  if (!ValidBox(box)) return;
  Action a(*this);
  const int16_t first = static_cast<int16_t>(FirstBoxOfSet(SetOfBox(box)));
  if (textBoxIndex_ != 0) {
    // The armed colours come off in either case, disarming or moving on. With set 2 armed (box 4),
    // box 5 disarms it, while box 8 passes the arming to set 3.
    HighlightCircleSet(textBoxIndex_, false);
    if (textBoxIndex_ == first) {
      hook::ShowInfoLine(kDisarmedHint);
      textBoxIndex_ = 0;
      App().analysis.gSmallCirclePick = false;
      return;
    }
  }
  textBoxIndex_ = first;
  App().analysis.gSmallCirclePick = true;
  HighlightCircleSet(first, true);
  hook::ShowInfoLine(kArmedHint);
}

// ---------------------------------------------------------------- private procedures

void SmallCircleDialogModel::ShowCircleStyle(int16_t k) {
  std::shared_ptr<SmallCircle> set = ShownSet(k);
  // Without a set, the chooser and the preview stay as they were.
  if (!set) return;
  currentColour_ = set->LineColour;
  currentStyle_ = set->lineStyle;
  currentWidth_ = set->LineWidth;
  ApplyCircleStyle();
}

void SmallCircleDialogModel::ApplyCircleStyle() {
  if (Surface* preview = view_ ? view_->Preview() : nullptr) {
    preview->Cls();
    preview->SetDrawMode(kCopyPen);
    preview->SetDrawStyle(kDrawSolid);  // a style without a picture shows solid
    preview->SetDrawStyle(currentStyle_);
    preview->SetDrawWidth(currentWidth_);
    // A colour without a palette entry leaves the preview blank.
    if (std::optional<Rgb> pen = PaletteRgb(currentColour_))
      preview->Circle(0, 0, kPreviewRadius, *pen);
  }
  // Only a current set that is switched on is erased and drawn again, so a style change shows on
  // the plot at once and a hidden set stays hidden.
  if (smallCircleFocus_ != 0 && switches_[static_cast<std::size_t>(smallCircleFocus_)].value) {
    DrawSmallCircle(smallCircleFocus_, true);
    DrawSmallCircle(smallCircleFocus_, false);
  }
}

void SmallCircleDialogModel::HighlightCircleSet(int16_t first, bool on) {
  // Rejects a number whose group of three would run past the last box, such as 11.
  if (!ValidBox(first) || !ValidBox(first + 2)) return;
  // A set disarmed while current shows again that it is.
  const bool current = smallCircleFocus_ != 0 && focusBox_ == first;
  for (int b = first; b < first + 3; ++b) {
    CircleBoxState& box = boxes_[static_cast<std::size_t>(b)];
    if (on) {
      box.back = kArmedSetBack;
      box.fore = kArmedSetText;
    } else {
      box.back.reset();
      if (current)
        box.fore = kCurrentSetText;
      else
        box.fore.reset();
    }
  }
}

// ---------------------------------------------------------------- control states

const CircleBoxState& SmallCircleDialogModel::txtSmallCircle(int box) const {
  // Static, because the caller receives a reference that must outlive the call.
  static const CircleBoxState none;
  return ValidBox(box) ? boxes_[static_cast<std::size_t>(box)] : none;
}

const ShowCircleState& SmallCircleDialogModel::chkSmallCircle(int set) const {
  static const ShowCircleState none;
  return ValidSet(set) ? switches_[static_cast<std::size_t>(set)] : none;
}

std::optional<int> SmallCircleDialogModel::MarkedStyle() const {
  if (currentStyle_ < 0 || currentStyle_ >= kLineStylePictures) return std::nullopt;
  return currentStyle_;
}

std::optional<int> SmallCircleDialogModel::MarkedSwatch() const {
  if (currentColour_ < 1 || currentColour_ > kSmallCircleSwatches) return std::nullopt;
  return currentColour_;
}

// ---------------------------------------------------------------- handlers

void SmallCircleDialogModel::ClickBox(int box) {
  // The range is tested on the int, before the narrowing to 16 bits could turn a large number into
  // a valid box.
  if (!ValidBox(box)) return;
  SetFocusText(static_cast<int16_t>(box), true);
}

void SmallCircleDialogModel::DoubleClickBox(int box) {
  if (!ValidBox(box)) return;
  Action a(*this);
  // Marking comes before arming, so that the armed colours win, and a disarmed set is known as
  // current and gets its dark red text back.
  SetFocusText(static_cast<int16_t>(box), true);
  ChooseCircleSet(static_cast<int16_t>(box));
}

void SmallCircleDialogModel::SetBoxText(int box, const std::string& text) {
  if (!ValidBox(box)) return;
  CircleBoxState& state = boxes_[static_cast<std::size_t>(box)];
  // An unchanged text must not run the handler, which would switch a shown circle off.
  if (state.text == text) return;
  Action a(*this);
  state.text = text;
  BoxTextChanged(box);
}

void SmallCircleDialogModel::BoxTextChanged(int box) {
  const int k = SetOfBox(box);
  ShowCircleState& sw = switches_[static_cast<std::size_t>(k)];
  sw.enabled = !boxes_[static_cast<std::size_t>(box)].text.empty();
  // While a pick fills the boxes, the set changes only when it is finished.
  if (App().analysis.gSmallCirclePick) return;
  SetSmallCircleObject(static_cast<int16_t>(box));
  // Editing a shown set takes its circle off the plot and unmarks the set; it has to be switched
  // on again to be drawn with the new values.
  if (sw.value) SetShowCircle(k, false);
}

void SmallCircleDialogModel::SetShowCircle(int set, bool on) {
  if (!ValidSet(set)) return;
  ShowCircleState& sw = switches_[static_cast<std::size_t>(set)];
  // The handler runs once per real change, which keeps draws and erasures paired.
  // ShowCircleClicked corrects the value directly, without coming back through here.
  if (sw.value == on) return;
  Action a(*this);
  sw.value = on;
  ShowCircleClicked(set);
}

void SmallCircleDialogModel::ClickShowCircle(int set) {
  // Only the user's click respects the disabled state; code can set the switch regardless.
  if (!ValidSet(set) || !switches_[static_cast<std::size_t>(set)].enabled) return;
  SetShowCircle(set, !switches_[static_cast<std::size_t>(set)].value);
}

void SmallCircleDialogModel::ShowCircleClicked(int set) {
  ShowCircleState& sw = switches_[static_cast<std::size_t>(set)];
  // Without the plot the boxes show there is no set to draw, on the plot now
  // in the slot least of all.
  if (!ShownSet(set)) {
    sw.value = false;
    return;
  }
  const auto k = static_cast<int16_t>(set);
  const auto first = static_cast<int16_t>(FirstBoxOfSet(set));
  if (sw.value) {
    DrawSmallCircle(k, false);
    // A set whose axis cannot be read is not drawn: the switch says so.
    if (!SmallCircleVisible(k)) sw.value = false;
    // The set becomes current even if it could not be drawn, so its style is shown in the preview.
    SetFocusText(first, true);
  } else {
    // Erasing a set that is not shown would draw it instead.
    if (SmallCircleVisible(k)) DrawSmallCircle(k, true);
    SetFocusText(first, false);
  }
}

void SmallCircleDialogModel::ClickColour(int swatch) {
  if (swatch < 1 || swatch > kSmallCircleSwatches) return;
  Action a(*this);
  // The choice is kept without a current set too, but is then stored in none, and marking a set
  // replaces it with that set's own colour.
  currentColour_ = static_cast<int16_t>(swatch);
  if (std::shared_ptr<SmallCircle> set = ShownSet(smallCircleFocus_)) {
    set->LineColour = currentColour_;
    ApplyCircleStyle();
  }
}

void SmallCircleDialogModel::ClickLineStyle(int picture) {
  if (picture < 0 || picture >= kLineStylePictures) return;  // the preview takes no click
  Action a(*this);
  currentStyle_ = static_cast<int16_t>(picture);
  if (std::shared_ptr<SmallCircle> set = ShownSet(smallCircleFocus_)) {
    set->lineStyle = currentStyle_;
    ApplyCircleStyle();
  }
}

void SmallCircleDialogModel::MoveWidthSlider(int position) {
  if (position < kWidthSliderMin) position = kWidthSliderMin;
  if (position > kWidthSliderMax) position = kWidthSliderMax;
  // Compared after clamping, so dragging on past an end changes nothing.
  if (position == sliderPosition_) return;
  Action a(*this);
  sliderPosition_ = position;
  // The slider runs against the width: position 10 gives width 1, position 1 gives width 10.
  currentWidth_ = static_cast<int16_t>(kWidthSliderMax + 1 - position);
  if (std::shared_ptr<SmallCircle> set = ShownSet(smallCircleFocus_)) {
    set->LineWidth = currentWidth_;
    ApplyCircleStyle();
  }
}

// ---------------------------------------------------------------- the plot window's side

void SmallCircleDialogModel::StorePickedCircle() {
  // With nothing armed the index is 0, which is no valid box.
  if (!ValidBox(textBoxIndex_)) return;
  Action a(*this);
  const int s = SetOfBox(textBoxIndex_);
  if (!ShownSet(s)) return;
  const int first = FirstBoxOfSet(s);
  // The old circle goes before the new texts are stored, while the set still holds its old axis
  // and angle. It also makes the switch change to on below, without which nothing would be drawn.
  if (switches_[static_cast<std::size_t>(s)].value) SetShowCircle(s, false);
  for (int b = first + 2; b >= first; --b) SetSmallCircleObject(static_cast<int16_t>(b));
  SetShowCircle(s, true);
  // Choosing the set that is already armed disarms it, so textBoxIndex_ must still be its first
  // box here.
  ChooseCircleSet(static_cast<int16_t>(first));
  SetFocusText(static_cast<int16_t>(first), true);
}

void SmallCircleDialogModel::FollowCurrentPlot(const std::string& plotWindowCaption) {
  Action a(*this);
  // A different plot disarms the dialog. For the same one the pick flag is raised again, as
  // RetargetSmallCircleDialog has just cleared it while textBoxIndex_ still names the armed set.
  if (!ShowsCurrentPlot()) {
    ActivateSmallCircleSettings();
  } else if (textBoxIndex_ > 0) {
    App().analysis.gSmallCirclePick = true;
  }
  caption_ = kSmallCircleCaption + plotWindowCaption;
}

// ---------------------------------------------------------------- the program's dialog

SmallCircleDialogModel& SmallCircleDialog() {
  std::shared_ptr<SmallCircleDialogModel>& dialog = App().analysis.smallCircleDialog;
  if (!dialog) dialog = std::make_shared<SmallCircleDialogModel>();
  return *dialog;
}

void ShowSmallCircleDialog() {
  SmallCircleDialogModel& dialog = SmallCircleDialog();
  int16_t& open = App().analysis.gSmallCircleDialogOpen;
  if (open != 0) {
    // Hide leaves the open flag alone, and Open raises it only when it loads, so both branches set
    // it here.
    dialog.Hide();
    open = 0;
  } else {
    dialog.Open();
    open = -1;
  }
}

void RetargetSmallCircleDialog(const std::string& plotWindowCaption) {
  // Cleared even while the dialog is closed, so no pick carries over to the next plot. A closed
  // dialog is not re-targeted; Open catches up later.
  App().analysis.gSmallCirclePick = false;
  if (App().analysis.gSmallCircleDialogOpen == 0) return;
  SmallCircleDialog().FollowCurrentPlot(plotWindowCaption);
}

}  // namespace tv
