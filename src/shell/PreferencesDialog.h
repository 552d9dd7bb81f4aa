#pragma once
// frmPreferences ("Preferences"), the modal dialog of the program-wide
// appearance and behaviour settings, as plain C++: its six pages' controls,
// the working copies it edits, the pickers and previews of the Symbols, Lines,
// Roses and Plot style pages, and OK writing the settings back. A window shows
// this state and passes the user's actions in (src/shell/ui); without one the
// dialog runs headless.
//
// A dialog is made for each showing and ends with it: its working state lives
// only while it is shown. Check boxes run their click handling whenever their
// state changes, from code as from the user; setting a slider from code only
// shows a value, and only the user's moves of a slider apply.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/DefaultTables.h"
#include "data/Fonts.h"
#include "geometry/Table2.h"
#include "platform/Colour.h"
#include "platform/DialogRunner.h"
#include "platform/FontSpec.h"

namespace tv {

class PreferencesModel;
class Surface;

// tabPreferences
enum PreferencesPage : int {
  kSymbolsPage = 0,
  kLinesPage = 1,
  kRosesPage = 2,
  kPlotStylePage = 3,
  kFontsPage = 4,
  kGeneralPage = 5
};
inline constexpr int kPreferencesPages = 6;

// cmdOK
inline constexpr int kPrefOkButton = 0;
inline constexpr int kPrefCancelButton = 1;
inline constexpr int kPrefDefaultsButton = 2;
inline constexpr int kPrefHelpButton = 3;
inline constexpr int kPrefMoreColoursButton = 4;
inline constexpr int kPrefDefaultSizeButton = 5;

inline constexpr int kPrefSymbolSlots = 24;  // picSymbolArray 0..23
inline constexpr int kPrefLineItems = 17;    // picLineBox 0..16: 0..9 girdles, 10..16 contours
inline constexpr int kPrefGirdleItems = 10;
inline constexpr int kPrefLineStyles = 5;        // panLineStyle 0..4
inline constexpr int kPrefPlotBoxes = 18;        // picPlotBox 0..17
inline constexpr int kPrefPatternBoxes = 8;      // picPatternStyles 0..7
inline constexpr int kPrefAxesStyles = 4;        // picAxes and picRoseAxes 0..3
inline constexpr int kPrefPaletteBoxes = 24;     // picColour 1..24
inline constexpr int kPrefSelectionFrames = 11;  // shpSelect 0..10
inline constexpr int kPrefSymbolSizeMax = 20;    // sldSymbSize 1..20
inline constexpr int kPrefLineWidthMax = 10;     // sldLineWidth 1..10

// The fill style each pattern box gives.
inline constexpr int16_t kPatternFillStyles[kPrefPatternBoxes] = {0, 2, 3, 4, 5, 6, 7, 1};

// The check boxes of the dialog.
enum class PrefCheck {
  IsolatedPts0,      // chkIsolatedPts(0)
  IsolatedPts1,      // chkIsolatedPts(1)
  RoseOuterCircle,   // chkRoseOuterCircle
  ShowCompass,       // chkShowCompass
  PlotLast,          // chkPlotLast
  UseLastDirectory,  // chkUseLastDirectory
  SaveLinesOption,   // chkSaveLinesOption
  DecimalConv,       // chkDecimalConv
  SaveSettings       // chkSaveSettings
};
inline constexpr int kPrefChecks = 9;

// The text boxes of the dialog.
enum class PrefText {
  NumPlots,    // txtNumPlots
  PlotWidth,   // txtPlotSize(0)
  PlotAspect,  // txtPlotSize(1)
  Directory    // txtDirectory
};
inline constexpr int kPrefTexts = 4;

struct PrefControl {
  bool value = false;  // check boxes and options
  std::string text;    // text boxes
  bool enabled = true;
};

// A font box: the working font, shown as its name in its own colour.
struct FontBox {
  FontSpec font;
  Rgb colour = kBlack;
  std::string text;
};

// A line item's sample line: style 1 solid .. 5 dash-dot-dot, width in pixels.
struct LineSample {
  int16_t style = 1;
  int16_t width = 1;
};

// A selection frame and the item (control index) it stands on.
struct SelectionFrame {
  bool visible = false;
  int item = 0;
};

// The sizes step 12 of OK reads, in any one unit.
struct PlotWindowSizes {
  double plotWidth = 0, plotHeight = 0;
  double mainWidth = 0;
};

// The window of the preferences dialog, as the dialog drives it. The one
// window serves each showing's dialog in turn.
class PreferencesView {
 public:
  virtual ~PreferencesView() = default;
  // The dialog shown from now on; null once it has closed.
  virtual void Attach(PreferencesModel* model) = 0;
  // Brings the window in step with the dialog's state.
  virtual void Refresh() = 0;
  // Shows the window modally; returns once HideWindow has been called.
  virtual void ExecWindow() = 0;
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
  // frmPrefHelp, modally.
  virtual void ShowHelpWindow() = 0;
  // The current plot's window and the main window; nothing without them.
  virtual std::optional<PlotWindowSizes> CurrentPlotWindowSizes() const = 0;
};

class PreferencesModel : public ModalDialog {
 public:
  static constexpr const char* kCaption = "Preferences";
  static constexpr const char* kMoreColoursTitle = "Replace currently seleted colour with:";

