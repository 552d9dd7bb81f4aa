#pragma once
// The GIS session of our own that stands in for the GIS application the link
// was made for: it opens real GIS tables, shows them in map and browser windows
// hosted wherever the link asks, and answers the statements, expressions and
// menu commands the link sends (GisApplication). Plain C++; its windows come
// from a GisSessionUi.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/GisAutomation.h"
#include "platform/gis/GisLanguage.h"
#include "platform/gis/GisSessionUi.h"
#include "platform/gis/GisTables.h"

namespace tv::gis {

inline constexpr int16_t kMapWindow = 1;
inline constexpr int16_t kBrowserWindow = 2;

// The tools of its map windows, by menu command number.
inline constexpr int32_t kToolSelect = 1701;
inline constexpr int32_t kToolGrabber = 1702;
inline constexpr int32_t kToolRadius = 1703;
inline constexpr int32_t kToolZoomIn = 1705;
inline constexpr int32_t kToolZoomOut = 1706;
inline constexpr int32_t kToolMarquee = 1722;
// Draw modes of custom tools: a click, or a rectangle dragged.
inline constexpr int32_t kDrawPoint = 34;
inline constexpr int32_t kDrawRect = 32;

// LastErrorCode values.
inline constexpr int32_t kErrorNotUnderstood = 1;
inline constexpr int32_t kErrorNoTable = 2;
inline constexpr int32_t kErrorNoWindow = 3;
inline constexpr int32_t kErrorOutOfRange = 4;
inline constexpr int32_t kErrorNotSupported = 5;
inline constexpr int32_t kErrorFailed = 6;

// Pixels around a click within which an object is hit.
inline constexpr double kHitPixels = 5;

struct Layer {
  int32_t table = 0;  // the table's id
  bool visible = true;
};

struct Window {
  int32_t id = 0;
  int16_t type = kMapWindow;
  std::vector<Layer> layers;  // a map's layers, layer 1 (drawn last, on top) first
  int32_t table = 0;          // a browser's table id
  MapView view;
  int32_t width = 400;  // pixels
  int32_t height = 300;
  std::vector<MapView> previous;
  GisView* widget = nullptr;
};

// One object found by a search.
struct Hit {
  int32_t table = 0;  // id
  int32_t row = 0;    // from 1
};

class GisSession : public GisApplication {
 public:
  explicit GisSession(GisSessionUi* ui = nullptr);
  ~GisSession() override;
  GisSession(const GisSession&) = delete;
  GisSession& operator=(const GisSession&) = delete;

  // GisApplication
  bool Do(const std::string& statement) override;
  std::optional<std::string> Eval(const std::string& expression) override;
  bool RunMenuCommand(int32_t command) override;
  void SetCallback(std::weak_ptr<GisCallback> callback) override {
    callback_ = std::move(callback);
  }
  int32_t LastErrorCode() const override { return lastError_; }
  void SetLastErrorCode(int32_t code) override { lastError_ = code; }

  // Tables, in the order they were opened (table numbers from 1).
  // Opens every table of a file (path in UTF-8); their ids, or none with the
  // reason in `error`. A file already open gives its tables again.
  std::vector<int32_t> OpenTables(const std::string& path, std::string& error);
  int32_t TableCount() const { return static_cast<int32_t>(tables_.size()); }
  const Table* TableById(int32_t id) const;
  const Table* TableNumber(int32_t number) const;
  int32_t TableId(int32_t number) const;
  void CloseTable(int32_t id);
  void CloseAllTables();

  // Windows. Each opens as a child of the parent named last by "Set Next
  // Document Parent", which holds for that one window only.
  int32_t OpenMap(const std::vector<int32_t>& tables);
  int32_t OpenBrowser(int32_t table);
  const Window* FindWindow(int32_t id) const;
  // The window brought forward last; 0 when there is none.
  int32_t FrontWindowId() const { return order_.empty() ? 0 : order_.back(); }
  std::vector<int32_t> WindowIds() const;
  void SetLayerVisible(int32_t window, std::size_t layer, bool visible);

