#pragma once
// frmRoseDiag, the modeless rose dialog, as plain C++: the state of its
// controls, its procedures and every handler. A window shows these states and
// passes the user's actions in (src/rose/ui); without a window the dialog runs
// headless.
//
// The dialog sets how the active plot is drawn as a rose: type, shape, sectors,
// classification by appended values, drawing style, scale and the Terzaghi
// bias correction. It holds no settings of its own between plots: it is filled
// from the active plot's record (LoadRoseSettings) whenever it becomes the
// active window and the plot or its rows changed since the last fill, and GO
// writes every setting back and replots. The bias option alone is stored as
// soon as it is clicked.
//
// Controls behave as the dialog expects of them: a text or combo text set from
// code runs its change handler as the user's edit would when the text changes;
// an option selected or a check box changed from code runs its click handler;
// a slider set from code runs nothing, and refuses a value outside its range.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/PlotSlots.h"
#include "geometry/Tagged.h"
#include "platform/Colour.h"

namespace tv {

inline constexpr int kRoseTypeOptions = 9;   // optRoseType 0..8
inline constexpr int kRoseShapeOptions = 5;  // optRoseOptions 0..4
inline constexpr int kRoseLimitBoxes = 20;   // txtRange / txtTypeRange 1..20
inline constexpr int kRoseTypeBoxes = 11;    // txtType 1..11
inline constexpr int kRoseClassRows = 10;    // lblRanges / lblTypes 1..10
inline constexpr int kRoseTopLimitBox = 11;  // the upper limit of the last class
inline constexpr int kRosePreviews = 12;     // picPlotBox 0..11
inline constexpr int kRoseFrames = 15;       // fraRoseDialog 0..14
inline constexpr int kRoseLabels = 27;       // lblRoseDialog 0..26
inline constexpr int kRoseTabs = 3;          // tabRose 0..2

inline constexpr const char* kRoseDialogCaption = "Rose Diagram";
inline constexpr const char* kRoseCaptionPrefix = "Rose: ";

// The four numeric settings each shown as a text box and a slider.
enum class RoseSetting { SectSize, StartAz, SectorWidth, ZeroCircle };

// What the dialog gives the focus to.
enum class RoseFocus { None, SectSize, StartAz, SectorWidth, ZeroCircle };

// The window of the dialog, as the dialog drives it.
class RoseDialogView {
 public:
  virtual ~RoseDialogView() = default;
  // Brings the window in step with the dialog's state.
  virtual void Refresh() = 0;
  // Makes the window top-most with its left edge at two thirds of the screen's
  // width and its top at a quarter of its height.
  virtual void PlaceWindow() = 0;
  // Shows the window modeless without taking the focus, or hides it.
  virtual void ShowView() = 0;
  virtual void HideView() = 0;
  virtual void Beep() = 0;
  virtual void GiveFocus(RoseFocus control) = 0;
};

// An option, a check box, a label or a frame.
struct RoseControl {
  std::string caption;
  bool value = false;
  bool enabled = true;
  bool visible = true;
};
// A text box. Class limit boxes also have a place: the class row (1..10 from
// the bottom) and column (0 lower limits, 1 upper limits) they stand in, and a
// rise in twips above that row.
struct RoseBox {
  std::string text;
  bool enabled = true;
  bool visible = true;
  bool locked = false;
  int row = 0;
  int column = 0;
  int riseTwips = 0;
};
struct RoseCombo {
  std::string text;
  std::vector<std::string> list;
  bool enabled = true;
};
struct RoseSlider {
  int value = 0;
  int min = 0;
  int max = 0;
};
// A fill-pattern preview: the class's fill style and colour on the rose's
// background.
struct RoseFillPreview {
  Rgb back = kWhite;
  Rgb fill = kBlack;
  int16_t style = 1;
};

class RoseDialogModel {
 public:
  RoseDialogModel();
  RoseDialogModel(const RoseDialogModel&) = delete;
  RoseDialogModel& operator=(const RoseDialogModel&) = delete;

  void AttachView(RoseDialogView* view);

