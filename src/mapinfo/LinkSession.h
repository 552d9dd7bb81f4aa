#pragma once
// Starting and closing the GIS link, and the life of the link windows.
#include <cstdint>
#include <string>

namespace tv {

class LinkWindow;

// Starts the link: attaches to the GIS or starts one, installs the two custom
// tools and the map shortcut menu, and opens link window 1.
void LinkToMapInfo();
// Makes, loads and shows a new link window and makes it current; false when
// none could be made.
bool OpenMIWindowHost();
// Ends the link: every open link window is unloaded and every plot unlinked.
void CloseMapInfoLink();

// The link window's events. A window with an empty Tag ignores them.
void LinkWindowLoad(LinkWindow& window, int16_t number);
void LinkWindowActivate(const LinkWindow& window);
void LinkWindowResize(const LinkWindow& window);
void LinkWindowUnload(const LinkWindow& window);

// The main window's information line shows a status text of the GIS.
void SetMIStatusText(const std::string& text);
// Reads the names of the GIS's open tables into gMITables; their number.
int32_t ReadMITables();

}  // namespace tv
