/*
 * Holds the state of the data format dialog apart from any window: option, check and combo
 * controls on four pages, with the rules that link them. User actions enter through the Click,
 * Type, Choose and Press methods, which change controls through SelectOption, SetCheck and the
 * SetCombo methods; those run a handler when something changes, and handlers may set further
 * controls. Activate prepares a showing from the settings and the current plot, OkAction stores
 * the result, and a cancel ends in PutBackAfterCancel. An attached view is refreshed once the
 * outermost action ends.
 */
#include "data/FormatDialogModel.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "AppState.h"
#include "Hooks.h"
#include "data/DataKinds.h"
#include "data/PlotRecord.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/Services.h"

namespace tv {

namespace {

// BoxTextOfDelimiter compares this text as a whole, so the order of the four characters is part of
// the value: the same set in another order would show as raw text and not as "any".
const char* const kAnyDelimiter = "\t,; ";

const std::vector<std::string> kDelimiterList = {"tab", "space", ",", ";", "any"};
const std::vector<std::string> kSeparatorList = {"-", "/", "\\", ","};
// Entry 0 is what OnFreqClick goes back to, and a name containing "wind freq" makes the name box
// handlers adjust the type name or the value label, so reordering or renaming entries changes
// behaviour.
const std::vector<std::string> kNumericNames = {
    "value",         "length",   "thickness",           "width",
    "vein width",    "assay",    "Mean wind frequency", "Raw wind speed",
    "speed",         "size",     "grainsize",           "depth",
    "depth in hole", "distance", "aspect ratio",        "weighting"};
const std::vector<std::string> kTypeNames = {"type",     "Mean wind speed", "season", "unit",
                                             "rockType", "fault Type",      "subarea"};

// Lowers copies of both texts and searches one in the other. The cast to unsigned char is required
// because std::tolower is undefined for negative values, which a plain char above 127 may give.
bool ContainsNoCase(const std::string& text, const std::string& part) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  return lower(text).find(lower(part)) != std::string::npos;
}

// Matches exactly, case included, and gives the first match or -1. In column boxes, whose lists
// run "0", "1", "2" and so on, the entry found equals the column number.
int32_t FindEntry(const std::vector<std::string>& list, const std::string& text) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k] == text) return static_cast<int32_t>(k);
  return -1;
}

// A column number typed or stored as text; 0 for anything that is not one.
int16_t ColumnNumber(const std::string& text) { return RoundToInt16(Val(text)).value_or(0); }

// No current plot counts as a plot without overlays.
int16_t OverlayCount(const PlotRecord* record) {
  return record ? record->Overlays(0, 0) : int16_t{0};
}

// What a secondary type shows in the boxes of the secondary data set.
enum class Show { Unchanged, Shown, Hidden, WithSense };
// Which caption box 4 gets. Two of the choices depend on state at the time of the call: PitchName
// takes the settings' word, and DirectionOrStrike follows the selected plane convention.
enum class AzimuthLabel { Unchanged, PitchName, Hade, Direction, DirectionOrStrike, Trend };
struct SecondaryBoxes {
  Show box3;
  const char* label3;  // null: unchanged
  AzimuthLabel label4;
  Show box5;
  const char* summary;
};
// Rows are indexed by the secondary type's code, so their order must follow the enumeration from
// kNone to kTrend. For a pitch, box 3 goes, box 4 is named after the pitch setting and box 5
// appears; the kNone row changes the summary alone.
constexpr SecondaryBoxes kSecondaryBoxes[] = {
    {Show::Unchanged, nullptr, AzimuthLabel::Unchanged, Show::Unchanged, "No Secondary Data"},
    {Show::Hidden, nullptr, AzimuthLabel::PitchName, Show::Shown, "Secondary Line pitches"},
    {Show::Hidden, nullptr, AzimuthLabel::Hade, Show::Hidden, "Secondary Line hades"},
    {Show::Shown, "Plunge", AzimuthLabel::Direction, Show::Hidden, "Secondary Lines"},
    {Show::Shown, "dip", AzimuthLabel::DirectionOrStrike, Show::WithSense, "Secondary Planes"},
    {Show::Hidden, nullptr, AzimuthLabel::Trend, Show::Hidden, "Secondary Line as Trend"},
};

// The azimuth of planes written dip direction first or last, else the strike.
const char* PlaneAzimuthCaption(int planeConvention) {
  return planeConvention == kDipDipDirection || planeConvention == kDipDirectionDip ? "direction"
                                                                                    : "strike";
}

}  // namespace

// Brings the window in step once the outermost handler has finished.
class FileFormatModel::Action {
 public:
  // Actions nest when one user method calls another, as KeyTyped calls PressDataType. The depth
  // count leaves the refresh to the last one to finish, so the nested ones do not refresh half-way
  // through a change.
  explicit Action(FileFormatModel& m) : m_(m) { ++m_.actionDepth_; }
  ~Action() {
    if (--m_.actionDepth_ == 0) m_.RefreshView();
  }
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

 private:
  FileFormatModel& m_;
};

// The inverse of BoxTextOfDelimiter. Text other than the three words stands for itself, so a typed
// "|" becomes the delimiter "|".
std::string DelimiterFromBoxText(const std::string& text) {
  if (text == "tab") return "\t";
  if (text == "space") return " ";
  if (text == "any") return kAnyDelimiter;
  return text;
}

std::string BoxTextOfDelimiter(const std::string& delimiter) {
  if (delimiter == kAnyDelimiter) return "any";
  if (delimiter == "\t") return "tab";
  if (delimiter == " ") return "space";
  return delimiter;
}

// Packs three choices into one signed number: the plane convention in the units, 10 added for
// trend first, and the sign for quadrant notation. Dip direction first (2) with trend first and
// quadrants gives -(2 + 10) = -12.
int16_t EncodeConventions(int16_t planeConvention, bool trendFirst, bool quadrant) {
  const int16_t code = static_cast<int16_t>(planeConvention + (trendFirst ? 10 : 0));
  return quadrant ? static_cast<int16_t>(-code) : code;
}

// Fills captions, lists and starting states directly in the fields, not through the setters, so no
// handler runs before the settings are loaded.
FileFormatModel::FileFormatModel() {
  // The three types appear twice, as options 1 to 3 and as their twins 4 to 6; element 0 is unused
  // so that the index equals the type's code.
  const char* primary[] = {"", "Directions", "Plane", "Line", "Directions", "Plane", "Line"};
  for (int i = 1; i <= 6; ++i) optPrimary_[static_cast<std::size_t>(i)].caption = primary[i];
  // The space after \xB0 matters: a hex escape takes in every hex digit that follows it.
  const char* secondary[] = {
      "None",  "Line Pitch in Primary Plane", "Line as 360\xB0 Hade in Prim.Plane", "Line",
      "Plane", "Line Trend in Primary Plane"};
  for (int i = 0; i <= 5; ++i) optSecondary_[static_cast<std::size_t>(i)].caption = secondary[i];
  const char* planes[] = {"",
                          "Dip,  Dip direction",
                          "Dip direction, Dip",
                          "Strike, Dip, Sense",
                          "Dip,  Sense,  Strike",
                          "Dip, Strike (RH rule)",
                          "Strike, Dip (RH rule)"};
  for (int i = 1; i <= 6; ++i) optPlaneConv_[static_cast<std::size_t>(i)].caption = planes[i];
  optLineConv_[0].caption = "Plunge, Trend";
  optLineConv_[1].caption = "Trend, Plunge";
  optDirnConv_[0].caption = "Azimuth notation";
  optDirnConv_[1].caption = "Quadrant notation";

  chkSecondaryData_.caption = "Apply to Secondary Data";
  chkSecondaryData_.visible = false;  // no secondary data until a type is chosen
  chkTableHeadings_.caption = "First row contains column headings";
  chkTableHeadings_.visible = false;
  chkAppended_[6].caption = "Line (fold axis, sample line, etc";
  chkAppended_[8].caption = "Numeric value";
  chkAppended_[9].caption = "Alphanumeric";
  chkFreqIsAppended_.caption = "Numeric value is frequency of associated direction";
  const char* save[] = {"Save Conventions settings", "Save column settings",
                        "Save column settings",      "Save name settings",
                        "Use saved column settings", "Use saved column settings",
                        "Use saved column settings"};
  for (int i = 0; i <= 6; ++i) chkSaveSettings_[static_cast<std::size_t>(i)].caption = save[i];

  const char* columnLabels[] = {"dip",   "direction", "sense", "plunge", "direction",
                                "sense", "plunge",    "",      "",       "direction"};
  for (int i = 0; i <= 9; ++i) lblColumns_[static_cast<std::size_t>(i)].caption = columnLabels[i];
  lblColumns_[7].visible = lblColumns_[8].visible = false;
  // No secondary data and no appended data until they are chosen.
  for (int i = 3; i <= 5; ++i) cboColumns_[static_cast<std::size_t>(i)].enabled = false;
  // Boxes 6 and 7 belong to check 6, an appended line, and boxes 8 and 9 to the checks of the same
  // number. OnAppendedClick enables them.
  for (int i = 6; i <= 9; ++i) cboColumns_[static_cast<std::size_t>(i)].enabled = false;
  lblOtherData_[0].caption = "No Secondary data";
  lblOtherData_[1].caption = "No Appended data";
  lblAppended_[0].caption = "sampling line, etc)";
  lblAppended_[1].caption = "numeric OR non-numeric data";
  lblAppended_[2].caption = "numeric data only";
  lblAppended_[3].caption = "value";
  lblDataMismatch_.caption = "Mismatched Data Format - please check!";
  lblDataMismatch_.visible = false;

  cboAppName_[0].list = kNumericNames;
  cboAppName_[0].text = "value";
  cboAppName_[0].index = 0;
  cboAppName_[1].list = kTypeNames;
  cboAppName_[1].text = "type";
  cboAppName_[1].index = 0;
  cboAppName_[0].enabled = cboAppName_[1].enabled = false;
}

