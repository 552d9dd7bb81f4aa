/*
 * Turns clicks, typed text and mouse picks into rotation settings for the active plot and runs the
 * rotation on its data. Choosing an option ends in OptionChosen, which writes it to the plot's
 * record and sets panels, headings and help to suit; ClickRotatePlot then hands the signed option
 * and the box texts to RotateData and replots. Two values shared through App() link the dialog to
 * the rest of the program: the open flag, which lets plot changes through, and the armed pick box,
 * which tells PickFromPlot what to fill. Activate acts only on a loaded dialog, so Open loads
 * first.
 */
#include "analysis/RotationDialog.h"

#include <cstdlib>

#include "AppState.h"
#include "Hooks.h"
#include "analysis/SecondaryOverlays.h"
#include "data/DataKinds.h"
#include "geometry/Angles.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"
#include "geometry/Spherical.h"
#include "platform/MessageBoxes.h"
#include "stereonet/GridIndex.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";

constexpr const char* kMouseHint = "Data can be chosen from the projection using the mouse.";
constexpr const char* kPickHint = "Choose new setting from plot with mouse";

const std::string kRotateHelp = std::string("Rotation angles looking downplunge:") + kCrLf +
                                "+ve clockwise   -ve anticlockwise.";

std::string UnfoldHelp(int n) {
  return std::string("This option tracks the rotation your Secondary data as the ") +
         "Primary planes are unfolded around " +
         (n == kUnfoldAboutAppendedAxis ? "the Appended fold axis line in each data row."
                                        : "the indicated fold axis.") +
         kCrLf + "The algorithm first rotates the axis to horizontal then" +
         " unfolds the Primary plane to horizontal.";
}

// Options are numbered from 1 and index options_ directly, so its slot 0 stays unused. Numbers
// from a plot's record must pass this test before they are used as an index.
bool ValidOption(int n) { return n >= 1 && n <= kRotationOptions; }

// Strips spaces only, not tabs. For " 45 " the first kept position is 1 and the last is 2, giving
// substr(1, 2), "45"; a text of nothing but spaces gives an empty string.
std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The box shows "0" when the conversion yields no text; AzimuthText uses "000" in that case.
std::string WholeDegreeText(double radians) {
  return RadToDegIntText(Tagged(radians)).value_or("0");
}
std::string AzimuthText(double radians) { return RadToDegText(Tagged(radians)).value_or("000"); }

}  // namespace

// Brings the window in step once the outermost handler has finished.
class RotationDialogModel::Action {
 public:
  // Handlers call each other, so the depth counts how many are running. Unload, for example, calls
  // Hide, yet the view refreshes once, after both have finished, and never sees a half-reset
  // state.
  explicit Action(RotationDialogModel& m) : m_(m) { ++m_.actionDepth_; }
  // Being a destructor, this also runs on a handler's early returns, so a handler needs no refresh
  // call of its own.
  ~Action() {
    if (--m_.actionDepth_ == 0) m_.RefreshView();
  }
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

 private:
  RotationDialogModel& m_;
};

// The pointer is kept but not owned. A view that goes away before the model must be replaced here,
// or detached by passing null, which turns later refreshes into no-ops.
void RotationDialogModel::AttachView(RotationDialogView* view) {
  view_ = view;
  RefreshView();
}

void RotationDialogModel::RefreshView() {
  if (view_) view_->Refresh();
}

// Without a window this is false, so a headless dialog still takes picks and follows the plot.
bool RotationDialogModel::Minimised() const { return view_ && view_->IsMinimised(); }

// ---------------------------------------------------------------- life

void RotationDialogModel::Load() {
  loaded_ = true;
  if (view_) {
    const RotationDialogView::Geometry g = view_->ScreenGeometry();
    left_ = g.screenWidth / 2;
    top_ = g.screenHeight / 4;
    // The odd second rule wins: the dialog stands at 0.6 of the main window.
    left_ = static_cast<int>(0.6 * g.mainWindowWidth);
  }
  // The caption joins the fixed prefix to the plot window's own caption; FollowCurrentPlot builds
  // it the same way when the active plot changes.
  caption_ = kRotationCaption + hook::PlotWindowCaption(App().plots.gCurrentPlot);
  UnfoldControlsFromPlot();
  help_ = kRotateHelp + kCrLf + kMouseHint;
  App().analysis.gRotationDialogOpen = -1;
}

