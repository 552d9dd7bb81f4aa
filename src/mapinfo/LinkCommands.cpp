/*
 * Turns menu indexes of the link windows into numbered GIS commands and then brings the current
 * window's record, menus and caption in line with the GIS's answers. The shared state is
 * App().mapinfo: gCurrentLinkWindow picks the window and its record, and 0 means none. Order
 * matters in the refresh: gMITables must be up to date before UpdateMIMenus, which enables menus
 * by its size, and GetWindowTables must fill the record before CheckMICaptions writes the caption
 * from it. Gis() is null while no link exists.
 */
#include "mapinfo/LinkCommands.h"

#include <algorithm>
#include <array>

#include "AppState.h"
#include "geometry/Numbers.h"
#include "mapinfo/GisText.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/TableImport.h"
#include "platform/GisAutomation.h"
#include "platform/MessageBoxes.h"

namespace tv {

namespace {

// More layers than this in one map window are not believed.
constexpr int32_t kMaxLayers = 4096;
// Menu items without a command.
constexpr int32_t kNone = 0;

// The place in each array is the item's index in its menu: Query item 5 runs command 305, items 3
// and 4 run nothing.
constexpr std::array<int32_t, 7> kQueryCommands{301, 302, 303, kNone, kNone, 305, 306};
constexpr std::array<int32_t, 8> kMapCommands{801, 1705, 1706, 805, 806, 807, 1702, 1734};
// Items 0 and 1 have no number here because RunMISelectCommand handles them before it looks at
// this table.
constexpr std::array<int32_t, 7> kSelectCommands{kNone, kNone, kNone, 1701, 1722, 1703, kNone};

GisApplication* Gis() { return App().mapinfo.gMIApp.get(); }

// The current link window and its record; null when there is none.
LinkWindow* CurrentWindow() {
  MapInfoState& m = App().mapinfo;
  const auto n = static_cast<std::size_t>(m.gCurrentLinkWindow);
  return n > 0 && n < m.gLinkWindows.size() ? m.gLinkWindows[n].get() : nullptr;
}
// The pointer leads into the vector itself. OpenMIWindowHost grows or refills that vector, so
// fetch the record after such a call and never keep it across one.
LinkWindowInfo* CurrentRecord() {
  MapInfoState& m = App().mapinfo;
  const auto n = static_cast<std::size_t>(m.gCurrentLinkWindow);
  return n > 0 && n < m.gLinkWindowInfo.size() ? &m.gLinkWindowInfo[n] : nullptr;
}

void CommandFailed() {
  ShowMessage("", "Sorry - this MapInfo command has not been able to be processed properly",
              MsgIcon::None, MsgButtons::Ok);
}
void ToolFailed() {
  ShowMessage("", "Sorry - this tool has not been able to be accessed from MapInfo properly",
              MsgIcon::None, MsgButtons::Ok);
}

// Names the current link window as the parent of the GIS's next window.
bool ParentNextWindow() {
  // Gis() is not tested here, so callers make sure of the link first.
  LinkWindow* window = CurrentWindow();
  return window && Gis()->Do("Set Next Document Parent " + IntText(window->Handle()) + " Style 1");
}

// The identifier of the GIS window opened last; nothing unless it is a whole
// number, since it is written into later expressions.
std::optional<std::string> FrontWindowID() {
  std::optional<std::string> id = Gis()->Eval("WindowID(0)");
  if (id && GisWholeNumber(*id)) return id;
  return std::nullopt;
}

// The menus are set before GetWindowTables asks the GIS for the window type, so callers store the
// right WindowType in the record beforehand.
void RefreshCurrentWindow() {
  UpdateMIMenus();
  GetWindowTables();
  CheckMICaptions();
}

// File 0 and 1: a table or workspace opened into the current link window.
void OpenIntoLinkWindow(int32_t command) {
  if (App().mapinfo.gCurrentLinkWindow == 0 && !OpenMIWindowHost()) return;
  ParentNextWindow();
  // A GIS that failed has told the user itself; nothing was opened.
  if (!Gis()->RunMenuCommand(command)) return;
  // Without a usable identifier the record gets "", which GetWindowTables rejects as a whole
  // number; it then sets the window type to 0 and leaves no tables.
  if (LinkWindowInfo* record = CurrentRecord())
    record->WindowID = FrontWindowID().value_or(std::string());
  ReadMITables();
  GetWindowTables();
  UpdateMIMenus();
  CheckMICaptions();
}

void CloseAllTables() {
  MapInfoState& m = App().mapinfo;
  if (!Gis()->RunMenuCommand(kGisCloseAll)) return;
  m.gMITables.assign(1, std::string());
  for (std::size_t n = 1; n < m.gLinkWindows.size(); ++n) {
    // The copied pointer keeps the window alive through Unload. LinkWindowUnload follows only if
    // Unload has not already led to the record being marked Closed.
    std::shared_ptr<LinkWindow> window = m.gLinkWindows[n];
    if (window && !m.gLinkWindowInfo[n].Closed) {
      window->Unload();
      if (!m.gLinkWindowInfo[n].Closed) LinkWindowUnload(*window);
    }
    m.gLinkWindowInfo[n].WindowType = 0;
  }
  RefreshCurrentWindow();
}

// A command of the Query or Map menu by its table; false when it failed.
bool RunListed(int16_t index, const int32_t* commands, std::size_t count, bool& ran) {
  // ran tells whether the index stands for a command at all. If not, the result is true, so that
  // no failure is reported; a missing link with a real command does count as failure.
  ran = index >= 0 && static_cast<std::size_t>(index) < count && commands[index] != kNone;
  if (!ran) return true;
  return Gis() && Gis()->RunMenuCommand(commands[index]);
}

}  // namespace

void RunMIFileCommand(int16_t index) {
  if (!Gis()) return;
  switch (index) {
    case 0:
      OpenIntoLinkWindow(kGisOpenTable);
      break;
    case 1:
      OpenIntoLinkWindow(kGisOpenWorkspace);
      break;
    case 2:
      if (!Gis()->RunMenuCommand(kGisCloseTable)) return;
      ReadMITables();
      UpdateMIMenus();
      GetWindowTables();
      CheckMICaptions();
      break;
    case 3:
      CloseAllTables();
      break;
    case 5:
      Gis()->RunMenuCommand(kGisSaveTable);
      break;
    case 6:
      Gis()->RunMenuCommand(kGisSaveCopyAs);
      break;
    case 7:
      Gis()->RunMenuCommand(kGisSaveWorkspace);
      break;
    case 8:
      Gis()->RunMenuCommand(kGisSaveWindow);
      break;
    case 10:
      // This resets gMIApp, so Gis() is null from here on.
      CloseMapInfoLink();
      break;
    default:
      break;
  }
}

void RunMIQueryCommand(int16_t index) {
  bool ran = false;
  if (!RunListed(index, kQueryCommands.data(), kQueryCommands.size(), ran) && ran) CommandFailed();
}

void RunMIMapCommand(int16_t index) {
  bool ran = false;
  if (!RunListed(index, kMapCommands.data(), kMapCommands.size(), ran) && ran) CommandFailed();
}

void RunMISelectCommand(int16_t index) {
  // These two run the tool buttons that LinkToMapInfo creates with the IDs 2001 and 2002, so they
  // depend on its button pad.
  if (index == 0 || index == 1) {
    if (!Gis() || !Gis()->Do(index == 0 ? "Run Menu Command ID 2001" : "Run Menu Command ID 2002"))
      ToolFailed();
    return;
  }
  bool ran = false;
  if (!RunListed(index, kSelectCommands.data(), kSelectCommands.size(), ran) && ran) ToolFailed();
}

void RunMIWindowCommand(int16_t index) {
  MapInfoState& m = App().mapinfo;
  if (index == 3) {
    if (!Gis() || !Gis()->RunMenuCommand(kGisRedraw)) CommandFailed();
    return;
  }
  if (index != 0 && index != 1) return;
  if (!Gis()) {
    CommandFailed();
    return;
  }
  // The first request uses the link window that is already open, if there is one; each later
  // request opens another.
  if (!m.gFirstWindowRequested) {
    m.gFirstWindowRequested = true;
    if (m.gCurrentLinkWindow == 0 && !OpenMIWindowHost()) return;
  } else if (!OpenMIWindowHost()) {
    return;
  }
  if (!ParentNextWindow() || !Gis()->RunMenuCommand(index == 1 ? kGisNewMap : kGisNewBrowser)) {
    CommandFailed();
    return;
  }
  // Fetched only now, since OpenMIWindowHost may have moved the records. It is not tested for null
  // because ParentNextWindow has just found a window under the same number.
  LinkWindowInfo* record = CurrentRecord();
  record->WindowType = index == 1 ? kGisMapWindow : kGisBrowserWindow;
  std::optional<std::string> id = FrontWindowID();
  if (!id) {
    CommandFailed();
    return;
  }
  record->WindowID = *id;
  RefreshCurrentWindow();
}

void RunMITarvelinCommand(int16_t index) {
  if (index >= 0 && index <= 2) PasteMITable(index);
}

void ToggleMIToolbar(LinkWindow& window) {
  bool& show = App().settings.MIToolbarShow;
  show = !show;
  hook::ShowMapInfoToolbar(show);
  window.Menus.mnuShowMIToolbar.checked = show;
  window.Mirror();
}

void UpdateMIMenus() {
  LinkWindow* window = CurrentWindow();
  LinkWindowInfo* record = CurrentRecord();
  if (!window || !record) return;
  LinkMenus& menus = window->Menus;
  // Slot 0 is unused, so two open tables make a size of 3 and none makes 1.
  const bool tables = App().mapinfo.gMITables.size() > 1;
  if (tables) {
    const bool map = record->WindowType == kGisMapWindow;
    const bool plot = App().plots.gCurrentPlot != 0;
    menus.mnuQueryTop.enabled = true;
    menus.mnuQuery[6].enabled = true;
    menus.mnuMapTop.enabled = map;
    menus.mnuSelectTop.enabled = map;
    menus.mnuTarvelinTop.enabled = true;
    menus.mnuWindowTop.enabled = true;
    menus.mnuTarvelin[1].enabled = plot;
    menus.mnuTarvelin[2].enabled = plot;
  } else {
    menus.mnuQueryTop.enabled = false;
    menus.mnuSelectTop.enabled = false;
    menus.mnuMapTop.enabled = false;
    menus.mnuTarvelinTop.enabled = false;
    menus.mnuWindowTop.enabled = false;
  }
  // The items that need an open table. Opening a table or workspace (0, 1) and closing the link
  // (10) are left as they are, since they must work without one.
  for (int i : {2, 3, 5, 6, 7, 8}) menus.mnuFile[static_cast<std::size_t>(i)].enabled = tables;
  window->Mirror();
}

void CheckMICaptions() {
  LinkWindow* window = CurrentWindow();
  LinkWindowInfo* record = CurrentRecord();
  if (!window || !record) return;
  const std::vector<std::string>& tables = record->Tables;
  if (record->WindowType == kGisMapWindow) {
    std::string caption = "MapInfo Tables: ";
    // Starts at 1 to pass over the unused slot: "roads" and "rivers" give "MapInfo Tables: roads;
    // rivers".
    for (std::size_t i = 1; i < tables.size(); ++i) caption += (i > 1 ? "; " : "") + tables[i];
    window->Caption = caption;
  } else if (record->WindowType == kGisBrowserWindow) {
    window->Caption = "MapInfo Tables: " + (tables.size() > 1 ? tables[1] : std::string());
  } else {
    window->Caption = "MapInfo link window";
  }
  window->Mirror();
}

void GetWindowTables() {
  LinkWindowInfo* record = CurrentRecord();
  if (!record) return;
  const std::string& w = record->WindowID;
  std::optional<std::string> type;
  // The identifier becomes part of an expression, so it is sent only if it is a whole number. A
  // type can exist only if Gis() did, which is why the calls below do not test it again.
  if (Gis() && GisWholeNumber(w)) type = Gis()->Eval("WindowInfo(" + w + ",3)");
  record->Tables.assign(1, std::string());
  if (!type) {
    record->WindowType = 0;
    return;
  }
  // Clamped before narrowing: 40000 becomes 32767 instead of wrapping to a negative type.
  record->WindowType = static_cast<int16_t>(std::clamp(AnswerNumber(type), -32768, 32767));
  if (record->WindowType == kGisMapWindow) {
    const int32_t layers =
        std::clamp(AnswerNumber(Gis()->Eval("MapperInfo(" + w + ",9)")), 0, kMaxLayers);
    for (int32_t i = 1; i <= layers; ++i) {
      // Left open on purpose; each query adds its attribute and the bracket, as in "LayerInfo(123,
      // 1,3)". Layers that do not answer "T" to attribute 3 are left out of Tables.
      const std::string layer = "LayerInfo(" + w + ", " + IntText(i);
      if (Gis()->Eval(layer + ",3)").value_or(std::string()) != "T") continue;
      record->Tables.push_back(Gis()->Eval(layer + ",1)").value_or(std::string()));
    }
  } else if (record->WindowType == kGisBrowserWindow) {
    record->Tables.push_back(Gis()->Eval("WindowInfo(" + w + ",10)").value_or(std::string()));
  }
}

void RunLinkCommand(MapInfoCommand command, int16_t arg) {
  switch (command) {
    case MapInfoCommand::Link:
      LinkToMapInfo();
      break;
    case MapInfoCommand::CloseLink:
      CloseMapInfoLink();
      break;
    case MapInfoCommand::File:
      RunMIFileCommand(arg);
      break;
    case MapInfoCommand::Window:
      RunMIWindowCommand(arg);
      break;
    case MapInfoCommand::Select:
      RunMISelectCommand(arg);
      break;
    case MapInfoCommand::Map:
      RunMIMapCommand(arg);
      break;
    case MapInfoCommand::PasteTable:
      RunMITarvelinCommand(arg);
      break;
  }
}

}  // namespace tv
