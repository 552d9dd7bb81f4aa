#pragma once
// The link windows (frmMapinfo): child windows of the main window, each hosting
// one GIS map or browser window, with the GIS menus. The link's logic drives
// them through LinkWindow; the main window's side makes them (LinkWindowHost).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/GisAutomation.h"

namespace tv {

// GIS window types of a hosted window.
inline constexpr int16_t kGisMapWindow = 1;
inline constexpr int16_t kGisBrowserWindow = 2;

struct LinkMenuItem {
  std::string caption;
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  bool separator = false;
};

// A link window's menu bar; the window shows what this holds.
struct LinkMenus {
  LinkMenus();
  LinkMenuItem mnuFileTop, mnuQueryTop, mnuSelectTop, mnuMapTop, mnuTarvelinTop, mnuWindowTop;
  std::array<LinkMenuItem, 11> mnuFile;
  std::array<LinkMenuItem, 7> mnuQuery;
  std::array<LinkMenuItem, 7> mnuSelect;
  std::array<LinkMenuItem, 8> mnuMap;
  std::array<LinkMenuItem, 3> mnuTarvelin;
  LinkMenuItem mnuTarvelinbar;
  LinkMenuItem mnuShowMIToolbar;
  std::array<LinkMenuItem, 6> mnuWindow;
};

// What the link keeps of each link window, by window number.
struct LinkWindowInfo {
  int16_t WindowType = 0;  // kGisMapWindow, kGisBrowserWindow; 0 not read or failed
  std::string WindowID;    // the GIS's identifier of the hosted window (integer text)
  bool Closed = false;
  std::vector<std::string> Tables{std::string()};  // 1..k the tables shown
};

// One row found by a tool search.
struct MISearchHit {
  std::string TableName;
  std::string RowID;
};

class LinkWindow : public GisCallback {
 public:
  // The window number as decimal text; "" for a window that is not one of the
  // numbered link windows.
  std::string Tag;
  std::string Caption = "Linked to MapInfo:";
  LinkMenus Menus;

  // Our handle of the area that hosts the GIS window, as the GIS is told it.
  virtual int64_t Handle() const = 0;
  // Shows the window and makes it the active one (its Activate runs).
  virtual void Show() = 0;
  // Closes the window when it is still open (its Unload runs).
  virtual void Unload() = 0;
  virtual bool IsMinimised() const = 0;
  // Place and size in twips, within the main window.
  virtual void SetPlacement(double left, double top, double width, double height) = 0;
  // The hosting area's inner size in pixels.
  virtual void InnerSize(int32_t& width, int32_t& height) const = 0;
  // Shows Caption and Menus.
  virtual void Mirror() = 0;

  // Called back by the GIS while this window is its callback object.
  void HandleToolButton(const std::string& info) final;
  void SetStatusText(const std::string& text) final;
  // The two custom tools, open to the GIS; nothing in the program calls them.
  void mnuPointSelect();
  void mnuMarqueeSelect();
};

// The main window's size and the heights that place new link windows, in twips.
struct MainWindowMetrics {
  double width = 0;
  double height = 0;
  double infoLineHeight = 0;
  double toolbarHeight = 0;
};

class LinkWindowHost {
 public:
  virtual ~LinkWindowHost() = default;
  // A new link window, not shown yet; null when none could be made.
  virtual std::shared_ptr<LinkWindow> CreateLinkWindow() = 0;
  // Our handle of the main window, as the GIS is told it.
  virtual int64_t MainWindowHandle() const = 0;
  virtual MainWindowMetrics MainWindowSize() const = 0;
  // Places a window named by its handle (pixels, within its parent); false when
  // there is no such window.
  virtual bool MoveWindow(int64_t handle, int32_t left, int32_t top, int32_t width, int32_t height,
                          bool repaint) = 0;
};

}  // namespace tv