void RotationDialogModel::UnfoldControlsFromPlot() {
  // The unfolding controls depend on the plot's secondary data: none switches them all off, and an
  // appended line is needed for the first option. A negative RotationOption means the check box
  // was set, so the sign becomes its value, except for secondary planes, where the box is cleared
  // and disabled. The options' own value flags are left to SelectOption.
  const PlotRecord* r = App().plots.CurrentRecord();
  RotationOptionState& first = options_[kUnfoldAboutAppendedAxis];
  RotationOptionState& second = options_[kUnfoldAboutGivenAxis];
  if (r && r->SecondaryDataType != SecondaryDataType::kNone) {
    first.enabled = r->LineAppended != kFalse16;
    second.enabled = true;
    check_.enabled = true;
    check_.value = r->RotationOption < 0;
    if (r->SecondaryDataType == SecondaryDataType::kPlane) check_ = {false, false};
  } else {
    first.enabled = second.enabled = false;
    check_ = {false, false};
  }
}

void RotationDialogModel::Open() {
  // This outer Action holds the refresh back until loading, showing and activation are all done.
  Action a(*this);
  if (!loaded_) Load();
  shown_ = true;
  if (view_) view_->OpenWindow();
  Activate();
}

void RotationDialogModel::Hide() {
  Action a(*this);
  shown_ = false;
  if (view_) view_->HideWindow();
}

void RotationDialogModel::Unload() {
  Action a(*this);
  Hide();
  App().analysis.gRotationDialogOpen = 0;
  // Disarms the mouse pick, which would otherwise stay set if the box never reported losing its
  // focus.
  App().analysis.gRotationPickBox = 0;
  loaded_ = false;
  // An unloaded form comes back with the controls it was made with.
  caption_ = "Rotation Variables";
  options_ = {};
  check_ = {};
  panels_ = {true, true, true};
  headings_ = {"Rotation Axis", "Rotation Angle", "Horizontal line"};
  labels_ = {"Plunge", "Azimuth", "degrees", "Pitch", "Sense"};
  boxes_ = RotationBoxes{};
  help_ = "Rotation Help Info";
  left_ = top_ = 0;
}

void RotationDialogModel::Activate() {
  if (!loaded_) return;
  Action a(*this);
  if (PlotRecord* r = App().plots.CurrentRecord()) {
    // A plot that has no option yet gets 3, written to its record at once. The absolute value
    // below is needed because a stored -2 stands for option 2 with the check box set.
    if (r->RotationOption == 0) r->RotationOption = 3;
    const int n = std::abs(r->RotationOption);
    if (ValidOption(n)) SelectOption(n);
  }
  if (view_) view_->PlaceTopMost(left_, top_);
}

void RotationDialogModel::Deactivate(int left, int top) {
  // The position of a minimised window is not recorded, so the next activation uses the last
  // normal place.
  if (!loaded_ || Minimised()) return;
  left_ = left;
  top_ = top;
}

// ---------------------------------------------------------------- control states

const RotationOptionState& RotationDialogModel::optRotate(int n) const {
  // The getters return references, so the answer for a bad index must be a static object that
  // outlives the call.
  static const RotationOptionState none{false, false};
  return ValidOption(n) ? options_[static_cast<std::size_t>(n)] : none;
}

bool RotationDialogModel::PanelVisible(int panel) const {
  return panel >= 0 && panel < kRotationPanels && panels_[static_cast<std::size_t>(panel)];
}

const std::string& RotationDialogModel::fraAngleHead(int panel) const {
  static const std::string none;
  return panel >= 0 && panel < kRotationPanels ? headings_[static_cast<std::size_t>(panel)] : none;
}

