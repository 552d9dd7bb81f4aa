#pragma once
// frmFileFormat, the data-format dialog, as plain C++: the state of its controls,
// its call protocol and every handler. A window shows these states and passes the
// user's actions in (src/data/ui); without a window the dialog runs headless.
//
// Controls behave as the dialog expects of them: selecting an option, ticking a
// box or changing a box's text, from code as by the user, runs that control's
// handler when the value changes; setting a value it already has runs nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/DataKinds.h"
#include "data/FormatRules.h"
#include "data/PreviewGrid.h"
#include "geometry/Table2.h"
#include "platform/Colour.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBoxes.h"

namespace tv {

struct PlotRecord;
struct Settings;

inline constexpr Rgb kDarkRed = MakeRgb(128, 0, 0);
inline constexpr Rgb kYellow = MakeRgb(255, 255, 0);
inline constexpr Rgb kTeal = MakeRgb(0, 128, 128);
inline constexpr Rgb kGrey = MakeRgb(128, 128, 128);

struct ControlState {
  bool enabled = true;
  bool visible = true;
};
// Option buttons and check boxes.
struct ToggleControl : ControlState {
  std::string caption;
  bool value = false;
};
struct LabelControl : ControlState {
  std::string caption;
  std::optional<Rgb> colour;  // none: the system's text colour
};
struct ComboControl : ControlState {
  std::vector<std::string> list;
  std::string text;
  int32_t index = -1;             // the list entry shown; -1 when the text is none of them
  std::optional<Rgb> back, fore;  // none: the system's window and text colours
};

// The dialog's control arrays, indexed as their controls are.
enum class Opt {
  Primary,    // optPrimary 1..3 ("Data Formats") and their twins 4..6 ("Plot as:-")
  Secondary,  // optSecondary 0..5
  PlaneConv,  // optPlaneConv 1..6
  LineConv,   // optLineConv 0..1
  DirnConv    // optDirnConv 0..1
};
enum class Chk {
  SecondaryData,   // chkSecondaryData
  TableHeadings,   // chkTableHeadings
  Appended,        // chkAppended 6, 8, 9
  FreqIsAppended,  // chkFreqIsAppended
  SaveSettings     // chkSaveSettings 0..6
};
enum class Cbo {
  Columns,   // cboColumns 0..9
  AppName,   // cboAppName 0..1
  Delim,     // cboDelim
  Separator  // cboSeparator 0..1
};

// cmdButtons
inline constexpr int kChangeSymbolsButton = 8;
inline constexpr int kSymbolDefaultsButton = 9;
inline constexpr int kConventionDefaultsButton = 7;

// The window of the dialog, as the dialog drives it.
class FormatDialogView {
 public:
  virtual ~FormatDialogView() = default;
  // The preview grid grdDataFormat.
  virtual IGrid& Preview() = 0;
  // Brings the window in step with the dialog's state.
  virtual void Refresh() = 0;
  // Shows the window modally; returns once HideWindow has been called.
  virtual void ExecWindow() = 0;
  // Shows the window without waiting.
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
};

// The field delimiter of a delimiter box text: "tab", "space", "any" (tab, comma,
// semicolon, blank), or the text itself.
std::string DelimiterFromBoxText(const std::string& text);
// The delimiter box text of a field delimiter.
std::string BoxTextOfDelimiter(const std::string& delimiter);
// Plus or minus (plane convention + 10 when lines are written trend first),
// negative for quadrant notation.
int16_t EncodeConventions(int16_t planeConvention, bool trendFirst, bool quadrant);

class FileFormatModel : public ModalDialog {
 public:
  FileFormatModel();
  ~FileFormatModel() override;
  FileFormatModel(const FileFormatModel&) = delete;
  FileFormatModel& operator=(const FileFormatModel&) = delete;

  // Showing and leaving. The showing follows gDataSource and gFormatDialogMode;
  // Exec without a window cannot wait for a user and leaves as by the close box.
  void Exec() override;
  void Open() override;
  bool IsShown() const override { return shown_; }
  // The close box: leaves as Cancel does, without asking.
  void Dismiss() override;

  void AttachView(FormatDialogView* view);

