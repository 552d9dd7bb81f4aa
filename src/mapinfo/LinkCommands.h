#pragma once
// The link windows' menus: GIS commands run on the current link window, and
// the methods that keep a link window's menus, tables and caption in step.
#include <cstdint>

#include "Hooks.h"

namespace tv {

class LinkWindow;

// Each takes the index of the item in its menu; an index outside the menu, a
// separator or an item without an action does nothing.
void RunMIFileCommand(int16_t index);
void RunMIQueryCommand(int16_t index);
void RunMISelectCommand(int16_t index);
void RunMIMapCommand(int16_t index);
void RunMIWindowCommand(int16_t index);
// The Tarvelin menu's items 0..2: a plot of a GIS table.
void RunMITarvelinCommand(int16_t index);
// "Show MI Toolbar" of the given link window.
void ToggleMIToolbar(LinkWindow& window);

// On the current link window; nothing while there is none.
void UpdateMIMenus();
void CheckMICaptions();
void GetWindowTables();

// The command the main window or a plot window asks for.
void RunLinkCommand(MapInfoCommand command, int16_t arg);

// The GIS menu command numbers the items run.
inline constexpr int32_t kGisOpenTable = 102;
inline constexpr int32_t kGisCloseTable = 103;
inline constexpr int32_t kGisCloseAll = 104;
inline constexpr int32_t kGisSaveTable = 105;
inline constexpr int32_t kGisSaveCopyAs = 106;
inline constexpr int32_t kGisOpenWorkspace = 108;
inline constexpr int32_t kGisSaveWorkspace = 109;
inline constexpr int32_t kGisNewBrowser = 601;
inline constexpr int32_t kGisNewMap = 602;
inline constexpr int32_t kGisSaveWindow = 609;
inline constexpr int32_t kGisRedraw = 610;

}  // namespace tv