const std::string& RotationDialogModel::lblRotMenu(int label) const {
  static const std::string none;
  return label >= 0 && label < kRotationLabels ? labels_[static_cast<std::size_t>(label)] : none;
}

const std::string& RotationDialogModel::txtRotAngle(int box) const {
  static const std::string none;
  return box >= 1 && box <= 4 ? boxes_.angle[static_cast<std::size_t>(box)] : none;
}

// ---------------------------------------------------------------- handlers

void RotationDialogModel::ClickOption(int n) {
  // Only a user's click respects the enabled flag. SelectOption does not test it, so code can
  // reach a disabled unfolding option, and UnfoldRefusal then decides.
  if (!ValidOption(n) || !options_[static_cast<std::size_t>(n)].enabled) return;
  SelectOption(n);
}

void RotationDialogModel::SelectOption(int n) {
  if (!ValidOption(n)) return;
  Action a(*this);
  // Exactly one option is left on. The flags are set before the handler runs, because a refusal
  // there selects another option, and that later choice has to stand.
  for (int k = 1; k <= kRotationOptions; ++k) options_[static_cast<std::size_t>(k)].value = k == n;
  OptionChosen(n);
}

// No value means that unfolding may go ahead, which takes primary planes and a plot that shows its
// secondary set. The texts tell apart a shown secondary set without planes, planes whose secondary
// set is not shown, and all the rest, including no plot at all.
std::optional<std::string> RotationDialogModel::UnfoldRefusal() const {
  const PlotRecord* r = App().plots.CurrentRecord();
  const bool showsSecondary = r && r->UseSecondary != kFalse16;
  const bool planes = r && r->PrimaryDataType == PrimaryDataType::kPlanes;
  if (showsSecondary && planes) return std::nullopt;
  if (showsSecondary) {
    return std::string(
               "The data in this plot are not linked to any planes which can be unfolded.") +
           kCrLf +
           "(Each line of data must include a plane as Primary data plus an associated Secondary "
           "orientation." +
           kCrLf + "This dataline description must then be registered in the File Format dialog).";
  }
  if (r && r->SecondaryDataType > SecondaryDataType::kNone && planes) {
    return std::string(
               "Although your dataset contains both Primary planes and Secondary orientation") +
           "data, you are currently not focussed on a plot containing the Secondary data." + kCrLf +
           "You must first focus on a plot containing this data before it can be unfolded with "
           "the Primary planes." +
           kCrLf;
  }
  return std::string(
             "The data  format you have indicated in the Data Format dialog is not compatible with "
             "this type of ") +
         "unfolding rotation." + kCrLf +
         "(Each line of data must include a plane as Primary data plus an associated Secondary "
         "orientation." +
         kCrLf + "This dataline description must then be registered in the Data Format dialog).";
}