  // Read-only properties, for the caller after an import.
  bool PlotSecondary() const { return plotSecondary_; }
  const std::string& HeaderString() const { return headerString_; }
  const std::string& AppendedNumericName() const { return appendedNumericName_; }
  const std::string& AppendedNonNumericName() const { return appendedNonNumericName_; }

  // Control states (an index outside an array gives a hidden, disabled control).
  const ToggleControl& Option(Opt group, int index) const;
  const ToggleControl& Check(Chk group, int index = 0) const;
  const ComboControl& Combo(Cbo group, int index = 0) const;
  const LabelControl& lblColumns(int index) const;    // 0..6, 9
  const LabelControl& lblOtherData(int index) const;  // 0..1
  const LabelControl& lblAppended(int index) const;   // 0..3
  const LabelControl& lblDataMismatch() const { return lblDataMismatch_; }
  bool PageOpen(int page) const;
  int CurrentPage() const { return currentPage_; }
  bool PreviewShown() const { return previewShown_; }
  IGrid& Preview();
  // Symbol pictures: row 0 down, row 1 up; columns colour index, shape, size.
  const Table2<int16_t>& DialogSymbols() const { return dialogSymbols_; }
  Rgb SymbolBackColour() const { return symbolBack_; }
  Rgb SymbolForeColour() const { return symbolFore_; }
  // The column box the window should give the focus to, once (-1 for none).
  int TakeFocusRequest();

  // The dialog's own state, as the handlers leave it.
  int16_t ActiveColumnBox() const { return activeColumnBox_; }
  int16_t ClickedColumn() const { return clickedColumn_; }
  bool FirstRowHeadings() const { return firstRowHeadings_; }
  bool ColumnsRejected() const { return columnsRejected_; }
  bool ConventionsChanged() const { return conventionsChanged_; }

  // What the user does. Disabled or hidden controls and controls of another page
  // than the current one do not take user actions.
  void ClickOption(Opt group, int index);
  void ClickCheck(Chk group, int index, bool ticked);
  void TypeComboText(Cbo group, int index, const std::string& text);
  void ChooseComboEntry(Cbo group, int index, int32_t entry);
  void ColumnBoxGotFocus(int box);
  void ClickTab(int page);
  void PressButton(int index);  // cmdButtons 0..9
  // Escape: the Cancel button of the page shown, its question included.
  void PressCancel();
  void PressDataType(DataType type);  // cmdDataType 1..3, the types of those numbers
  void KeyTyped(char key);
  void ClickPreview(int32_t gridColumn);  // grid column from 0

  // The dialog's operations.
  void SetConventions();
  void SetGlobalSettings();
  void CheckCombos();
  void SetPrimaryCombos(int type);
  void SetSecondaryCombos(int type);
  void SetInitialColumns();
  void LoadSavedSettings();
  void CheckColumnValidity();
  void CheckMisMatch();
  // Checks the boxes and stores them in the column map (and, with "Save column
  // settings" ticked, in gFileColumnSettings; SetGlobalSettings writes that
  // group once the values stored beside the columns are final).
  void StoreColumns();
  void InitialiseOptButtons();
  void DelimiterChanged();
  void SetDataGrid();
  void ResetColumnCombos();
  void LoadColumnCombos();

 private:
  class Action;
  friend class Action;
  static constexpr int kNoPrimaryClick = -100;

  void EnsureLoaded();
  void Load();
  void Activate();
  void Deactivate();
  void Hide();
  void OkAction();
  void CancelAction();
  void PutBackAfterCancel();
  // The preview took another number of columns.
  void PreviewWidthChanged();
  // The convention options and the appended boxes as the settings hold them.
  void ShowConventionsAndAppended();

  // Code's own setters: a change runs the control's handler.
  void SelectOption(Opt group, int index);
  void SetCheck(Chk group, int index, bool ticked);
  void SetComboText(Cbo group, int index, const std::string& text);
  void SetComboIndex(Cbo group, int index, int32_t entry);
  void SetCurrentPage(int page);

