#pragma once
// frmDataClassification, the modeless classification dialog, as plain C++: the
// state of its controls, its methods and every handler. A window shows these
// states and passes the user's actions in (src/analysis/ui); without a window
// the dialog runs headless.
//
// The user chooses the kind of classification of the active plot's data (none,
// by the appended number's ranges, by the appended text), the presentation of
// a numeric classification, the class counts and the procedure that fills the
// limit and name boxes; OK writes the choice into the plot, classifies its data
// and replots it. The dialog loads the active plot's classification whenever it
// is activated; nothing reaches the plot before OK except what loading does
// (the grid of appended values made when stale, the default background value,
// and the default limits of a plot whose class table was never filled).
//
// Controls behave as the dialog expects of them: a text, check box or combo
// set from code runs its change or click handler as the user's edit would when
// its value changes; an option set from code runs its click handler always.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/DataKinds.h"
#include "data/PlotSlots.h"
#include "geometry/Table2.h"
#include "geometry/Tagged.h"

namespace tv {

class Surface;

inline constexpr int kClassRowsShown = 10;  // limit rows 1..10
inline constexpr int kLimitBoxes = 20;      // txtRange / txtTypeRange 1..20
inline constexpr int kTypeBoxes = 11;       // txtType 1..11
inline constexpr int kSymbolBoxes = 12;     // picPlotBox 0..11: classes 1..12
inline constexpr int kClassifFrames = 8;    // fraClassifDialog 0..7
inline constexpr int kClassifLabels = 21;   // lblClassifDialog 0..20
inline constexpr int kNumericStats = 8;     // lblNumericStats 0..7
// The dialog's height, in twips, without and with the numeric frames.
inline constexpr int kClassifHeightNoNumbers = 3720;
inline constexpr int kClassifHeightWithNumbers = 5568;

inline constexpr const char* kClassifCaption = "Data Classification: Plot ";
inline constexpr const char* kClassifLoadCaption = "Data Classification: Plot: ";

// The frames by role.
enum ClassifFrame : int {
  kFramePlotType = 0,     // "Numeric plot type"
  kFrameStats = 1,        // "Numeric data stats"
  kFrameNullValue = 2,    // "Null value setting"
  kFrameClassif = 3,      // "Stereo Data Classification"
  kFrameRanges = 4,       // "Appended data ranges"
  kFrameValueRanges = 5,  // the numeric limit boxes
  kFrameTypeRanges = 6,   // the limit boxes of texts read as numbers
  kFrameTypeNames = 7     // the type-name boxes
};

// The window of the dialog, as the dialog drives it.
class ClassificationDialogView {
 public:
  virtual ~ClassificationDialogView() = default;
  // Brings the window in step with the dialog's state.
  virtual void Refresh() = 0;
  // picPlotBox(index), 0..11; null when there is none.
  virtual Surface* SymbolBox(int index) = 0;
  // Makes the window top-most with its left edge at 7/13 of the screen's width
  // and its top at 1/5 of its height.
  virtual void PlaceWindow() = 0;
  // Shows the window modeless without taking the focus.
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
  // A minimised window back to its normal state.
  virtual void RestoreWindow() = 0;
};

// A text box, a label or a box's row in the layout.
struct ClassifBox {
  std::string text;
  bool enabled = true;
  bool visible = true;
  // Limit boxes: the row (1..10 from the bottom) and column (0 lower limits, 1
  // upper limits) they stand in.
  int row = 0;
  int column = 0;
};
// An option, a check box or a frame.
struct ClassifControl {
  std::string caption;
  bool value = false;
  bool enabled = true;
  bool visible = true;
};
struct ClassifCombo {
  std::string text;
  std::vector<std::string> list;
  bool enabled = true;
};

class ClassificationDialogModel {
 public:
  ClassificationDialogModel();
  ClassificationDialogModel(const ClassificationDialogModel&) = delete;
  ClassificationDialogModel& operator=(const ClassificationDialogModel&) = delete;

  void AttachView(ClassificationDialogView* view);

  // Life: loaded on first showing; hidden and shown again with all its state;
  // unloaded by the close box, after which it starts afresh.
  bool IsLoaded() const { return loaded_; }
  bool IsShown() const { return shown_; }
  // Shows the dialog (loading it first when needed) and activates it.
  void Open();
  void Hide();
  // The close box: releases the toolbar toggle and forgets the dialog.
  void Unload();
  // The window became the active one: the symbols are drawn and the active
  // plot's classification loaded.
  void Activate();
  // The same for a window system that activates a window after the click that
  // activated it has been handled: the classification is loaded again only
  // when the active plot, its data or its classification changed since the
  // dialog last loaded or applied it, so that the click is not undone.
  void ActivateWindow();
  void Restore();
  // Captions the dialog with a plot's number.
  void CaptionForPlot(int32_t plot);