  // ---- Life
  // Loaded (gRoseDialogOpen) and shown.
  bool IsLoaded() const;
  bool IsShown() const { return shown_; }
  // Shows the dialog, loading it first when it is not loaded: the rose plot
  // driver calls this for every rose it draws on the screen.
  void Show();
  void Hide();
  // After a modal dialog: shown again while the active plot is a rose.
  void ShowAgain();
  // The close box: the dialog and all its state are gone.
  void Unload();
  // The window became the active one: refills the controls when the active
  // plot or its number of rows changed since the last fill (or GO).
  void Activate();
  // Another plot became active: captions the dialog with a rose plot's window
  // and shows it (unless the data-format dialog is up), or hides it for a plot
  // of another kind. Controls filled from a plot that is gone from its slot
  // are filled again from the active rose.
  void Retarget(bool formatDialogVisible);
  // After a rose fell back to a frequency rose: the value types
  // (valuesMissing) or the classification by types (typesMissing) are taken
  // away, and the frequency rose selected.
  void Restrict(bool valuesMissing, bool typesMissing);

  // ---- Public procedures
  void SetBiasOptButtons();
  void EnableRoseClassifControls();
  void SetClassifTextBoxes();
  void SetNumberOfClasses(int set);
  void EnableRoseClassifOptions();

  // ---- Control states (an index outside an array gives an empty, hidden control)
  const std::string& Caption() const { return s_.caption; }
  int Tab() const { return s_.tab; }
  const RoseControl& fraRoseDialog(int i) const;
  const RoseControl& lblRoseDialog(int i) const;
  const RoseControl& optRoseClassif(int i) const;
  const RoseControl& optRoseOptions(int i) const;
  const RoseControl& optRoseType(int i) const;
  const RoseControl& lblCheckSectorSize() const { return s_.checkSectorSize; }
  const RoseCombo& cboNumSectors() const { return s_.numSectors; }
  const RoseBox& txtRoseSectSize() const { return s_.boxes[0]; }
  const RoseBox& txtRoseStartAz() const { return s_.boxes[1]; }
  const RoseBox& txtSectorWidth() const { return s_.boxes[2]; }
  const RoseBox& txtZeroCircle() const { return s_.boxes[3]; }
  const RoseBox& Box(RoseSetting setting) const;
  const RoseSlider& Slider(RoseSetting setting) const;
  const RoseCombo& cboNumClasses(int set) const;
  const RoseCombo& cboRange() const { return s_.range; }
  const RoseCombo& cboType() const { return s_.type; }
  const RoseFillPreview& picPlotBox(int i) const;
  const RoseBox& txtRange(int box) const;
  const RoseBox& txtTypeRange(int box) const;
  const RoseBox& txtType(int box) const;
  const RoseBox& lblRanges(int row) const;
  const RoseBox& lblTypes(int row) const;
  const RoseControl& chkShowOthers(int i) const;
  // The class row the high-excess check box of a set (0 value ranges, 1 types
  // read as numbers) stands in: the one above the last class.
  int HighCheckRow(int set) const { return s_.highCheckRow[set == 0 ? 0 : 1]; }
  const RoseControl& chkTypeNumeric() const { return s_.typeNumeric; }
  const RoseControl& chkCaseSensitive() const { return s_.caseSensitive; }
  const RoseControl& optSegShape(int i) const;
  const RoseControl& chkRoseOuterCircle() const { return s_.outerCircle; }
  const RoseControl& optScale(int i) const;
  const RoseCombo& cboScaleInt() const { return s_.scaleInterval; }
  const RoseControl& optHistStyle(int i) const;
  const RoseControl& chkRoseWeight() const { return s_.roseWeight; }
  const RoseControl& fraBias() const { return s_.biasFrame; }
  const RoseControl& optBias(int i) const;
  const RoseControl& chkBiasAppended() const { return s_.biasAppended; }
  const RoseControl& lblBiasLine() const { return s_.biasLine; }
  const RoseBox& txtBias(int i) const;

  // ---- Dialog state
  int16_t LoadedPlot() const { return s_.loadedPlot; }
  bool RoseDialogLoading() const { return s_.loading; }
  int32_t NumRangeClasses() const { return s_.numRangeClasses; }
  int32_t NumTypeClasses() const { return s_.numTypeClasses; }
  int16_t ClassBoxSet() const { return s_.classBoxSet; }
  int16_t RoseClassifChoice() const { return s_.roseClassifChoice; }
  int16_t SavedRoseTab() const { return s_.savedRoseTab; }
  bool SectSizeTyping() const { return s_.sectSizeTyping; }
  const std::array<Tagged, 11>& DialogFoundTypes() const { return s_.dialogFoundTypes; }
  // Beeps given and the control last given the focus, since the dialog was made.
  int Beeps() const { return beeps_; }
  RoseFocus LastFocusGiven() const { return lastFocus_; }

