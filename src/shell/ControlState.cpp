/*
 * Derives the state of the toolbar, menus and window captions from a plot's record. The upper
 * functions work on the objects passed to them; the lower ones fetch the current or numbered plot
 * from App(), return without effect when its record or window is absent, and report changes
 * through hook::ControlsChanged. The toolbar must be set before the plot menus, since these copy
 * its pressed buttons. Setting a button can run its click handler, so gSettingControls is raised
 * for the whole toolbar update.
 */
#include "shell/ControlState.h"

#include <algorithm>
#include <cctype>

#include "AppState.h"
#include "density/StatisticsBoxes.h"
#include "editing/Annotations.h"
#include "editing/DataWindows.h"
#include "editing/EditActions.h"
#include "geometry/Numbers.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "shell/PlotLayout.h"
#include "shell/PlotModes.h"

namespace tv {

namespace {

using G = ToolbarGroup;

// The three cases the toolbar tells apart; each has its own function for the symbol, type and
// display buttons.
enum class PlotKind { Stereo, Rose, Overlay };

// Overlays(0, 0) holds the number of overlays. It is tested first, so a plot with one or more
// overlays counts as Overlay whatever its plot type.
PlotKind KindOf(const PlotRecord& r) {
  if (r.Overlays(0, 0) > 0) return PlotKind::Overlay;
  return r.PlotType == PlotType::kRose ? PlotKind::Rose : PlotKind::Stereo;
}

bool Set(int16_t flag) { return flag != 0; }

// Lowers gSettingControls however SetToolbarButtons is left.
struct RaisedFlag {
  // The earlier value is not saved: when the scope ends the flag is down, even if it was up
  // before. Because of that, two of these must not be nested on one flag.
  explicit RaisedFlag(int16_t& f) : flag(f) { flag = kTrue16; }
  ~RaisedFlag() { flag = kFalse16; }
  int16_t& flag;
};

// Sets symbol buttons 7 to 10, the secondary-data toggle and the intersection button. It runs
// before the function for the plot's kind, which may still change the enabled state of these
// symbol buttons.
void SecondaryButtons(MainToolbar& tb, PlotKind kind, const PlotRecord& r) {
  const int16_t overlays = r.Overlays(0, 0);
  // A rose, or a plot without secondary data, has no use for these buttons. They are hidden but
  // keep their pressed state.
  if (kind == PlotKind::Rose || r.SecondaryDataType == SecondaryDataType::kNone) {
    for (int i = 7; i <= 10; ++i) tb.Button(G::Symbol, i).visible = false;
    tb.Button(G::PlotSecondary, 0).visible = false;
    tb.cmdIntersecLinButtonVisible = false;
    return;
  }
  ToggleButton& secondary = tb.Button(G::PlotSecondary, 0);
  secondary.visible = true;
  // Intersections need planes in both data sets.
  tb.cmdIntersecLinButtonVisible = r.PrimaryDataType == PrimaryDataType::kPlanes &&
                                   r.SecondaryDataType == SecondaryDataType::kPlane;
  // If this changes the button, its handler runs; the raised gSettingControls keeps that from
  // switching the data.
  tb.SetValue(G::PlotSecondary, 0, Set(r.UseSecondary));
  // With overlays on the plot the toggle still shows which data are in use, but cannot be clicked.
  secondary.enabled = kind != PlotKind::Overlay;

  if (overlays > 1) {
    for (int i = 8; i <= 10; ++i) tb.Button(G::Symbol, i).visible = false;
  } else {
    for (int i = 8; i <= 10; ++i) tb.Button(G::Symbol, i).visible = true;
    // Modes above 3 have no button: none is pressed for them.
    const int pressed = r.SlipArrowMode >= 1 && r.SlipArrowMode <= 3 ? r.SlipArrowMode + 7 : 0;
    // Modes 1 to 3 belong to buttons 8 to 10: mode 2 gives button 9. Mode 0 or 4 gives 0, and the
    // loop below then releases all three.
    if (pressed) tb.SetValue(G::Symbol, pressed, true);
    for (int i = 8; i <= 10; ++i)
      if (i != pressed) tb.SetValue(G::Symbol, i, false);
  }

  ToggleButton& overlay = tb.Button(G::Symbol, 7);
  overlay.visible = true;
  // Below 1 the secondary data are not overlaid, so the button is up and can be clicked.
  if (r.SecondaryOverlay < 1) {
    overlay.enabled = true;
    tb.SetValue(G::Symbol, 7, false);
  } else {
    tb.SetValue(G::Symbol, 7, true);
    // With three overlays, a SecondaryOverlay of 3 leaves the button enabled. A value of 2
    // disables it, as another overlay was added later.
    overlay.enabled = r.SecondaryOverlay == overlays;  // the secondary data are the last overlay
  }
}

void AnnotationButton(MainToolbar& tb, PlotFormControls* form, PlotKind kind, PlotRecord& r) {
  ToggleButton& button = tb.Button(G::Annotation, 0);
  if (kind == PlotKind::Rose) {
    button.visible = false;
    return;
  }
  // Without annotations the button is released before it is hidden, so that it does not stay
  // pressed out of sight. The menu captions are left as they were.
  if (AnnotationsOf(r).Count() < 1) {
    tb.SetValue(G::Annotation, 0, false);
    button.visible = false;
    return;
  }
  button.visible = true;
  const bool shown = Set(r.AnnotationsShown);
  // A plot may have no window controls. The captions, like the tooltip below, name what a click
  // will do: shown annotations get "Hide".
  if (form) {
    form->mnuViewAnnotations.caption = shown ? "Hide Ann&otations" : "Show Ann&otations";
    form->mnuPlotAnnotation.caption = shown ? "Remove Annotation Points" : "Plot Annotation Points";
  }
  // The handler ignores the annotation button while gSettingControls is raised, so this displays
  // the record's state without changing it.
  tb.SetValue(G::Annotation, 0, shown);
  button.tooltip = shown ? "Hide annotation points" : "Show annotation points";
}

// Classification is offered for a stereonet without overlays, and there just when numeric or
// non-numeric data have been appended to it.
void ClassificationToggle(MainToolbar& tb, PlotFormControls* form, PlotKind kind,
                          const PlotRecord& r) {
  ToggleButton& toggle = tb.Button(G::Classification, 0);
  bool enabled = false;
  if (kind == PlotKind::Stereo) {
    enabled = Set(r.NumericAppended) || Set(r.NonNumericAppended);
  } else {
    tb.SetValue(G::Classification, 0, false);  // its handler hides the dialog
  }
  toggle.enabled = enabled;
  if (form) form->mnuViewClassification.enabled = enabled;
}

// A rose has no stereonet symbols, grid density or girdle panel, so those controls are disabled or
// hidden and the three rose options, display buttons 6 to 8, come up instead.
void RoseButtons(MainToolbar& tb, const PlotRecord& r) {
  for (int i = 0; i <= 6; ++i) tb.Button(G::Symbol, i).enabled = false;
  for (int i = 1; i <= 3; ++i)
    tb.Button(G::PlotType, i).enabled = tb.Button(G::DataType, i).enabled = true;
  tb.gridDensityVisible = false;
  // Releasing the button is not enough: its handler ignores display buttons while gSettingControls
  // is raised. So the panel is hidden directly, and the record's own view option 0 stays
  // untouched.
  if (tb.Button(G::Display, 0).pressed) {
    tb.SetValue(G::Display, 0, false);
    hook::ShowGirdlePanel(false);
  }
  tb.SetValue(G::Display, 6, Set(r.ShowScaleNumbers));
  tb.SetValue(G::Display, 7, Set(r.ShowMeanArrow));
  tb.SetValue(G::Display, 8, Set(r.ShowMeanArc));
  tb.Button(G::Display, 0).enabled = false;
  for (int i = 6; i <= 8; ++i) tb.Button(G::Display, i).visible = true;
}

void StereoButtons(MainToolbar& tb, const PlotRecord& r) {
  // Buttons 0 and 2 are left out because they depend on the data type and are set just below.
  for (int i = 1; i <= 10; ++i)
    if (i != 2) tb.Button(G::Symbol, i).enabled = true;
  const bool planes = r.DataType == DataType::kPlanes;
  tb.Button(G::Symbol, 0).enabled = planes;
  tb.Button(G::Symbol, 2).enabled = planes;
  for (int i = 1; i <= 3; ++i)
    tb.Button(G::PlotType, i).enabled = tb.Button(G::DataType, i).enabled = true;
  // Stays -1 when the mode fits none of the cases; no symbol button is pressed then.
  int symbol = -1;
  const SymbolMode mode = r.SymbolMode;
  if (mode == SymbolMode::kGreatCircles) {
    symbol = kGreatCirclesOption;
  } else if (mode == SymbolMode::kPoints || mode == SymbolMode::kPolarPoints) {
    symbol = kPointsOption;
  } else if (mode >= SymbolMode::kBetaIntersections && mode <= SymbolMode::kContoursWithGrid) {
    // The codes run one ahead of the options: code 3 gives option 2 and code 7 gives option 6.
    symbol = Code(mode) - 1;  // options 2..6
  }
  if (symbol >= 0) tb.SetValue(G::Symbol, symbol, true);
  tb.Button(G::Display, 0).enabled = true;
  tb.gridDensityVisible = true;
  // These three options belong to the rose and are shown again by RoseButtons.
  for (int i = 6; i <= 8; ++i) tb.Button(G::Display, i).visible = false;
}

// Symbols 2 to 6 are closed to a plot with overlays; symbol 1 stays open, and symbol 0 depends on
// the last overlay.
void OverlayButtons(MainToolbar& tb, const PlotRecord& r) {
  if (tb.Button(G::Display, 5).pressed) tb.SetValue(G::Display, 5, false);
  for (int i = 2; i <= 6; ++i) tb.Button(G::Symbol, i).enabled = false;
  tb.Button(G::Symbol, 1).enabled = true;
  // The count is capped so that the row read next stays inside the overlay table. It is at least 1
  // here, because KindOf gives Overlay for positive counts alone.
  const int16_t last = std::min<int16_t>(r.Overlays(0, 0), kMaxOverlays);
  const int16_t lastMode = r.Overlays(last, 1);
  // A last mode of 0 or 1 leaves symbol 0 on offer, and 0 also presses it; from 2 up the button is
  // disabled.
  tb.Button(G::Symbol, 0).enabled = lastMode < 2;
  if (lastMode == 0) tb.SetValue(G::Symbol, 0, true);
  // Only the plot's own plot type and data type stay on offer.
  for (int i = 1; i <= 3; ++i) {
    tb.Button(G::PlotType, i).enabled = i == Code(r.PlotType);
    tb.Button(G::DataType, i).enabled = i == Code(r.DataType);
  }
}

std::string Upper(std::string text) {
  // The lambda takes unsigned char because std::toupper is undefined for negative values, which a
  // plain char above 127 may have.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The table a plot is linked to; "" when it has none.
std::string LinkedTableOf(int32_t plot) {
  // Links are looked up by the plot number written as text. The result is tested because a plot
  // may have no link.
  auto link = App().mapinfo.gMITarLinks.Item(IntText(plot));
  return link ? link->MITableName() : std::string();
}

}  // namespace

// The helpers run in a set order: first the parts common to all kinds, then the function for the
// kind, last the data type, plot type and view options from the record. Later steps override
// earlier ones where they touch the same button.
void SetToolbarButtons(MainToolbar& tb, PlotFormControls* form, PlotRecord& r,
                       int16_t& settingControls) {
  // Must live until the function returns, as button changes right down to the last loop can run
  // handlers that test the flag.
  RaisedFlag raised(settingControls);
  const PlotKind kind = KindOf(r);
  SecondaryButtons(tb, kind, r);
  AnnotationButton(tb, form, kind, r);
  ClassificationToggle(tb, form, kind, r);
  switch (kind) {
    case PlotKind::Rose:
      RoseButtons(tb, r);
      break;
    case PlotKind::Stereo:
      StereoButtons(tb, r);
      break;
    case PlotKind::Overlay:
      OverlayButtons(tb, r);
      break;
  }
  // The buttons 1..3 of the two groups are the types of those numbers.
  if (r.DataType >= DataType::kPlanes && r.DataType <= DataType::kPolarLines)
    tb.SetValue(G::DataType, Code(r.DataType), true);
  // A plot type outside this range has no button, and the group then stays as it is.
  if (r.PlotType >= PlotType::kEqualArea && r.PlotType <= PlotType::kRose)
    tb.SetValue(G::PlotType, Code(r.PlotType), true);
  // Starts at 1: the girdle panel's button 0 is not taken from the record. For button 5 the record
  // decides, whatever OverlayButtons did to it before.
  for (int i = 1; i <= 5; ++i)
    tb.SetValue(G::Display, i, Set(r.ViewOptions[static_cast<std::size_t>(i)]));
}

// Reads the data type, plot type and symbol from the toolbar's pressed buttons, not from the
// record, so SetToolbarButtons has to run first for the same plot.
void SetPlotMenus(PlotFormControls& form, const MainToolbar& tb, const PlotRecord& r) {
  int dataType = 0;
  for (int i = 1; i <= 3; ++i) {
    const bool pressed = tb.Button(G::DataType, i).pressed;
    form.mnuPlotDataType[static_cast<std::size_t>(i)].checked = pressed;
    if (pressed) dataType = i;
  }
  // When no data type button is pressed, dataType stays 0 and items 0 and 2 keep their state.
  // Otherwise they are enabled for planes alone, as on the toolbar.
  if (dataType != 0) {
    form.mnuPlotSymbols[0].enabled = form.mnuPlotSymbols[2].enabled =
        dataType == Code(DataType::kPlanes);
  }
  // Uses the check mark set in the loop above. Polar lines rule out symbols 3 to 6.
  const bool polar = form.mnuPlotDataType[Code(DataType::kPolarLines)].checked;
  for (int i = 3; i <= 6; ++i) form.mnuPlotSymbols[static_cast<std::size_t>(i)].enabled = !polar;

  if (r.SecondaryDataType > SecondaryDataType::kNone) {
    form.mnuPlotSecondary.enabled = true;
    form.mnuPlotIntersection.enabled = r.PrimaryDataType == PrimaryDataType::kPlanes &&
                                       r.SecondaryDataType == SecondaryDataType::kPlane;
  } else {
    form.mnuPlotSecondary.enabled = form.mnuPlotIntersection.enabled = false;
  }
  const bool secondary = Set(r.UseSecondary);
  form.mnuPlotSecondary.checked = secondary;
  // The caption offers the data set that is not plotted now.
  form.mnuPlotSecondary.caption = secondary ? "Plot Primar&y Data" : "Plot Secondar&y Data";
  for (int i = 1; i <= 3; ++i)
    form.mnuPlotType[static_cast<std::size_t>(i)].checked = tb.Button(G::PlotType, i).pressed;
  for (int i = 0; i <= 6; ++i)
    form.mnuPlotSymbols[static_cast<std::size_t>(i)].checked = tb.Button(G::Symbol, i).pressed;
}

void SetEditMenus(PlotFormControls& form, const PlotRecord& r, const EditMenuInputs& in) {
  auto& menu = form.mnuEditSelection;
  // Returns a reference, so setting a field on the result changes the form's own menu item.
  auto item = [&menu](EditMode mode) -> MenuItem& {
    return menu[static_cast<std::size_t>(Code(mode))];
  };
  MenuItem& paste = item(EditMode::kPaste);
  // Nothing can be pasted while beta intersections are plotted or the clipboard has no text. The
  // caption then falls back to the plain one.
  if (r.SymbolMode == SymbolMode::kBetaIntersections || in.clipboardText.empty()) {
    paste.enabled = false;
    paste.caption = "&Paste";
  } else {
    paste.enabled = true;
    // The first five characters tell the source, in upper or lower case: text starting with
    // ";tarv" gives "&Paste selection". A shorter text is no problem, since substr stops at its
    // end.
    const std::string tag = Upper(in.clipboardText.substr(0, 5));
    paste.caption = tag == ";TARV"   ? "&Paste selection"
                    : tag == ";PLUM" ? "&Paste from Plumbometer"
                                     : "&Paste external data";
  }

  const int16_t overlays = r.Overlays(0, 0);
  auto enable = [&](std::initializer_list<EditMode> which, bool on) {
    for (EditMode mode : which) item(mode).enabled = on;
  };
  using enum EditMode;
  if (!in.selectionActive) {
    enable({kCut, kCopyPoints, kCopyAllFields, kDelete, kUnselect}, false);
    // Even without a selection the symbol can be changed when the plot has an overlay.
    item(kChangeSymbol).enabled = overlays > 0;
  } else {
    item(kUnselect).enabled = true;
    // The selection lies in another plot, for example owner 2 while plot 3 is current. It can
    // still be cleared from here, but not cut, copied or deleted.
    if (in.selectionOwner != in.plot) {
      enable({kCut, kCopyPoints, kCopyAllFields, kDelete}, false);
      item(kChangeSymbol).enabled = overlays > 0;
    } else {
      item(kCopyPoints).enabled = true;
      if (Set(r.NonNumericAppended) || Set(r.LineAppended) || Set(r.NumericAppended) ||
          r.SecondaryDataType != SecondaryDataType::kNone)
        item(kCopyAllFields).enabled = true;
      if (r.SymbolMode == SymbolMode::kBetaIntersections) {
        enable({kCut, kDelete, kChangeSymbol}, false);
      } else {
        item(kChangeSymbol).enabled = true;
        // In a linked plot, cutting and deleting are blocked when the secondary data are the last
        // overlay or not overlaid. With two overlays, a SecondaryOverlay of 1 allows both
        // commands; 0 or 2 blocks them.
        const bool linkedBase =
            Set(r.LinkedToMapInfo) && (r.SecondaryOverlay == overlays || r.SecondaryOverlay <= 0);
        enable({kCut, kDelete}, !linkedBase);
      }
    }
  }
  item(kSelectAll).enabled = in.annotationCount > 0 || r.NumData > 0;
  // Off when the last overlay is the secondary data: with one overlay and SecondaryOverlay 1 the
  // item is disabled, with two and 1 it is enabled. Symbol button 7 is enabled in just the
  // opposite case.
  form.mnuEditRemoveOverlay.enabled = overlays > 0 && overlays != r.SecondaryOverlay;
  form.mnuEditRemoveAnnotation.enabled = form.mnuViewAnnotations.enabled = in.annotationCount > 0;
}

void SetMapInfoMenus(MainMenus& main, PlotFormControls* form, bool tablesOpen) {
  // A null form means that no plot is open; the main window's own menus are set instead of a plot
  // window's.
  if (!form) {
    main.mnuFileUnloadMILink.enabled = true;
    main.mnuFileLoad[4].enabled = false;
    main.mnuMapInfoTop.visible = main.mnuMapInfoTop.enabled = true;
    main.mnuMapinfo[2].enabled = main.mnuMapinfo[3].enabled = tablesOpen;
    return;
  }
  form->mnuFileMILink[0].enabled = false;
  form->mnuFileMILink[1].enabled = true;
  form->mnuMapInfoTop.visible = form->mnuMapInfoTop.enabled = true;
  // The listed items need open tables. Other items of this menu are not changed here.
  for (int i : {2, 3, 5, 6, 7}) form->mnuMapInfo[static_cast<std::size_t>(i)].enabled = tablesOpen;
}

std::string PlotCaption(const PlotRecord& r, const std::string& linkedTable) {
  // Example: title "Map", planes, a secondary set present but not in use gives "Map   [1st
  // Planes]" plus padding. Without secondary data neither "1st" nor "2nd" appears.
  std::string data = "   [";
  if (Set(r.UseSecondary))
    data += "2nd ";
  else if (r.SecondaryDataType > SecondaryDataType::kNone)
    data += "1st ";
  // An axis label replaces the data type: "P" gives "[ P axes]".
  if (!r.AxisLabel.empty()) {
    data += " " + r.AxisLabel + " axes]";
  } else {
    switch (r.DataType) {
      case DataType::kPlanes:
        // The three type texts are padded to the same twelve characters as "Polar Lines]", so a
        // link note after them starts at the same distance from the title.
        data += "Planes]     ";
        break;
      case DataType::kLines:
        data += "Lines]      ";
        break;
      case DataType::kPolarLines:
        data += "Polar Lines]";
        break;
      default:
        break;
    }
  }
  std::string link;
  // Both the record's flag and a table name are needed; if either is absent, the caption shows no
  // link.
  if (Set(r.LinkedToMapInfo) && !linkedTable.empty()) link = " {Linked to: " + linkedTable + "}";
  return r.PlotTitle + data + link;
}

void AddDataLayerTab(PlotFormControls& form, OpenMode mode, OpenResult result) {
  if (result != OpenResult::kOpened) return;
  if (mode != OpenMode::kNew && mode != OpenMode::kFile && mode != OpenMode::kBinary) return;
  // A window gets at most two tabs, so opening again in the same window adds nothing.
  if (form.tabs.size() >= 2) return;
  form.tabs.push_back(LayerTab{"Data layer", "Select main data set"});
  // Tabs are numbered from 1 here, so the new count is also the number of the tab just added: one
  // tab before gives 2.
  form.selectedTab = static_cast<int>(form.tabs.size());
}

// ------------------------------------------------------------ on the current plot

PlotFormControls* PlotFormOf(int32_t plot) {
  auto& forms = App().shell.plotForms;
  // Uses find because operator[] on a map would create an entry for a plot without a window. The
  // pointer leads into plotForms itself and must not be used after that entry is removed.
  auto it = forms.find(plot);
  return it == forms.end() ? nullptr : &it->second;
}

// On false, texts is left as the caller passed it.
bool PlotWindowTextsOf(int32_t plot, PlotWindowTexts& texts) {
  const PlotFormControls* form = PlotFormOf(plot);
  if (!form) return false;
  texts = {form->fabricText, form->descText, form->countLabel, form->txtFabricBoxVisible,
           form->txtDescBoxVisible};
  return true;
}

bool StatisticsButtonPressed() {
  constexpr int kStatisticsButton = 5;  // grpDisplayButton index
  return App().shell.toolbar.Button(ToolbarGroup::Display, kStatisticsButton).pressed;
}

void SetToolbarButtons() {
  AppState& app = App();
  PlotRecord* r = app.plots.CurrentRecord();
  if (!r) return;
  const int32_t plot = app.plots.gCurrentPlot;
  // The statistics boxes are left as the last drawing of the plot showed them:
  // with overlays too they stand while the statistics button is down.
  SetToolbarButtons(app.shell.toolbar, PlotFormOf(plot), *r, app.shell.gSettingControls);
  hook::ControlsChanged();
}

void SetPlotMenus() {
  AppState& app = App();
  const PlotRecord* r = app.plots.CurrentRecord();
  PlotFormControls* form = PlotFormOf(app.plots.gCurrentPlot);
  if (!r || !form) return;
  SetPlotMenus(*form, app.shell.toolbar, *r);
  hook::ControlsChanged();
}

void SetEditMenus() {
  AppState& app = App();
  PlotRecord* r = app.plots.CurrentRecord();
  PlotFormControls* form = PlotFormOf(app.plots.gCurrentPlot);
  if (!r || !form) return;
  EditMenuInputs in;
  // Without a clipboard service the text stays empty, which disables Paste.
  if (Clipboard* clipboard = Platform().clipboard) in.clipboardText = clipboard->text();
  const EditState& edit = app.edit;
  // By this test gNoSelectionYet, when set, counts as an active selection, in spite of its name.
  in.selectionActive = edit.gMarquee[6] == kMarqueeMark || edit.gNoSelectionYet;
  // The first element of gSelection is the number of the plot that owns it. An empty selection
  // gives 0, which matches no plot, as plots count from 1.
  in.selectionOwner = edit.gSelection.empty() ? 0 : edit.gSelection[0];
  in.plot = app.plots.gCurrentPlot;
  in.annotationCount = AnnotationsOf(*r).Count();
  SetEditMenus(*form, *r, in);
  hook::ControlsChanged();
}

void SetMapInfoMenusOfCurrentPlot() {
  AppState& app = App();
  // One entry in the list still counts as no open table; two or more are needed.
  const bool tablesOpen = app.mapinfo.gMITables.size() > 1;
  PlotFormControls* form =
      app.plots.gCurrentPlot == 0 ? nullptr : PlotFormOf(app.plots.gCurrentPlot);
  // A current plot without window controls must stop here. Passed on, its null form would be read
  // as "no plot" and the main window's menus would be changed.
  if (app.plots.gCurrentPlot != 0 && !form) return;
  SetMapInfoMenus(app.shell.mainMenus, form, tablesOpen);
  hook::ControlsChanged();
}

void ShowMapInfoToolbar(bool show) {
  App().shell.toolbar.toolMapInfoVisible = show;
  hook::ControlsChanged();
}

void ShowMainMapInfoMenu() {
  MenuItem& top = App().shell.mainMenus.mnuMapInfoTop;
  top.visible = true;
  top.enabled = true;
  hook::ControlsChanged();
}

// Undoes the menu state of a link in the main window and in the plot windows, and renews the
// captions of plots in use. Clear the link data before calling: a record still flagged as linked,
// with its table still found, would get the table's name in its caption again.
void ResetLinkItems() {
  AppState& app = App();
  MainMenus& main = app.shell.mainMenus;
  main.mnuFileLoad[4].enabled = true;
  main.mnuFileUnloadMILink.enabled = false;
  main.mnuMapInfoTop.visible = false;
  // Every window that showed the link offers it again, not only the current
  // one: a window left linked could never start a new link.
  for (auto& [plot, form] : app.shell.plotForms) {
    form.mnuFileMILink[0].enabled = true;
    form.mnuFileMILink[1].enabled = false;
    form.mnuMapInfoTop.visible = form.mnuMapInfoTop.enabled = false;
    // A plot that was linked no longer names its table.
    if (app.plots.IsSlot(plot) && app.plots.gPlotData(plot).SlotClosed == kFalse16)
      form.caption = PlotCaption(app.plots.gPlotData(plot), LinkedTableOf(plot));
  }
  hook::ControlsChanged();
  // The data windows name their plot by its window's caption, just renewed.
  RetitleDataWindows();
}

void SetPlotCaption() {
  AppState& app = App();
  const int32_t plot = app.plots.gCurrentPlot;
  const PlotRecord* r = app.plots.CurrentRecord();
  PlotFormControls* form = PlotFormOf(plot);
  if (!r || !form) return;
  form->caption = PlotCaption(*r, LinkedTableOf(plot));
  hook::ControlsChanged();
}

void AddDataLayerTab(int32_t plot, OpenMode mode, OpenResult result) {
  if (PlotFormControls* form = PlotFormOf(plot)) {
    AddDataLayerTab(*form, mode, result);
    hook::ControlsChanged();
  }
}

// gSettingControls is not raised here, so if the button was up its handler acts as it would for a
// user's click.
void PressToolbarButton(ToolbarGroup group, int16_t index) {
  App().shell.toolbar.SetValue(group, index, true);
  hook::ControlsChanged();
}

void SetPlotTextBox(int32_t plot, PlotTextBox box, const std::string& text) {
  PlotFormControls* form = PlotFormOf(plot);
  if (!form) return;
  (box == PlotTextBox::Fabric ? form->fabricText : form->descText) = text;
  hook::ControlsChanged();
}

// A plot without a window gives an empty caption, so callers need no test of their own.
std::string PlotWindowCaption(int32_t plot) {
  const PlotFormControls* form = PlotFormOf(plot);
  return form ? form->caption : std::string();
}

void SetCountLabel(int32_t plot, const std::string& text) {
  if (PlotFormControls* form = PlotFormOf(plot)) {
    form->countLabel = text;
    hook::ControlsChanged();
  }
}

void ShowPlotTextBox(int32_t plot, PlotTextBox box, bool shown) {
  PlotFormControls* form = PlotFormOf(plot);
  if (!form) return;
  (box == PlotTextBox::Fabric ? form->txtFabricBoxVisible : form->txtDescBoxVisible) = shown;
  hook::ControlsChanged();
}

// Makes the plot current and leaves it so. ReplotIntoWindow takes no plot number, so gCurrentPlot
// must be set first, and the window is arranged before the redraw so that the drawing meets the
// new layout.
void PressResizeButton(int32_t plot) {
  PlotStore& store = App().plots;
  if (plot < 1 || !store.IsSlot(plot)) return;
  if (PlotFormControls* form = PlotFormOf(plot)) form->cmdResizeButtonVisible = false;
  store.gCurrentPlot = plot;
  if (PlotWindow* window = store.gPlotForms(plot)) window->arrange();
  ReplotIntoWindow();
}

void SetAdvStatsCaption(int32_t plot, const std::string& caption) {
  if (PlotFormControls* form = PlotFormOf(plot)) {
    form->mnuViewAdvStats.caption = caption;
    hook::ControlsChanged();
  }
}

// Puts the window back to the normal statistics view: the advanced box is hidden and its menu item
// offers it again. The record's StatsBoxMode is not changed here.
void ResetStatisticsViewOf(int32_t plot) {
  PlotFormControls* form = PlotFormOf(plot);
  if (!form) return;
  SetStatisticsBoxVisible(plot, kAdvancedStatsBox, false);
  form->mnuViewAdvStats.caption = "Use Advanced Statistics Box";
  // The girdle panel's check mark is taken from the shared toolbar button, not from this plot's
  // record.
  form->mnuViewLegends[0].checked = App().shell.toolbar.Button(G::Display, 0).pressed;
  hook::ControlsChanged();
}

}  // namespace tv