void RotationDialogModel::OptionChosen(int n) {
  PlotRecord* r = App().plots.CurrentRecord();
  // The option is stored without a sign here; ClickRotatePlot puts the sign back from the check
  // box.
  if (r) r->RotationOption = static_cast<int16_t>(n);
  std::string help;
  switch (n) {
    case kRotateAboutAxis:
      panels_ = {true, true, false};
      headings_[0] = "Rotation Axis";
      headings_[1] = "Rotation Angle";
      labels_[0] = "Plunge";
      labels_[2] = "degrees";
      // Box 4 is shared: an angle here, an azimuth for the new strike. A leftover 400 becomes "0",
      // while 360 stays.
      if (Val(boxes_.angle[4]) > 360) boxes_.angle[4] = "0";
      help = kRotateHelp;
      break;
    case kPlaneToVertical:
      panels_ = {true, true, true};
      headings_[0] = "Plane to Rotate";
      headings_[1] = "New Strike";
      labels_[0] = "Dip";
      labels_[2] = "azimuth";
      // The strike is expected as three digits: "45" or an empty box is replaced by "360", while
      // "045" is kept.
      if (Trimmed(boxes_.angle[4]).size() < 3) boxes_.angle[4] = "360";
      help = std::string("Enter plane to be rotated to vertical plus the new azimuth of this ") +
             "plane plus the pitch of the line in the plane that is to become horizontal.";
      break;
    case kLineToVertical:
      panels_ = {true, false, false};
      headings_[0] = "Line to Rotate";
      labels_[0] = "Plunge";
      help = "Enter plunge and azimuth of line to rotate to the vertical.";
      break;
    default: {  // the two unfolding options
      if (const std::optional<std::string> refusal = UnfoldRefusal()) {
        ShowMessage(kVersionTitle, *refusal, MsgIcon::Exclamation, MsgButtons::Ok);
        // The nested call sets up panels, headings and help for the fallback option, which has no
        // refusal of its own, so the nesting ends there. The return below keeps this call from
        // overwriting that help text.
        SelectOption(kRotateAboutAxis);
        if (PlotRecord* current = App().plots.CurrentRecord())
          current->RotationOption = kRotateAboutAxis;
        return;
      }
      if (n == kUnfoldAboutGivenAxis) {
        panels_ = {true, false, false};
        headings_[0] = "Fold Axis";
        labels_[0] = "Plunge";
      } else {
        // The axis comes from each data row, so there is nothing to enter.
        panels_ = {false, false, false};
      }
      help = UnfoldHelp(n);
      break;
    }
  }
  if (n > 1) help += std::string(kCrLf) + kMouseHint;
  help_ = help;
}

void RotationDialogModel::SetBoxText(int box, const std::string& text) {
  Action a(*this);
  if (box >= 1 && box <= 4)
    boxes_.angle[static_cast<std::size_t>(box)] = text;
  else if (box == kSenseBox)
    boxes_.sense = text;
}

// The state stays in the dialog until ClickRotatePlot turns it into the sign of the plot's option.
void RotationDialogModel::SetUnfoldChecked(bool on) {
  if (!check_.enabled) return;
  Action a(*this);
  check_.value = on;
}

// When the focus moves between boxes, the loss must be reported before the gain; the other way
// round, the loss would clear the pick just armed.
void RotationDialogModel::FocusBox(int box, bool gained) {
  int16_t& pick = App().analysis.gRotationPickBox;
  if (!gained) {
    pick = 0;
    return;
  }
  // Boxes 1 and 2 share a pick, since one orientation fills both. The sense box arms 2, which
  // PickFromPlot handles exactly like the pitch box's 3.
  switch (box) {
    case 1:
    case 2:
      pick = 1;
      break;
    case 3:
    case 4:
      pick = static_cast<int16_t>(box);
      hook::ShowInfoLine(kPickHint);
      break;
    case kSenseBox:
      pick = 2;
      break;
    default:
      break;
  }
}

void RotationDialogModel::ClickRotatePlot() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r || r->NumData == 0) return;
  Action a(*this);
  const int16_t option = static_cast<int16_t>(std::abs(r->RotationOption));
  // With the box checked, an option numbered below kRotateAboutAxis is stored negative, so 1 would
  // become -1; the others stay positive whatever the box says.
  r->RotationOption =
      check_.value && option < kRotateAboutAxis ? static_cast<int16_t>(-option) : option;
  RotateData(r->RotationOption, boxes_);

  // The record is looked up again after RotateData instead of relying on the earlier pointer.
  r = app.plots.CurrentRecord();
  if (!r) return;
  app.analysis.gRecalcPlot = plot;
  r->GridDivisions = 0;
  // Rotated data are edited data: closing the plot asks to save them.
  r->Changed = kTrue16;
  // Overlay rows are copies of the main rows, so the overlay is made anew from the rotated data.
  // PlotSecondaryData ends with a replot itself, which is why only the other branch asks for one.
  if (r->SecondaryOverlay >= 1) {
    hook::SetSecondaryOverlay(false);
    RebuildGridIndex(App().edit.gSelection);
    PlotSecondaryData();
  } else {
    hook::ReplotActivePlot(true);
  }
  app.analysis.gRecalcPlot = 0;
}

// Closes and resets the dialog only; rotations already carried out on the data remain.
void RotationDialogModel::ClickCancel() { Unload(); }