  void OnOptionClick(Opt group, int index);
  void OnPrimaryClick(int index);
  void OnCheckClick(Chk group, int index);
  void OnAppendedClick(int index);
  void OnFreqClick();
  void OnSaveBoxClick(int index);
  void OnComboChange(Cbo group, int index);
  void OnComboClick(Cbo group, int index);
  void OnPageChange();
  void CheckAppendedColumns(int index);
  void HighlightColumnBox(int box);
  void UnhighlightActiveBox();
  void FocusColumnBox(int box);
  void DrawSymbolPictures();

  ToggleControl* OptionPtr(Opt group, int index);
  ToggleControl* CheckPtr(Chk group, int index);
  ComboControl* ComboPtr(Cbo group, int index);
  bool Selected(Opt group, int index) const { return Option(group, index).value; }
  // The first selected optPrimary among 1..3, 0 when none.
  int PrimaryType() const;
  int SecondaryType() const;
  int32_t PreviewColumns();
  // The plane convention of the first selected option, 0 when none is.
  int PlaneConvention() const;
  MsgAnswer Ask(const std::string& title, const std::string& text, MsgIcon icon,
                MsgButtons buttons);
  void RefreshView();

  FormatDialogView* view_ = nullptr;
  TableGrid ownPreview_{1, 0};
  bool loaded_ = false;
  bool shown_ = false;
  int actionDepth_ = 0;

  std::array<ToggleControl, 7> optPrimary_;
  std::array<ToggleControl, 6> optSecondary_;
  std::array<ToggleControl, 7> optPlaneConv_;
  std::array<ToggleControl, 2> optLineConv_;
  std::array<ToggleControl, 2> optDirnConv_;
  ToggleControl chkSecondaryData_;
  ToggleControl chkTableHeadings_;
  std::array<ToggleControl, 10> chkAppended_;
  ToggleControl chkFreqIsAppended_;
  std::array<ToggleControl, 7> chkSaveSettings_;
  std::array<ComboControl, 10> cboColumns_;
  std::array<ComboControl, 2> cboAppName_;
  ComboControl cboDelim_;
  std::array<ComboControl, 2> cboSeparator_;
  std::array<LabelControl, 10> lblColumns_;
  std::array<LabelControl, 2> lblOtherData_;
  std::array<LabelControl, 4> lblAppended_;
  LabelControl lblDataMismatch_;
  std::array<bool, kPageCount> pageOpen_{true, true, true, true};
  int currentPage_ = kPlotAsPage;
  bool previewShown_ = false;

  bool conventionsChanged_ = false;
  int16_t activeColumnBox_ = -1;
  int16_t clickedColumn_ = 0;
  bool firstRowHeadings_ = false;
  bool columnsRejected_ = false;
  bool columnsSetUp_ = false;
  bool primaryClicked_ = false;
  bool skipActivate_ = false;
  Table2<int16_t> dialogSymbols_{2, 3};
  bool symbolsChanged_ = false;
  int16_t symbolSlotBase_ = 0;  // the symbol-table slot of row 0 of dialogSymbols_
  Rgb symbolBack_ = kWhite;
  Rgb symbolFore_ = kBlack;
  bool useSavedColumns_ = false;
  bool plotSecondary_ = false;
  std::string headerString_;
  std::string appendedNumericName_;
  std::string appendedNonNumericName_;
  int lastPrimaryClick_ = kNoPrimaryClick;
  // The data types as the showing found them.
  PrimaryDataType shownPrimary_{};
  SecondaryDataType shownSecondary_{};
  // What the user chose in this showing: 0 / -1 / none where nothing.
  int chosenPrimary_ = 0;
  int chosenSecondary_ = -1;
  std::array<std::optional<bool>, 10> chosenAppended_{};
  bool mirroringSaveBoxes_ = false;
  int focusRequest_ = -1;
};

// The program's one data-format dialog, made when first asked for.
FileFormatModel& FileFormat();
// The data kinds and appended columns of the format settings, into a plot's record.
void StoreFormatKinds(const Settings& settings, PlotRecord& record);
// Shows it modally through the platform's dialog runner (its own modal loop when
// none is installed). Set gDataSource, gFormatDialogMode and, for a new data
// set, gTypeToChoose first; read gDialogCancelled and the properties afterwards.
void ShowFileFormatDialog();

}  // namespace tv