  // Public methods.
  void EnableClassOptions();
  void SetClassifTextBoxes();
  void SetNumberOfClasses(int list);
  void SetClassifSettings();
  void SetEqualRanges(bool types);
  void SetStdDevRanges();
  void LoadFoundTypes(bool types, bool asNumbers);
  void SortTypeBoxes(bool ascending);
  void LoadLastUsedClasses(bool types);
  void StoreClassRanges();
  void DrawClassSymbols();

  // Control states (an index outside an array gives an empty, hidden control).
  const std::string& Caption() const { return caption_; }
  int HeightTwips() const { return heightTwips_; }
  const ClassifControl& fraClassifDialog(int i) const;
  const ClassifControl& optDataClassif(int i) const;
  const ClassifControl& optClassifPlotType(int i) const;
  const ClassifControl& chkGridValues(int i) const;
  const ClassifControl& chkShowOthers(int i) const;
  const ClassifControl& chkTypeNumeric() const { return typeNumeric_; }
  const ClassifControl& chkCaseSensitive() const { return caseSensitive_; }
  const ClassifControl& lblClassifDialog(int i) const;
  const std::string& lblNumericStats(int i) const;
  const ClassifBox& txtMinValue() const { return minValue_; }
  const ClassifBox& txtRange(int box) const;
  const ClassifBox& txtTypeRange(int box) const;
  const ClassifBox& txtType(int box) const;
  const ClassifBox& lblRanges(int row) const;
  const ClassifBox& lblTypes(int row) const;
  const ClassifCombo& cboRange() const { return range_; }
  const ClassifCombo& cboType() const { return type_; }
  const ClassifCombo& cboNumClasses(int list) const;
  // The row the high-excess check box of a list (0 numbers, 1 type ranges)
  // stands in: the one above the last class.
  int HighCheckRow(int list) const { return highCheckRow_[list == 0 ? 0 : 1]; }

  // Dialog state.
  int32_t NumRangeClasses() const { return numRangeClasses_; }
  int32_t NumTypeClasses() const { return numTypeClasses_; }
  int16_t ActiveCountList() const { return activeCountList_; }
  int16_t ChosenClassif() const { return chosenClassif_; }
  int16_t ChosenPlotType() const { return chosenPlotType_; }
  int16_t ChosenGridKind() const { return chosenGridKind_; }
  bool HasNumericValues() const { return hasNumericValues_; }
  bool HasTextValues() const { return hasTextValues_; }
  bool Loading() const { return loading_; }

  // What the user does, and code that sets the same controls.
  void SetRangeText(int box, const std::string& text);
  void SetTypeRangeText(int box, const std::string& text);
  void SetTypeText(int box, const std::string& text);
  void FocusRangeBox(int box);
  void FocusTypeRangeBox(int box);
  void SetCountText(int list, const std::string& text);
  void PickCount(int list, int entry);
  void FocusCount(int list);
  void SetRangeProcedureText(const std::string& text);  // typed
  void PickRangeProcedure(int entry);
  void ValidateRangeProcedure();
  void SetTypeProcedureText(const std::string& text);  // typed
  void PickTypeProcedure(int entry);
  void ValidateTypeProcedure();
  void SetClassif(int index);  // ticks an option; ClickClassif is the user's click
  void ClickClassif(int index);
  void SetPlotType(int index);
  void ClickPlotType(int index);
  void SetGridValues(int index, bool ticked);
  void ClickGridValues(int index);
  void SetTypeNumeric(bool ticked);
  void ClickTypeNumeric();
  void SetShowOthers(int index, bool ticked);
  void SetCaseSensitive(bool ticked);
  void SetMinValueText(const std::string& text);
  void ClickPreferences();
  void DoubleClickSymbolBox(int index);
  // OK: writes the choice into the active plot, classifies and replots it.
  void ClickOK();
  void ClickCancel();

 private:
  class Action;
  friend class Action;