  explicit PreferencesModel(PreferencesView* view = nullptr);
  ~PreferencesModel() override;
  PreferencesModel(const PreferencesModel&) = delete;
  PreferencesModel& operator=(const PreferencesModel&) = delete;

  // ModalDialog. Showing opens the page gPreferencesTab. The close box ends
  // the dialog without writing anything back and without cancelling. Exec
  // without a window cannot wait for a user: it leaves as the close box does.
  void Exec() override;
  void Open() override;
  bool IsShown() const override { return shown_; }
  void Dismiss() override;

  // The dialog's operations.
  void InitializeSymbols();
  void SetShpSelect(int frame);
  void PlotInSymbolBox();
  // Redraws every colour preview from the working tables.
  void SetPlotColourStyles();

  // What the user does. Controls of a page other than the one shown, disabled
  // controls and hidden ones take no user action.
  void ClickTab(int page);
  void ClickCheck(PrefCheck box, bool value);
  void ClickPitchName(int index);  // optPitchName 0 "pitch", 1 "rake"
  void TypeText(PrefText box, const std::string& text);
  void LeaveText(PrefText box);     // the box lost the focus
  void PressButton(int index);      // cmdOK 0..5
  void PressFontButton(int index);  // cmdFont 0..9
  void PressDirectoryButton();      // cmdDirectory "Change..."
  void ClickSymbolSlot(int k);
  void ClickSymbolType(int k);
  void MoveSymbolSize(int position);  // the user's move of sldSymbSize
  void ClickLineItem(int k);
  void ClickLineStyle(int k);
  void MoveLineWidth(int position);  // the user's move of sldLineWidth
  void ClickPlotBox(int k);
  void ClickPattern(int k);
  void ClickAxes(int k);
  void ClickRoseAxes(int k);
  void ClickColour(int k);  // picColour 1..24

  // Control states for the window.
  int Page() const { return page_; }
  // fraColours and "more colours ..." (pages 0 to 3 only).
  bool PaletteVisible() const { return paletteVisible_; }
  const PrefControl& Check(PrefCheck box) const;
  const PrefControl& Text(PrefText box) const;
  const PrefControl& PitchName(int index) const;
  bool DirectoryButtonEnabled() const { return cmdDirectoryEnabled_; }
  const FontBox& Font(int index) const;
  int SymbolSizeSlider() const { return sldSymbSize_; }
  int LineWidthSlider() const { return sldLineWidth_; }
  const SelectionFrame& Frame(int k) const;
  const LineSample& Sample(int item) const;

  // The working state.
  const Table2<int16_t>& WorkSymbols() const { return workSymbols_; }
  const Palette& WorkColours() const { return workColours_; }
  int16_t WorkGirdleColour(int item) const;
  int16_t WorkAxesStyle() const { return workAxesStyle_; }
  int16_t WorkRoseAxesStyle() const { return workRoseAxesStyle_; }
  bool WorkRoseOuterCircle() const { return workRoseOuterCircle_; }
  bool WorkShowCompass() const { return workShowCompass_; }
  int16_t SelSymbolRow() const { return selSymbolRow_; }
  int16_t SelShape() const { return selShape_; }
  int16_t SelSize() const { return selSize_; }
  int16_t SelColour() const { return selColour_; }
  int16_t SelLineItem() const { return selLineItem_; }
  int16_t SelFillItem() const { return selFillItem_; }
  bool FontsChanged() const { return fontsChanged_; }
  bool PlotSizeTouched() const { return plotSizeTouched_; }

