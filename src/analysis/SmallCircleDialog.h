#pragma once
// frmSmallCircle, the modeless small-circle dialog, as plain C++: the state of
// its controls, its public members and every handler. A window shows these
// states and passes the user's actions in (src/analysis/ui); without a window
// the dialog runs headless.
//
// The dialog edits the four small-circle sets of the active plot: per set an
// axis (plunge, direction) and a cone angle in three boxes, typed or picked on
// the plot, and a "Show circle" switch; one colour, style and width chooser
// acts on the current set. Every change is drawn at once; nothing is checked.
//
// Controls behave as the dialog expects of them: changing a box's text or a
// switch from code, as by the user, runs its handler when the value changes.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/PlotSlots.h"
#include "platform/Colour.h"

namespace tv {

class SmallCircle;
class SmallCircles;
class Surface;

inline constexpr int kSmallCircleBoxes = 12;     // txtSmallCircle 1..12, three a set
inline constexpr int kSmallCircleSwatches = 24;  // picColour 1..24
inline constexpr int kLineStylePictures = 4;     // picLineStyle 0..3
inline constexpr int kStylePreview = 5;          // picLineStyle 5
inline constexpr int kWidthSliderMin = 1;
inline constexpr int kWidthSliderMax = 10;

// Box colours: the current set's text, and the set armed for mouse input.
inline constexpr Rgb kCurrentSetText = 128;  // dark red
inline constexpr Rgb kArmedSetBack = 128;
inline constexpr Rgb kArmedSetText = 65535;  // yellow

inline constexpr const char* kSmallCircleCaption = "Small Circles on: ";

// Set k's boxes are 3k - 2 (axis plunge), 3k - 1 (axis direction), 3k (angle).
constexpr int SetOfBox(int box) { return (box - 1) / 3 + 1; }
constexpr int FirstBoxOfSet(int set) { return 3 * set - 2; }

// The window of the dialog, as the dialog drives it.
class SmallCircleDialogView {
 public:
  virtual ~SmallCircleDialogView() = default;
  // Brings the window in step with the dialog's state.
  virtual void Refresh() = 0;
  // picLineStyle(5), the preview of the chosen colour, style and width.
  virtual Surface* Preview() = 0;
  // Places the window top-most at two thirds of the screen's width and a
  // quarter of its height.
  virtual void PlaceWindow() = 0;
  // Shows the window modeless and restored, without taking the focus.
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
};

struct CircleBoxState {
  std::string text;
  std::optional<Rgb> fore, back;  // none: the system's window text and background
};
struct ShowCircleState {
  bool value = false;
  bool enabled = false;
};

class SmallCircleDialogModel {
 public:
  SmallCircleDialogModel() = default;
  SmallCircleDialogModel(const SmallCircleDialogModel&) = delete;
  SmallCircleDialogModel& operator=(const SmallCircleDialogModel&) = delete;

  void AttachView(SmallCircleDialogView* view);

  // Life: loaded on first showing; hidden and shown again with all its state;
  // unloaded by the close box, after which it starts afresh.
  bool IsLoaded() const { return loaded_; }
  bool IsShown() const { return shown_; }
  void Open();  // loads first when needed
  void Hide();
  void Unload();
  // The window became the active one.
  void Activate();

  // Public members.
  int16_t ActiveForm() const { return activeForm_; }
  void SetActiveForm(int16_t plot) { activeForm_ = plot; }
  int16_t SmallCircleFocus() const { return smallCircleFocus_; }
  int16_t TextBoxIndex() const { return textBoxIndex_; }
  void SetTextBoxIndex(int16_t box) { textBoxIndex_ = box; }
  void DrawSmallCircle(int16_t set, bool erase = false);
  // Stores box 1..12, in capitals, as its set's text in plot ActiveForm.
  void SetSmallCircleObject(int16_t box);
  // Marks (on) or unmarks the box's set as the current one.
  void SetFocusText(int16_t box, bool on);
  // Loads the current plot's sets into the boxes, unless they are its already.
  void ActivateSmallCircleSettings();
  // Arms the box's set for mouse input, or disarms it when it is the armed one.
  void ChooseCircleSet(int16_t box);