  // ---- What the user does (and code that sets the same controls)
  void SelectTab(int tab);
  // The four numeric boxes and their sliders.
  void SetText(RoseSetting setting, const std::string& text);
  void FocusBox(RoseSetting setting);
  void LeaveBox(RoseSetting setting);
  void MoveSlider(RoseSetting setting, int value);
  // cboNumSectors: typed (or set by code), picked from its list, focused.
  void SetNumSectorsText(const std::string& text);
  void PickNumSectors(int entry);
  void FocusNumSectors();
  // The options and check boxes; a click on a disabled or hidden one does nothing.
  void ClickRoseType(int i);
  void ClickRoseClassif(int i);
  void ClickRoseShape(int i);
  void ClickSegShape(int i);
  void ClickScale(int i);
  void ClickHistStyle(int i);
  void ClickBias(int i);
  void ClickRoseWeight();
  void ClickOuterCircle();
  void ClickShowOthers(int i);
  void ClickTypeNumeric();
  void ClickCaseSensitive();
  void ClickBiasAppended();
  // The scale interval combo, which takes any text.
  void SetScaleIntervalText(const std::string& text);
  void PickScaleInterval(int entry);
  // The bias boxes: txtBias(i) typed into, and left.
  void SetBiasText(int i, const std::string& text);
  void LeaveBiasBox(int i);
  // Classification.
  void SetCountText(int set, const std::string& text);
  void PickCount(int set, int entry);
  void FocusCount(int set);
  void SetRangeProcedureText(const std::string& text);
  void PickRangeProcedure(int entry);
  void ValidateRangeProcedure();
  void SetTypeProcedureText(const std::string& text);
  void PickTypeProcedure(int entry);
  void ValidateTypeProcedure();
  void SetRangeText(int box, const std::string& text);
  void FocusRangeBox(int box);
  void SetTypeRangeText(int box, const std::string& text);
  void FocusTypeRangeBox(int box);
  void SetTypeText(int box, const std::string& text);
  // Buttons and previews.
  void ClickGo();
  void ClickPreferences();
  void DoubleClickPreview(int i);

 private:
  // Brings the window in step once the outermost handler has finished.
  class Action {
   public:
    explicit Action(RoseDialogModel& m) : m_(m) { ++m_.actionDepth_; }
    ~Action() {
      if (--m_.actionDepth_ == 0) m_.RefreshView();
    }
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

   private:
    RoseDialogModel& m_;
  };

  struct State {
    State();
    std::string caption = kRoseDialogCaption;
    int tab = 0;
    std::array<RoseControl, kRoseFrames> frames{};
    std::array<RoseControl, kRoseLabels> labels{};
    std::array<RoseControl, 3> classif{};
    std::array<RoseControl, kRoseShapeOptions> shapes{};
    std::array<RoseControl, kRoseTypeOptions> types{};
    RoseControl checkSectorSize;
    RoseCombo numSectors;
    std::array<RoseBox, 4> boxes{};       // by RoseSetting
    std::array<RoseSlider, 4> sliders{};  // by RoseSetting
    std::array<RoseCombo, 2> counts{};
    RoseCombo range, type;
    std::array<RoseFillPreview, kRosePreviews> previews{};
    std::array<RoseBox, kRoseLimitBoxes + 1> ranges{}, typeRanges{};
    std::array<RoseBox, kRoseTypeBoxes + 1> typeNames{};
    std::array<RoseBox, kRoseClassRows + 1> rangeLabels{}, typeLabels{};
    std::array<RoseControl, 4> showOthers{};
    std::array<int, 2> highCheckRow{kRoseClassRows + 1, kRoseClassRows + 1};
    RoseControl typeNumeric, caseSensitive;
    std::array<RoseControl, 2> segShape{};
    RoseControl outerCircle;
    std::array<RoseControl, 2> scale{};
    RoseCombo scaleInterval;
    std::array<RoseControl, 4> histStyle{};
    RoseControl roseWeight;
    RoseControl biasFrame;
    std::array<RoseControl, 4> bias{};
    RoseControl biasAppended, biasLine;
    std::array<RoseBox, 3> biasBoxes{};