  // The symbol table row of a symbol slot (-1 for none), and back.
  static int SlotRow(int slot);
  static int RowSlot(int row);

  // The previews, each on its own box (PreferencePreviews.cpp). Symbols are
  // drawn in the working palette.
  void PaintSymbolSlot(Surface& box, int k) const;
  void PaintSymbolType(Surface& box, int k) const;
  void PaintLineItem(Surface& box, int k) const;
  void PaintLineStyle(Surface& box, int k) const;
  void PaintPlotBox(Surface& box, int k) const;
  void PaintPattern(Surface& box, int k) const;
  void PaintAxes(Surface& box, int k) const;
  void PaintRoseAxes(Surface& box, int k) const;
  // Palette box 1..24; black for any other.
  Rgb PaletteBoxColour(int k) const;

 private:
  class Action;
  friend class Action;

  void EnsureLoaded();
  void Load();
  void Activate();
  void Unload();
  void Show();
  void OkAction();
  void CancelAction();
  void Defaults();
  void MoreColours();
  void DefaultSize();

  void SetPage(int page);
  void OnPageChange();
  void SetCheck(PrefCheck box, bool value);
  void OnCheckClick(PrefCheck box);
  void SetText(PrefText box, const std::string& text);
  void OnTextChange(PrefText box);
  void ClampNumPlots();
  void PlaceFrame(int frame, int item);
  // The working colour of a palette index; nothing outside 0..24.
  std::optional<Rgb> WorkColour(long long index) const;
  bool PickerPage(int page) const { return shown_ && page_ == page; }
  void WriteGirdleStyles();
  void WritePlotWindowSize();
  void WriteMaxPlots();
  void RefreshView();

  PreferencesView* view_;
  bool loaded_ = false;
  bool shown_ = false;

  int page_ = kSymbolsPage;
  bool paletteVisible_ = true;
  std::array<PrefControl, kPrefChecks> checks_{};
  std::array<PrefControl, kPrefTexts> texts_{};
  std::array<PrefControl, 2> optPitchName_{};
  bool cmdDirectoryEnabled_ = true;
  std::array<FontBox, kFontCount> fonts_{};
  int sldSymbSize_ = 1;
  int sldLineWidth_ = 1;
  std::array<SelectionFrame, kPrefSelectionFrames> frames_{};
  int lastFrame_ = 0;
  std::array<LineSample, kPrefLineItems> samples_{};

  Table2<int16_t> workSymbols_;
  Palette workColours_{};
  std::array<int16_t, kPrefGirdleItems> workGirdleColours_{};
  std::array<int32_t, kFontCount> workFontColours_{};
  int16_t workAxesStyle_ = 0;
  int16_t workRoseAxesStyle_ = 0;
  bool workRoseOuterCircle_ = false;
  bool workShowCompass_ = false;
  int16_t selSymbolRow_ = 0, selShape_ = 0, selSize_ = 0, selColour_ = 0;
  int16_t selLineItem_ = 0, selFillItem_ = 0;
  bool fontsChanged_ = false;
  bool plotSizeTouched_ = false;
  bool useLastDirAtActivation_ = false;
  // The colour the common dialog last returned (font or colour dialog).
  std::optional<Rgb> dialogColour_;
  // Nesting of user actions: the window is brought in step when the outermost ends.
  int actionDepth_ = 0;
};

// The dialog shown modally on the page gPreferencesTab, through the platform's
// dialog runner (its own modal loop when none is installed).
void RunPreferencesDialog();

// ShowPreferences: the dialog on a page (0 "Symbols" .. 5 "General"; any other
// opens the first), with the tool dialogs out of the way; when it was left not
// cancelled and a change needs it, the active plot's point symbols are rebuilt
// and the plot redrawn.
void ShowPreferences(int16_t page);
// The girdle panel's "Linestyle...": the dialog on the "Lines" page, without
// rebuilding symbols or redrawing.
void ShowLineStylePreferences();

}  // namespace tv
