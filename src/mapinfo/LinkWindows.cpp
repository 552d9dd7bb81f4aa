/*
 * Sets up the menus a link window starts with and passes on what the GIS reports to that window.
 * The two callbacks keep nothing themselves and hand their text to free functions of the link. The
 * two tool methods go the other way, sending a menu command to the GIS object shared through the
 * application state.
 */
#include "mapinfo/LinkWindows.h"

#include "AppState.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/LinkedSelection.h"
#include "platform/GisAutomation.h"

namespace tv {

namespace {

LinkMenuItem Item(const char* caption, bool enabled = true) {
  LinkMenuItem item;
  item.caption = caption;
  item.enabled = enabled;
  return item;
}

LinkMenuItem Separator() {
  LinkMenuItem item;
  item.caption = "-";
  item.separator = true;
  return item;
}

}  // namespace

// The array sizes are fixed in the header: one entry too many does not compile, while a missing
// one leaves a blank, enabled entry at the end. Code that picks entries by index, as the body
// does, depends on this order.
LinkMenus::LinkMenus()
    : mnuFileTop(Item("&File")),
      mnuQueryTop(Item("&Query")),
      mnuSelectTop(Item("&Select")),
      mnuMapTop(Item("&Map")),
      mnuTarvelinTop(Item("&Tarvelin")),
      mnuWindowTop(Item("&Window")),
      mnuFile{Item("&Open Table..."),
              Item("Open &Workspace..."),
              Item("&Close Table...", false),
              Item("Close A&ll", false),
              Separator(),
              Item("&Save Table...", false),
              Item("Save Copy &As...", false),
              Item("Save Wor&kspace..."),
              Item("Save W&indow As..."),
              Separator(),
              Item("Close MapInfo Link")},
      mnuQuery{Item("&Select..."),
               Item("S&QL Select..."),
               Item("Select &All"),
               Item("&Unselect All", false),
               Separator(),
               Item("&Find..."),
               Item("Fin&d Selection", false)},
      mnuSelect{
          Item("&Point select and link"), Item("&Marquee select and link"), Separator(),
          Item("Point &Select tool"),     Item("Mar&quee Select"),          Item("&Radius Select"),
          Item("&Info Tool", false)},
      mnuMap{Item("&Layer Control..."), Item("&Zoom-in"),        Item("Zoom-&Out"),
             Item("Change &View"),      Item("&Previous View"),  Item("View &Entire Layer"),
             Item("&Grabber"),          Item("&Drag Map Window")},
      mnuTarvelin{Item("&Open Table in new Tarvelin plot..."),
                  Item("&Replace Table in current Tarvelin plot..."),
                  Item("&Add Table to current Tarvelin plot (unlinked)")},
      mnuTarvelinbar(Separator()),
      mnuShowMIToolbar(Item("Show MI Toolbar")),
      mnuWindow{Item("New &Browser Window"),
                Item("New &Map Window"),
                Separator(),
                Item("Re&draw Window"),
                Item("&Tile Windows", false),
                Item("&Cascade Windows", false)} {
  // Index 6 is the last of the seven Select entries, the Info Tool, which is thus both disabled
  // and hidden at the start.
  mnuSelect[6].visible = false;
  mnuShowMIToolbar.checked = true;
}

// The tv:: is needed: without it the name would find this method, which would call itself without
// end.
void LinkWindow::HandleToolButton(const std::string& info) { tv::HandleToolButton(info); }

void LinkWindow::SetStatusText(const std::string& text) { SetMIStatusText(text); }

void LinkWindow::mnuPointSelect() {
  // 2001 is the value of kPointTool. The local shared pointer keeps the GIS object alive during
  // the call; without a link nothing is sent.
  if (auto gis = App().mapinfo.gMIApp) gis->Do("Run Menu Command ID 2001");
}

void LinkWindow::mnuMarqueeSelect() {
  if (auto gis = App().mapinfo.gMIApp) gis->Do("Run Menu Command ID 2002");
}

}  // namespace tv
