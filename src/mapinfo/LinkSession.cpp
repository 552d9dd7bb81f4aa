/*
 * Opens and ends the MapInfo link and keeps the numbered link windows that belong to it.
 * LinkToMapInfo obtains gMIApp, prepares the GIS and opens the first window through
 * OpenMIWindowHost, which adds one slot each to gLinkWindows and gLinkWindowInfo. The two vectors
 * run in parallel, slot 0 is unused, and a closed window keeps its number with Closed set. The
 * LinkWindow functions handle a window's loading, activation, resizing and unloading, finding its
 * number through Tag or using the current one.
 */
#include "mapinfo/LinkSession.h"

#include <algorithm>

#include "AppState.h"
#include "Hooks.h"
#include "geometry/Numbers.h"
#include "mapinfo/GisText.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkedSelection.h"
#include "platform/GisAutomation.h"
#include "platform/MessageBoxes.h"

namespace tv {

namespace {

// More tables or link windows than this are not believed.
constexpr int32_t kMaxTables = 32767;
constexpr std::size_t kMaxLinkWindows = 32767;

constexpr const char* kButtonPad =
    "Create ButtonPad \"Custom Tools\" As ToolButton ID 2001 DrawMode 34 Calling OLE "
    "\"HandleToolButton\" ToolButton ID 2002 DrawMode 32 Calling OLE \"HandleToolButton\"";
// The numbers called here also stand in the Query, Map and Select tables of LinkCommands.cpp; keep
// them in step.
constexpr const char* kShortcutMenu =
    "Create Menu \"MapperShortcut\" ID 17 As \"Selector\" Calling 1701, \"Marquee Select\" Calling "
    "1722, \"Zoom-in\" Calling 1705, \"Zoom-out\" Calling 1706, \"Grabber\" Calling 1702, \"Find "
    "Selection\" Calling 306, \"Layer Control...\" Calling 801 ";

// The window's number; 0 for an empty Tag or a window not kept under it (one
// of an earlier link).
int16_t NumberOf(const LinkWindow& window) {
  const MapInfoState& m = App().mapinfo;
  auto n = GisWholeNumber(window.Tag);
  if (!n || *n < 1 || static_cast<std::size_t>(*n) >= m.gLinkWindows.size()) return 0;
  if (m.gLinkWindows[static_cast<std::size_t>(*n)].get() != &window) return 0;
  return static_cast<int16_t>(*n);
}

// The highest window number whose record is not closed; 0 when none is open.
int16_t HighestOpenWindow() {
  const MapInfoState& m = App().mapinfo;
  // Needs at least slot 0, as size() - 1 would wrap on an empty vector. OpenMIWindowHost fills it
  // before calling, and LinkWindowUnload calls only after NumberOf has found the window.
  for (std::size_t n = m.gLinkWindowInfo.size() - 1; n > 0; --n)
    if (!m.gLinkWindowInfo[n].Closed) return static_cast<int16_t>(n);
  return 0;
}

}  // namespace

void SetMIStatusText(const std::string& text) { hook::ShowInfoLine(text); }

int32_t ReadMITables() {
  MapInfoState& m = App().mapinfo;
  m.gMITables.assign(1, std::string());
  if (!m.gMIApp) return 0;
  const int32_t n = std::clamp(AnswerNumber(m.gMIApp->Eval("NumTables()")), 0, kMaxTables);
  m.gMITables.resize(static_cast<std::size_t>(n) + 1);
  // A table whose name cannot be read keeps its place as "", so index and GIS table number stay
  // equal.
  for (int32_t i = 1; i <= n; ++i)
    m.gMITables[static_cast<std::size_t>(i)] =
        m.gMIApp->Eval("TableInfo(" + IntText(i) + ",1)").value_or(std::string());
  return n;
}

void LinkToMapInfo() {
  MapInfoState& m = App().mapinfo;
  if (m.gMapInfoLinked != 0) {
    ShowMessage(kVersionTitle, "You already are linked to a MapInfo session", MsgIcon::Exclamation,
                MsgButtons::Ok);
    return;
  }
  m.gMapInfoLink = std::make_unique<MapInfoLink>();
  m.gMapInfoLinked = m.gMapInfoLink->LinkType();
  if (m.gMapInfoLinked == kLinkNone) {
    m.gMapInfoLink.reset();
    return;
  }
  m.gMIApp = m.gMapInfoLink->MILink();
  const int64_t mainWindow = m.linkWindowHost ? m.linkWindowHost->MainWindowHandle() : 0;
  m.gMIApp->Do("Set Application Window " + IntText(mainWindow));
  m.gMIApp->Do(kButtonPad);
  m.gMIApp->Do(kShortcutMenu);
  if (!OpenMIWindowHost()) {
    // After a failure OpenMIWindowHost has set the current window back to the highest open one, so
    // 0 means the link has no window at all.
    const bool none = m.gCurrentLinkWindow == 0;
    ShowMessage(kVersionTitle,
                std::string("An error has occurred trying to open a new MapInfo Window.\r\n") +
                    (none ? "The MapInfo link will have to be abandoned."
                          : "The new window will not be opened."),
                MsgIcon::Critical, MsgButtons::Ok);
    if (none) {
      CloseMapInfoLink();
      return;
    }
  }
  hook::ShowMainMapInfoMenu();
  const int32_t tables = ReadMITables();
  SetMIStatusText(tables > 0 ? "Either use 'Window_Open New Mapper/Browser' or 'File_Open' menu to "
                               "select a MapInfo Table for linking"
                             : "Use 'File_Open' to select a MapInfo Table for linking");
  hook::ShowMapInfoToolbar(App().settings.MIToolbarShow);
}

bool OpenMIWindowHost() {
  MapInfoState& m = App().mapinfo;
  // With no window open both vectors start afresh, with the unused slot 0 and slot 1. Numbers
  // begin at 1 again, which is why NumberOf compares the window itself and not just its Tag.
  if (m.gCurrentLinkWindow == 0) {
    m.gLinkWindows.assign(2, nullptr);
    m.gLinkWindowInfo.assign(2, LinkWindowInfo{});
  } else {
    // Numbers are kept as int16_t. A size of 32767 still passes and gives the new window number
    // 32767, the highest that fits; a size of 32768 is refused.
    if (m.gLinkWindows.size() > kMaxLinkWindows) return false;
    m.gLinkWindows.push_back(nullptr);
    m.gLinkWindowInfo.emplace_back();
  }
  const auto n = static_cast<int16_t>(m.gLinkWindows.size() - 1);
  m.gCurrentLinkWindow = n;
  std::shared_ptr<LinkWindow> window =
      m.linkWindowHost ? m.linkWindowHost->CreateLinkWindow() : nullptr;
  if (!window) {
    // A window that never was counts as closed, so that the current window is
    // again one that is open (none at all when this was to be the first).
    m.gLinkWindowInfo[static_cast<std::size_t>(n)].Closed = true;
    m.gCurrentLinkWindow = HighestOpenWindow();
    return false;
  }
  // The slot and the Tag set by LinkWindowLoad must be in place before Show, because NumberOf
  // needs both if the window is activated while it is being shown.
  m.gLinkWindows[static_cast<std::size_t>(n)] = window;
  LinkWindowLoad(*window, n);
  window->Show();
  return true;
}

void CloseMapInfoLink() {
  MapInfoState& m = App().mapinfo;
  for (std::size_t n = 1; n < m.gLinkWindows.size(); ++n) {
    std::shared_ptr<LinkWindow> window = m.gLinkWindows[n];
    if (window && !m.gLinkWindowInfo[n].Closed) {
      window->Unload();
      // A window whose platform part was already gone is unloaded here.
      if (!m.gLinkWindowInfo[n].Closed) LinkWindowUnload(*window);
    }
    // Released only after unloading, since LinkWindowUnload ignores a window that is no longer in
    // its slot.
    m.gLinkWindows[n].reset();
  }
  // Comes after the windows, because unloading the last one still clears the callback through
  // gMIApp.
  m.gMIApp.reset();
  m.gMapInfoLink.reset();
  m.gMapInfoLinked = 0;
  // No plot stays linked to a table the program no longer reaches.
  UnlinkPlots();
  hook::ResetLinkItems();
  hook::ShowMapInfoToolbar(false);
  hook::SetEditMenus();
}

void LinkWindowLoad(LinkWindow& window, int16_t number) {
  MapInfoState& m = App().mapinfo;
  window.Tag = IntText(number);
  LinkWindowInfo& record = m.gLinkWindowInfo[static_cast<std::size_t>(number)];
  record.Closed = false;
  record.WindowType = 0;
  record.Tables.assign(1, std::string());
  const MainWindowMetrics main =
      m.linkWindowHost ? m.linkWindowHost->MainWindowSize() : MainWindowMetrics{};
  const double width = main.width * 5 / 12;
  const double height = main.height * 5 / 12;
  // Each further window moves 400 to the left and 100 up. For a main window 12000 wide the width
  // is 5000; window 1 has x = 5400 and is placed at 6600, window 2 has x = 5800 and is placed at
  // 6200.
  const double x = RoundHalfEven(width + 400.0 * number);
  const double y =
      RoundHalfEven(3 * main.infoLineHeight + height + main.toolbarHeight + 100.0 * number);
  window.SetPlacement(main.width - x, main.height - y, width, height);
  window.Mirror();
}

void LinkWindowActivate(const LinkWindow& window) {
  MapInfoState& m = App().mapinfo;
  const int16_t n = NumberOf(window);
  if (n == 0) return;
  // Set before the refresh below, as UpdateMIMenus and CheckMICaptions work on the current window.
  m.gCurrentLinkWindow = n;
  if (m.gMIApp && m.gLinkWindows[static_cast<std::size_t>(n)])
    m.gMIApp->SetCallback(m.gLinkWindows[static_cast<std::size_t>(n)]);
  UpdateMIMenus();
  CheckMICaptions();
}

void LinkWindowResize(const LinkWindow& window) {
  MapInfoState& m = App().mapinfo;
  const auto n = static_cast<std::size_t>(m.gCurrentLinkWindow);
  if (n == 0 || n >= m.gLinkWindows.size() || !m.gLinkWindows[n] || !m.gMIApp || !m.linkWindowHost)
    return;
  if (m.gLinkWindows[n]->IsMinimised() || m.gLinkWindowInfo[n].WindowType != kGisMapWindow) return;
  // The answer serves as a window handle, so anything but a whole number ends the resize and
  // leaves the map window as it is.
  const std::optional<std::string> answer = m.gMIApp->Eval("WindowInfo(FrontWindow(),12)");
  const std::optional<int32_t> handle = answer ? GisWholeNumber(*answer) : std::nullopt;
  if (!handle) return;
  int32_t width = 0, height = 0;
  window.InnerSize(width, height);
  m.linkWindowHost->MoveWindow(*handle, 0, 0, width, height, false);
}

void LinkWindowUnload(const LinkWindow& window) {
  MapInfoState& m = App().mapinfo;
  const int16_t n = NumberOf(window);
  if (n == 0) return;
  // Marked first, or HighestOpenWindow could choose the window that is just closing. With windows
  // 1 to 3 open, closing 3 makes 2 current, and closing 1 makes 3 current.
  m.gLinkWindowInfo[static_cast<std::size_t>(n)].Closed = true;
  m.gCurrentLinkWindow = HighestOpenWindow();
  // With no link window left the GIS has no callback object to call.
  if (m.gCurrentLinkWindow == 0 && m.gMIApp) m.gMIApp->SetCallback({});
}

}  // namespace tv
