#pragma once
// frmRotationMenu, the modeless rotation dialog, as plain C++: the state of its
// controls and every handler. It rotates or unfolds the data of the active plot
// by one of five operations, keeps the chosen operation in that plot's
// RotationOption and replots. A window shows these states and passes the
// user's actions in (src/analysis/ui); without a window the dialog runs
// headless.
//
// Controls behave as the dialog expects of them: selecting an option from code,
// as by the user, runs its handler.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analysis/DataRotation.h"

namespace tv {

inline constexpr int kRotationOptions = 5;  // optRotate 1..5
inline constexpr int kRotationPanels = 3;   // fraAngleHead / fraAngleBoxes 0..2
inline constexpr int kRotationLabels = 5;   // lblRotMenu 0..4
inline constexpr const char* kRotationCaption = "Rotate: ";

// The boxes a focus or a pick names: txtRotAngle 1..4 and the sense box.
inline constexpr int kSenseBox = 5;

// The window of the dialog, as the dialog drives it.
class RotationDialogView {
 public:
  virtual ~RotationDialogView() = default;
  // Brings the window in step with the dialog's state.
  virtual void Refresh() = 0;
  // Sizes in pixels the placement is computed from.
  struct Geometry {
    int screenWidth = 0;
    int screenHeight = 0;
    int mainWindowWidth = 0;
  };
  virtual Geometry ScreenGeometry() = 0;
  // Makes the window top-most at (left, top), without taking the focus.
  virtual void PlaceTopMost(int left, int top) = 0;
  virtual bool IsMinimised() const = 0;
  // Shows the window modeless in its normal state.
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
};

struct RotationOptionState {
  bool value = false;
  bool enabled = true;
};
struct RotationCheckState {
  bool value = false;
  bool enabled = true;
};

class RotationDialogModel {
 public:
  RotationDialogModel() = default;
  RotationDialogModel(const RotationDialogModel&) = delete;
  RotationDialogModel& operator=(const RotationDialogModel&) = delete;

  void AttachView(RotationDialogView* view);

  // Life: loaded on first showing; hidden and shown again with all its state;
  // unloaded by Cancel or the close box, after which it starts afresh.
  bool IsLoaded() const { return loaded_; }
  bool IsShown() const { return shown_; }
  // Loads when needed, shows the window and activates the dialog.
  void Open();
  void Hide();
  void Unload();
  // The window became the active one: the active plot's option is selected
  // and the window made top-most at its recorded place.
  void Activate();
  // The window stopped being the active one at (left, top).
  void Deactivate(int left, int top);

  // Control states.
  const std::string& Caption() const { return caption_; }
  const RotationOptionState& optRotate(int n) const;
  const RotationCheckState& chkUnfoldOption() const { return check_; }
  bool PanelVisible(int panel) const;
  const std::string& fraAngleHead(int panel) const;
  const std::string& lblRotMenu(int label) const;
  const std::string& txtRotAngle(int box) const;
  const std::string& txtRotAngleSense() const { return boxes_.sense; }
  const std::string& lblRotInfo() const { return help_; }
  const RotationBoxes& Boxes() const { return boxes_; }
  // The placement recorded for the next activation.
  int PlacedLeft() const { return left_; }
  int PlacedTop() const { return top_; }

  // What the user does, and code that sets the same controls.
  void ClickOption(int n);                            // ignored while the option is disabled
  void SelectOption(int n);                           // from code: the handler runs
  void SetBoxText(int box, const std::string& text);  // 1..4, or kSenseBox
  void SetUnfoldChecked(bool on);
  // A box takes (true) or loses the focus: arms or disarms the mouse pick.
  void FocusBox(int box, bool gained);
  void ClickRotatePlot();
  void ClickCancel();

  // The plot window's side of a pick: the orientation under the cursor (a line,
  // radians) goes into the boxes the focus armed, while the dialog is open and
  // not minimised.
  void PickFromPlot(double plunge, double azimuth);
  // The active plot changed: re-titles the dialog and, unless minimised, shows
  // the plot's own option and force flag.
  void FollowCurrentPlot(const std::string& plotWindowCaption);

 private:
  class Action;
  friend class Action;

  void Load();
  void RefreshView();
  void OptionChosen(int n);
  std::optional<std::string> UnfoldRefusal() const;
  void UnfoldControlsFromPlot();
  bool Minimised() const;

  RotationDialogView* view_ = nullptr;
  int actionDepth_ = 0;
  bool loaded_ = false;
  bool shown_ = false;
  std::string caption_ = "Rotation Variables";
  std::array<RotationOptionState, kRotationOptions + 1> options_{};
  RotationCheckState check_;
  std::array<bool, kRotationPanels> panels_{true, true, true};
  std::array<std::string, kRotationPanels> headings_{"Rotation Axis", "Rotation Angle",
                                                     "Horizontal line"};
  std::array<std::string, kRotationLabels> labels_{"Plunge", "Azimuth", "degrees", "Pitch",
                                                   "Sense"};
  RotationBoxes boxes_;
  std::string help_ = "Rotation Help Info";
  int left_ = 0, top_ = 0;
};

// The program's dialog, made on first use.
RotationDialogModel& RotationDialog();
// The main toolbar's rotate button: when the active plot has data, shows the
// dialog (loading it on first use) in its normal window state.
void ShowRotationDialog();
// On a change of the active plot, while the dialog is open.
void RetargetRotationDialog(const std::string& plotWindowCaption);

}  // namespace tv