  // Told by the windows on screen.
  void ViewActivated(int32_t id);
  void ViewResized(int32_t id, int32_t width, int32_t height);
  void ViewGone(int32_t id);

  // The map tools, in map units.
  int32_t CurrentTool() const { return tool_; }
  // The draw mode of a custom tool; 0 for any other number.
  int32_t CustomToolMode(int32_t tool) const;
  void ClickSelect(int32_t window, Point at, bool add);
  void RectSelect(int32_t window, Point a, Point b, bool add);
  void RadiusSelect(int32_t window, Point centre, double radius, bool add);
  void ZoomBy(int32_t window, Point at, double factor);
  void ZoomToRect(int32_t window, Point a, Point b);
  void Pan(int32_t window, double dx, double dy);
  // A custom tool used on a map: the callback object hears of it.
  void UseCustomTool(int32_t window, Point a, Point b, bool shift, bool control);
  // The map's shortcut menu: captions and command numbers.
  const std::vector<MenuItemDefinition>& ShortcutMenu() const { return shortcut_; }
  // Runs a command of the shortcut menu on a map window.
  void RunShortcut(int32_t window, int32_t command);

  // The selection: rows of one table at a time.
  int32_t SelectionTable() const { return selectionTable_; }
  const std::set<int32_t>& SelectedRows() const { return selectedRows_; }
  bool IsSelected(int32_t table, int32_t row) const {
    return table == selectionTable_ && selectedRows_.count(row) != 0;
  }
  void SelectRows(int32_t table, const std::set<int32_t>& rows);

  // Objects of a map's shown layers, top layer first, rows in order.
  std::vector<Hit> HitsAt(const Window& window, Point at) const;
  std::vector<Hit> HitsIn(const Window& window, Point a, Point b) const;

  // Map coordinates of a pixel of a map window and back.
  static Point ToMap(const Window& window, double px, double py);
  static Point ToPixel(const Window& window, Point p);

 private:
  struct OpenTable {
    int32_t id = 0;
    Table table;
    int32_t cursor = 0;  // 0 before the first row, RowCount() + 1 past the last
  };

  bool Fail(int32_t code);
  std::optional<std::string> Failed(int32_t code);
  bool Run(const Statement& s);
  std::optional<std::string> Value(const Expression& e);
  OpenTable* Find(const TableRef& ref);
  OpenTable* FindById(int32_t id);
  Window* WindowById(int32_t id);
  int32_t OpenWindow(Window window);
  void CloseWindow(int32_t id);
  void FitToLayers(Window& window);
  void SetView(Window& window, const MapView& view);
  void Refresh(int32_t window = 0);
  void Status(const std::string& text);
  int32_t ChooseTable(const std::string& title, bool mappableOnly);
  std::string Choose(bool save, const std::string& title, const std::string& filter,
                     const std::string& name = std::string());
  void ShowNewTables(const std::vector<int32_t>& ids);

  // Menu commands.
  bool OpenTableCommand();
  bool CloseTableCommand();
  bool SaveCopyCommand();
  bool OpenWorkspaceCommand();
  bool SaveWorkspaceCommand();
  bool NewBrowserCommand();
  bool NewMapCommand();
  bool SaveWindowCommand();
  bool MapCommand(int32_t command);
  bool SelectAllCommand();
  bool FindSelectionCommand();
  bool SetTool(int32_t tool);

  GisSessionUi* ui_;
  std::vector<OpenTable> tables_;
  int32_t nextTableId_ = 1;
  std::map<int32_t, Window> windows_;
  std::vector<int32_t> order_;  // back: the front window
  int32_t nextWindowId_ = 1;
  int64_t applicationWindow_ = 0;
  int64_t nextParent_ = 0;
  std::map<int32_t, int32_t> customTools_;  // tool number -> draw mode
  std::vector<MenuItemDefinition> shortcut_;
  int32_t tool_ = kToolSelect;
  int32_t selectionTable_ = 0;
  std::set<int32_t> selectedRows_;
  std::vector<Hit> hits_;
  std::weak_ptr<GisCallback> callback_;
  int32_t lastError_ = 0;
};

}  // namespace tv::gis