  // Control states (an index outside an array gives an empty, disabled control).
  const std::string& Caption() const { return caption_; }
  const CircleBoxState& txtSmallCircle(int box) const;
  const ShowCircleState& chkSmallCircle(int set) const;
  int SliderPosition() const { return sliderPosition_; }
  // The pictures the selection frames shpSelect(1) and (2) mark: a line style
  // 0..3 and a swatch 1..24; nothing for a value without a picture.
  std::optional<int> MarkedStyle() const;
  std::optional<int> MarkedSwatch() const;
  int16_t CurrentColour() const { return currentColour_; }
  int16_t CurrentStyle() const { return currentStyle_; }
  int16_t CurrentWidth() const { return currentWidth_; }
  int16_t FocusBox() const { return focusBox_; }

  // What the user does, and code that sets the same controls.
  void ClickBox(int box);
  void DoubleClickBox(int box);
  // A box's text changes (typed, or set by code).
  void SetBoxText(int box, const std::string& text);
  // A switch is set by code; ClickShowCircle is the user's click on it.
  void SetShowCircle(int set, bool on);
  void ClickShowCircle(int set);
  void ClickColour(int swatch);
  void ClickLineStyle(int picture);
  void MoveWidthSlider(int position);

  // The plot window's side of a pick: once the button is released on the plot,
  // the boxes of the armed set (filled meanwhile with SetBoxText) are stored and
  // shown, and the set is disarmed and made current.
  void StorePickedCircle();
  // The active plot changed: re-targets the dialog and renews its caption.
  void FollowCurrentPlot(const std::string& plotWindowCaption);

 private:
  class Action;
  friend class Action;

  void Load();
  void RefreshView();
  bool ShowsCurrentPlot() const;
  // Set k of the plot the boxes show; null once the slot holds another.
  std::shared_ptr<SmallCircle> ShownSet(int set) const;
  void ShowCircleStyle(int16_t set);
  void ApplyCircleStyle();
  void HighlightCircleSet(int16_t firstBox, bool on);
  void BoxTextChanged(int box);
  void ShowCircleClicked(int set);
  void MarkStyle(int style);

  SmallCircleDialogView* view_ = nullptr;
  int actionDepth_ = 0;
  bool loaded_ = false;
  bool shown_ = false;
  std::string caption_ = "Small Circle";

  std::array<CircleBoxState, kSmallCircleBoxes + 1> boxes_{};
  std::array<ShowCircleState, 5> switches_{};
  int sliderPosition_ = kWidthSliderMax;

  int16_t smallCircleFocus_ = 0;
  int16_t textBoxIndex_ = 0;
  int16_t activeForm_ = 0;
  // The plot whose sets are shown, and the sets: a plot closed and its slot
  // reused, or a plot read into its slot, is another plot, and sets made anew
  // are other sets.
  SlotPlot shownPlot_;
  std::weak_ptr<SmallCircles> activeSets_;
  int16_t currentColour_ = 0;
  int16_t currentStyle_ = 0;
  int16_t currentWidth_ = 1;
  int16_t focusBox_ = 0;
};

// The program's dialog, made on first use.
SmallCircleDialogModel& SmallCircleDialog();
// Shows the dialog when it is not open (loading it on first use), otherwise
// hides it; keeps gSmallCircleDialogOpen. The toolbar button and the plot
// window's Edit item call it.
void ShowSmallCircleDialog();
// On a change of the active plot: ends mouse input to the dialog and, while it
// is open, points it at the current plot, captioned with that plot's window.
void RetargetSmallCircleDialog(const std::string& plotWindowCaption);

}  // namespace tv