  void Load();
  void LoadClassifDialog();
  void RefreshView();
  ClassifBox* LimitBox(bool types, int box);
  void LimitBoxChanged(bool types, int box);
  void WriteLimitBox(bool types, int box, const std::string& text);
  void LayOutLimitRows(bool types, int32_t m);
  void ClassifClicked(int index);
  void PlotTypeClicked(int index);
  void GridValuesClicked(int index);
  void TypeNumericClicked();
  void ShowTypeFrames(bool typeNumeric);
  // The procedure chosen for the value ranges, and the one for the types.
  void RunRangeProcedure();
  void RunTypeProcedure();
  void SetProcedureText(ClassifCombo& combo, const std::string& text,
                        std::initializer_list<const char*> names);
  void ShowMessageBox(const std::string& text);
  void SetLimitBoxesEnabled(bool types, bool enabled);
  int32_t ShownBoxes(bool typeRanges) const;

  ClassificationDialogView* view_ = nullptr;
  int actionDepth_ = 0;
  bool loaded_ = false;
  bool shown_ = false;
  std::string caption_ = "Data Classification dialog";
  int heightTwips_ = kClassifHeightWithNumbers;

  std::array<ClassifControl, kClassifFrames> frames_{};
  std::array<ClassifControl, 3> classif_{};
  std::array<ClassifControl, 5> plotTypes_{};
  std::array<ClassifControl, 2> gridValues_{};
  std::array<ClassifControl, 4> showOthers_{};
  ClassifControl typeNumeric_, caseSensitive_;
  std::array<ClassifControl, kClassifLabels> labels_{};
  std::array<std::string, kNumericStats> stats_{};
  ClassifBox minValue_;
  std::array<ClassifBox, kLimitBoxes + 1> ranges_{};
  std::array<ClassifBox, kLimitBoxes + 1> typeRanges_{};
  std::array<ClassifBox, kTypeBoxes + 1> types_{};
  std::array<ClassifBox, kClassRowsShown + 1> rangeLabels_{};
  std::array<ClassifBox, kClassRowsShown + 1> typeLabels_{};
  ClassifCombo range_, type_;
  std::array<ClassifCombo, 2> counts_{};
  std::array<int, 2> highCheckRow_{kClassRowsShown + 1, kClassRowsShown + 1};

  int32_t numRangeClasses_ = 0;
  int32_t numTypeClasses_ = 0;
  int16_t activeCountList_ = 0;
  int16_t chosenClassif_ = 0;
  int16_t chosenPlotType_ = 0;
  int16_t chosenGridKind_ = 0;
  bool hasNumericValues_ = false;
  bool hasTextValues_ = false;
  bool loading_ = false;
  std::array<Tagged, 11> dialogFoundTypes_{};
  std::array<std::string, 2> savedCountText_{};
  std::string savedRangeText_, savedTypeRangeText_, savedTypeProcedure_;
  // One guard per limit-box array: a change while its handler runs is ignored.
  bool rangeHandlerRunning_ = false;
  bool typeRangeHandlerRunning_ = false;
  bool completing_ = false;
  // What the dialog last loaded or applied.
  struct LoadedPlot {
    SlotPlot plot;
    int32_t numRows = 0, numData = 0;
    ClassifMode mode{};
    int16_t presentation = 0;
    Table2<Tagged> table;
    bool operator==(const LoadedPlot&) const = default;
  };
  LoadedPlot Snapshot() const;
  LoadedPlot loadedPlot_;
  // The type-name boxes' frame name and the value boxes'.
  std::string numericName_ = "Value", textName_ = "Type";
};

// The program's dialog, made on first use.
ClassificationDialogModel& ClassificationDialog();

// The handler of the main toolbar's classification toggle cmdClassifToggle,
// with the toggle's state after the click: pressed, with data in the active
// plot, shows the dialog (setting gClassifDialogOpen) or, when it is open
// already, restores it from a minimised state; released, hides the dialog and
// clears gClassifDialogOpen. The toolbar's handler calls it, and then checks
// or clears the plot window's "Show Data Classification dialog..." item to
// match gClassifDialogOpen.
void cmdClassifToggle(bool pressed);

// On a change of the active plot, while the dialog is open: for a stereonet
// whose data carry both an appended number and an appended text it captions
// the dialog with the plot, shows it (unless the data-format dialog is up) and
// loads the plot's classification; for any other plot it releases the toolbar
// toggle when the dialog is shown, which hides it. UpdatePlotControls calls it.
void RetargetClassificationDialog(bool formatDialogVisible);

// The share of valid appended values below which OK explains a suspected
// decimal separator, and that explanation.
inline constexpr double kLowClassifiedShare = 0.7;
std::string LowShareMessage(int32_t numClassified, int32_t numData, int16_t decimalSuspect);

}  // namespace tv