FileFormatModel::~FileFormatModel() = default;

void FileFormatModel::AttachView(FormatDialogView* view) { view_ = view; }

void FileFormatModel::RefreshView() {
  if (view_) view_->Refresh();
}

// Without an attached view the model fills a grid of its own, so the column logic works with no
// window.
IGrid& FileFormatModel::Preview() { return view_ ? view_->Preview() : ownPreview_; }

// Hands over the box that should get the focus and forgets it, so a request is served once; -1
// means none.
int FileFormatModel::TakeFocusRequest() {
  const int box = focusRequest_;
  focusRequest_ = -1;
  return box;
}

// ---------------------------------------------------------------- controls

ToggleControl* FileFormatModel::OptionPtr(Opt group, int i) {
  // Maps an index to its control, or to null outside the range. The low bound is 1 for groups
  // whose element 0 is unused, so index 0 is refused there instead of giving a control without a
  // caption.
  auto pick = [i](auto& array, int low) -> ToggleControl* {
    if (i < low || i >= static_cast<int>(array.size())) return nullptr;
    return &array[static_cast<std::size_t>(i)];
  };
  switch (group) {
    case Opt::Primary:
      return pick(optPrimary_, 1);
    case Opt::Secondary:
      return pick(optSecondary_, 0);
    case Opt::PlaneConv:
      return pick(optPlaneConv_, 1);
    case Opt::LineConv:
      return pick(optLineConv_, 0);
    case Opt::DirnConv:
      return pick(optDirnConv_, 0);
  }
  return nullptr;
}

ToggleControl* FileFormatModel::CheckPtr(Chk group, int i) {
  switch (group) {
    case Chk::SecondaryData:
      return i == 0 ? &chkSecondaryData_ : nullptr;
    case Chk::TableHeadings:
      return i == 0 ? &chkTableHeadings_ : nullptr;
    case Chk::FreqIsAppended:
      return i == 0 ? &chkFreqIsAppended_ : nullptr;
    // Appended checks carry the numbers of their column boxes. There is no check 7, since box 7
    // goes with the line of check 6.
    case Chk::Appended:
      return (i == 6 || i == 8 || i == 9) ? &chkAppended_[static_cast<std::size_t>(i)] : nullptr;
    case Chk::SaveSettings:
      return (i >= 0 && i <= 6) ? &chkSaveSettings_[static_cast<std::size_t>(i)] : nullptr;
  }
  return nullptr;
}

ComboControl* FileFormatModel::ComboPtr(Cbo group, int i) {
  switch (group) {
    case Cbo::Columns:
      return (i >= 0 && i <= 9) ? &cboColumns_[static_cast<std::size_t>(i)] : nullptr;
    case Cbo::AppName:
      return (i == 0 || i == 1) ? &cboAppName_[static_cast<std::size_t>(i)] : nullptr;
    case Cbo::Delim:
      return i == 0 ? &cboDelim_ : nullptr;
    case Cbo::Separator:
      return (i == 0 || i == 1) ? &cboSeparator_[static_cast<std::size_t>(i)] : nullptr;
  }
  return nullptr;
}

namespace {
// What a control that does not exist shows: nothing.
template <typename Control>
const Control& NoControl() {
  // Built once per control type and shared by the lookups that miss, so callers get a valid
  // reference that reads as disabled and hidden.
  static const Control none = [] {
    Control c;
    c.enabled = c.visible = false;
    return c;
  }();
  return none;
}
}  // namespace

const ToggleControl& FileFormatModel::Option(Opt group, int index) const {
  // The cast lets the const and the changing callers share one range check; the control is only
  // read here.
  const ToggleControl* p = const_cast<FileFormatModel*>(this)->OptionPtr(group, index);
  return p ? *p : NoControl<ToggleControl>();
}

const ToggleControl& FileFormatModel::Check(Chk group, int index) const {
  const ToggleControl* p = const_cast<FileFormatModel*>(this)->CheckPtr(group, index);
  return p ? *p : NoControl<ToggleControl>();
}

const ComboControl& FileFormatModel::Combo(Cbo group, int index) const {
  const ComboControl* p = const_cast<FileFormatModel*>(this)->ComboPtr(group, index);
  return p ? *p : NoControl<ComboControl>();
}

const LabelControl& FileFormatModel::lblColumns(int i) const {
  return (i >= 0 && i <= 9) ? lblColumns_[static_cast<std::size_t>(i)] : NoControl<LabelControl>();
}
const LabelControl& FileFormatModel::lblOtherData(int i) const {
  return (i == 0 || i == 1) ? lblOtherData_[static_cast<std::size_t>(i)]
                            : NoControl<LabelControl>();
}
const LabelControl& FileFormatModel::lblAppended(int i) const {
  return (i >= 0 && i <= 3) ? lblAppended_[static_cast<std::size_t>(i)] : NoControl<LabelControl>();
}

bool FileFormatModel::PageOpen(int page) const {
  return page >= 0 && page < kPageCount && pageOpen_[static_cast<std::size_t>(page)];
}

// Works like a click on a radio button: the others of the frame are released silently and the
// handler runs for the new one alone. The early return for an option already set is what ends the
// mutual selection of the primary twins.
void FileFormatModel::SelectOption(Opt group, int index) {
  ToggleControl* option = OptionPtr(group, index);
  if (!option || option->value) return;
  // Options of one frame release each other; the primary twins are two frames.
  int low = 0, high = 0;
  switch (group) {
    case Opt::Primary:
      // Index 5 gives the range 4 to 6, so selecting a twin leaves options 1 to 3 to
      // OnPrimaryClick.
      low = index <= 3 ? 1 : 4;
      high = low + 2;
      break;
    case Opt::Secondary:
      low = 0, high = 5;
      break;
    case Opt::PlaneConv:
      low = 1, high = 6;
      break;
    case Opt::LineConv:
    case Opt::DirnConv:
      low = 0, high = 1;
      break;
  }
  for (int k = low; k <= high; ++k)
    if (ToggleControl* other = OptionPtr(group, k)) other->value = false;
  option->value = true;
  OnOptionClick(group, index);
}

// The handler runs only on a real change. Boxes that mirror each other rely on this, because the
// second SetCheck then finds the value in place and stops.
void FileFormatModel::SetCheck(Chk group, int index, bool ticked) {
  ToggleControl* box = CheckPtr(group, index);
  if (!box || box->value == ticked) return;
  box->value = ticked;
  OnCheckClick(group, index);
}

// Sets free text, as typing does, and runs the change handler. The index becomes -1 when the text
// is no entry of the list; for column boxes that handler may then complete the text.
void FileFormatModel::SetComboText(Cbo group, int index, const std::string& text) {
  ComboControl* box = ComboPtr(group, index);
  if (!box || box->text == text) return;
  box->text = text;
  box->index = FindEntry(box->list, text);
  OnComboChange(group, index);
}

// Picks a list entry, as a choice from the drop-down does. This runs OnComboClick and not
// OnComboChange, so setting columns this way does not renew the mismatch warning;
// SetInitialColumns and LoadSavedSettings do that once at their end.
void FileFormatModel::SetComboIndex(Cbo group, int index, int32_t entry) {
  ComboControl* box = ComboPtr(group, index);
  // A list without that entry refuses it; the box keeps what it shows.
  if (!box || entry < 0 || entry >= static_cast<int32_t>(box->list.size())) return;
  const std::string& text = box->list[static_cast<std::size_t>(entry)];
  if (box->index == entry && box->text == text) return;
  box->index = entry;
  box->text = text;
  OnComboClick(group, index);
}

// A closed page is refused, and moving to the page already shown does not run OnPageChange.
void FileFormatModel::SetCurrentPage(int page) {
  if (!PageOpen(page) || page == currentPage_) return;
  currentPage_ = page;
  OnPageChange();
}

// Reads options 1 to 3 and not their twins; 0 means that none is selected.
int FileFormatModel::PrimaryType() const {
  for (int i = Code(PrimaryDataType::kDirections); i <= Code(PrimaryDataType::kLines); ++i)
    if (Selected(Opt::Primary, i)) return i;
  return 0;
}

// Gives -1 when nothing is selected, because kNone is itself a valid answer.
int FileFormatModel::SecondaryType() const {
  for (int i = Code(SecondaryDataType::kNone); i <= Code(SecondaryDataType::kTrend); ++i)
    if (Selected(Opt::Secondary, i)) return i;
  return -1;
}

int32_t FileFormatModel::PreviewColumns() { return Preview().Cols(); }

int FileFormatModel::PlaneConvention() const {
  for (int i = kDipDipDirection; i <= kStrikeDipRH; ++i)
    if (Selected(Opt::PlaneConv, i)) return i;
  return 0;
}

