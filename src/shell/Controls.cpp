/*
 * Gives the toolbar, both sets of menus and the girdle panel their starting state, and turns
 * toolbar presses into handler calls. A click goes through Click to SetValue, which keeps the
 * exclusive sets to one pressed button and then calls ToolbarToggleClicked. Both reach a button
 * through Button, which checks the index before Group picks the vector. The menus and the panel
 * are plain data, so writing their fields calls nothing. The order of the entries matters
 * throughout, because they are addressed by index.
 */
#include "shell/Controls.h"

#include <stdexcept>

#include "shell/ActivePlotControls.h"

namespace tv {

namespace {

// Makes one released, enabled and visible button per tooltip, so a tooltip's place in the list is
// the button's index in its group. Adding or moving one also means adjusting LastIndex, Exclusive
// and the ranges in the MainToolbar constructor.
std::vector<ToggleButton> Buttons(std::initializer_list<const char*> tooltips) {
  std::vector<ToggleButton> buttons;
  for (const char* t : tooltips) buttons.push_back(ToggleButton{false, true, true, t});
  return buttons;
}

// The parameters run enabled, then checked, while MenuItem holds checked before enabled, so the
// two are swapped here. Item(x, false) is a disabled item and Item(x, true, true) a checked one.
MenuItem Item(const char* caption, bool enabled = true, bool checked = false) {
  return MenuItem{caption, checked, enabled, true};
}

// A separator takes up an index like any other item, so the entries after it count one higher.
MenuItem Separator() { return MenuItem{"-", false, true, true}; }

// Whether pressing this button releases others. Symbols 7 to 10 are outside the set, so they can
// be down together with one of 0 to 6.
bool Exclusive(ToolbarGroup group, int index) {
  switch (group) {
    case ToolbarGroup::PlotType:
    case ToolbarGroup::DataType:
      return true;
    case ToolbarGroup::Symbol:
      return index <= 6;
    default:
      return false;
  }
}

}  // namespace

MainToolbar::MainToolbar()
    // Index 0 of the plot-type and data-type groups is not a button.
    : plotType_(Buttons({"", "Equal Area plot", "Equal angle plot", "Rose diagram"})),
      dataType_(Buttons({"", "Planes", "Lines", "Polar Lines"})),
      symbol_(
          Buttons({"Cyclographic plot", "Points only", "Beta intersections of great circles",
                   "Point density", "Gridded density", "Contours", "Contours and gridded density",
                   "Overlay Secondary data", "Slip arrows alone", "Slip arrows on plane girdles",
                   "Slip arrows on poles to planes"})),
      display_(Buttons({"Fit girdles...", "Show Fabric text", "Show description", "Show legend",
                        "Show data number", "Show statistics", "Show Rose scale",
                        "Show Rose Mean arrow", "Show 95% confidence arc for mean direction"})),
      secondary_(Buttons({"Use Secondary Data as base plot"})),
      annotation_(Buttons({"Hide annotation points"})),
      classification_(Buttons({"Toggle the stereo classification dialog"})) {
  plotType_[0].visible = dataType_[0].visible = false;
  // The states are written straight into the vectors, since SetValue would call the click handler
  // while the toolbar is still being built. Each exclusive set starts with exactly one button
  // down.
  plotType_[1].pressed = true;
  dataType_[1].pressed = true;
  symbol_[1].pressed = true;
  for (int i = 1; i <= 4; ++i) display_[static_cast<std::size_t>(i)].pressed = true;
  // Hiding a button only stops Click; SetValue can still press it.
  for (int i = 7; i <= 10; ++i) symbol_[static_cast<std::size_t>(i)].visible = false;
  for (int i = 6; i <= 8; ++i) display_[static_cast<std::size_t>(i)].visible = false;
  secondary_[0].visible = false;
  annotation_[0].visible = false;
}

int MainToolbar::FirstIndex(ToolbarGroup group) {
  return group == ToolbarGroup::PlotType || group == ToolbarGroup::DataType ? 1 : 0;
}

// These bounds are written by hand and must equal the vector's size less one: 4 entries give 3 for
// the plot types, 11 give 10 for the symbols, 9 give 8 for the display buttons. A bound set too
// high would let Button index past the end of the vector.
int MainToolbar::LastIndex(ToolbarGroup group) {
  switch (group) {
    case ToolbarGroup::PlotType:
    case ToolbarGroup::DataType:
      return 3;
    case ToolbarGroup::Symbol:
      return 10;
    case ToolbarGroup::Display:
      return 8;
    default:
      return 0;
  }
}

std::vector<ToggleButton>& MainToolbar::Group(ToolbarGroup group) {
  switch (group) {
    case ToolbarGroup::PlotType:
      return plotType_;
    case ToolbarGroup::DataType:
      return dataType_;
    case ToolbarGroup::Symbol:
      return symbol_;
    case ToolbarGroup::Display:
      return display_;
    case ToolbarGroup::PlotSecondary:
      return secondary_;
    case ToolbarGroup::Annotation:
      return annotation_;
    case ToolbarGroup::Classification:
      return classification_;
  }
  // Reached only by a value that matches no case, such as a cast integer. Without a default label,
  // compilers can warn when a new group is not handled.
  throw std::out_of_range("toolbar group");
}

const std::vector<ToggleButton>& MainToolbar::Group(ToolbarGroup group) const {
  // Casting const away does no harm here, because the other overload only selects a vector and
  // changes nothing.
  return const_cast<MainToolbar*>(this)->Group(group);
}

ToggleButton& MainToolbar::Button(ToolbarGroup group, int index) {
  // The test uses the group's range and not the vector's size, so index 0 of the plot types is
  // refused although an entry exists there.
  if (index < FirstIndex(group) || index > LastIndex(group))
    throw std::out_of_range("toolbar button index");
  return Group(group)[static_cast<std::size_t>(index)];
}

const ToggleButton& MainToolbar::Button(ToolbarGroup group, int index) const {
  return const_cast<MainToolbar*>(this)->Button(group, index);
}

// The lookup comes first, so a bad index throws before anything changes. For example, with symbols
// 1 and 7 down, pressing 5 releases 1, leaves 7 down and calls the handler once, with 5 and true.
// Releasing the pressed button of an exclusive set is allowed and leaves that set with none down.
void MainToolbar::SetValue(ToolbarGroup group, int index, bool pressed) {
  ToggleButton& button = Button(group, index);
  if (button.pressed == pressed) return;
  if (pressed && Exclusive(group, index)) {
    for (int i = FirstIndex(group); i <= LastIndex(group); ++i)
      if (i != index && Exclusive(group, i)) Button(group, i).pressed = false;
  }
  // Stored before the handler is called, so that a handler reading the toolbar finds the new
  // state, and one that sets the same value again stops at the equality test instead of recursing.
  button.pressed = pressed;
  ToolbarToggleClicked(group, static_cast<int16_t>(index), pressed);
}

void MainToolbar::Click(ToolbarGroup group, int index) {
  const ToggleButton& button = Button(group, index);
  if (!button.enabled || !button.visible) return;
  // A click on the pressed button of an exclusive set asks for the state it already has, so
  // SetValue does nothing and the set cannot be emptied by clicking.
  SetValue(group, index, Exclusive(group, index) ? true : !button.pressed);
}

MainMenus::MainMenus() {
  mnuFileLoad = {Item(""), Item("&Open..."), Item("&Blank plot"), Item("Open Workspace..."),
                 Item("&MapInfo Link...")};
  mnuFileLoad[0].visible = false;
  mnuFileUnloadMILink = Item("&Unload MapInfo Link...", false);
  mnuFileStruct = Item("&Data Conventions...");
  mnuFileQuit = Item("&Quit");
  // An empty list gives just the hidden separator, so item 0 exists from the start.
  mnuFilePrevious = RecentFileItems({});
  mnuEdit = Item("Edit", false);
  mnuPlotType = {Item(""), Item("E&qual area projection (Schmidt net)", true, true),
                 Item("Eq&ual angle projection (Wulff net)"), Item("&Rose diagram")};
  mnuPlotType[0].visible = false;
  // Hidden but enabled, unlike the plot window's item of the same name, which starts both hidden
  // and disabled.
  mnuMapInfoTop = Item("&MapInfo");
  mnuMapInfoTop.visible = false;
  mnuMapinfo = {Item("Open Mapinfo &Table..."), Item("Open &Workspace"),
                Item("Open &Browser window"), Item("Open &Map Window")};
  mnuMapinfoToolbar = Item("Show/Hide MI Toolbar", true, true);
  mnuHelpTarvelin = {Item("Tarvelin Help &Contents..."), Item("&How to use Help...")};
  mnuHelpAbout = Item("&About Tarvelin...");
}

PlotFormControls::PlotFormControls() {
  mnuFileLoad = {Item("&Open..."), Item("&Merge..."), Item("Overla&y ..."), Item("&Blank"),
                 Item("Open Wor&kspace...")};
  mnuFileMILink = {Item("Lin&k to Mapinfo..."), Item("Clos&e MapInfo Link", false)};
  mnuFileFormat = Item("&File/Data Format...");
  // All save items and Print start disabled and stay so until other code enables them; the printer
  // set-up needs nothing and is available at once.
  mnuFileSave = {Item("Sa&ve", false), Item("&Save As...", false), Item("Save &All", false),
                 Item("Save &Workspace...", false), Item("Not yet used.", false)};
  mnuFileClose = {Item("&Close"), Item("C&lose All")};
  mnuFilePrint = {Item("&Print...", false), Item("Prin&ter Setup...")};
  mnuFileCopyImage = {Item("Copy plot &image to Clipboard"),
                      Item("Copy legen&d image to Clipboard")};
  mnuFileCopyStats = {Item("Copy &normal statistics to Clipboard"),
                      Item("Copy advanced statistics to Clipboard")};
  mnuFileQuit = Item("&Quit");
  mnuFilePrevious = RecentFileItems({});

  mnuEditUndo = Item("&Undo", false);

  // Of entries 1 to 8 only Select All (7) starts enabled.
  mnuEditSelection = {Item(""),
                      Item("Cu&t", false),
                      Item("&Copy pts", false),
                      Item("Copy all &fields", false),
                      Item("&Paste", false),
                      Item("&Delete", false),
                      Item("Change &Symbol...", false),
                      Item("Select &All"),
                      Item("Unse&lect", false)};
  mnuEditSelection[0].visible = false;
  mnuEditRemoveOverlay = Item("Remove last Overlay la&yer", false);
  mnuEditRemoveAnnotation = Item("Remove All Annotations");
  mnuEditAdd = Item("Add Po&int...");
  mnuEditRefresh = Item("&Refresh Plot");
  mnuEditReCalculate = Item("Recalculate statistics");
  mnuEditGirdles = Item("Edit &Girdles...");
  mnuEditGirdle = Item("To manually edit girdles...");
  mnuEditSmallCircles = Item("Fit/Edit &Small Circles");
  mnuEditRotation = Item("R&otate Data...");
  mnuEditRotate = {Item(""), Item("&Unfold to horizontal about lineation"),
                   Item("&Other Rotations...")};
  mnuEditRotate[0].visible = false;
  mnuEditFileFormat = Item("File/Data Con&ventions...");
  mnuEditPreferences = Item("Prefere&nces...");

  mnuPlotDataType = {Item(""), Item("&Planes"), Item("&Lines", true, true), Item("P&olar Lines")};
  mnuPlotDataType[0].visible = false;
  mnuPlotSecondary = Item("Secondary data &used", false);
  mnuPlotType = {Item(""), Item("E&qual area  projection", true, true),
                 Item("Eq&ual a&ngle projection"), Item("&Rose Diagram")};
  mnuPlotType[0].visible = false;
  mnuPlotAnnotation = Item("Remove Annotation Points");
  // Entries 0 to 6 match the toolbar's symbol buttons index for index. The separator at 7 shifts
  // the rest by one, so toolbar symbol 7 is entry 8 here and symbol 10 is entry 11.
  mnuPlotSymbols = {Item("Great C&ircles", false),
                    Item("Point &symbols", true, true),
                    Item("&Beta intersections", false),
                    Item("&Density symbols at points"),
                    Item("&Gridded density (/1% area) symbols"),
                    Item("&Contours of density/1% area"),
                    Item("Bot&h contours and gridded symbols"),
                    Separator(),
                    Item("Overlay Secondary on Primary"),
                    Item("Secondary line slip arrows alone"),
                    Item("Secondary slip arrows on planes"),
                    Item("Slip &arrows on poles to planes")};
  mnuPlotIntersection = Item("Ne&w plot of intersection Lines");
  mnuKinematicPlots = {Item("P &&& T &kinematic axes on single plot"),
                       Item("P &&& T kin&ematic axes on separate plots"),
                       Item("Contoured P && T kinematic a&xes")};

  // The nine entries follow the order of the toolbar's display buttons, with no shift.
  mnuViewLegends = {Item("Show &girdle panel", true, true),
                    Item("Show &fabric label"),
                    Item("Show data &description"),
                    Item("Show &legend", true, true),
                    Item("Show &number of data", true, true),
                    Item("Show data &statistics", true, true),
                    Item("Show &Rose Scale numbers", true, true),
                    Item("Show Rose &Mean Arrow", true, true),
                    Item("Show Rose Mean.Dev. &Arc", true, true)};
  mnuViewClassification = Item("Show Data Classification dialog...");
  mnuViewAdvStats = Item("Show Advanced Statistics &box");
  mnuViewAnnotations = Item("Hide Ann&otations");
  mnuViewToolbar = Item("Hide &Toolbar", true, true);
  mnuViewRawData = Item("&View Raw File Data");
  mnuViewPlotData = Item("Vie&w/Edit/Select processed plot data");
  mnuViewPreferences = Item("&Preferences...");

  // Both flags are off, so making the menu usable takes setting visible as well as enabled.
  mnuMapInfoTop = Item("&MapInfo", false);
  mnuMapInfoTop.visible = false;
  mnuMapInfo = {Item("Open MapInfo &Table..."),
                Item("Open &Workspace..."),
                Item("Open &Browser window"),
                Item("Open &Map window"),
                Separator(),
                Item("&Open MI Table in new Tarvelin plot..."),
                Item("&Replace current plot with MI Table..."),
                Item("&Add MI Table to current plot (unlinked)...")};

  mnuWindow = {Item("&Cascade"), Item("Tile &Vertically"), Item("Tile &Horizontally"),
               Item("Arrange &Icons")};
  mnuHelpTarvelin = {Item("Tarvelin Help &Contents..."), Item("&How to use Help...")};
  mnuHelpAbout = Item("&About Tarvelin...");

  tabs = {LayerTab{"Annotations", "Select Annotation layer for editing"},
          LayerTab{"Data Layer", "Select 1st data layer for editing"}};
  // Counted from 1, so this selects tabs[1], the data layer, which agrees with the annotation
  // marker starting hidden.
  selectedTab = 2;
}

GirdlePanel::GirdlePanel() {
  rows[0].caption = "Calc.Girdle";
  // Only the eight user rows start with their check box disabled; rows 0, 9 and 10 keep the
  // default and can be checked at once.
  for (int i = 1; i <= 8; ++i) {
    rows[static_cast<std::size_t>(i)].caption = "Girdle " + std::to_string(i);
    rows[static_cast<std::size_t>(i)].enabled = false;  // no text yet
  }
  rows[9].caption = "Mean S";
  rows[10].caption = "Beta axis";
}

// Puts the separator at 0 whether or not there are paths, so paths[i] is always item i + 1. Two
// paths give three items with the separator visible. The paths become captions unshortened and in
// the given order, and their number is not limited here.
std::vector<MenuItem> RecentFileItems(const std::vector<std::string>& paths) {
  std::vector<MenuItem> items{Separator()};
  items[0].visible = !paths.empty();
  for (const std::string& p : paths) items.push_back(MenuItem{p, false, true, true});
  return items;
}

}  // namespace tv