// ---------------------------------------------------------------- the plot window's side

void RotationDialogModel::PickFromPlot(double plunge, double azimuth) {
  const int16_t pick = App().analysis.gRotationPickBox;
  if (!loaded_ || Minimised() || pick < 1 || pick > 4) return;
  Action a(*this);
  const PlotRecord* r = App().plots.CurrentRecord();
  switch (pick) {
    case 1:
      // When a plane is to be entered, the picked line is taken as its pole: a pole plunging 30
      // degrees gives a dip of 60.
      if (r && r->RotationOption == kPlaneToVertical) {
        double dip = 0, dipDir = 0;
        PoleToPlane(plunge, azimuth, dip, dipDir);
        boxes_.angle[1] = WholeDegreeText(dip);
        boxes_.angle[2] = AzimuthText(dipDir);
      } else {
        boxes_.angle[1] = WholeDegreeText(plunge);
        boxes_.angle[2] = AzimuthText(azimuth);
      }
      break;
    case 2:
    case 3: {
      // The plane is read from boxes 1 and 2 as dip and dip direction in degrees, so these must be
      // filled before a pitch is picked.
      const bool comma = DecimalIsComma();
      const double dip = DegToRad(ParseLocaleNumber(boxes_.angle[1], comma));
      const double dipDir = DegToRad(ParseLocaleNumber(boxes_.angle[2], comma));
      double pitch = 0, angle = 0;
      std::string sense;
      PitchOfLineInPlane(dip, dipDir, plunge, azimuth, pitch, sense, angle);
      if (angle == -kTwoPi) return;  // the line has no pitch in this plane
      // Only a line within 5 degrees of the plane is taken as lying in it.
      if (!(static_cast<float>(angle) < static_cast<float>(kPi / 36))) return;
      // The pitch is shown without its sign, as the sense box carries the direction.
      boxes_.angle[3] = WholeDegreeText(std::abs(pitch));
      boxes_.sense = sense;
      break;
    }
    // Pick 4 applies only while the second heading reads "New Strike", the text OptionChosen sets
    // for kPlaneToVertical; the two strings must stay equal. The plunge limit is 10 degrees,
    // itself excluded.
    default:
      // A new strike is read from a line near the primitive only.
      if (headings_[1] != "New Strike" ||
          !(static_cast<float>(plunge) < static_cast<float>(kPi / 18)))
        return;
      boxes_.angle[4] = AzimuthText(azimuth);
      break;
  }
}

void RotationDialogModel::FollowCurrentPlot(const std::string& plotWindowCaption) {
  Action a(*this);
  caption_ = kRotationCaption + plotWindowCaption;
  PlotRecord* r = App().plots.CurrentRecord();
  // Done before the minimised test, so the caption and the enabled states follow the plot even
  // when the rest waits for the next activation.
  UnfoldControlsFromPlot();
  if (!r || Minimised() || r->RotationOption == 0) return;
  // Read before SelectOption, which overwrites the record's option with its positive number.
  const bool forced = r->RotationOption < 0;
  const int n = std::abs(r->RotationOption);
  if (!ValidOption(n)) return;
  SelectOption(n);
  if (check_.enabled) check_.value = forced;
}

// ---------------------------------------------------------------- the program's dialog

RotationDialogModel& RotationDialog() {
  // The model lives in the application state and is created at the first call, so the reference
  // holds while that state keeps it.
  std::shared_ptr<RotationDialogModel>& dialog = App().analysis.rotationDialog;
  if (!dialog) dialog = std::make_shared<RotationDialogModel>();
  return *dialog;
}

void ShowRotationDialog() {
  const PlotRecord* r = App().plots.CurrentRecord();
  if (!r || r->NumData <= 0) return;
  RotationDialog().Open();
}

void RetargetRotationDialog(const std::string& plotWindowCaption) {
  // Also avoids creating the model merely because the active plot changed.
  if (App().analysis.gRotationDialogOpen == 0) return;
  RotationDialog().FollowCurrentPlot(plotWindowCaption);
}

}  // namespace tv