MsgAnswer FileFormatModel::Ask(const std::string& title, const std::string& text, MsgIcon icon,
                               MsgButtons buttons) {
  RefreshView();  // the window shows what led to the question
  return ShowMessage(title, text, icon, buttons);
}

// ---------------------------------------------------------------- user actions

void FileFormatModel::ClickOption(Opt group, int index) {
  Action a(*this);
  // The user's actions are refused on disabled or hidden controls, while SelectOption and the Set
  // methods, which the model uses itself, ignore those states.
  const ToggleControl* option = OptionPtr(group, index);
  if (!option || !option->enabled || !option->visible) return;
  // The choice is remembered apart from the option, because a narrow preview may later force
  // another type and PreviewWidthChanged then goes back to it. Twins are folded, so option 5 is
  // remembered as type 2.
  if (group == Opt::Primary) chosenPrimary_ = index > 3 ? index - 3 : index;
  if (group == Opt::Secondary) chosenSecondary_ = index;
  SelectOption(group, index);
}

void FileFormatModel::ClickCheck(Chk group, int index, bool ticked) {
  Action a(*this);
  const ToggleControl* box = CheckPtr(group, index);
  if (!box || !box->enabled || !box->visible) return;
  // An unticked box is a choice too: the stored false keeps PreviewWidthChanged from falling back
  // to the setting.
  if (group == Chk::Appended) chosenAppended_[static_cast<std::size_t>(index)] = ticked;
  SetCheck(group, index, ticked);
}

void FileFormatModel::TypeComboText(Cbo group, int index, const std::string& text) {
  Action a(*this);
  const ComboControl* box = ComboPtr(group, index);
  if (!box || !box->enabled || !box->visible) return;
  SetComboText(group, index, text);
}

void FileFormatModel::ChooseComboEntry(Cbo group, int index, int32_t entry) {
  Action a(*this);
  const ComboControl* box = ComboPtr(group, index);
  if (!box || !box->enabled || !box->visible) return;
  SetComboIndex(group, index, entry);
}

void FileFormatModel::ColumnBoxGotFocus(int box) {
  Action a(*this);
  if (box < 0 || box > 9) return;
  HighlightColumnBox(box);
}

void FileFormatModel::ClickTab(int page) {
  Action a(*this);
  SetCurrentPage(page);
}

void FileFormatModel::PressCancel() {
  // Cancel buttons 0 to 3 stand on pages 0 to 3.
  PressButton(currentPage_);
}

void FileFormatModel::PressButton(int index) {
  Action a(*this);
  // Each button sits on one page and is pressed only there.
  static constexpr int kPageOfButton[] = {0, 1, 2, 3, 1, 2, 3, 3, 0, 0};
  // A button counts only on its own page: button 6 sits on page 3, so pressing it from page 2 does
  // nothing. Buttons 0 to 3 cancel and 4 to 6 confirm.
  if (!shown_ || index < 0 || index > 9 || kPageOfButton[index] != currentPage_) return;
  if (index <= 3) {
    CancelAction();
  } else if (index <= 6) {
    OkAction();
  } else if (index == kConventionDefaultsButton) {
    // These setters run their handlers, so a changed convention lays out the columns again and a
    // changed delimiter refills a shown preview at once, before OK.
    SelectOption(Opt::PlaneConv, kDipDipDirection);
    SelectOption(Opt::LineConv, 0);
    SelectOption(Opt::DirnConv, 0);
    SetComboText(Cbo::Separator, 0, "/");
    SetComboText(Cbo::Separator, 1, "-");
    for (int i = 0; i <= 3; ++i) SetCheck(Chk::SaveSettings, i, false);
    SetComboText(Cbo::Delim, 0, "tab");
    // Set here because controls already at their defaults run no handler, and OK writes the
    // conventions only when this is set.
    conventionsChanged_ = true;
  } else if (index == kChangeSymbolsButton) {
    // While this is set, Activate and Deactivate return at once, so a call of either during the
    // symbol dialog does not restart or end this showing.
    skipActivate_ = true;
    Table2<int16_t> symbols = dialogSymbols_;
    const bool chosen = hook::ChooseSymbols(symbols);
    // The dialog works on a copy, which is taken over only if it was confirmed and is still 2 rows
    // by 3 fields, the bounds with which dialogSymbols_ is read at OK.
    if (chosen && symbols.size1() == 2 && symbols.size2() == 3) {
      dialogSymbols_ = symbols;
      symbolsChanged_ = true;
    } else {
      // Clears a cancel mark the symbol dialog may have left, so that it does not count for this
      // dialog.
      App().format.gDialogCancelled = false;
    }
    // The symbol dialog has come and gone without this dialog being left.
    skipActivate_ = false;
  }
  // The symbol frame's Defaults button has no action.
}

void FileFormatModel::PressDataType(DataType type) {
  Action a(*this);
  if (!shown_ || type < DataType::kPlanes || type > DataType::kPolarLines ||
      currentPage_ != kPlotAsPage)
    return;
  // Anything but planes counts as lines here, polar lines included.
  const bool planes = type == DataType::kPlanes;
  const std::string kind = planes ? "Planes" : "Lines";
  const std::string other = planes ? "Lines" : "Planes";
  std::string which;
  bool contradicts;
  // For secondary data, anything but a secondary plane counts as lines. For primary data only the
  // opposite type contradicts, so directions pass without a question.
  if (chkSecondaryData_.value) {
    which = "Secondary";
    contradicts = planes != Selected(Opt::Secondary, Code(SecondaryDataType::kPlane));
  } else {
    which = "Primary";
    contradicts =
        Selected(Opt::Primary, Code(planes ? PrimaryDataType::kLines : PrimaryDataType::kPlanes));
  }
  if (contradicts) {
    const std::string text = "You have indicated that your " + which + " data are " + other +
                             "\r\nDo you want to continue and plot these as " + kind + "?";
    if (Ask(kVersionTitle, text, MsgIcon::Exclamation, MsgButtons::OkCancel) == MsgAnswer::Cancel)
      return;
  }
  AppState& app = App();
  // Marked only while the plot holds no overlay or there is no plot yet.
  if (OverlayCount(app.plots.CurrentRecord()) == 0) app.format.gDataTypeFromDialog = true;
  plotSecondary_ = chkSecondaryData_.value;
  appendedNumericName_ = cboAppName_[0].text;
  appendedNonNumericName_ = cboAppName_[1].text;
  // The new type is stored before OkAction, which may still refuse the columns and leave the
  // dialog open.
  app.plots.gNewDataType = type;
  OkAction();
}

void FileFormatModel::KeyTyped(char key) {
  Action a(*this);
  if (currentPage_ != kPlotAsPage) return;
  switch (key) {
    case 'P':
    case 'p':
      PressDataType(DataType::kPlanes);
      break;
    case 'L':
    case 'l':
      PressDataType(DataType::kLines);
      break;
    case 'O':
    case 'o':
      PressDataType(DataType::kPolarLines);
      break;
    default:
      break;
  }
}

void FileFormatModel::ClickPreview(int32_t gridColumn) {
  Action a(*this);
  if (gridColumn < 0) return;
  // Grid columns count from 0 and column boxes from 1, so a click on grid column 2 enters "3". The
  // cap keeps the number within int16_t. The click is remembered even when no box is there to
  // receive it.
  clickedColumn_ = static_cast<int16_t>(std::min<int32_t>(gridColumn + 1, 32767));
  if (activeColumnBox_ < 0 || activeColumnBox_ > 9) return;
  // The box last focused may stand on a page that is not shown; it is then left alone.
  if (PageOfColumnBox(activeColumnBox_) != currentPage_) return;
  SetComboText(Cbo::Columns, activeColumnBox_, IntText(clickedColumn_));
}

// ---------------------------------------------------------------- showing and leaving

void FileFormatModel::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  Load();
}

// Unlike Exec it does not dismiss the dialog afterwards: the showing lasts until OK, Cancel or
// Dismiss ends it. The window opens after Activate, so it appears with this showing's state.
void FileFormatModel::Open() {
  Action a(*this);
  EnsureLoaded();
  shown_ = true;
  Activate();
  if (view_) view_->OpenWindow();
}

void FileFormatModel::Exec() {
  {
    // The block ends this action before the window runs. Held across ExecWindow, it would keep the
    // depth above zero, and the user's actions inside would not refresh the view.
    Action a(*this);
    EnsureLoaded();
    shown_ = true;
    Activate();
  }
  // With no view to run, the showing is dismissed at once, which counts as a cancel.
  if (view_ && shown_) {
    view_->ExecWindow();
    // A window closed behind the dialog's back leaves it as the close box does.
    if (shown_) Dismiss();
  } else if (shown_) {
    Dismiss();
  }
}

// Does nothing once OK or Cancel has hidden the dialog, so a late close cannot turn a confirmed
// showing into a cancelled one.
void FileFormatModel::Dismiss() {
  Action a(*this);
  if (!shown_) return;
  App().format.gDialogCancelled = true;
  Hide();
  PutBackAfterCancel();
}

