/*
 * Holds the preferences dialog's state: it copies the symbol table, palette, line styles and fonts
 * out of the settings, lets the handlers edit the copies, and writes them back in OkAction. Show
 * attaches the view, loads the copies once and picks the page; Activate then shows that page's
 * selection frame. The click, move and type handlers open an Action, so the view is brought up to
 * date when the outermost one ends. The pickers share the sel fields, which name the item being
 * edited and its values. ShowPreferences replots afterwards if the dialog was not cancelled and
 * gPrefsChanged was set.
 */
#include "shell/PreferencesDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "AppState.h"
#include "geometry/Numbers.h"
#include "geometry/Tagged.h"
#include "platform/FontColourDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "replot/Replot.h"
#include "shell/ActivePlotControls.h"
#include "shell/DirectoryDialog.h"
#include "shell/Settings.h"
#include "shell/ToolDialogs.h"
#include "stereonet/GreatCircles.h"

namespace tv {

namespace {

// shpSelect: selection frames (red) and markers of the current choice (green).
constexpr int kSlotFrame = 0;
constexpr int kGirdleFrame = 1;
constexpr int kContourFrame = 2;
constexpr int kColourItemFrame = 3;
constexpr int kNetStyleFrame = 4;
constexpr int kPaletteFrame = 5;
constexpr int kLineStyleFrame = 6;
constexpr int kRoseAxesFrame = 7;
constexpr int kSimpleRoseFrame = 8;
constexpr int kClassRoseFrame = 9;
constexpr int kWindRoseFrame = 10;

// Symbol table rows the dialog edits beyond the symbol slots.
constexpr int kSimpleRoseRow = 16;
constexpr int kPlotColoursRow = 17;
constexpr int kBetaAxisStylesRow = 10;  // gGirdleStyles row of the beta axis
constexpr int kFillRowOffset = 21;      // fill item k edits row k + 21 (3..17)

// The upper limit for both the typed count and the stored setting; the literal "99" in
// ClampNumPlots has to match it.
constexpr int kMaxPlotCount = 99;

constexpr const char* kMaxPlotsRestart =
    "You will have to exit Tarvelin and restart for the changes in the maximum number of "
    "plots to have affect.";

// The page a check box lies on; -1 for one outside the pages.
int PageOf(PrefCheck box) {
  // ClickCheck uses the page to ignore a click on a box that is not showing. SaveSettings gives -1
  // and so can be clicked from any page.
  switch (box) {
    case PrefCheck::IsolatedPts0:
    case PrefCheck::IsolatedPts1:
      return kSymbolsPage;
    case PrefCheck::RoseOuterCircle:
    case PrefCheck::ShowCompass:
    case PrefCheck::PlotLast:
      return kPlotStylePage;
    case PrefCheck::UseLastDirectory:
    case PrefCheck::SaveLinesOption:
    case PrefCheck::DecimalConv:
      return kGeneralPage;
    case PrefCheck::SaveSettings:
      return -1;
  }
  return -1;
}

std::size_t At(PrefCheck box) { return static_cast<std::size_t>(box); }
std::size_t At(PrefText box) { return static_cast<std::size_t>(box); }
std::size_t At(int index) { return static_cast<std::size_t>(index); }

// A girdle row's shown cell: a true value, a non-zero number or the text of either.
bool ShownCell(const Tagged& cell) {
  // The kinds are tried in order: a truth value, text that reads as a truth value, then a number.
  // Text that fails as a truth value still gets its chance as a number, and a cell with no number
  // counts as not shown.
  if (cell.kind() == Tagged::Kind::Truth) return cell.truth();
  if (cell.isText()) {
    if (const std::optional<bool> t = ParseTruth(cell.str())) return *t;
  }
  const std::optional<double> v = cell.number();
  return v && *v != 0;
}

int16_t Clamp16(int value, int low, int high) {
  // The clamp works on int before the narrowing, so 40000 comes out as the upper limit instead of
  // wrapping to a negative number.
  return static_cast<int16_t>(std::clamp(value, low, high));
}

}  // namespace

// Brings the window in step once the outermost handler of a user action ends.
class PreferencesModel::Action {
 public:
  // Show, for example, may reach InitializeSymbols, which opens a second Action: the depth goes 1,
  // 2, 1, 0 and the destructor refreshes only at the last step.
  explicit Action(PreferencesModel& m) : m_(m) { ++m_.actionDepth_; }
  ~Action() {
    if (--m_.actionDepth_ == 0) m_.RefreshView();
  }
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

