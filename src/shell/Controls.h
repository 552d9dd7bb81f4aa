#pragma once
// The state of the main window's toolbar and menus and of each plot window's
// menus, boxes, caption and layer tabs, as plain data. The shell's operations
// set it; the windows show it (after the controlsChanged hook) and pass their
// users' clicks back. Indexed controls keep the program's indexes: an array of
// n + 1 entries for indexes up to n, an entry below the first index unused.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Hooks.h"
#include "shell/GestureState.h"

namespace tv {

struct MenuItem {
  std::string caption;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
};

struct ToggleButton {
  bool pressed = false;
  bool enabled = true;
  bool visible = true;
  std::string tooltip;
};

// The toolbar's toggle buttons and the few other controls the shell sets.
class MainToolbar {
 public:
  MainToolbar();

  // The first and last index of a group.
  static int FirstIndex(ToolbarGroup group);
  static int LastIndex(ToolbarGroup group);

  // Throws std::out_of_range for an index outside the group.
  ToggleButton& Button(ToolbarGroup group, int index);
  const ToggleButton& Button(ToolbarGroup group, int index) const;

  // A pressed state set by code or by a click. When it changes, the click
  // handler runs once (ToolbarButtonClicked); pressing a button of an exclusive
  // set (plot types, data types, symbols 0..6) first releases the others of the
  // set silently. An unchanged state runs nothing.
  void SetValue(ToolbarGroup group, int index, bool pressed);
  // A user's click: presses a button of an exclusive set, toggles any other.
  void Click(ToolbarGroup group, int index);

  bool cmdIntersecLinButtonVisible = false;
  bool gridDensityVisible = true;     // sldGridDensity and panGridDensity
  bool panToolbarBoxVisible = false;  // shown with the first plot window of a run
  bool panGirdleBoxVisible = false;
  // toolMapInfo: shown only while the GIS link is open, as MIToolbarShow says.
  bool toolMapInfoVisible = false;

 private:
  std::vector<ToggleButton>& Group(ToolbarGroup group);
  const std::vector<ToggleButton>& Group(ToolbarGroup group) const;

  std::vector<ToggleButton> plotType_, dataType_, symbol_, display_, secondary_, annotation_,
      classification_;
};

// The main window's own menus, shown while no plot window is active.
struct MainMenus {
  MainMenus();

  std::array<MenuItem, 5> mnuFileLoad;  // 1..4
  MenuItem mnuFileUnloadMILink;
  MenuItem mnuFileStruct;
  MenuItem mnuFileQuit;
  // Item 0 the separator (hidden until there are recent files), 1..6 the paths.
  std::vector<MenuItem> mnuFilePrevious;
  MenuItem mnuEdit;
  std::array<MenuItem, 4> mnuPlotType;  // 1..3
  MenuItem mnuMapInfoTop;
  std::array<MenuItem, 4> mnuMapinfo;  // 0..3
  MenuItem mnuMapinfoToolbar;
  std::array<MenuItem, 2> mnuHelpTarvelin;
  MenuItem mnuHelpAbout;
};

struct LayerTab {
  std::string caption;
  std::string tooltip;
};

// One plot window's controls, in their state when the window is created.
struct PlotFormControls {
  PlotFormControls();

  std::string caption;

  // File
  std::array<MenuItem, 5> mnuFileLoad;  // 0..4
  std::array<MenuItem, 2> mnuFileMILink;
  MenuItem mnuFileFormat;
  std::array<MenuItem, 5> mnuFileSave;  // 0..4 (4 not yet used)
  std::array<MenuItem, 2> mnuFileClose;
  std::array<MenuItem, 2> mnuFilePrint;      // 0 print, 1 printer set-up
  std::array<MenuItem, 2> mnuFileCopyImage;  // 0 the plot, 1 the legend
  std::array<MenuItem, 2> mnuFileCopyStats;  // 0 normal, 1 advanced
  MenuItem mnuFileQuit;
  std::vector<MenuItem> mnuFilePrevious;  // 0 separator, 1..6 the paths
  // Edit
  MenuItem mnuEditUndo;
  std::array<MenuItem, 9> mnuEditSelection;  // 1..8
  MenuItem mnuEditRemoveOverlay;
  MenuItem mnuEditRemoveAnnotation;
  MenuItem mnuEditAdd;
  MenuItem mnuEditRefresh;
  MenuItem mnuEditReCalculate;
  MenuItem mnuEditGirdles;
  MenuItem mnuEditGirdle;
  MenuItem mnuEditSmallCircles;
  MenuItem mnuEditRotation;               // the submenu
  std::array<MenuItem, 3> mnuEditRotate;  // 1..2
  MenuItem mnuEditFileFormat;
  MenuItem mnuEditPreferences;
  // Plot
  std::array<MenuItem, 4> mnuPlotDataType;  // 1..3
  MenuItem mnuPlotSecondary;
  std::array<MenuItem, 4> mnuPlotType;  // 1..3
  MenuItem mnuPlotAnnotation;
  std::array<MenuItem, 12> mnuPlotSymbols;  // 0..11, 7 a separator
  MenuItem mnuPlotIntersection;
  std::array<MenuItem, 3> mnuKinematicPlots;  // 0..2
  // View
  std::array<MenuItem, 9> mnuViewLegends;  // 0..8
  MenuItem mnuViewClassification;
  MenuItem mnuViewAdvStats;
  MenuItem mnuViewAnnotations;
  MenuItem mnuViewToolbar;
  MenuItem mnuViewRawData;
  MenuItem mnuViewPlotData;
  MenuItem mnuViewPreferences;
  // MapInfo
  MenuItem mnuMapInfoTop;
  std::array<MenuItem, 8> mnuMapInfo;  // 0..7, 4 a separator
  // Window: cascade, tile one above another, tile side by side, arrange icons
  std::array<MenuItem, 4> mnuWindow;
  // Help
  std::array<MenuItem, 2> mnuHelpTarvelin;  // 0 contents, 1 how to use help
  MenuItem mnuHelpAbout;

  // Boxes of the window (the statistics boxes are the statistics' own).
  bool txtFabricBoxVisible = true;
  bool txtDescBoxVisible = true;
  bool lblNumBoxVisible = true;
  bool cmdResizeButtonVisible = false;
  // The marker of the annotation layer (shpAnnUp), shown while tab 1 is chosen.
  bool shpAnnUpVisible = false;
  std::string fabricText;
  std::string descText;
  std::string countLabel;

  // The layer tab strip; tabs from 1, selectedTab 0 when none.
  std::vector<LayerTab> tabs;
  int selectedTab = 0;

  // The mouse gestures on the plot picture.
  PlotGestureState gestures;
};

// The main window's girdle panel: girdle rows 0 (calculated), 1..8 (the user's),
// 9 (mean plane) and 10 (beta axis or girdle normal) of the active plot.
struct GirdlePanelRow {
  std::string caption;  // of the row's check box
  std::string text;
  bool checked = false;
  bool enabled = true;  // of the check box
  bool active = false;  // the box of the active girdle, in its own colours
  bool edited = false;  // typed into and not yet read
};
struct GirdlePanel {
  GirdlePanel();
  std::array<GirdlePanelRow, 11> rows;
  bool deactivateEnabled = false;  // cmdGirdle(1)
  // A grid density committed from the slider and not yet applied.
  bool GridDensityChanged = false;
};

// The recent-file menu items (item 0 the separator) for a list of paths.
std::vector<MenuItem> RecentFileItems(const std::vector<std::string>& paths);

}  // namespace tv