void FileFormatModel::PutBackAfterCancel() {
  // A cancelled showing stores nothing: the data types that its fall-backs
  // changed go back, and the options show the settings again, so that the next
  // source starts from them and not from what this one left. The delimiter
  // stays: the preview took it at once.
  Settings& s = App().settings;
  s.gPrimaryDataType = shownPrimary_;
  s.gSecondaryDataType = shownSecondary_;
  if (shownPrimary_ >= PrimaryDataType::kDirections && shownPrimary_ <= PrimaryDataType::kLines) {
    // Both twins are selected explicitly, since OnPrimaryClick mirrors a selection only while the
    // "Plot as" page is open.
    SelectOption(Opt::Primary, Code(shownPrimary_));
    SelectOption(Opt::Primary, Code(shownPrimary_) + 3);
  }
  if (shownSecondary_ >= SecondaryDataType::kNone && shownSecondary_ <= SecondaryDataType::kTrend)
    SelectOption(Opt::Secondary, Code(shownSecondary_));
  ShowConventionsAndAppended();
  SetComboText(Cbo::Separator, 0, s.PlaneSeparator);
  SetComboText(Cbo::Separator, 1, s.LineSeparator);
  // As the showing's end left them.
  primaryClicked_ = false;
  columnsSetUp_ = false;
  // Cleared last, because restoring the conventions and separators above runs handlers that set
  // it.
  conventionsChanged_ = false;
}

// Reads the packed convention code and the appended flags back into the controls through the
// setters, so the linked boxes and captions follow. A plane convention outside 1 to 6 finds no
// option and leaves the group as it is.
void FileFormatModel::ShowConventionsAndAppended() {
  const Settings& s = App().settings;
  int16_t plane = 0, trendFirst = 0, quadrant = 0;
  DecodeConvention(s.Conventions, plane, trendFirst, quadrant);
  SelectOption(Opt::PlaneConv, plane);
  SelectOption(Opt::LineConv, trendFirst ? 1 : 0);
  SelectOption(Opt::DirnConv, quadrant ? 1 : 0);
  SetCheck(Chk::Appended, 6, s.gFileLineAppended);
  SetCheck(Chk::Appended, 8, s.gFileNumericAppended);
  SetCheck(Chk::Appended, 9, s.gFileNonNumericAppended);
}

void FileFormatModel::Hide() {
  // Cleared before the window is hidden, so that a close reported while hiding finds the dialog
  // already left and Dismiss does nothing.
  shown_ = false;
  Deactivate();
  if (view_) view_->HideWindow();
}

// Runs once for the life of the model; later showings start from the controls as they stand and
// from what Activate sets.
void FileFormatModel::Load() {
  Settings& s = App().settings;
  // The options start as the settings stand, before any handler runs.
  const int primary = Code(s.gPrimaryDataType), secondary = Code(s.gSecondaryDataType);
  if (s.gPrimaryDataType >= PrimaryDataType::kDirections &&
      s.gPrimaryDataType <= PrimaryDataType::kLines) {
    optPrimary_[static_cast<std::size_t>(primary)].value = true;
    optPrimary_[static_cast<std::size_t>(primary + 3)].value = true;
  }
  if (s.gSecondaryDataType >= SecondaryDataType::kNone &&
      s.gSecondaryDataType <= SecondaryDataType::kTrend)
    optSecondary_[static_cast<std::size_t>(secondary)].value = true;

  ShowConventionsAndAppended();
  // Only the option's caption gets the capital; SetSecondaryCombos labels the column with the
  // setting as spelled. An empty name has no first letter to change.
  std::string pitch = s.PitchName;
  if (!pitch.empty())
    pitch[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(pitch[0])));
  optSecondary_[1].caption = "Line " + pitch + " in Primary Plane";

  cboDelim_.list = kDelimiterList;
  // The lists come before the texts, so that SetComboText can find the entry. A delimiter such as
  // "|" that is no entry shows as plain text with index -1.
  SetComboText(Cbo::Delim, 0, BoxTextOfDelimiter(s.gFileDelimiter));
  cboSeparator_[0].list = kSeparatorList;
  cboSeparator_[1].list = kSeparatorList;
  SetComboText(Cbo::Separator, 0, s.PlaneSeparator);
  SetComboText(Cbo::Separator, 1, s.LineSeparator);
}

void FileFormatModel::Activate() {
  if (skipActivate_) {
    skipActivate_ = false;
    return;
  }
  AppState& app = App();
  DataFormatState& f = app.format;
  Settings& s = app.settings;
  PlotRecord* record = app.plots.CurrentRecord();
  useSavedColumns_ = f.gUseSavedColumns;
  // Kept for PutBackAfterCancel, because laying out the columns can change the types in the
  // settings during the showing.
  shownPrimary_ = s.gPrimaryDataType;
  shownSecondary_ = s.gSecondaryDataType;
  // No choice made yet: 0, -1 and the empty entries make PreviewWidthChanged use the settings.
  chosenPrimary_ = 0;
  chosenSecondary_ = -1;
  chosenAppended_ = {};
  // Saving is asked for anew at each showing. Boxes 4 to 6 follow the use of saved columns
  // instead, in InitialiseOptButtons.
  for (int i = 0; i <= 3; ++i) SetCheck(Chk::SaveSettings, i, false);
  // Cleared at every activation, not only when OK stores the symbols: symbols
  // chosen in a showing that was cancelled are not stored by a later OK.
  symbolsChanged_ = false;

  const int16_t mode = f.gFormatDialogMode;
  // Modes below the first settings mode open all four pages; the others open the pages that
  // PagesOfSettingsMode names, and the mode is replaced by the first of them.
  if (mode < kFirstSettingsMode) {
    pageOpen_ = {true, true, true, true};
    hook::ShowInfoLine(
        "Change data Format and convention settings before selecting a plot type button");
    // The new data become the next overlay when the plot has some already.
    const int16_t overlays = OverlayCount(record);
    // Two adjacent slots are edited. With 2 overlays and a type still to choose the base is 3, so
    // slots 3 and 4 are shown; otherwise the base is 0.
    symbolSlotBase_ =
        (overlays > 0 && f.gTypeToChoose) ? static_cast<int16_t>(overlays + 1) : int16_t{0};
    // Both the base and the slot after it must exist. In a table of 51 rows a base of 49 still
    // fits, while 50 would reach row 51 and falls back to 0.
    if (symbolSlotBase_ + 1 >= static_cast<int>(s.SymbolArray.size1())) symbolSlotBase_ = 0;
    symbolBack_ = static_cast<Rgb>(s.PaletteColour(s.SymbolArray(17, 0)));
    symbolFore_ = static_cast<Rgb>(s.PaletteColour(s.SymbolArray(17, 1)));
    for (int k = 0; k <= 1; ++k)
      for (int c = 0; c <= 2; ++c) dialogSymbols_(k, c) = s.SymbolArray(symbolSlotBase_ + k, c);
    if (mode < 0 || mode >= kPageCount) f.gFormatDialogMode = kPlotAsPage;
    // The twins on the "Plot as:-" page show the same primary type; settings-only
    // showings (that page closed) may have changed it alone.
    if (const int primary = PrimaryType(); primary > 0)
      for (int i = 4; i <= 6; ++i)
        optPrimary_[static_cast<std::size_t>(i)].value = i == primary + 3;
  } else {
    const SettingsPages pages = PagesOfSettingsMode(mode);
    pageOpen_ = pages.open;
    f.gFormatDialogMode = pages.first;
  }

  f.gDialogCancelled = false;
  conventionsChanged_ = false;
  // If the page left by the last showing is now closed, the page is set directly, and the call
  // below then finds nothing to change.
  if (!PageOpen(currentPage_)) currentPage_ = f.gFormatDialogMode;
  SetCurrentPage(f.gFormatDialogMode);

  activeColumnBox_ = -1;
  // The grid is filled first, because InitialiseOptButtons decides by its column count which
  // options remain possible.
  SetDataGrid();
  InitialiseOptButtons();

  // What follows needs the current plot, for its appended names and its column map.
  if (!record) return;

  LoadColumnCombos();
  // With the "Plot as" page closed, LoadColumnCombos shows the current map and not the saved
  // columns, so they are applied here.
  if (useSavedColumns_) LoadSavedSettings();

  // Read only now, because fitting the columns may have set the type in the settings to kNone.
  const int secondary = Code(s.gSecondaryDataType);
  if (s.gSecondaryDataType >= SecondaryDataType::kNone &&
      s.gSecondaryDataType <= SecondaryDataType::kTrend) {
    // SelectOption does nothing for an option already set, so its handler's work is called
    // directly to bring boxes and captions in line.
    if (Selected(Opt::Secondary, secondary))
      SetSecondaryCombos(secondary);
    else
      SelectOption(Opt::Secondary, secondary);
  }
  SetCheck(Chk::SecondaryData, 0, false);
  plotSecondary_ = false;

  SetComboText(Cbo::AppName, 0, record->AppNumName);
  SetComboText(Cbo::AppName, 1, record->AppNonNumName);

  // Written after the setters above, whose handlers also change this caption.
  if (chkAppended_[6].value || chkAppended_[8].value || chkAppended_[9].value)
    lblOtherData_[1].caption =
        record->AppNumName == "primarydatafrequency" ? "Appended data frequency" : "Appended data";
  else
    lblOtherData_[1].caption = "No Appended data";
  CheckMisMatch();
}

// Ends what belongs to one showing: the next one lays its columns out afresh, and a pending choice
// of type does not carry over.
void FileFormatModel::Deactivate() {
  if (skipActivate_) return;
  UnhighlightActiveBox();
  App().format.gTypeToChoose = false;
  columnsSetUp_ = false;
  primaryClicked_ = false;
}