    // The dialog's own state.
    int16_t loadedPlot = 0;
    // The plot the controls were filled from last, kept after GO.
    SlotPlot loadedFrom;
    std::array<int32_t, 101> loadedRowCounts{};
    bool loading = false;
    int32_t numRangeClasses = 0, numTypeClasses = 0;
    int16_t classBoxSet = 0;
    int16_t roseClassifChoice = 0;
    std::array<Tagged, 11> dialogFoundTypes{};
    int16_t savedRoseTab = 0;
    // Focus texts and the flags that keep handlers from feeding each other.
    std::array<std::string, 4> boxFocusText{};
    std::string numSectorsFocusText;
    std::array<std::string, 2> countFocusText{};
    std::string rangeFocusText, typeRangeFocusText;
    bool sectSizeTyping = false;
    std::string lastTypeProcedure;
    bool rangeGuard = false, typeRangeGuard = false;
    bool completing = false;
  };

  void RefreshView();
  void Beep();
  void GiveFocus(RoseFocus control);
  // Runs before every user action: the controls belong to the active plot.
  void Follow();

  // Life and the record.
  void FormLoad();
  void LoadRoseSettings();
  void CaptionWithPlot();

  // Writing controls from code (each runs the control's handler).
  void WriteText(RoseSetting setting, const std::string& text);
  void WriteNumSectors(const std::string& text);
  void WriteCount(int set, const std::string& text);
  void WriteRangeProcedure(const std::string& text);
  void WriteTypeProcedure(const std::string& text);
  void WriteLimitBox(bool types, int box, const std::string& text);
  void WriteTypeName(int box, const std::string& text);
  void SelectRoseType(int i);
  void SelectRoseClassif(int i);
  void SelectBias(int i);
  void SetTypeNumeric(bool checked);
  void SetBiasAppended(bool checked);
  bool SetSlider(RoseSetting setting, long long value);

  // Handlers.
  void SettingChanged(RoseSetting setting);
  void NumSectorsChanged(bool picked);
  void RoseTypeClicked(int i);
  void RoseClassifClicked(int i);
  void BiasClicked(int i);
  void TypeNumericClicked();
  void LimitBoxChanged(bool types, int box);
  void CompleteRangeProcedure();
  void CompleteTypeProcedure();
  void EnableBiasTextBoxes();
  void ShowFillPatterns();
  void ShowTypeFrames(bool typeNumeric, bool loadOrder);
  void LayOutLimitRows(bool types, int32_t n);
  // The procedure chosen for the value ranges, and the one for the types.
  void RunRangeProcedure();
  void RunTypeProcedure();
  void SetLimitBoxesEnabled(bool types, bool enabled);
  int SelectedRoseType() const;

  // Class limit procedures.
  void SetEqualRanges(int kind);
  void SetStdDevRanges();
  void LoadLastUsedClasses(int kind);
  void LoadFoundTypes(int kind, bool numeric);
  void SortTypeBoxes(bool ascending);
  void StoreClassRanges();

  RoseDialogView* view_ = nullptr;
  int actionDepth_ = 0;
  bool shown_ = false;
  int beeps_ = 0;
  RoseFocus lastFocus_ = RoseFocus::None;
  State s_;
};

// The program's dialog, made on first use.
RoseDialogModel& RoseDialog();
// The hooks of the rose plot driver: shows the dialog (loading it when needed),
// and restricts the open dialog after a fall-back to a frequency rose.
void ShowRoseDialog();
void RestrictRoseDialog(bool valuesMissing, bool typesMissing);
// On a change of the active plot, while the dialog is open: for a rose plot it
// captions the dialog "Rose: " and the plot window's caption and shows it
// (unless the data-format dialog is up); for any other plot it hides it, still
// loaded. UpdatePlotControls calls it.
void RetargetRoseDialog(bool formatDialogVisible);
// SetPlotDataType's call after a rose plot's data type changed.
void RefreshRoseBiasOptions();

}  // namespace tv