 private:
  PreferencesModel& m_;
};

PreferencesModel::PreferencesModel(PreferencesView* view)
    : view_(view), workSymbols_(kSymbolSlots, kSymbolFields) {}

PreferencesModel::~PreferencesModel() {
  // Detaches a view that is still showing the model, so that it is not left with a pointer to a
  // destroyed one.
  if (view_ && shown_) view_->Attach(nullptr);
}

const PrefControl& PreferencesModel::Check(PrefCheck box) const { return checks_[At(box)]; }
const PrefControl& PreferencesModel::Text(PrefText box) const { return texts_[At(box)]; }

const PrefControl& PreferencesModel::PitchName(int index) const {
  // This and the next four accessors clamp the index, so a request outside the range gets the
  // nearest element and does not read past the array.
  return optPitchName_[At(std::clamp(index, 0, 1))];
}

const FontBox& PreferencesModel::Font(int index) const {
  return fonts_[At(std::clamp(index, 0, kFontCount - 1))];
}

const SelectionFrame& PreferencesModel::Frame(int k) const {
  return frames_[At(std::clamp(k, 0, kPrefSelectionFrames - 1))];
}

const LineSample& PreferencesModel::Sample(int item) const {
  return samples_[At(std::clamp(item, 0, kPrefLineItems - 1))];
}

int16_t PreferencesModel::WorkGirdleColour(int item) const {
  return workGirdleColours_[At(std::clamp(item, 0, kPrefGirdleItems - 1))];
}

// Slots 0 to 8 and 21 to 23 are their own rows, while slots 9 to 20 lie 30 rows further on: slot 9
// is row 39 and slot 20 row 50. Any other slot gives -1.
int PreferencesModel::SlotRow(int slot) {
  if ((slot >= 0 && slot <= 8) || (slot >= 21 && slot <= 23)) return slot;
  if (slot >= 9 && slot <= 20) return slot + 30;
  return -1;
}

// The inverse of SlotRow. The rose, plot colour and fill rows, 16, 17 and 24 to 38, give -1, which
// keeps PlotInSymbolBox from writing a symbol into them.
int PreferencesModel::RowSlot(int row) {
  if ((row >= 0 && row <= 8) || (row >= 21 && row <= 23)) return row;
  if (row >= 39 && row <= 50) return row - 30;
  return -1;
}

// An index outside the palette gives no value, so each caller picks its own fallback: black, a
// white background, or nothing drawn.
std::optional<Rgb> PreferencesModel::WorkColour(long long index) const {
  if (index < 0 || index >= kPaletteSize) return std::nullopt;
  return static_cast<Rgb>(workColours_[static_cast<std::size_t>(index)]);
}

Rgb PreferencesModel::PaletteBoxColour(int k) const {
  if (k < 1 || k > kPrefPaletteBoxes) return kBlack;
  return WorkColour(k).value_or(kBlack);
}

void PreferencesModel::RefreshView() {
  if (view_ && shown_) view_->Refresh();
}

void PreferencesModel::PlaceFrame(int frame, int item) { frames_[At(frame)].item = item; }

// ---------------------------------------------------------------- showing and leaving

void PreferencesModel::EnsureLoaded() {
  if (loaded_) return;
  // Set before Load, so a call that comes back here while loading does not load twice. A second
  // Show keeps the edits already made.
  loaded_ = true;
  Load();
}

void PreferencesModel::Show() {
  Action a(*this);
  // shown_ has to be set before the Action ends, or its refresh would be skipped. That refresh
  // comes after Activate, when copies, page and frames agree.
  shown_ = true;
  if (view_) view_->Attach(this);
  EnsureLoaded();
  // The window opens on the page asked for.
  SetPage(std::clamp<int>(App().shell.gPreferencesTab, 0, kPreferencesPages - 1));
  Activate();
}

void PreferencesModel::Open() {
  Show();
  if (view_) view_->OpenWindow();
}

void PreferencesModel::Exec() {
  Show();
  if (view_) view_->ExecWindow();
  // A window closed behind the dialog's back ends it as its close box does.
  if (shown_) Dismiss();
}

void PreferencesModel::Dismiss() {
  if (shown_) Unload();
}

void PreferencesModel::Unload() {
  // Cleared first, so a close reported back while the window is being hidden finds the dialog
  // already ended and does not unload it again.
  shown_ = false;
  if (view_) {
    view_->HideWindow();
    view_->Attach(nullptr);
  }
}

void PreferencesModel::Load() {
  AppState& app = App();
  const Settings& s = app.settings;
  app.shell.gPrefsChanged = false;
  plotSizeTouched_ = false;
  fontsChanged_ = false;
  workSymbols_ = s.SymbolArray;
  workColours_ = s.ColourArray;
  selSymbolRow_ = 0;
  selColour_ = workSymbols_(0, 0);
  // The text goes in before the check box is set, because unticking the box copies this text into
  // FilesDirectory.
  texts_[At(PrefText::Directory)].text = s.FilesDirectory;
  SetCheck(PrefCheck::UseLastDirectory, s.FilesDirectory.empty());
  // Set here as well, since SetCheck runs the click handler only when the box's value changes.
  cmdDirectoryEnabled_ = !s.FilesDirectory.empty();
  InitializeSymbols();
}

// Runs when the window opens and again on return from the help window or the directory dialog.
// Pages without a starting frame of their own fall back to the symbol slots' frame.
void PreferencesModel::Activate() {
  switch (page_) {
    case kLinesPage:
      SetShpSelect(kGirdleFrame);
      break;
    case kRosesPage:
      SetShpSelect(kSimpleRoseFrame);
      break;
    case kPlotStylePage:
      SetShpSelect(kColourItemFrame);
      break;
    default:
      SetShpSelect(kSlotFrame);
      break;
  }
  // OkAction compares the box with this value to see whether the choice has changed since the last
  // activation.
  useLastDirAtActivation_ = Check(PrefCheck::UseLastDirectory).value;
}

// ---------------------------------------------------------------- initialising

void PreferencesModel::InitializeSymbols() {
  // Shared by Load and Defaults, which must fill workSymbols_ and workColours_ first. The line
  // styles, fonts and other controls are read from the current settings, so Defaults drops pending
  // edits to them instead of giving them default values.
  Action a(*this);
  const Settings& s = App().settings;
  selSymbolRow_ = 0;
  selShape_ = workSymbols_(0, 1);
  selSize_ = workSymbols_(0, 2);
  selLineItem_ = 0;
  selFillItem_ = 0;

  workAxesStyle_ = s.PlotAxesStyle;
  workRoseAxesStyle_ = s.RoseAxesStyle;
  workRoseOuterCircle_ = s.RoseOuterCircle;
  SetCheck(PrefCheck::RoseOuterCircle, s.RoseOuterCircle);
  workShowCompass_ = s.ShowCompassPoints;
  SetCheck(PrefCheck::ShowCompass, s.ShowCompassPoints);

  selColour_ = page_ == kLinesPage ? s.gGirdleStyles(0, 0) : workSymbols_(0, 0);

  // A size or width the slider has no position for is shown at its nearest end.
  sldSymbSize_ = std::clamp(kPrefSymbolSizeMax - selSize_, 1, kPrefSymbolSizeMax);
  // gGirdleStyles holds colour, style and width in rows 0 to 2. Its styles count from 0 and the
  // samples from 1, so stored style 0 becomes sample style 1.
  for (int i = 0; i < kPrefGirdleItems; ++i) {
    workGirdleColours_[At(i)] = s.gGirdleStyles(0, i);
    samples_[At(i)] = {Clamp16(s.gGirdleStyles(1, i) + 1, 1, kPrefLineStyles),
                       s.gGirdleStyles(2, i)};
  }
  for (int i = kPrefGirdleItems; i < kPrefLineItems; ++i) {
    // Contour item i edits symbol row i - 1. A stored style of -1 would give 0 and is shown as
    // style 1; the width is fixed at 1.
    int style = workSymbols_(i - 1, 1) + 1;
    if (style == 0) style = 1;
    samples_[At(i)] = {Clamp16(style, 1, kPrefLineStyles), 1};
  }
  // The slider runs backwards: width 1 sits at position kPrefLineWidthMax and the widest line at
  // position 1.
  sldLineWidth_ = std::clamp(kPrefLineWidthMax + 1 - samples_[0].width, 1, kPrefLineWidthMax);

  // The frames on their first items, then only the symbol slots' shown.
  PlaceFrame(kSlotFrame, 0);
  PlaceFrame(kGirdleFrame, 0);
  PlaceFrame(kColourItemFrame, 1);
  PlaceFrame(kNetStyleFrame, workAxesStyle_);
  if (selColour_ >= 1 && selColour_ <= kPrefPaletteBoxes) PlaceFrame(kPaletteFrame, selColour_);
  PlaceFrame(kLineStyleFrame, 0);
  PlaceFrame(kRoseAxesFrame, workRoseAxesStyle_);
  PlaceFrame(kSimpleRoseFrame, 0);
  // Boxes 3 and 15 are the first of the class and wind rose groups, as ClickPlotBox divides them.
  PlaceFrame(kClassRoseFrame, 3);
  PlaceFrame(kWindRoseFrame, 15);
  // These four mark the current choice and stay visible. The other seven mark the item being
  // edited and take turns, which SetShpSelect sees to.
  for (int k : {kNetStyleFrame, kPaletteFrame, kLineStyleFrame, kRoseAxesFrame})
    frames_[At(k)].visible = true;
  for (int k : {kSlotFrame, kGirdleFrame, kContourFrame, kColourItemFrame, kSimpleRoseFrame,
                kClassRoseFrame, kWindRoseFrame})
    frames_[At(k)].visible = false;
  SetShpSelect(kSlotFrame);

  // Setting the text runs ClampNumPlots, so a stored maximum outside 1 to 99 is shown at the
  // nearer limit.
  SetText(PrefText::NumPlots, FormatNumber(s.gMaxPlots, "#0"));
  SetPlotColourStyles();

  for (int i = 0; i < kFontCount; ++i) {
    const FontSpec& font = s.gFonts[At(i)];
    fonts_[At(i)] = {font, static_cast<Rgb>(s.gFontColours[At(i)]), font.name};
    workFontColours_[At(i)] = s.gFontColours[At(i)];
  }

  SetCheck(PrefCheck::IsolatedPts0, s.gShowIsolatedPts == 1);
  SetCheck(PrefCheck::IsolatedPts1, s.gShowIsolatedPts == 2);
  SetText(PrefText::PlotWidth, FormatNumber(s.PlotWinWidth, "##0"));
  SetText(PrefText::PlotAspect, FormatNumber(static_cast<double>(s.PlotWinAspect), "Fixed"));
  // When this changes the box it also runs the click handler, which switches the width and aspect
  // boxes and sets plotSizeTouched_.
  SetCheck(PrefCheck::PlotLast, s.gPlotWinLast);
  optPitchName_[0].value = s.PitchName == "pitch";
  optPitchName_[1].value = !optPitchName_[0].value;
  SetCheck(PrefCheck::SaveLinesOption, App().format.gSaveLinesOption);
  SetCheck(PrefCheck::DecimalConv, s.ConvertDecimals);
}

void PreferencesModel::SetShpSelect(int frame) {
  if (frame < 0 || frame >= kPrefSelectionFrames) return;
  frames_[At(frame)].visible = true;
  // Only one of the selection frames is visible at a time, so hiding the last one is enough. The
  // comparison keeps a repeated choice from hiding itself.
  if (frame != lastFrame_) frames_[At(lastFrame_)].visible = false;
  lastFrame_ = frame;
}

// The previews are drawn from the working tables whenever the window paints
// them; asking for them again is all a redraw needs.
void PreferencesModel::SetPlotColourStyles() { RefreshView(); }

// ---------------------------------------------------------------- pages and controls

void PreferencesModel::SetPage(int page) {
  if (page < 0 || page >= kPreferencesPages || page == page_) return;
  page_ = page;
  OnPageChange();
}

void PreferencesModel::OnPageChange() {
  // Relies on the order of the page numbers: the pages up to kPlotStylePage offer colours, the
  // later ones do not.
  paletteVisible_ = page_ <= kPlotStylePage;
  if (page_ == kLinesPage) {
    // selColour_ is shared by the pages, so it is read again from the item selected on this one.
    selColour_ = selLineItem_ < kPrefGirdleItems ? workGirdleColours_[At(selLineItem_)]
                                                 : workSymbols_(selLineItem_ - 1, 0);
  } else if (page_ <= kPlotStylePage) {
    selColour_ = workSymbols_(selSymbolRow_, 0);
  }
  if (paletteVisible_ && selColour_ >= 1 && selColour_ <= kPrefPaletteBoxes)
    PlaceFrame(kPaletteFrame, selColour_);
  App().shell.gPreferencesTab = static_cast<int16_t>(page_);
}

void PreferencesModel::ClickTab(int page) {
  Action a(*this);
  if (!shown_) return;
  SetPage(page);
}

void PreferencesModel::SetCheck(PrefCheck box, bool value) {
  PrefControl& c = checks_[At(box)];
  // The handler runs only on a real change. That ends the chain between the two isolated-point
  // boxes: ticking one unticks the other, whose handler sees false and stops.
  if (c.value == value) return;
  c.value = value;
  OnCheckClick(box);
}

void PreferencesModel::OnCheckClick(PrefCheck box) {
  const bool value = Check(box).value;
  switch (box) {
    case PrefCheck::IsolatedPts0:
      if (value && Check(PrefCheck::IsolatedPts1).value) SetCheck(PrefCheck::IsolatedPts1, false);
      break;
    case PrefCheck::IsolatedPts1:
      if (value && Check(PrefCheck::IsolatedPts0).value) SetCheck(PrefCheck::IsolatedPts0, false);
      break;
    case PrefCheck::RoseOuterCircle:
      workRoseOuterCircle_ = value;
      break;
    case PrefCheck::ShowCompass:
      workShowCompass_ = value;
      break;
    case PrefCheck::PlotLast:
      // A typed size has no use while the last window size is taken over; TypeText refuses input
      // to a disabled box.
      texts_[At(PrefText::PlotWidth)].enabled = !value;
      texts_[At(PrefText::PlotAspect)].enabled = !value;
      plotSizeTouched_ = true;
      break;
    case PrefCheck::UseLastDirectory:
      App().settings.FilesDirectory = value ? std::string() : Text(PrefText::Directory).text;
      cmdDirectoryEnabled_ = !value;
      break;
    case PrefCheck::SaveLinesOption:
    case PrefCheck::DecimalConv:
    case PrefCheck::SaveSettings:
      break;
  }
}

void PreferencesModel::ClickCheck(PrefCheck box, bool value) {
  Action a(*this);
  const int page = PageOf(box);
  if (!shown_ || !Check(box).enabled || (page >= 0 && page != page_)) return;
  SetCheck(box, value);
}

void PreferencesModel::ClickPitchName(int index) {
  Action a(*this);
  if (!shown_ || page_ != kGeneralPage || index < 0 || index > 1) return;
  optPitchName_[At(index)].value = true;
  optPitchName_[At(1 - index)].value = false;
}

void PreferencesModel::SetText(PrefText box, const std::string& text) {
  PrefControl& c = texts_[At(box)];
  // Equal text stops here, which ends the recursion with ClampNumPlots: typing 150 sets 99, whose
  // own check finds nothing more to change.
  if (c.text == text) return;
  c.text = text;
  OnTextChange(box);
}

void PreferencesModel::OnTextChange(PrefText box) {
  if (box == PrefText::NumPlots) ClampNumPlots();
}

// The box never holds a count outside 1..99, even while it is typed.
void PreferencesModel::ClampNumPlots() {
  const double v = Val(Text(PrefText::NumPlots).text);
  if (v > kMaxPlotCount)
    SetText(PrefText::NumPlots, "99");
  else if (v < 1)
    SetText(PrefText::NumPlots, "01");
}

void PreferencesModel::TypeText(PrefText box, const std::string& text) {
  Action a(*this);
  if (!shown_ || !Text(box).enabled) return;
  switch (box) {
    case PrefText::NumPlots:
      if (page_ != kGeneralPage) return;
      break;
    case PrefText::PlotWidth:
    case PrefText::PlotAspect:
      if (page_ != kPlotStylePage) return;
      break;
    case PrefText::Directory:
      return;  // shows the directory; "Change..." sets it
  }
  SetText(box, text);
}

void PreferencesModel::LeaveText(PrefText box) {
  Action a(*this);
  if (shown_ && box == PrefText::NumPlots) ClampNumPlots();
}

// ---------------------------------------------------------------- buttons

void PreferencesModel::PressButton(int index) {
  Action a(*this);
  if (!shown_) return;
  switch (index) {
    case kPrefOkButton:
      OkAction();
      break;
    case kPrefCancelButton:
      CancelAction();
      break;
    case kPrefDefaultsButton:
      Defaults();
      break;
    case kPrefHelpButton:
      if (view_) view_->ShowHelpWindow();
      Activate();  // back from the help window
      break;
    case kPrefMoreColoursButton:
      if (paletteVisible_) MoreColours();
      break;
    case kPrefDefaultSizeButton:
      if (page_ == kPlotStylePage) DefaultSize();
      break;
    default:
      break;
  }
}

void PreferencesModel::CancelAction() {
  // Makes ShowPreferences skip the replot even if edits had set gPrefsChanged.
  App().format.gDialogCancelled = true;
  Unload();
}

void PreferencesModel::Defaults() {
  const Settings& s = App().settings;
  workSymbols_ = s.gDefaultSymbols;
  workColours_ = s.gDefaultPalette;
  InitializeSymbols();
}

void PreferencesModel::MoreColours() {
  FontColourDialogs* dialogs = Platform().fontColour;
  if (!dialogs) return;
  // Starts from the colour last chosen in a colour or font dialog, then the selected palette
  // entry, then black.
  const Rgb start = dialogColour_.value_or(WorkColour(selColour_).value_or(kBlack));
  const std::optional<Rgb> chosen = dialogs->ChooseColour(kMoreColoursTitle, start);
  if (!chosen) return;
  dialogColour_ = *chosen & 0xFFFFFF;
  // The palette entry itself changes, so every item using that index changes with it, not just the
  // selected one.
  if (selColour_ >= 0 && selColour_ < kPaletteSize)
    workColours_[At(selColour_)] = static_cast<int32_t>(*dialogColour_);
}

// The aspect is written with the regional separator, so that OK reads it back.
void PreferencesModel::DefaultSize() {
  SetCheck(PrefCheck::PlotLast, false);
  SetText(PrefText::PlotWidth, "50");
  SetText(PrefText::PlotAspect, FormatNumber(0.75, "Fixed"));
}

void PreferencesModel::PressFontButton(int index) {
  Action a(*this);
  if (!shown_ || page_ != kFontsPage || index < 0 || index >= kFontCount) return;
  FontBox& box = fonts_[At(index)];
  FontColourDialogs* dialogs = Platform().fontColour;
  FontDialogRequest request;
  request.font = box.font;
  request.colour = box.colour;
  request.printerFonts = IsPrinterFont(index);
  request.ansiOnly = index != 0 && index != 4;
  const std::optional<FontChoice> chosen =
      dialogs ? dialogs->ChooseFont(request) : std::optional<FontChoice>();
  // No dialog service and a cancelled dialog end alike: the font stays and the box shows its name.
  if (!chosen) {
    box.text = box.font.name;
    return;
  }
  // Starts from the old font, so fields that are not copied below keep their values; the weight is
  // derived from bold as 700 or 400.
  FontSpec font = box.font;
  font.name = chosen->font.name;
  font.size = chosen->font.size;
  font.bold = chosen->font.bold;
  font.italic = chosen->font.italic;
  font.underline = chosen->font.underline;
  font.weight = chosen->font.bold ? 700 : 400;
  box.font = font;
  box.colour = chosen->colour & 0xFFFFFF;
  box.text = font.name;
  workFontColours_[At(index)] = static_cast<int32_t>(box.colour);
  dialogColour_ = box.colour;
  fontsChanged_ = true;
}

void PreferencesModel::PressDirectoryButton() {
  Action a(*this);
  if (!shown_ || page_ != kGeneralPage || !cmdDirectoryEnabled_) return;
  Settings& s = App().settings;
  DirectoryDialog().DirPath = s.FilesDirectory;
  ShowDirectoryDialog();
  s.FilesDirectory = DirectoryDialog().DirPath;
  texts_[At(PrefText::Directory)].text = s.FilesDirectory;
  Activate();  // back from the directory dialog
}

// ---------------------------------------------------------------- pickers

void PreferencesModel::PlotInSymbolBox() {
  // Writes colour, shape and size together, so the sel fields must already match the row;
  // ClickSymbolSlot loads them when the selection moves.
  if (RowSlot(selSymbolRow_) < 0) return;
  workSymbols_(selSymbolRow_, 0) = selColour_;
  workSymbols_(selSymbolRow_, 1) = selShape_;
  workSymbols_(selSymbolRow_, 2) = selSize_;
  App().shell.gPrefsChanged = true;
}

void PreferencesModel::ClickSymbolSlot(int k) {
  Action a(*this);
  const int row = SlotRow(k);
  if (!PickerPage(kSymbolsPage) || row < 0) return;
  SetShpSelect(kSlotFrame);
  PlaceFrame(kSlotFrame, k);
  selSymbolRow_ = static_cast<int16_t>(row);
  selShape_ = workSymbols_(row, 1);
  selColour_ = workSymbols_(row, 0);
  if (selColour_ >= 1 && selColour_ <= kPrefPaletteBoxes) PlaceFrame(kPaletteFrame, selColour_);
  sldSymbSize_ = std::clamp(kPrefSymbolSizeMax - workSymbols_(row, 2), 1, kPrefSymbolSizeMax);
  // Takes the table's value, not the slider's: a size of 25 would stay 25 even though the slider
  // stops at its end.
  selSize_ = workSymbols_(row, 2);
}

void PreferencesModel::ClickSymbolType(int k) {
  Action a(*this);
  if (!PickerPage(kSymbolsPage) || k < 0 || k > 17) return;
  selShape_ = static_cast<int16_t>(k);
  PlotInSymbolBox();
}

// Positions run from 1 at the top (size 19) to 20 at the bottom, which the
// slider does not keep: it steps back to 19 and gives size 1.
void PreferencesModel::MoveSymbolSize(int position) {
  Action a(*this);
  if (!PickerPage(kSymbolsPage) || position < 1 || position > kPrefSymbolSizeMax) return;
  if (position == kPrefSymbolSizeMax) {
    sldSymbSize_ = kPrefSymbolSizeMax - 1;
    selSize_ = 1;
  } else {
    sldSymbSize_ = position;
    selSize_ = static_cast<int16_t>(kPrefSymbolSizeMax - position);
  }
  PlotInSymbolBox();
}

void PreferencesModel::ClickLineItem(int k) {
  Action a(*this);
  if (!PickerPage(kLinesPage) || k < 0 || k >= kPrefLineItems) return;
  selLineItem_ = static_cast<int16_t>(k);
  if (k < kPrefGirdleItems) {
    SetShpSelect(kGirdleFrame);
    PlaceFrame(kGirdleFrame, k);
  } else {
    SetShpSelect(kContourFrame);
    PlaceFrame(kContourFrame, k);
  }
  const LineSample& sample = samples_[At(k)];
  sldLineWidth_ = std::clamp(kPrefLineWidthMax + 1 - sample.width, 1, kPrefLineWidthMax);
  PlaceFrame(kLineStyleFrame, std::clamp(sample.style - 1, 0, kPrefLineStyles - 1));
}

void PreferencesModel::ClickLineStyle(int k) {
  Action a(*this);
  if (!PickerPage(kLinesPage) || k < 0 || k >= kPrefLineStyles) return;
  PlaceFrame(kLineStyleFrame, k);
  samples_[At(selLineItem_)].style = static_cast<int16_t>(k + 1);
  // A contour style goes straight into the symbol table; a girdle's waits in samples_ until
  // WriteGirdleStyles.
  if (selLineItem_ >= kPrefGirdleItems) workSymbols_(selLineItem_ - 1, 1) = static_cast<int16_t>(k);
}

// Contour lines have no width to edit.
void PreferencesModel::MoveLineWidth(int position) {
  Action a(*this);
  if (!PickerPage(kLinesPage) || position < 1 || position > kPrefLineWidthMax) return;
  sldLineWidth_ = position;
  if (selLineItem_ < kPrefGirdleItems)
    samples_[At(selLineItem_)].width = static_cast<int16_t>(kPrefLineWidthMax + 1 - position);
}

void PreferencesModel::ClickPlotBox(int k) {
  Action a(*this);
  const bool colourItem = k == 1 || k == 2;
  if (!shown_ || k < 0 || k >= kPrefPlotBoxes) return;
  // Boxes 1 and 2 lie on the plot style page and the rest on the roses page, so a click for the
  // other page is dropped.
  if (page_ != (colourItem ? kPlotStylePage : kRosesPage)) return;
  selFillItem_ = static_cast<int16_t>(k);
  if (k == 0) {
    SetShpSelect(kSimpleRoseFrame);
    selColour_ = workSymbols_(kSimpleRoseRow, 0);
  } else if (colourItem) {
    SetShpSelect(kColourItemFrame);
    PlaceFrame(kColourItemFrame, k);
    selColour_ = workSymbols_(kPlotColoursRow, k - 1);
  } else {
    const int frame = k <= 14 ? kClassRoseFrame : kWindRoseFrame;
    SetShpSelect(frame);
    PlaceFrame(frame, k);
    selColour_ = workSymbols_(k + kFillRowOffset, 0);
  }
  if (selColour_ >= 1 && selColour_ <= kPrefPaletteBoxes) PlaceFrame(kPaletteFrame, selColour_);
}

void PreferencesModel::ClickPattern(int k) {
  Action a(*this);
  if (!PickerPage(kRosesPage) || k < 0 || k >= kPrefPatternBoxes) return;
  const int16_t style = kPatternFillStyles[k];
  if (selFillItem_ == 0) {
    workSymbols_(kSimpleRoseRow, 1) = style;
  } else if (selFillItem_ >= 3 && selFillItem_ <= 17) {
    workSymbols_(selFillItem_ + kFillRowOffset, 1) = style;
  } else {
    // selFillItem_ is shared with the plot style page, and its boxes 1 and 2 have no pattern to
    // set.
    return;
  }
  App().shell.gPrefsChanged = true;
}

void PreferencesModel::ClickAxes(int k) {
  Action a(*this);
  if (!PickerPage(kPlotStylePage) || k < 0 || k >= kPrefAxesStyles) return;
  workAxesStyle_ = static_cast<int16_t>(k);
  PlaceFrame(kNetStyleFrame, k);
  App().shell.gPrefsChanged = true;
}

void PreferencesModel::ClickRoseAxes(int k) {
  Action a(*this);
  if (!PickerPage(kPlotStylePage) || k < 0 || k >= kPrefAxesStyles) return;
  workRoseAxesStyle_ = static_cast<int16_t>(k);
  PlaceFrame(kRoseAxesFrame, k);
  App().shell.gPrefsChanged = true;
}

void PreferencesModel::ClickColour(int k) {
  Action a(*this);
  if (!shown_ || !paletteVisible_ || k < 1 || k > kPrefPaletteBoxes) return;
  const auto index = static_cast<int16_t>(k);
  selColour_ = index;
  PlaceFrame(kPaletteFrame, k);
  switch (page_) {
    case kSymbolsPage:
      PlotInSymbolBox();
      break;
    case kLinesPage:
      if (selLineItem_ < kPrefGirdleItems)
        workGirdleColours_[At(selLineItem_)] = index;
      else
        workSymbols_(selLineItem_ - 1, 0) = index;
      break;
    case kRosesPage:
      if (selFillItem_ == 0)
        workSymbols_(kSimpleRoseRow, 0) = index;
      else if (selFillItem_ >= 3 && selFillItem_ <= 17)
        workSymbols_(selFillItem_ + kFillRowOffset, 0) = index;
      break;
    case kPlotStylePage:
      // The selection may still be a rose box from the other page, which has no plot colour to
      // change.
      if (selFillItem_ == 1 || selFillItem_ == 2) {
        workSymbols_(kPlotColoursRow, selFillItem_ - 1) = index;
        SetPlotColourStyles();
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- OK

void PreferencesModel::WriteGirdleStyles() {
  AppState& app = App();
  Settings& s = app.settings;
  PlotRecord* record = app.plots.CurrentRecord();
  const bool panel = app.shell.toolbar.panGirdleBoxVisible;
  for (int i = 0; i < kPrefGirdleItems; ++i) {
    // Only a girdle that is on the picture has to be redrawn: the panel visible, a current record,
    // and its cell in row 0 set.
    const bool shown = panel && record && ShownCell(record->Girdles(0, i));
    if (shown) DrawGirdle(static_cast<int16_t>(i));  // erased in its old style
    s.gGirdleStyles(0, i) = workGirdleColours_[At(i)];
    s.gGirdleStyles(1, i) = static_cast<int16_t>(samples_[At(i)].style - 1);
    s.gGirdleStyles(2, i) = samples_[At(i)].width;
    // The drawing may have replotted; the record is looked up again.
    if (PlotRecord* r = app.plots.CurrentRecord())
      for (int f = 0; f < 3; ++f) r->Girdles(4 + f, i) = Tagged(s.gGirdleStyles(f, i));
    // Drawn again once the settings and the record's cells 4 to 6 hold the new style; the order of
    // erase, store and draw must stay.
    if (shown) DrawGirdle(static_cast<int16_t>(i));
  }
  // The beta axis takes its style from its symbol slot and not from a line item, so SymbolArray
  // must be written before this runs.
  for (int f = 0; f < 3; ++f)
    s.gGirdleStyles(f, kBetaAxisStylesRow) = s.SymbolArray(kBetaAxisSlot, f);
  if (PlotRecord* r = app.plots.CurrentRecord()) {
    for (int f = 0; f < 3; ++f)
      r->Girdles(4 + f, kBetaAxisRow) = Tagged(s.gGirdleStyles(f, kBetaAxisStylesRow));
    if (panel && ShownCell(r->Girdles(0, kBetaAxisRow))) DrawBetaAxis(true);
  }
}

void PreferencesModel::WritePlotWindowSize() {
  Settings& s = App().settings;
  s.gPlotWinLast = Check(PrefCheck::PlotLast).value;
  // A size that is no number leaves the setting; one beyond what a window can
  // take is brought to the nearest it can.
  if (const std::optional<double> width = ParseRegional(Text(PrefText::PlotWidth).text)) {
    // Rounded through the display format, then held to 1 to 100: 150.4 becomes 150 and is stored
    // as 100.
    const double whole = Val(FormatNumber(*width, "#0"));
    s.PlotWinWidth = static_cast<int16_t>(std::clamp(whole, 1.0, 100.0));
  }
  if (const std::optional<double> aspect = ParseRegional(Text(PrefText::PlotAspect).text)) {
    // Rounding comes before the test, so 0.004 turns into 0.00 and leaves the setting unchanged.
    const std::optional<double> rounded = ParseRegional(FormatNumber(*aspect, "Fixed"));
    if (rounded && *rounded > 0 && std::isfinite(*rounded) && *rounded < 1e6)
      s.PlotWinAspect = static_cast<float>(*rounded);
  }
  // With the last size asked for, the open window's measure wins over the typed one. The width is
  // a percentage of the main window: a plot 600 wide and 450 high in a main window 1200 wide gives
  // 50 and an aspect of 0.75.
  if (plotSizeTouched_ && s.gPlotWinLast && view_) {
    const std::optional<PlotWindowSizes> sizes = view_->CurrentPlotWindowSizes();
    // Windows of no width have no proportions to take.
    if (sizes && sizes->plotWidth > 0 && sizes->mainWidth > 0) {
      if (auto w = RoundToInt16(sizes->plotWidth * 100 / sizes->mainWidth)) s.PlotWinWidth = *w;
      s.PlotWinAspect = static_cast<float>(sizes->plotHeight / sizes->plotWidth);
    }
  }
}

void PreferencesModel::WriteMaxPlots() {
  Settings& s = App().settings;
  const double value = Val(Text(PrefText::NumPlots).text);
  if (value == s.gMaxPlots) return;
  // With saving ticked the user is only told about the restart; otherwise a question decides, and
  // any answer but Yes keeps the old maximum.
  if (Check(PrefCheck::SaveSettings).value) {
    ShowMessage(kVersionTitle, kMaxPlotsRestart, MsgIcon::Information, MsgButtons::Ok);
  } else {
    const std::string question =
        std::string("Do you want to save the changes to the maximum number of plots?\r\n") +
        kMaxPlotsRestart;
    if (ShowMessage(kVersionTitle, question, MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
      return;
  }
  const std::optional<int16_t> n = RoundToInt16(value);
  if (!n) return;
  s.gMaxPlots = std::clamp<int16_t>(*n, 1, kMaxPlotCount);
  // Written to the store at once, so the new maximum is kept even when the other settings are not
  // saved.
  if (SettingsStore* store = Platform().settings)
    store->write("StartUp", "gMaxPlots", IntText(s.gMaxPlots));
}

void PreferencesModel::OkAction() {
  AppState& app = App();
  Settings& s = app.settings;
  // The tables go first: the picture colours below and the beta axis in WriteGirdleStyles read
  // them from the settings.
  s.SymbolArray = workSymbols_;
  s.ColourArray = workColours_;

  const int32_t plot = app.plots.gCurrentPlot;
  if (plot >= 1 && app.plots.IsSlot(plot))
    if (PlotWindow* window = app.plots.gPlotForms(plot))
      window->setPictureColours(s.PaletteColour(s.SymbolArray(kPlotColoursRow, 0)),
                                s.PaletteColour(s.SymbolArray(kPlotColoursRow, 1)));

  WriteGirdleStyles();

  if (fontsChanged_) {
    for (int i = 0; i < kFontCount; ++i) {
      s.gFonts[At(i)] = fonts_[At(i)].font;
      s.gFontColours[At(i)] = workFontColours_[At(i)];
    }
    hook::ApplyWindowFonts();
  }

  s.PlotAxesStyle = workAxesStyle_;
  s.RoseAxesStyle = workRoseAxesStyle_;
  s.RoseOuterCircle = workRoseOuterCircle_;
  s.ShowCompassPoints = workShowCompass_;
  s.PitchName = optPitchName_[0].value ? "pitch" : "rake";
  s.ConvertDecimals = Check(PrefCheck::DecimalConv).value;

  // The two boxes fold back into one value, 0, 1 or 2, which is compared before it is stored so
  // that a change asks for a replot.
  int16_t isolated = 0;
  if (Check(PrefCheck::IsolatedPts0).value) isolated = 1;
  if (Check(PrefCheck::IsolatedPts1).value) isolated = 2;
  if (isolated != s.gShowIsolatedPts) app.shell.gPrefsChanged = true;
  s.gShowIsolatedPts = isolated;

  WritePlotWindowSize();
  app.format.gSaveLinesOption = Check(PrefCheck::SaveLinesOption).value;
  WriteMaxPlots();

  // Without saving ticked, a changed last-directory choice is still written by a call of its own.
  if (Check(PrefCheck::SaveSettings).value)
    SaveSettings(4);
  else if (Check(PrefCheck::UseLastDirectory).value != useLastDirAtActivation_)
    SaveSettings(7);
  Unload();
}

// ---------------------------------------------------------------- showing the dialog

void RunPreferencesDialog() {
  auto dialog = std::make_shared<PreferencesModel>(App().shell.preferencesWindow);
  if (DialogRunner* runner = Platform().dialogs)
    runner->RunModal(*dialog);
  else
    dialog->Exec();
}

void ShowPreferences(int16_t page) {
  AppState& app = App();
  app.format.gDialogCancelled = false;
  app.shell.gPreferencesTab = page >= 0 && page < kPreferencesPages ? page : int16_t{0};
  HideModelessDialogs(true);
  RunPreferencesDialog();
  HideModelessDialogs(false);
  // The symbol codes are reset before the replot, which has to draw with the new table. A
  // cancelled dialog skips both.
  if (!App().format.gDialogCancelled && App().shell.gPrefsChanged) {
    ResetPointSymbolCodes();
    ReplotActivePlot(false);
  }
  App().format.gDialogCancelled = false;
}

// Opens on the lines page and does no replot afterwards; the girdles on the picture are redrawn by
// WriteGirdleStyles when OK is pressed.
void ShowLineStylePreferences() {
  AppState& app = App();
  app.format.gDialogCancelled = false;
  app.shell.gPreferencesTab = kLinesPage;
  HideModelessDialogs(true);
  RunPreferencesDialog();
  HideModelessDialogs(false);
  App().format.gDialogCancelled = false;
}

}  // namespace tv