void FileFormatModel::OnPageChange() {
  App().format.gFormatDialogMode = static_cast<int16_t>(currentPage_);
  if (currentPage_ == kPlotAsPage) CheckMisMatch();
}

void FileFormatModel::CancelAction() {
  DataFormatState& f = App().format;
  // Asks only when data wait for a type and the page that offers the types is open but not shown.
  // Yes keeps the dialog open on that page; No goes on with the cancel.
  if (currentPage_ != kPlotAsPage && f.gTypeToChoose && PageOpen(kPlotAsPage)) {
    const std::string text =
        "You have not yet selected the type of data to be plotted.\r\n"
        "If you Cancel now no data will be plotted.\r\n"
        "Do you want to plot this data?";
    if (Ask("", text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) {
      SetCurrentPage(kPlotAsPage);
      return;
    }
  }
  f.gDialogCancelled = true;
  Hide();
  PutBackAfterCancel();
}

void FileFormatModel::OkAction() {
  DataFormatState& f = App().format;
  // The columns are checked before anything else is written. When they are refused the dialog
  // stays open, and neither the conventions nor the saved groups are touched.
  if (PageOpen(kDataFormatsPage)) {
    SetGlobalSettings();
    if (columnsRejected_) return;
  }
  if (PageOpen(kConventionsPage) && conventionsChanged_) SetConventions();
  if (chkSaveSettings_[0].value) hook::SaveSettings(0);
  if (chkSaveSettings_[3].value) hook::SaveSettings(3);
  // With a type still to choose, OK on another page only turns to the "Plot as" page, and the
  // showing goes on until a type is pressed or it is cancelled. The settings are stored by then.
  if (currentPage_ != kPlotAsPage && PageOpen(kPlotAsPage) && f.gTypeToChoose) {
    SetCurrentPage(kPlotAsPage);
    return;
  }
  f.gDialogCancelled = false;
  Hide();
  hook::SetToolbarButtons();
  hook::SetPlotMenus();
}

// ---------------------------------------------------------------- what OK stores

void FileFormatModel::SetConventions() {
  Settings& s = App().settings;
  int16_t plane = 0;
  for (int i = 1; i <= 6 && plane == 0; ++i)
    if (Selected(Opt::PlaneConv, i)) plane = static_cast<int16_t>(i);
  if (plane == 0) {
    // None selected: the plane convention stays as it is.
    int16_t trendFirst = 0, quadrant = 0;
    DecodeConvention(s.Conventions, plane, trendFirst, quadrant);
  }
  s.Conventions = EncodeConventions(plane, Selected(Opt::LineConv, 1), Selected(Opt::DirnConv, 1));
  s.PlaneSeparator = cboSeparator_[0].text;
  s.LineSeparator = cboSeparator_[1].text;
}

void FileFormatModel::SetGlobalSettings() {
  DataFormatState& f = App().format;
  Settings& s = App().settings;
  // Must come first: it checks the columns, and after a refusal none of the settings below are
  // changed.
  StoreColumns();
  if (columnsRejected_) return;

  PlotRecord* record = App().plots.CurrentRecord();
  f.gTableHeadings = firstRowHeadings_;
  // Joined with the delimiter as the settings hold it, before it is written again from the box
  // further down.
  headerString_ =
      (record && firstRowHeadings_) ? JoinGridRow(Preview(), s.gFileDelimiter) : std::string();
  // Without a selection the setting stays as it is: PrimaryType then gives 0 and SecondaryType -1.
  if (int primary = PrimaryType(); primary > 0)
    s.gPrimaryDataType = static_cast<PrimaryDataType>(primary);
  if (int secondary = SecondaryType(); secondary >= 0)
    s.gSecondaryDataType = static_cast<SecondaryDataType>(secondary);
  s.gFileLineAppended = chkAppended_[6].value;
  // An empty name becomes "Value", so that the appended number has a name. Unticking clears the
  // flag and leaves the last name in place.
  if (chkAppended_[8].value) {
    s.gFileNumericAppended = true;
    s.gFileAppNumName = cboAppName_[0].text.empty() ? "Value" : cboAppName_[0].text;
  } else {
    s.gFileNumericAppended = false;
  }
  // Comes after the name is stored above, because this fixed word must replace it: Activate
  // compares the plot's name with it to word the caption.
  if (chkFreqIsAppended_.value) s.gFileAppNumName = "primarydatafrequency";
  if (chkAppended_[9].value) {
    s.gFileNonNumericAppended = true;
    s.gFileAppNonNumName = cboAppName_[1].text;
  } else {
    s.gFileNonNumericAppended = false;
    if (s.gFileAppNonNumName.empty()) s.gFileAppNonNumName = "Type";
  }
  s.gFileDelimiter = DelimiterFromBoxText(cboDelim_.text);
  f.gUseSavedColumns = chkSaveSettings_[4].value;
  if (symbolsChanged_) {
    // Back into the slots the pictures were read from at activation, not the
    // slots the overlay count and gTypeToChoose name now: an accepted column
    // clash clears gTypeToChoose before OK, and the user chose symbols for the
    // data set the pictures showed.
    for (int k = 0; k <= 1; ++k)
      for (int c = 0; c <= 2; ++c) s.SymbolArray(symbolSlotBase_ + k, c) = dialogSymbols_(k, c);
  }
  if (record) record->GroupedData = TruthFlag(chkFreqIsAppended_.value);
  if (chkSaveSettings_[1].value) hook::SaveSettings(1);
}

// ---------------------------------------------------------------- column boxes

void FileFormatModel::CheckCombos() {
  // Runs the set-up again for types that have not changed, because captions and sense boxes also
  // depend on the plane convention.
  SetPrimaryCombos(PrimaryType());
  SetSecondaryCombos(SecondaryType());
}

// Shows the first three column boxes as the type needs them: box 0 for dip or plunge, box 1 for
// the azimuth, box 2 for the sense. Type 0, no selection, matches no branch and leaves them as
// they are.
void FileFormatModel::SetPrimaryCombos(int type) {
  auto setSecondaryEnabled = [this](bool enabled) {
    // Options 1, 2 and 5 describe a line lying in the primary plane, so they can be chosen only
    // with planes.
    for (int i : {1, 2, 5}) optSecondary_[static_cast<std::size_t>(i)].enabled = enabled;
  };
  ComboControl& box0 = cboColumns_[0];
  ComboControl& box2 = cboColumns_[2];
  LabelControl& label0 = lblColumns_[0];
  LabelControl& label2 = lblColumns_[2];
  // The twins on the "Plot as:-" page are the types + 3.
  if (type == Code(PrimaryDataType::kDirections) ||
      type == Code(PrimaryDataType::kDirections) + 3) {
    lblColumns_[1].caption = "direction";
    box0.enabled = label0.enabled = false;
    box0.visible = label0.visible = false;
    box2.visible = label2.visible = false;
    setSecondaryEnabled(false);
  } else if (type == Code(PrimaryDataType::kPlanes) || type == Code(PrimaryDataType::kPlanes) + 3) {
    box0.visible = label0.visible = true;
    box0.enabled = label0.enabled = true;
    label0.caption = "dip";
    lblColumns_[1].caption = PlaneAzimuthCaption(PlaneConvention());
    box2.visible = label2.visible = HasSense(PlaneConvention());
    setSecondaryEnabled(true);
  } else if (type == Code(PrimaryDataType::kLines) || type == Code(PrimaryDataType::kLines) + 3) {
    lblColumns_[1].caption = "direction";
    box0.visible = label0.visible = true;
    box0.enabled = label0.enabled = true;
    label0.caption = "plunge";
    box2.visible = label2.visible = false;
    setSecondaryEnabled(false);
  }
}

// Sets boxes 3 to 5 from the type's row of kSecondaryBoxes. The range check stands before the
// lookup because SecondaryType may give -1.
void FileFormatModel::SetSecondaryCombos(int type) {
  const bool some = type != Code(SecondaryDataType::kNone);
  for (int i = 3; i <= 5; ++i) cboColumns_[static_cast<std::size_t>(i)].enabled = some;
  chkSecondaryData_.visible = some;
  lblOtherData_[0].colour = some ? kTeal : kGrey;
  if (type < Code(SecondaryDataType::kNone) || type > Code(SecondaryDataType::kTrend)) return;

  const SecondaryBoxes& boxes = kSecondaryBoxes[type];
  auto show = [this](int box, Show how) {
    if (how == Show::Unchanged) return;
    // A secondary plane shows its sense box only under a convention that has a sense.
    const bool visible =
        how == Show::Shown || (how == Show::WithSense && HasSense(PlaneConvention()));
    cboColumns_[static_cast<std::size_t>(box)].visible = visible;
    lblColumns_[static_cast<std::size_t>(box)].visible = visible;
  };
  show(3, boxes.box3);
  if (boxes.label3) lblColumns_[3].caption = boxes.label3;
  switch (boxes.label4) {
    case AzimuthLabel::Unchanged:
      break;
    case AzimuthLabel::PitchName:
      lblColumns_[4].caption = App().settings.PitchName;
      break;
    case AzimuthLabel::Hade:
      lblColumns_[4].caption = "hade";
      break;
    case AzimuthLabel::Direction:
      lblColumns_[4].caption = "direction";
      break;
    case AzimuthLabel::DirectionOrStrike:
      lblColumns_[4].caption = PlaneAzimuthCaption(PlaneConvention());
      break;
    case AzimuthLabel::Trend:
      lblColumns_[4].caption = "trend";
      break;
  }
  show(5, boxes.box5);
  lblOtherData_[0].caption = boxes.summary;
}

void FileFormatModel::SetInitialColumns() {
  // Without a preview there is no column count to lay out against, so the boxes keep what they
  // hold.
  if (!previewShown_) return;
  ColumnLayout layout;
  layout.primaryType = PrimaryType();
  layout.secondaryType = SecondaryType();
  layout.planeConvention = PlaneConvention();
  layout.plungeFirst = Selected(Opt::LineConv, 0);
  layout.line = chkAppended_[6].value;
  layout.number = chkAppended_[8].value;
  layout.text = chkAppended_[9].value;
  const int32_t columns = PreviewColumns();
  // Visibility goes into the fit, so SetPrimaryCombos and SetSecondaryCombos must have run for the
  // current types. The result is used as list positions, which equal column numbers because each
  // list starts with "0"; 0 means the box reads no column.
  std::array<bool, 10> shown{};
  for (std::size_t j = 0; j < shown.size(); ++j) shown[j] = cboColumns_[j].visible;
  const std::array<int32_t, 10> entries =
      FitColumnsToPreview(DefaultColumns(layout, columns), shown, columns);
  for (int j = 0; j <= 9; ++j) SetComboIndex(Cbo::Columns, j, entries[static_cast<std::size_t>(j)]);
  // Run once all ten boxes are set, since both checks read several boxes together.
  CheckColumnValidity();
  CheckMisMatch();
}

// Goes through the visible boxes in order, counting those with a saved column, until as many are
// used as the preview has columns; the boxes from there on are emptied. With a one-column preview
// and saved columns 1 and 2 in boxes 0 and 1, box 0 uses up the count, the walk stops at box 1,
// and the data become directions read from column 1.
void FileFormatModel::LoadSavedSettings() {
  Settings& s = App().settings;
  auto saved = [&s](int i) { return s.gFileColumnSettings[static_cast<std::size_t>(i)]; };
  auto savedNumber = [&saved](int i) { return saved(i).number().value_or(0); };
  const int32_t columns = PreviewColumns();

  int32_t used = 0;
  int stoppedAt = -1;
  for (int i = 0; i <= 9; ++i) {
    ComboControl& box = cboColumns_[static_cast<std::size_t>(i)];
    if (!box.visible) continue;
    if (used == columns) {
      stoppedAt = i;
      break;
    }
    const int32_t entry = FindEntry(box.list, saved(i).text());
    // A saved column beyond the preview is not in the list, and the box then reads nothing.
    SetComboIndex(Cbo::Columns, i, entry >= 0 ? entry : 0);
    const double value = savedNumber(i);
    if (value > 0) ++used;
    // Box 4 decides about secondary data as a whole: without a saved column there the type is
    // none, otherwise the type in the settings is taken.
    if (i == 4) {
      if (value == 0)
        SelectOption(Opt::Secondary, Code(SecondaryDataType::kNone));
      else
        SelectOption(Opt::Secondary, Code(s.gSecondaryDataType));
    }
    if (i == 6 || i == 8 || i == 9) {
      SetCheck(Chk::Appended, i, value != 0);
      // A line takes boxes 6 and 7 together, so a missing saved column for box 7 drops it.
      if (i == 6 && savedNumber(7) == 0) SetCheck(Chk::Appended, 6, false);
    }
  }
  if (stoppedAt >= 0) {
    for (int j = stoppedAt; j <= 9; ++j) {
      SetComboIndex(Cbo::Columns, j, 0);
      // All primary types need box 1. If the columns ran out before it, only a direction can be
      // read, and it takes column 1.
      if (j == 1) {
        SelectOption(Opt::Primary, Code(PrimaryDataType::kDirections));
        SetComboIndex(Cbo::Columns, 0, 0);
        SetComboIndex(Cbo::Columns, 1, 1);
      } else if (j == 4) {
        s.gSecondaryDataType = SecondaryDataType::kNone;
      } else if (j == 6 || j == 8 || j == 9) {
        SetCheck(Chk::Appended, j, false);
      }
    }
  }
  // Several columns with a saved secondary orientation do not fit plain directions, so the type
  // goes back to planes or lines as the settings say, or to planes if they name neither.
  if (Selected(Opt::Primary, Code(PrimaryDataType::kDirections)) && used > 1 && savedNumber(4) > 0)
    SelectOption(Opt::Primary, Code(s.gPrimaryDataType > PrimaryDataType::kDirections &&
                                            s.gPrimaryDataType <= PrimaryDataType::kLines
                                        ? s.gPrimaryDataType
                                        : PrimaryDataType::kPlanes));
  CheckMisMatch();
}

// Applies what "0" in a box means. Without an azimuth column the data become directions from
// column 1. Without a column in box 4 the secondary type is cleared in the settings but not in the
// option, which Activate and PreviewWidthChanged bring in line afterwards.
void FileFormatModel::CheckColumnValidity() {
  if (cboColumns_[1].text == "0") {
    SelectOption(Opt::Primary, Code(PrimaryDataType::kDirections));
    SetComboIndex(Cbo::Columns, 0, 0);
    SetComboIndex(Cbo::Columns, 1, 1);
  }
  if (cboColumns_[4].text == "0") App().settings.gSecondaryDataType = SecondaryDataType::kNone;
  for (int i : {6, 8, 9})
    if (cboColumns_[static_cast<std::size_t>(i)].text == "0") SetCheck(Chk::Appended, i, false);
}

void FileFormatModel::CheckMisMatch() {
  // List positions are passed, which equal column numbers, with -1 for text that is no entry.
  lblDataMismatch_.visible =
      ShowsMismatch(App().format.gTypeToChoose, PrimaryType(), PlaneConvention(),
                    cboColumns_[0].index, cboColumns_[1].index, cboColumns_[2].index);
}

void FileFormatModel::StoreColumns() {
  DataFormatState& f = App().format;
  Settings& s = App().settings;
  // Set first, so that each early return below counts as a refusal; only the end of the method
  // clears it. No column is stored until the clash check has passed.
  columnsRejected_ = true;
  std::array<int16_t, 10> v{};
  for (int i = 0; i <= 9; ++i) {
    const ComboControl& box = cboColumns_[static_cast<std::size_t>(i)];
    // Boxes 2 to 5 can be hidden while still enabled, for instance the sense box, so they must
    // also be visible to count. A box that is not read gives 0.
    const bool read = (i >= 2 && i <= 5) ? (box.visible && box.enabled) : box.enabled;
    v[static_cast<std::size_t>(i)] = read ? ColumnNumber(box.text) : int16_t{0};
  }

  if (PageOpen(kPlotAsPage)) {
    // Compares each pair of boxes once, with the partner taken from 9 downwards, and skips 0
    // because several boxes may read nothing. Columns 2, 2, 0, 0 clash at boxes 0 and 1 only.
    for (int i = 0; i <= 8; ++i) {
      const int16_t vi = v[static_cast<std::size_t>(i)];
      if (vi == 0) continue;
      for (int j = 9; j >= i + 1; --j) {
        if (v[static_cast<std::size_t>(j)] != vi) continue;
        // The page of the higher-numbered box is shown first, so that the question and the focus
        // concern a box the user can see.
        SetCurrentPage(PageOfColumnBox(j));
        const ColumnClash clash = ClassifyClash(i, j);
        // This clash cannot be accepted. The others can, and going on then drops the pending
        // choice of type, so OkAction closes the dialog instead of turning to the "Plot as" page.
        if (clash == ColumnClash::SameOrientation) {
          Ask(kVersionTitle, ClashMessage(clash, vi), MsgIcon::Exclamation, MsgButtons::Ok);
          UnhighlightActiveBox();
          FocusColumnBox(j);
          return;
        }
        if (Ask(kVersionTitle, ClashMessage(clash, vi), MsgIcon::Question, MsgButtons::OkCancel) !=
            MsgAnswer::Ok) {
          FocusColumnBox(j);
          return;
        }
        f.gTypeToChoose = false;
      }
    }
  }

  // MapInfo tables keep a column map of their own, so storing their columns does not overwrite the
  // map of other sources.
  std::array<Tagged, 10>& target = IsMapInfoSource(f.gDataSource) ? f.gMIColumns : f.gColumnMap;
  for (std::size_t i = 0; i < 10; ++i) target[i] = Tagged(v[i]);
  // The group itself is written by SetGlobalSettings, once the secondary type
  // and the appended flags it holds beside the columns are final.
  if (chkSaveSettings_[1].value)
    for (std::size_t i = 0; i < 10; ++i) s.gFileColumnSettings[i] = Tagged(double(v[i]));
  columnsRejected_ = false;
}

void FileFormatModel::CheckAppendedColumns(int index) {
  // Only a box that reads nothing yet gets a proposal.
  if (cboColumns_[static_cast<std::size_t>(index)].text != "0") return;
  // The search runs from box 9 down, so the proposal starts from the highest-numbered enabled box
  // in use, not from the largest column number. With boxes 0 and 1 at 2 and 1 and no others in
  // use, last is 1.
  int32_t last = 0;
  for (int j = 9; j >= 0; --j) {
    const ComboControl& box = cboColumns_[static_cast<std::size_t>(j)];
    if (box.enabled && j != index && box.text != "0") {
      last = ColumnNumber(box.text);
      break;
    }
  }
  // A position beyond the list is refused by SetComboIndex, which leaves the box at "0".
  SetComboIndex(Cbo::Columns, index, ProposedAppendedColumn(last, PreviewColumns(), index));
}

void FileFormatModel::InitialiseOptButtons() {
  if (!previewShown_) return;
  SetCheck(Chk::SaveSettings, 4, useSavedColumns_);
  // An appended line needs two columns, boxes 6 and 7, beside the primary direction, so it takes a
  // preview of three or more. Two columns still allow an appended number or text, and one allows
  // neither.
  const int32_t columns = PreviewColumns();
  if (columns < 3) {
    SelectOption(Opt::Secondary, Code(SecondaryDataType::kNone));
    SetCheck(Chk::Appended, 6, false);
    chkAppended_[6].enabled = false;
    lblAppended_[0].enabled = false;
  }
  if (columns == 1) {
    // Unticking comes before disabling, because OnFreqClick enables check 8 again on its way; the
    // other order would leave it enabled.
    SetCheck(Chk::FreqIsAppended, 0, false);
    SetCheck(Chk::Appended, 8, false);
    SetCheck(Chk::Appended, 9, false);
    chkAppended_[8].enabled = chkAppended_[9].enabled = false;
    chkFreqIsAppended_.enabled = false;
    lblAppended_[3].enabled = false;
  }
  // Gives back what a narrower preview disabled; the ticks themselves are restored by
  // PreviewWidthChanged.
  if (columns >= 3) {
    chkAppended_[6].enabled = true;
    lblAppended_[0].enabled = true;
  }
  if (columns >= 2) {
    chkAppended_[8].enabled = chkAppended_[9].enabled = true;
    chkFreqIsAppended_.enabled = true;
    lblAppended_[3].enabled = true;
  }
}

void FileFormatModel::HighlightColumnBox(int box) {
  UnhighlightActiveBox();
  ComboControl& now = cboColumns_[static_cast<std::size_t>(box)];
  now.back = kDarkRed;
  now.fore = kYellow;
  activeColumnBox_ = static_cast<int16_t>(box);
}

// Only the colours go back. The box stays the active one, so a click on the preview can still fill
// it.
void FileFormatModel::UnhighlightActiveBox() {
  if (activeColumnBox_ < 0 || activeColumnBox_ > 9) return;
  ComboControl& before = cboColumns_[static_cast<std::size_t>(activeColumnBox_)];
  before.back.reset();
  before.fore = kDarkRed;
}

// The model does not move the focus itself; it leaves a request for TakeFocusRequest to hand over.
void FileFormatModel::FocusColumnBox(int box) {
  HighlightColumnBox(box);
  focusRequest_ = box;
}

// ---------------------------------------------------------------- delimiter and preview

void FileFormatModel::DelimiterChanged() {
  // Read before the grid is refilled, to tell whether the number of columns changes: the same
  // number keeps the chosen columns, another one sets everything up again.
  const int32_t before = PreviewColumns();
  // Without a preview the setting is left for OK to write.
  if (!previewShown_) return;
  App().settings.gFileDelimiter = DelimiterFromBoxText(cboDelim_.text);
  SetDataGrid();
  if (PreviewColumns() == before)
    ResetColumnCombos();
  else
    PreviewWidthChanged();
}

void FileFormatModel::PreviewWidthChanged() {
  // Everything that depends on the columns is set as a showing with this
  // preview sets it: what a narrower preview forced (directions, no secondary
  // or appended data) goes back to the user's choice, else the settings'.
  Settings& s = App().settings;
  // What the user clicked in this showing goes before the type the showing began with.
  const int primary = chosenPrimary_ > 0 ? chosenPrimary_ : Code(shownPrimary_);
  if (primary >= Code(PrimaryDataType::kDirections) && primary <= Code(PrimaryDataType::kLines))
    SelectOption(Opt::Primary, primary);
  const int secondary = chosenSecondary_ >= 0 ? chosenSecondary_ : Code(shownSecondary_);
  if (secondary >= Code(SecondaryDataType::kNone) && secondary <= Code(SecondaryDataType::kTrend)) {
    // The setting is restored together with the option, because LoadSavedSettings takes the
    // secondary type from it.
    s.gSecondaryDataType = static_cast<SecondaryDataType>(secondary);
    SelectOption(Opt::Secondary, secondary);
  }
  const std::pair<int, bool> appended[] = {
      {6, s.gFileLineAppended}, {8, s.gFileNumericAppended}, {9, s.gFileNonNumericAppended}};
  for (const auto& [box, setting] : appended)
    SetCheck(Chk::Appended, box, chosenAppended_[static_cast<std::size_t>(box)].value_or(setting));
  // Now that the choices are back, this takes away those for which the new preview has too few
  // columns.
  InitialiseOptButtons();
  // Makes LoadColumnCombos lay the columns out anew instead of showing the plot's stored map.
  columnsSetUp_ = false;
  LoadColumnCombos();
  // A secondary data set without columns left is none, as at a showing.
  const int left = Code(s.gSecondaryDataType);
  if (left >= Code(SecondaryDataType::kNone) && left <= Code(SecondaryDataType::kTrend))
    SelectOption(Opt::Secondary, left);
}

void FileFormatModel::SetDataGrid() {
  const DataFormatState& f = App().format;
  // Cleared first: ticking the headings box below runs DelimiterChanged, which then returns
  // instead of filling the grid again.
  previewShown_ = false;
  if (IsMapInfoSource(f.gDataSource)) {
    const std::string table = f.gDataSource.substr(std::string(kMapInfoSourcePrefix).size());
    chkTableHeadings_.visible = true;
    SetCheck(Chk::TableHeadings, 0, true);
    bool endOfTable = false;
    if (hook::LoadMITableColumns(Preview(), table, endOfTable, 10)) previewShown_ = true;
    return;
  }
  // With previewShown_ left false, the column layout and the option limits are not worked out for
  // such a source.
  if (!IsPreviewSource(f.gDataSource)) {
    chkTableHeadings_.visible = false;
    return;
  }
  chkTableHeadings_.visible = true;
  chkTableHeadings_.enabled = true;
  const PreviewFill fill = FillFormatPreviewGrid(
      Preview(), f.gDataSource, App().settings.gFileDelimiter, firstRowHeadings_, 12, false);
  // A file that cannot be opened shows no preview rather than an older one.
  previewShown_ = fill != PreviewFill::NotOpened;
}

void FileFormatModel::ResetColumnCombos() {
  if (IsPreviewSource(App().format.gDataSource)) {
    // Lists hold 0 to the column count, so their length must be columns + 1. Each pass adds or
    // removes one entry per box: lists of 3 entries over a preview of 4 columns gain "3" and then
    // "4".
    const int32_t columns = PreviewColumns();
    int32_t length = static_cast<int32_t>(cboColumns_[1].list.size());
    while (length != columns + 1) {
      for (ComboControl& box : cboColumns_) {
        if (length > columns + 1) {
          if (box.list.empty()) continue;
          // The box loses its position with its entry but keeps the text, so that a list growing
          // again can find it.
          if (box.index == static_cast<int32_t>(box.list.size()) - 1) box.index = -1;
          box.list.pop_back();
        } else {
          box.list.push_back(IntText(length));
          if (box.index < 0) box.index = FindEntry(box.list, box.text);
        }
      }
      length = static_cast<int32_t>(cboColumns_[1].list.size());
    }
  }
  // Planes and lines need boxes 0 and 1. With at least two columns, an empty box 0 takes column 1,
  // or 2 if box 1 already reads 1; an empty box 1 prefers 2 in the same way.
  if (cboColumns_[1].list.size() >= 3 &&
      !Selected(Opt::Primary, Code(PrimaryDataType::kDirections)) &&
      (cboColumns_[0].index == 0 || cboColumns_[1].index == 0)) {
    if (cboColumns_[0].index == 0)
      SetComboIndex(Cbo::Columns, 0, cboColumns_[1].index == 1 ? 2 : 1);
    if (cboColumns_[1].index == 0)
      SetComboIndex(Cbo::Columns, 1, cboColumns_[0].index == 2 ? 1 : 2);
  }
}

void FileFormatModel::LoadColumnCombos() {
  DataFormatState& f = App().format;
  if (!IsPreviewSource(f.gDataSource)) return;
  // A settings-only showing keeps the lists as they are and shows the current map in them; a
  // column that is not listed shows as 0.
  if (!PageOpen(kPlotAsPage)) {
    const std::array<Tagged, 10>& map =
        IsMapInfoSource(f.gDataSource) ? f.gMIColumns : f.gColumnMap;
    for (int i = 0; i <= 9; ++i) {
      const int32_t entry = FindEntry(cboColumns_[static_cast<std::size_t>(i)].list,
                                      map[static_cast<std::size_t>(i)].text());
      SetComboIndex(Cbo::Columns, i, entry >= 0 ? entry : 0);
    }
    return;
  }
  const int32_t columns = PreviewColumns();
  for (ComboControl& box : cboColumns_) {
    box.list.clear();
    box.text.clear();
    box.index = -1;
    for (int32_t k = 0; k <= columns; ++k) box.list.push_back(IntText(k));
  }
  // The first time in a showing the columns are laid out; later calls show the map stored with the
  // plot.
  if (!columnsSetUp_) {
    if (useSavedColumns_)
      LoadSavedSettings();
    else
      SetInitialColumns();
    columnsSetUp_ = true;
  } else if (PlotRecord* record = App().plots.CurrentRecord()) {
    for (int i = 0; i <= 9; ++i) {
      const int32_t entry = FindEntry(cboColumns_[static_cast<std::size_t>(i)].list,
                                      record->ColumnMap[static_cast<std::size_t>(i)].text());
      SetComboIndex(Cbo::Columns, i, entry >= 0 ? entry : 0);
    }
  }
}

// ---------------------------------------------------------------- handlers

void FileFormatModel::OnOptionClick(Opt group, int index) {
  switch (group) {
    case Opt::Primary:
      OnPrimaryClick(index);
      break;
    case Opt::Secondary:
      SetSecondaryCombos(index);
      break;
    case Opt::PlaneConv:
    case Opt::LineConv:
      // Captions and visibility come first and the layout second, because SetInitialColumns reads
      // which boxes are visible.
      CheckCombos();
      SetInitialColumns();
      conventionsChanged_ = true;
      break;
    case Opt::DirnConv:
      conventionsChanged_ = true;
      break;
  }
}

void FileFormatModel::OnPrimaryClick(int index) {
  // An echo is a selection of the twin of the last one; the boxes are set up already, so only the
  // record of the click changes.
  const int last = lastPrimaryClick_;
  const bool echo = (last < 4 && index == last + 3) || (last >= 4 && index == last - 3);
  if (!echo) {
    SetPrimaryCombos(index);
    // Directions reset the columns only as the first primary selection of a showing; later ones
    // keep the columns that are set.
    if (previewShown_ &&
        (index == Code(PrimaryDataType::kDirections) ||
         index == Code(PrimaryDataType::kDirections) + 3) &&
        !primaryClicked_) {
      SetComboIndex(Cbo::Columns, 0, 0);
      SetComboIndex(Cbo::Columns, 1, 1);
      for (int i = 2; i <= 5; ++i) SetComboIndex(Cbo::Columns, i, 0);
    }
    if (PageOpen(kPlotAsPage)) {
      // If the last click was 1, selecting 2 selects 5 here and runs this method again. As
      // lastPrimaryClick_ is still 1, no echo is seen, but that inner call finds 2 already set in
      // SelectOption, which ends the recursion.
      SelectOption(Opt::Primary, index < 4 ? index + 3 : index - 3);
      CheckMisMatch();
    }
  }
  lastPrimaryClick_ = index;
  primaryClicked_ = true;
}

void FileFormatModel::OnCheckClick(Chk group, int index) {
  switch (group) {
    case Chk::TableHeadings:
      firstRowHeadings_ = chkTableHeadings_.value;
      // Headings change how the first row is shown, so the grid is read again under the same
      // delimiter.
      DelimiterChanged();
      break;
    case Chk::Appended:
      OnAppendedClick(index);
      break;
    case Chk::FreqIsAppended:
      OnFreqClick();
      break;
    case Chk::SaveSettings:
      OnSaveBoxClick(index);
      break;
    // Needs no handler: PressDataType reads the box when a type is pressed.
    case Chk::SecondaryData:
      break;
  }
}

void FileFormatModel::OnAppendedClick(int i) {
  const std::size_t ii = static_cast<std::size_t>(i);
  if (chkAppended_[ii].value) {
    cboColumns_[ii].enabled = true;
    // Name boxes 0 and 1 belong to checks 8 and 9, hence the offset of 8. A number that is a
    // frequency has a fixed name, so its name box is not enabled.
    if (i == 9 || (i == 8 && !chkFreqIsAppended_.value)) {
      cboAppName_[ii - 8].enabled = true;
      lblOtherData_[1].caption = "Appended data";
      lblOtherData_[1].colour = kTeal;
    }
  } else {
    cboColumns_[ii].enabled = false;
    if (i > 7) cboAppName_[ii - 8].enabled = false;
    if (!chkAppended_[6].value && !chkAppended_[8].value && !chkAppended_[9].value) {
      lblOtherData_[1].caption = "No Appended data";
      lblOtherData_[1].colour = kGrey;
    }
  }
  if (i == 6) cboColumns_[7].enabled = chkAppended_[6].value;
  CheckAppendedColumns(i);
}

void FileFormatModel::OnFreqClick() {
  if (chkFreqIsAppended_.value) {
    // This name also makes OnComboChange tick the frequency box, which has no effect here because
    // it is ticked already.
    SetComboText(Cbo::AppName, 0, "Data frequency per sector");
    cboAppName_[0].enabled = false;
    // A frequency is itself an appended number, so check 8 is forced on and then locked until the
    // frequency box is cleared.
    SetCheck(Chk::Appended, 8, true);
    chkAppended_[8].enabled = false;
    lblOtherData_[1].caption = "Appended data frequency";
  } else {
    SetComboIndex(Cbo::AppName, 0, 0);
    SetComboText(Cbo::AppName, 0, "Value");
    cboAppName_[0].enabled = true;
    chkAppended_[8].enabled = true;
    SetCheck(Chk::Appended, 8, false);
    lblOtherData_[1].caption = "Appended data";
  }
}

void FileFormatModel::OnSaveBoxClick(int index) {
  // Boxes 1 and 2 stand for one choice and copy each other; SetCheck stops the exchange once both
  // agree.
  if (index == 1 || index == 2) {
    const bool ticked = chkSaveSettings_[static_cast<std::size_t>(index)].value;
    SetCheck(Chk::SaveSettings, index == 1 ? 2 : 1, ticked);
    return;
  }
  if (index < 4 || mirroringSaveBoxes_) return;
  const bool ticked = chkSaveSettings_[static_cast<std::size_t>(index)].value;
  // Setting the other boxes runs this handler again for them. The flag stops those calls, so the
  // columns are loaded or laid out once and not for each box.
  mirroringSaveBoxes_ = true;
  for (int k = 4; k <= 6; ++k) SetCheck(Chk::SaveSettings, k, ticked);
  mirroringSaveBoxes_ = false;
  if (ticked)
    LoadSavedSettings();
  else
    SetInitialColumns();
}

void FileFormatModel::OnComboChange(Cbo group, int index) {
  switch (group) {
    case Cbo::Columns: {
      ComboControl& box = cboColumns_[static_cast<std::size_t>(index)];
      if (!box.list.empty()) {
        // Assigned directly and not through SetComboText, which would call this handler again.
        box.text = ComboAutoComplete(box.text, box.list);
        box.index = FindEntry(box.list, box.text);
      }
      // On other pages the warning waits until OnPageChange checks it on arrival.
      if (currentPage_ == kPlotAsPage) CheckMisMatch();
      break;
    }
    case Cbo::AppName:
      if (index == 0) {
        // A number named as a wind frequency, such as "Mean wind frequency", brings the type name
        // "Mean wind speed" with it.
        if (ContainsNoCase(cboAppName_[0].text, "wind freq"))
          SetComboText(Cbo::AppName, 1, "Mean wind speed");
        if (cboAppName_[0].text == "Data frequency per sector")
          SetCheck(Chk::FreqIsAppended, 0, true);
      }
      break;
    case Cbo::Delim:
      DelimiterChanged();
      break;
    case Cbo::Separator:
      conventionsChanged_ = true;
      break;
  }
}

void FileFormatModel::OnComboClick(Cbo group, int index) {
  switch (group) {
    case Cbo::AppName:
      if (index == 0 && ContainsNoCase(cboAppName_[0].text, "wind freq"))
        lblAppended_[3].caption = "mean wind speed";
      break;
    case Cbo::Delim:
      DelimiterChanged();
      break;
    case Cbo::Separator:
      conventionsChanged_ = true;
      break;
    case Cbo::Columns:
      break;
  }
}

// ---------------------------------------------------------------- the program's dialog

FileFormatModel& FileFormat() {
  // Created on first use and kept in the program's state, so the controls hold their values from
  // one showing to the next.
  std::shared_ptr<FileFormatModel>& dialog = App().format.fileFormat;
  if (!dialog) dialog = std::make_shared<FileFormatModel>();
  return *dialog;
}

void ShowFileFormatDialog() {
  // Held for the showing, should the program's state be replaced meanwhile.
  FileFormat();
  std::shared_ptr<FileFormatModel> keep = App().format.fileFormat;
  // A dialog runner, if the platform has one, takes over the modal showing; otherwise the dialog
  // runs through its own Exec.
  if (DialogRunner* runner = Platform().dialogs)
    runner->RunModal(*keep);
  else
    keep->Exec();
}

// Copies the data kinds from the settings into the plot. The fixed name for frequencies travels
// along, and Activate later recognises it in the plot's record.
void StoreFormatKinds(const Settings& settings, PlotRecord& record) {
  record.PrimaryDataType = settings.gPrimaryDataType;
  record.SecondaryDataType = settings.gSecondaryDataType;
  record.LineAppended = TruthFlag(settings.gFileLineAppended);
  record.NumericAppended = TruthFlag(settings.gFileNumericAppended);
  record.NonNumericAppended = TruthFlag(settings.gFileNonNumericAppended);
  record.AppNumName = settings.gFileAppNumName;
  record.AppNonNumName = settings.gFileAppNonNumName;
}

}  // namespace tv
