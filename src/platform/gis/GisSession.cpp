/*
 * Interprets GIS statements and expressions over a set of open tables, map and browser windows,
 * one selection and one list of search hits. Text enters through Do and Eval, which parse it and
 * pass it to Run and Value; these act on the shared state and leave a code in lastError_ on
 * failure. Selecting, zooming and menu numbers reach the same state and mostly end in SelectRows
 * or SetView, which redraw the views and send a status text. Windows, layers, hits and the
 * selection name tables by id, so CloseTable has to clear those uses before it drops a table. Some
 * calls prepare others: a search fills the hits SearchInfo reads, and a fetch places the cursor
 * that column values use.
 */
#include "platform/gis/GisSession.h"

#include <algorithm>
#include <cmath>

#include "geometry/TextFields.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/gis/GisNames.h"
#include "platform/gis/GisWorkspace.h"

namespace tv::gis {

namespace {

constexpr const char* kTitle = "GIS session";
// Labels and patterns alternate, split by "|". Each label repeats its patterns as plain text, so a
// new file type has to be added to both, and to the combined first entry.
constexpr const char* kTableFilter =
    "GIS tables (*.tab;*.mif;*.gpkg;*.shp;*.csv)|*.tab;*.mif;*.gpkg;*.shp;*.csv|MapInfo tables "
    "(*.tab;*.mif)|*.tab;*.mif|GeoPackages (*.gpkg)|*.gpkg|Shapefiles (*.shp)|*.shp|Text tables "
    "(*.csv)|*.csv|All files (*.*)|*.*";
constexpr const char* kSaveFilter =
    "MapInfo tables (*.tab)|*.tab|MapInfo interchange (*.mif)|*.mif|GeoPackages (*.gpkg)|*.gpkg|"
    "Shapefiles (*.shp)|*.shp|Text tables (*.csv)|*.csv";
constexpr const char* kWorkspaceFilter = "Workspaces (*.wor)|*.wor|All files (*.*)|*.*";
constexpr const char* kPictureFilter = "PNG pictures (*.png)|*.png";
// SetView drops the oldest view beyond this, so menu command 806 can step back at most 20 times.
constexpr std::size_t kMaxPreviousViews = 20;

// Logical values leave the session as "T" or "F", both in expression results and in the text sent
// for a custom tool.
std::string Truth(bool b) { return b ? "T" : "F"; }

// Distance to the segment, not to the endless line through it: t is the place of the foot point
// along a-b, held to 0..1. For p (5,3), a (0,0), b (4,0), t is 20/16 = 1.25, cut to 1, and the
// result is the distance to b, about 3.16. A segment of no length uses t = 0, the distance to a.
double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Even-odd rule over all rings together: each edge crossed to the right of p flips the result. A
// point in a hole crosses the outer ring and the hole and so ends up outside. Starting j at the
// last point closes a ring that does not repeat its first point.
bool Inside(Point p, const std::vector<std::vector<Point>>& rings) {
  bool inside = false;
  for (const auto& ring : rings) {
    if (ring.empty()) continue;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const Point& a = ring[i];
      const Point& b = ring[j];
      // One end must lie above p.y and the other not. This counts a corner shared by two edges
      // once and skips level edges, which also keeps the divisor from being zero. For the edge
      // (4,0)-(4,4) and p (1,2) the crossing is at x = 4, right of p, so it flips.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
  }
  return inside;
}

// The bounding box, widened by the tolerance, rules out most shapes before any point is looked at.
// A region is hit inside its rings and also just outside, within the tolerance of an edge; lines
// are hit by distance alone.
bool Hits(const Shape& s, Point p, double tolerance) {
  if (s.kind == ShapeKind::None) return false;
  if (p.x < s.minX - tolerance || p.x > s.maxX + tolerance || p.y < s.minY - tolerance ||
      p.y > s.maxY + tolerance)
    return false;
  if (s.kind == ShapeKind::Region && Inside(p, s.parts)) return true;
  for (const auto& part : s.parts) {
    // A part of one point has no segment, so the loop below would never find it; its points are
    // measured directly.
    if (part.size() == 1 || s.kind == ShapeKind::Point) {
      for (const Point& q : part)
        if (std::hypot(q.x - p.x, q.y - p.y) <= tolerance) return true;
      continue;
    }
    for (std::size_t i = 1; i < part.size(); ++i)
      if (SegmentDistance(p, part[i - 1], part[i]) <= tolerance) return true;
  }
  return false;
}

std::string ToolName(int32_t tool) {
  switch (tool) {
    case kToolSelect:
      return "Select";
    case kToolGrabber:
      return "Grabber";
    case kToolRadius:
      return "Radius Select";
    case kToolZoomIn:
      return "Zoom-in";
    case kToolZoomOut:
      return "Zoom-out";
    case kToolMarquee:
      return "Marquee Select";
    default:
      return "Custom tool " + std::to_string(tool);
  }
}

}  // namespace

// The session keeps the bare pointer, and null is allowed: OpenWindow then creates no view, and
// ChooseTable takes the first table without asking.
GisSession::GisSession(GisSessionUi* ui) : ui_(ui) {}

GisSession::~GisSession() {
  // Windows still on screen live on without the session.
  for (auto& [id, window] : windows_)
    if (window.widget) window.widget->Detach();
}

// ------------------------------------------------------------------ language

bool GisSession::Fail(int32_t code) {
  // Neither Do nor Eval resets this code on success, so it tells something only after a call has
  // returned false or nothing.
  lastError_ = code;
  return false;
}

std::optional<std::string> GisSession::Failed(int32_t code) {
  lastError_ = code;
  return std::nullopt;
}

// Text that does not parse changes nothing but the error code; a parsed statement gets its result
// and its error code from Run.
bool GisSession::Do(const std::string& statement) {
  std::optional<Statement> s = ParseStatement(statement);
  if (!s) return Fail(kErrorNotUnderstood);
  return Run(*s);
}

std::optional<std::string> GisSession::Eval(const std::string& expression) {
  std::optional<Expression> e = ParseExpression(expression);
  if (!e) return Failed(kErrorNotUnderstood);
  return Value(*e);
}

// A positive number wins over the name and is a position from 1, so number 2 is tables_[1]; beyond
// the end it gives null without trying the name. Positions shift when an earlier table closes, ids
// do not. The pointer goes into the vector and is good only until a table is opened or closed.
GisSession::OpenTable* GisSession::Find(const TableRef& ref) {
  if (ref.number > 0)
    return ref.number <= TableCount() ? &tables_[static_cast<std::size_t>(ref.number - 1)]
                                      : nullptr;
  for (OpenTable& t : tables_)
    if (EqualIgnoringCase(t.table.alias, ref.name)) return &t;
  return nullptr;
}

GisSession::OpenTable* GisSession::FindById(int32_t id) {
  for (OpenTable& t : tables_)
    if (t.id == id) return &t;
  return nullptr;
}

// Null for an id that is not open. The pointer must not be used after the window is erased, which
// is why CloseWindow copies the widget out first.
Window* GisSession::WindowById(int32_t id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

const Window* GisSession::FindWindow(int32_t id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

bool GisSession::Run(const Statement& s) {
  switch (s.kind) {
    case StatementKind::SetApplicationWindow:
      applicationWindow_ = s.handle;
      return true;
    case StatementKind::SetNextDocumentParent:
      // Style 1: a child window; the session makes no other kind.
      if (s.number != 1) return Fail(kErrorNotSupported);
      // Holds for one window only: OpenWindow takes the handle and sets it back to 0.
      nextParent_ = s.handle;
      return true;
    case StatementKind::CreateButtonPad: {
      // All buttons are checked before the first is registered, so a pad with one unsupported
      // button adds none of them.
      for (const ToolButtonDefinition& b : s.buttons) {
        if ((b.drawMode != kDrawPoint && b.drawMode != kDrawRect) || b.id <= 0 ||
            !EqualIgnoringCase(b.method, "HandleToolButton"))
          return Fail(kErrorNotSupported);
      }
      for (const ToolButtonDefinition& b : s.buttons) customTools_[b.id] = b.drawMode;
      return true;
    }
    case StatementKind::CreateMenu:
      if (!EqualIgnoringCase(s.name, "MapperShortcut")) return Fail(kErrorNotSupported);
      shortcut_ = s.items;
      return true;
    case StatementKind::RunMenuCommand:
      return RunMenuCommand(s.number);
    case StatementKind::Select: {
      // Number 0 makes Find go by the name.
      OpenTable* t = Find(TableRef{0, s.name});
      if (!t) return Fail(kErrorNoTable);
      // Rows the table does not have select nothing.
      std::set<int32_t> rows;
      for (int32_t r : s.rows)
        if (r >= 1 && r <= t->table.RowCount()) rows.insert(r);
      // When no row is left, this clears the selection, and the statement still succeeds.
      SelectRows(t->id, rows);
      return true;
    }
    case StatementKind::FetchFirst:
    case StatementKind::FetchNext:
    case StatementKind::FetchRecord: {
      OpenTable* t = Find(TableRef{0, s.name});
      if (!t) return Fail(kErrorNoTable);
      const int32_t rows = t->table.RowCount();
      if (s.kind == StatementKind::FetchFirst) {
        // Rows count from 1. On an empty table the cursor is then already past the end, and
        // EndOfTable gives "T" at once.
        t->cursor = 1;
      } else if (s.kind == StatementKind::FetchNext) {
        // The cursor stops one past the last row. With 3 rows it goes 3, 4, 4, and at 4 EndOfTable
        // gives "T".
        t->cursor = std::min(t->cursor + 1, rows + 1);
      } else {
        // A record number out of range fails and leaves the cursor where it was.
        if (s.number < 1 || s.number > rows) return Fail(kErrorOutOfRange);
        t->cursor = s.number;
      }
      return true;
    }
  }
  return Fail(kErrorNotUnderstood);
}

std::optional<std::string> GisSession::Value(const Expression& e) {
  // The last number is the attribute asked for. LayerInfo and SearchInfo carry an index before it:
  // with the numbers 2 and 1, the index is 2 and the attribute 1.
  const int32_t a = e.numbers.empty() ? 0 : e.numbers.back();
  switch (e.kind) {
    case ExpressionKind::NumTables:
      return std::to_string(TableCount());
    case ExpressionKind::TableInfo: {
      OpenTable* t = Find(e.table);
      if (!t) return Failed(kErrorNoTable);
      switch (a) {
        case 1:
          return t->table.alias;
        case 3:
          return std::string("1");  // a base table
        case 4:
          return std::to_string(t->table.ColumnCount());
        case 8:
          return std::to_string(t->table.RowCount());
        default:
          return Failed(kErrorNotSupported);
      }
    }
    case ExpressionKind::WindowID:
      if (a != 0) return Failed(kErrorNotSupported);
      if (FrontWindowId() == 0) return Failed(kErrorNoWindow);
      return std::to_string(FrontWindowId());
    case ExpressionKind::WindowInfo: {
      // An id of a closed window, or no front window at all, gives null here and ends in
      // kErrorNoWindow.
      const Window* w = FindWindow(e.frontWindow ? FrontWindowId() : e.window);
      if (!w) return Failed(kErrorNoWindow);
      switch (a) {
        case 3:
          return std::to_string(w->type);
        case 10:
          // Only a browser shows a single table; a map has layers instead, which LayerInfo names.
          if (w->type != kBrowserWindow) return Failed(kErrorNotSupported);
          return TableById(w->table) ? TableById(w->table)->alias : std::string();
        case 12:
          return std::to_string(w->widget ? w->widget->Handle() : 0);
        default:
          return Failed(kErrorNotSupported);
      }
    }
    case ExpressionKind::MapperInfo: {
      const Window* w = FindWindow(e.window);
      if (!w || w->type != kMapWindow) return Failed(kErrorNoWindow);
      if (a != 9) return Failed(kErrorNotSupported);
      // Hidden layers count too, so the layer numbers LayerInfo takes do not change when a layer
      // is switched off.
      return std::to_string(w->layers.size());
    }
    case ExpressionKind::LayerInfo: {
      const Window* w = FindWindow(e.window);
      if (!w || w->type != kMapWindow) return Failed(kErrorNoWindow);
      const int32_t layer = e.numbers[0];
      // Layers are numbered from 1 at the top, as OpenMap puts the top layer first.
      if (layer < 1 || static_cast<std::size_t>(layer) > w->layers.size())
        return Failed(kErrorOutOfRange);
      const Table* t = TableById(w->layers[static_cast<std::size_t>(layer - 1)].table);
      if (a == 1) return t ? t->alias : std::string();
      if (a == 3) return Truth(true);  // every table layer can be selected from
      return Failed(kErrorNotSupported);
    }
    case ExpressionKind::SearchPoint:
    case ExpressionKind::SearchRect: {
      const Window* w = FindWindow(e.window);
      if (!w || w->type != kMapWindow) return Failed(kErrorNoWindow);
      // The result replaces the earlier hits and stays for SearchInfo, so a caller searches first
      // and then asks for hit 1, 2 and so on up to the count returned. A point needs two reals
      // from the parser, a rectangle four.
      hits_ = e.kind == ExpressionKind::SearchPoint
                  ? HitsAt(*w, {e.reals[0], e.reals[1]})
                  : HitsIn(*w, {e.reals[0], e.reals[1]}, {e.reals[2], e.reals[3]});
      return std::to_string(hits_.size());
    }
    case ExpressionKind::SearchInfo: {
      const int32_t i = e.numbers[0];
      // Hits count from 1. Closing a table removes its hits, so the later ones move up and an
      // earlier count may no longer hold.
      if (i < 1 || static_cast<std::size_t>(i) > hits_.size()) return Failed(kErrorOutOfRange);
      const Hit& h = hits_[static_cast<std::size_t>(i - 1)];
      if (a == 1) return TableById(h.table) ? TableById(h.table)->alias : std::string();
      if (a == 2) return std::to_string(h.row);
      return Failed(kErrorNotSupported);
    }
    case ExpressionKind::ColumnInfo: {
      OpenTable* t = Find(e.table);
      if (!t) return Failed(kErrorNoTable);
      if (a != 1) return Failed(kErrorNotSupported);
      // A column number wins over a name. Asked by name, the answer is the name as the table
      // spells it, whatever case the caller used.
      if (e.columnNumber > 0) {
        if (e.columnNumber > t->table.ColumnCount()) return Failed(kErrorOutOfRange);
        return t->table.columns[static_cast<std::size_t>(e.columnNumber - 1)].name;
      }
      for (const Column& c : t->table.columns)
        if (EqualIgnoringCase(c.name, e.column)) return c.name;
      return Failed(kErrorOutOfRange);
    }
    case ExpressionKind::EndOfTable: {
      OpenTable* t = Find(e.table);
      if (!t) return Failed(kErrorNoTable);
      return Truth(t->cursor > t->table.RowCount());
    }
    case ExpressionKind::SelectionInfo:
      if (a != 3) return Failed(kErrorNotSupported);
      return std::to_string(selectedRows_.size());
    case ExpressionKind::ColumnByNumber:
    case ExpressionKind::ColumnByName: {
      OpenTable* t = Find(e.table);
      if (!t) return Failed(kErrorNoTable);
      // A cursor past the last row has no values, so a reading loop has to test EndOfTable before
      // it asks for a column.
      if (t->cursor < 1 || t->cursor > t->table.RowCount()) return Failed(kErrorOutOfRange);
      int32_t column = e.columnNumber;
      if (e.kind == ExpressionKind::ColumnByName) {
        for (std::size_t i = 0; i < t->table.columns.size(); ++i)
          if (EqualIgnoringCase(t->table.columns[i].name, e.column))
            column = static_cast<int32_t>(i) + 1;
      }
      if (column < 1 || column > t->table.ColumnCount()) return Failed(kErrorOutOfRange);
      // Cursor and column count from 1, the stored values from 0: cursor 2 and column 3 read
      // values[1][2].
      return t->table
          .values[static_cast<std::size_t>(t->cursor - 1)][static_cast<std::size_t>(column - 1)];
    }
  }
  return Failed(kErrorNotUnderstood);
}

// ------------------------------------------------------------------ tables

std::vector<int32_t> GisSession::OpenTables(const std::string& path, std::string& error) {
  // A path that is already open gives the ids of its tables without reading the file again or
  // touching `error`. Paths are compared as exact text, so another spelling of the same file is
  // read as a new one. An empty result means the file gave no tables.
  std::vector<int32_t> ids;
  for (const OpenTable& t : tables_)
    if (t.table.path == path) ids.push_back(t.id);
  if (!ids.empty()) return ids;
  std::optional<std::vector<Table>> read = ReadGisFile(path, error);
  if (!read) return ids;
  for (Table& table : *read) {
    // The list is built anew for each table, so that tables from the same file also get different
    // aliases: two named Roads become Roads and Roads_2.
    std::vector<std::string> taken;
    for (const OpenTable& t : tables_) taken.push_back(t.table.alias);
    table.alias = UniqueName(table.alias, taken);
    OpenTable open;
    // The counter only goes up here, so the id of a closed table is not handed to a later one.
    open.id = nextTableId_++;
    open.table = std::move(table);
    ids.push_back(open.id);
    tables_.push_back(std::move(open));
  }
  return ids;
}

// Gives null once the table has been closed; callers take that to mean there is no table and skip
// the layer or return an empty name.
const Table* GisSession::TableById(int32_t id) const {
  for (const OpenTable& t : tables_)
    if (t.id == id) return &t.table;
  return nullptr;
}

const Table* GisSession::TableNumber(int32_t number) const {
  return number >= 1 && number <= TableCount()
             ? &tables_[static_cast<std::size_t>(number - 1)].table
             : nullptr;
}

// Turns a position, which shifts as tables close, into the lasting id; 0 when there is no such
// position.
int32_t GisSession::TableId(int32_t number) const {
  return number >= 1 && number <= TableCount() ? tables_[static_cast<std::size_t>(number - 1)].id
                                               : 0;
}

// A browser on the table closes with it; a map loses only the layer and closes when no layer is
// left. The selection and the search hits on the table go before the table itself, so none of them
// names a table that is gone.
void GisSession::CloseTable(int32_t id) {
  // The ids are gathered first because CloseWindow erases from windows_, which would break the
  // loop over it.
  std::vector<int32_t> closing;
  for (auto& [wid, window] : windows_) {
    if (window.type == kBrowserWindow) {
      if (window.table == id) closing.push_back(wid);
      continue;
    }
    window.layers.erase(std::remove_if(window.layers.begin(), window.layers.end(),
                                       [id](const Layer& l) { return l.table == id; }),
                        window.layers.end());
    if (window.layers.empty()) closing.push_back(wid);
  }
  for (int32_t wid : closing) CloseWindow(wid);
  if (selectionTable_ == id) {
    selectionTable_ = 0;
    selectedRows_.clear();
  }
  hits_.erase(
      std::remove_if(hits_.begin(), hits_.end(), [id](const Hit& h) { return h.table == id; }),
      hits_.end());
  tables_.erase(std::remove_if(tables_.begin(), tables_.end(),
                               [id](const OpenTable& t) { return t.id == id; }),
                tables_.end());
  Refresh();
}

void GisSession::CloseAllTables() {
  while (!tables_.empty()) CloseTable(tables_.front().id);
  // WindowIds returns a list of its own, so windows can be closed while the loop runs over it.
  for (int32_t id : WindowIds()) CloseWindow(id);
}

// ------------------------------------------------------------------ windows

std::vector<int32_t> GisSession::WindowIds() const {
  std::vector<int32_t> ids;
  for (const auto& [id, w] : windows_) ids.push_back(id);
  return ids;
}

// The window is stored before its view is created, so calls the view makes with this id already
// find it. The parent handle is cleared before that too, so it cannot serve a second window.
int32_t GisSession::OpenWindow(Window window) {
  window.id = nextWindowId_++;
  const int32_t id = window.id;
  windows_[id] = std::move(window);
  // order_ runs from the window activated longest ago to the latest one, so a new window goes to
  // the end.
  order_.push_back(id);
  const int64_t parent = nextParent_;
  nextParent_ = 0;
  if (ui_) windows_[id].widget = ui_->CreateView(*this, id, parent, applicationWindow_);
  // Fitting waits until the view exists, so a size reported through ViewResized during creation is
  // the one used. The window is looked up again rather than taken for granted after the call to
  // the user interface.
  if (Window* w = WindowById(id); w && w->type == kMapWindow) FitToLayers(*w);
  Refresh(id);
  return id;
}

// Ids come in opening order and are added backwards: 1, 2, 3 become the layers 3, 2, 1, and index
// 0 is the top one. Tables that cannot be mapped are passed over; if none is left the result is 0
// and no window is made.
int32_t GisSession::OpenMap(const std::vector<int32_t>& tables) {
  Window w;
  w.type = kMapWindow;
  // The table opened last lies on top.
  for (auto it = tables.rbegin(); it != tables.rend(); ++it)
    if (const Table* t = TableById(*it); t && t->Mappable()) w.layers.push_back({*it, true});
  if (w.layers.empty()) return 0;
  return OpenWindow(std::move(w));
}

int32_t GisSession::OpenBrowser(int32_t table) {
  if (!TableById(table)) return 0;
  Window w;
  w.type = kBrowserWindow;
  w.table = table;
  return OpenWindow(std::move(w));
}

// The entry is erased before the widget is closed, so a ViewGone call that closing may bring back
// finds no window and does nothing. An unknown id is ignored.
void GisSession::CloseWindow(int32_t id) {
  Window* w = WindowById(id);
  if (!w) return;
  GisView* widget = w->widget;
  windows_.erase(id);
  order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
  if (widget) {
    widget->Detach();
    widget->Close();
  }
}

// Moves the window to the end of order_: with 1, 2, 3 open, activating 1 gives 2, 3, 1.
void GisSession::ViewActivated(int32_t id) {
  if (!WindowById(id)) return;
  order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
  order_.push_back(id);
}

void GisSession::ViewResized(int32_t id, int32_t width, int32_t height) {
  Window* w = WindowById(id);
  // A size below 1 is dropped and the last one kept, because ZoomToRect and FindSelectionCommand
  // divide by these values.
  if (!w || width < 1 || height < 1) return;
  w->width = width;
  w->height = height;
}

// For a view that has gone by itself: the session only forgets the window and, unlike CloseWindow,
// must not call Detach or Close on the widget.
void GisSession::ViewGone(int32_t id) {
  Window* w = WindowById(id);
  if (!w) return;
  w->widget = nullptr;
  windows_.erase(id);
  order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
}

// A hidden layer is more than undrawn: hit tests, fitting and Select All pass over it as well.
void GisSession::SetLayerVisible(int32_t window, std::size_t layer, bool visible) {
  Window* w = WindowById(window);
  if (!w || layer >= w->layers.size()) return;
  w->layers[layer].visible = visible;
  Refresh(window);
}

// Joins the extents of the visible layers; without any extent the view stays as it is. It writes
// the view directly, with no history entry and no redraw, so callers have to see to both.
void GisSession::FitToLayers(Window& window) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  for (const Layer& l : window.layers) {
    const Table* t = TableById(l.table);
    double a, b, c, d;
    if (!t || !l.visible || !t->Extent(a, b, c, d)) continue;
    minX = any ? std::min(minX, a) : a;
    minY = any ? std::min(minY, b) : b;
    maxX = any ? std::max(maxX, c) : c;
    maxY = any ? std::max(maxY, d) : d;
    any = true;
  }
  if (!any) return;
  MapView v;
  v.centreX = (minX + maxX) / 2;
  v.centreY = (minY + maxY) / 2;
  // The larger ratio wins, so that both directions fit. An extent of 1000 by 300 in a window of
  // 500 by 300 pixels gives 2 and 1, so 2, and the margin of a tenth below makes it 2.2 units per
  // pixel.
  double span = std::max((maxX - minX) / std::max(window.width, 1),
                         (maxY - minY) / std::max(window.height, 1));
  // A single point: a view a little wider than the point's own size.
  if (!(span > 0)) span = std::max(std::abs(v.centreX), std::abs(v.centreY)) * 1e-4 + 1e-6;
  v.unitsPerPixel = span * 1.1;
  window.view = v;
}

// The common way to a new view: it checks the view, records the old one, redraws and reports. The
// test is written as !(x > 0) so that a value that is not a number is refused too, along with zero
// and negative scales.
void GisSession::SetView(Window& window, const MapView& view) {
  if (!(view.unitsPerPixel > 0) || !std::isfinite(view.unitsPerPixel) ||
      !std::isfinite(view.centreX) || !std::isfinite(view.centreY))
    return;
  window.previous.push_back(window.view);
  // The newest view is at the back, where command 806 takes it, so the front one is the oldest.
  if (window.previous.size() > kMaxPreviousViews) window.previous.erase(window.previous.begin());
  window.view = view;
  Refresh(window.id);
  // Zoom is told as the width of the window on the map: 2 units per pixel across 500 pixels read
  // "Zoom: 1000 map units".
  Status("Zoom: " + NumberText(view.unitsPerPixel * window.width) + " map units");
}

// Pixel y grows downwards and map y upwards, hence the minus. With the centre at (100,50), 2 units
// per pixel and 200 by 100 pixels, pixel (0,0) is the map point (-100,150).
Point GisSession::ToMap(const Window& w, double px, double py) {
  return {w.view.centreX + (px - w.width / 2.0) * w.view.unitsPerPixel,
          w.view.centreY - (py - w.height / 2.0) * w.view.unitsPerPixel};
}

// The inverse of ToMap: the same figures take (-100,150) back to pixel (0,0). It divides by the
// scale, which SetView keeps above zero.
Point GisSession::ToPixel(const Window& w, Point p) {
  return {(p.x - w.view.centreX) / w.view.unitsPerPixel + w.width / 2.0,
          (w.view.centreY - p.y) / w.view.unitsPerPixel + w.height / 2.0};
}

// Window 0 stands for all windows. Windows without a widget are passed over.
void GisSession::Refresh(int32_t window) {
  for (auto& [id, w] : windows_)
    if (w.widget && (window == 0 || id == window)) w.widget->Refresh();
}

void GisSession::Status(const std::string& text) {
  // The session does not keep the callback alive by itself. Locking holds it for the length of the
  // call; once it is gone, the text is dropped without an error.
  std::shared_ptr<GisCallback> callback = callback_.lock();
  if (!callback) return;
  // Nothing the callback object throws reaches the session's own windows.
  try {
    callback->SetStatusText(text);
  } catch (...) {
  }
}

// ------------------------------------------------------------------ selection and tools

void GisSession::SelectRows(int32_t table, const std::set<int32_t>& rows) {
  // There is one selection for the whole session, on one table; table 0 goes with an empty set of
  // rows. Every window is redrawn, since the old and the new rows may show in several of them.
  selectionTable_ = rows.empty() ? 0 : table;
  selectedRows_ = rows;
  Refresh();
  if (const Table* t = TableById(table); t && !rows.empty())
    Status(std::to_string(rows.size()) + (rows.size() == 1 ? " record" : " records") +
           " selected in " + t->alias);
}

// Hits come top layer first and by rising row within a layer; ClickSelect relies on this when it
// takes the first one.
std::vector<Hit> GisSession::HitsAt(const Window& w, Point at) const {
  std::vector<Hit> hits;
  // The tolerance is set in pixels and turned into map units, so a click has to be equally close
  // on screen at any zoom.
  const double tolerance = kHitPixels * w.view.unitsPerPixel;
  for (const Layer& l : w.layers) {
    const Table* t = TableById(l.table);
    if (!t || !l.visible) continue;
    for (int32_t r = 0; r < t->RowCount(); ++r)
      if (Hits(t->shapes[static_cast<std::size_t>(r)], at, tolerance))
        hits.push_back({l.table, r + 1});
  }
  return hits;
}

// A shape counts by its centre, not by overlap: a long line that crosses the rectangle is left out
// when its centre lies outside. The corners may come in any order, and a centre on the edge is in.
std::vector<Hit> GisSession::HitsIn(const Window& w, Point a, Point b) const {
  std::vector<Hit> hits;
  const double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
  const double y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
  for (const Layer& l : w.layers) {
    const Table* t = TableById(l.table);
    if (!t || !l.visible) continue;
    for (int32_t r = 0; r < t->RowCount(); ++r) {
      const Shape& s = t->shapes[static_cast<std::size_t>(r)];
      if (s.kind == ShapeKind::None) continue;
      const Point c = s.Centre();
      if (c.x >= x1 && c.x <= x2 && c.y >= y1 && c.y <= y2) hits.push_back({l.table, r + 1});
    }
  }
  return hits;
}

// The rows of the topmost layer among the hits.
namespace {
// Hits are listed from the top layer down, so the first one names the uppermost layer that has
// any. `table` is set to 0 when there are none, which callers test.
std::set<int32_t> TopLayerRows(const std::vector<Hit>& hits, int32_t& table) {
  std::set<int32_t> rows;
  table = hits.empty() ? 0 : hits.front().table;
  for (const Hit& h : hits)
    if (h.table == table) rows.insert(h.row);
  return rows;
}
}  // namespace

// Takes only the first hit. With `add` the row is toggled: from rows 2 and 5, a click on 5 leaves
// 2, and a click on 7 gives 2, 5 and 7. A click on nothing clears the selection unless `add` is
// set.
void GisSession::ClickSelect(int32_t window, Point at, bool add) {
  const Window* w = FindWindow(window);
  if (!w) return;
  std::vector<Hit> hits = HitsAt(*w, at);
  if (hits.empty()) {
    if (!add) SelectRows(0, {});
    return;
  }
  const Hit h = hits.front();
  std::set<int32_t> rows;
  // The selection holds one table, so adding a row of another table starts afresh with that row.
  if (add && selectionTable_ == h.table) rows = selectedRows_;
  if (add && rows.count(h.row) != 0)
    rows.erase(h.row);
  else
    rows.insert(h.row);
  SelectRows(h.table, rows);
}

void GisSession::RectSelect(int32_t window, Point a, Point b, bool add) {
  const Window* w = FindWindow(window);
  if (!w) return;
  int32_t table = 0;
  std::set<int32_t> rows = TopLayerRows(HitsIn(*w, a, b), table);
  if (add && table != 0 && table == selectionTable_)
    rows.insert(selectedRows_.begin(), selectedRows_.end());
  // An empty rectangle clears the selection, but with `add` it leaves it alone. Unlike a click,
  // adding here only joins rows and takes none away.
  if (table != 0 || !add) SelectRows(table, rows);
}

// HitsIn first finds the centres in the square around the circle, then the distance drops its
// corners: with radius 10, a centre at (9,9) from the middle is about 12.7 away and falls out.
void GisSession::RadiusSelect(int32_t window, Point centre, double radius, bool add) {
  const Window* w = FindWindow(window);
  if (!w) return;
  std::vector<Hit> hits;
  for (const Hit& h :
       HitsIn(*w, {centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius})) {
    // HitsIn lists only rows of tables it has found, so the table needs no null test here.
    const Point c = TableById(h.table)->shapes[static_cast<std::size_t>(h.row - 1)].Centre();
    if (std::hypot(c.x - centre.x, c.y - centre.y) <= radius) hits.push_back(h);
  }
  int32_t table = 0;
  std::set<int32_t> rows = TopLayerRows(hits, table);
  if (add && table != 0 && table == selectionTable_)
    rows.insert(selectedRows_.begin(), selectedRows_.end());
  if (table != 0 || !add) SelectRows(table, rows);
}

// The point becomes the new centre, and a factor above 1 zooms in: 2 units per pixel with factor 2
// become 1.
void GisSession::ZoomBy(int32_t window, Point at, double factor) {
  Window* w = WindowById(window);
  if (!w || !(factor > 0)) return;
  SetView(*w, {at.x, at.y, w->view.unitsPerPixel / factor});
}

void GisSession::ZoomToRect(int32_t window, Point a, Point b) {
  Window* w = WindowById(window);
  if (!w) return;
  // The larger ratio keeps the whole rectangle in view: 100 by 50 units in 200 by 200 pixels give
  // 0.5 and 0.25, so 0.5. A rectangle with no size in either direction changes nothing.
  const double span = std::max(std::abs(b.x - a.x) / w->width, std::abs(b.y - a.y) / w->height);
  if (!(span > 0)) return;
  SetView(*w, {(a.x + b.x) / 2, (a.y + b.y) / 2, span});
}

void GisSession::Pan(int32_t window, double dx, double dy) {
  Window* w = WindowById(window);
  if (!w) return;
  // dx and dy are the map units the picture moves by, so the centre goes the other way. A pan
  // enters the history like a zoom.
  SetView(*w, {w->view.centreX - dx, w->view.centreY - dy, w->view.unitsPerPixel});
}

// 0 means the number was not registered by a button pad; RunMenuCommand and UseCustomTool both
// rely on this.
int32_t GisSession::CustomToolMode(int32_t tool) const {
  auto it = customTools_.find(tool);
  return it == customTools_.end() ? 0 : it->second;
}

void GisSession::UseCustomTool(int32_t window, Point a, Point b, bool shift, bool control) {
  if (!FindWindow(window) || CustomToolMode(tool_) == 0) return;
  // The window comes to the front first, so a handler that asks for the front window gets the one
  // the tool was used in.
  ViewActivated(window);
  if (CustomToolMode(tool_) == kDrawPoint) b = a;
  // Tool 2001 used at (10,20) as a point tool with Control held sends "MI:10,20,F,T,10,20,2001".
  // Point tools repeat the first point as the second, so the number of fields is the same for both
  // kinds.
  const std::string info = "MI:" + NumberText(a.x) + "," + NumberText(a.y) + "," + Truth(shift) +
                           "," + Truth(control) + "," + NumberText(b.x) + "," + NumberText(b.y) +
                           "," + std::to_string(tool_);
  std::shared_ptr<GisCallback> callback = callback_.lock();
  if (!callback) return;
  try {
    callback->HandleToolButton(info);
  } catch (...) {
  }
}

void GisSession::RunShortcut(int32_t window, int32_t command) {
  // Most window commands act on the front window, so the window the menu belongs to has to be in
  // front before the command runs.
  ViewActivated(window);
  RunMenuCommand(command);
}

// The number is not checked here; RunMenuCommand lets through only built-in tools and registered
// custom ones.
bool GisSession::SetTool(int32_t tool) {
  tool_ = tool;
  Refresh();
  Status(ToolName(tool));
  return true;
}

// ------------------------------------------------------------------ menu commands

bool GisSession::RunMenuCommand(int32_t command) {
  // A command the user cancels in a dialog counts as done and returns true; false goes with an
  // error code.
  switch (command) {
    case 102:
      return OpenTableCommand();
    case 103:
      return CloseTableCommand();
    case 104:
      CloseAllTables();
      return true;
    case 105:
      // Tables are never changed in the session: there is nothing to save.
      return true;
    case 106:
      return SaveCopyCommand();
    case 108:
      return OpenWorkspaceCommand();
    case 109:
      return SaveWorkspaceCommand();
    case 303:
      return SelectAllCommand();
    case 306:
      return FindSelectionCommand();
    case 601:
      return NewBrowserCommand();
    case 602:
      return NewMapCommand();
    case 609:
      return SaveWindowCommand();
    case 610:
      if (FrontWindowId() == 0) return Fail(kErrorNoWindow);
      Refresh(FrontWindowId());
      return true;
    case 801:
    case 805:
    case 806:
    case 807:
      return MapCommand(command);
    case kToolSelect:
    case kToolGrabber:
    case kToolRadius:
    case kToolZoomIn:
    case kToolZoomOut:
    case kToolMarquee:
      return SetTool(command);
    default:
      // Custom tools are tried last, so one registered under a number listed above runs the
      // built-in command instead.
      if (CustomToolMode(command) != 0) return SetTool(command);
      // Queries, finding and dragging a map elsewhere are not offered.
      return Fail(kErrorNotSupported);
  }
}

std::string GisSession::Choose(bool save, const std::string& title, const std::string& filter,
                               const std::string& name) {
  // An empty path stands both for a cancelled dialog and for a platform without file dialogs;
  // callers quietly stop on it.
  FileDialogs* files = Platform().files;
  if (!files) return std::string();
  FileDialogRequest request;
  request.title = title;
  request.filter = filter;
  request.fileName = name;
  request.mustExist = !save;
  request.confirmOverwrite = save;
  std::optional<FileChoice> choice = save ? files->Save(request) : files->Open(request);
  // The path as the file system names it, as GDAL takes it.
  return choice ? choice->path : std::string();
}

// Asks only when there is a real choice: a single table is returned at once. 0 means that no table
// fits or that the user cancelled.
int32_t GisSession::ChooseTable(const std::string& title, bool mappableOnly) {
  std::vector<int32_t> ids;
  std::vector<std::string> names;
  for (const OpenTable& t : tables_) {
    if (mappableOnly && !t.table.Mappable()) continue;
    ids.push_back(t.id);
    names.push_back(t.table.alias);
  }
  if (ids.empty()) return 0;
  if (ids.size() == 1) return ids[0];
  std::optional<int> index = ui_ ? ui_->ChooseTable(title, names) : std::optional<int>(0);
  if (!index || *index < 0 || static_cast<std::size_t>(*index) >= ids.size()) return 0;
  // The index counts the names offered, not the open tables. With ids 4, 5 and 6, where 5 cannot
  // be mapped and is left out, index 1 is id 6.
  return ids[static_cast<std::size_t>(*index)];
}

void GisSession::ShowNewTables(const std::vector<int32_t>& ids) {
  if (ids.empty()) return;
  // All tables that can be mapped share one map. Only if there are none does a browser open, and
  // then just for the first table.
  if (OpenMap(ids) == 0) OpenBrowser(ids.front());
}

bool GisSession::OpenTableCommand() {
  const std::string path = Choose(false, "Open Table", kTableFilter);
  if (path.empty()) return true;
  std::string error;
  std::vector<int32_t> ids = OpenTables(path, error);
  if (ids.empty()) {
    ShowMessage(kTitle, "Unable to open table " + path + ".\r\n" + error, MsgIcon::Exclamation,
                MsgButtons::Ok);
    return Fail(kErrorFailed);
  }
  ShowNewTables(ids);
  return true;
}

bool GisSession::CloseTableCommand() {
  const int32_t id = ChooseTable("Close Table", false);
  if (id != 0) CloseTable(id);
  return true;
}

bool GisSession::SaveCopyCommand() {
  const int32_t id = ChooseTable("Save Copy As", false);
  const Table* t = TableById(id);
  // Null covers both no open table and a cancelled choice; neither counts as an error.
  if (!t) return true;
  const std::string path =
      Choose(true, "Save Copy of " + t->alias + " As", kSaveFilter, t->alias + ".tab");
  if (path.empty()) return true;
  std::string error;
  if (!WriteGisCopy(*t, path, error)) {
    ShowMessage(kTitle, "Unable to save a copy of " + t->alias + ".\r\n" + error,
                MsgIcon::Exclamation, MsgButtons::Ok);
    return Fail(kErrorFailed);
  }
  return true;
}

bool GisSession::OpenWorkspaceCommand() {
  const std::string path = Choose(false, "Open Workspace", kWorkspaceFilter);
  if (path.empty()) return true;
  std::string error;
  std::optional<std::vector<std::string>> paths = ReadWorkspace(path, error);
  if (!paths) {
    ShowMessage(kTitle, "Unable to open workspace " + path + ".\r\n" + error, MsgIcon::Exclamation,
                MsgButtons::Ok);
    return Fail(kErrorFailed);
  }
  std::vector<int32_t> opened;
  std::string failures;
  // A file that fails does not stop the rest; its error is noted and shown in one message after
  // the loop.
  for (const std::string& file : *paths) {
    std::vector<int32_t> ids = OpenTables(file, error);
    if (ids.empty()) failures.append("\r\n").append(file).append(": ").append(error);
    // Tables that were open before the command come back with their existing ids, so they join the
    // new map as well.
    opened.insert(opened.end(), ids.begin(), ids.end());
  }
  if (!failures.empty())
    ShowMessage(kTitle, "Some tables of the workspace could not be opened:" + failures,
                MsgIcon::Exclamation, MsgButtons::Ok);
  ShowNewTables(opened);
  return true;
}

bool GisSession::SaveWorkspaceCommand() {
  if (tables_.empty()) return true;
  const std::string path = Choose(true, "Save Workspace", kWorkspaceFilter, "workspace.wor");
  if (path.empty()) return true;
  // A file of several tables is opened whole: it is named once.
  std::vector<std::pair<std::string, std::string>> entries;
  // The entries keep the order in which the tables were opened, and a file goes in with the alias
  // of its first open table.
  for (const OpenTable& t : tables_) {
    bool named = false;
    for (const auto& e : entries) named = named || e.first == t.table.path;
    if (!named) entries.push_back({t.table.path, t.table.alias});
  }
  std::string error;
  std::vector<std::string> leftOut;
  if (!WriteWorkspace(path, entries, leftOut, error)) {
    ShowMessage(kTitle, "Unable to save the workspace.\r\n" + error, MsgIcon::Exclamation,
                MsgButtons::Ok);
    return Fail(kErrorFailed);
  }
  // The workspace has been written at this point, but the command still returns false so that the
  // caller learns it is incomplete.
  if (!leftOut.empty()) {
    std::string names;
    for (const std::string& file : leftOut) names.append("\r\n").append(file);
    ShowMessage(kTitle,
                "The workspace was saved without these tables, as their paths hold a quote or "
                "a line break:" +
                    names,
                MsgIcon::Exclamation, MsgButtons::Ok);
    return Fail(kErrorFailed);
  }
  return true;
}

bool GisSession::NewBrowserCommand() {
  // Having no table is an error, while cancelling the choice below is not; testing first keeps the
  // two apart.
  if (tables_.empty()) return Fail(kErrorNoTable);
  const int32_t id = ChooseTable("New Browser Window", false);
  if (id == 0) return true;
  // Fail returns false, so the right side both records the code and becomes the result.
  return OpenBrowser(id) != 0 || Fail(kErrorFailed);
}

bool GisSession::NewMapCommand() {
  std::vector<int32_t> ids;
  for (const OpenTable& t : tables_)
    if (t.table.Mappable()) ids.push_back(t.id);
  if (ids.empty()) return Fail(kErrorNoTable);
  return OpenMap(ids) != 0 || Fail(kErrorFailed);
}

bool GisSession::SaveWindowCommand() {
  Window* w = WindowById(FrontWindowId());
  if (!w) return Fail(kErrorNoWindow);
  const std::string path = Choose(true, "Save Window As", kPictureFilter, "window.png");
  if (path.empty()) return true;
  // A window without a widget has no picture to save and ends in the same message as a failed
  // write.
  if (!w->widget || !w->widget->SaveImage(path)) {
    ShowMessage(kTitle, "Unable to save the window as " + path + ".", MsgIcon::Exclamation,
                MsgButtons::Ok);
    return Fail(kErrorFailed);
  }
  return true;
}

bool GisSession::MapCommand(int32_t command) {
  Window* w = WindowById(FrontWindowId());
  if (!w || w->type != kMapWindow) return Fail(kErrorNoWindow);
  switch (command) {
    case 801:
      if (ui_) ui_->LayerControl(*this, w->id);
      return true;
    case 805: {
      if (!ui_) return true;
      // No value means the user cancelled. The dialog also gets the width of the window in map
      // units, the same figure SetView reports as the zoom.
      if (std::optional<MapView> v = ui_->ChangeView(w->view, w->view.unitsPerPixel * w->width))
        SetView(*w, *v);
      return true;
    }
    case 806:
      if (w->previous.empty()) return true;
      // Set directly and not through SetView, which would put the current view on the history and
      // make repeated steps swing between two views.
      w->view = w->previous.back();
      w->previous.pop_back();
      Refresh(w->id);
      return true;
    case 807: {
      // FitToLayers overwrites the view without recording it. The old view is put back first so
      // that SetView stores it in the history and command 806 can return to it.
      const MapView before = w->view;
      FitToLayers(*w);
      const MapView fitted = w->view;
      w->view = before;
      SetView(*w, fitted);
      return true;
    }
    default:
      return Fail(kErrorNotSupported);
  }
}

bool GisSession::SelectAllCommand() {
  const Window* w = FindWindow(FrontWindowId());
  int32_t table = 0;
  if (w && w->type == kBrowserWindow) table = w->table;
  if (w && w->type == kMapWindow)
    for (const Layer& l : w->layers)
      if (l.visible) {
        table = l.table;
        break;
      }
  const Table* t = TableById(table);
  if (!t) return Fail(kErrorNoTable);
  std::set<int32_t> rows;
  // An empty table leaves no rows, so this clears the selection and still succeeds.
  for (int32_t r = 1; r <= t->RowCount(); ++r) rows.insert(r);
  SelectRows(table, rows);
  return true;
}

bool GisSession::FindSelectionCommand() {
  Window* w = WindowById(FrontWindowId());
  const Table* t = TableById(selectionTable_);
  if (!w || !t || selectedRows_.empty()) return Fail(kErrorNoWindow);
  // A browser has no view to move, so it is only redrawn.
  if (w->type != kMapWindow) {
    Refresh(w->id);
    return true;
  }
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  for (int32_t r : selectedRows_) {
    const Shape& s = t->shapes[static_cast<std::size_t>(r - 1)];
    // Rows without a shape have no box to add; if no selected row has one, the map stays where it
    // is.
    if (s.kind == ShapeKind::None) continue;
    minX = any ? std::min(minX, s.minX) : s.minX;
    minY = any ? std::min(minY, s.minY) : s.minY;
    maxX = any ? std::max(maxX, s.maxX) : s.maxX;
    maxY = any ? std::max(maxY, s.maxY) : s.maxY;
    any = true;
  }
  if (!any) return true;
  // The larger ratio plus a margin of a fifth: 240 by 100 units in 480 by 400 pixels give 0.5 and
  // 0.25, so 0.6 units per pixel. A single point has a span of 0; the map then keeps its scale and
  // only moves its centre.
  const double span = std::max((maxX - minX) / w->width, (maxY - minY) / w->height) * 1.2;
  SetView(*w, {(minX + maxX) / 2, (minY + maxY) / 2, span > 0 ? span : w->view.unitsPerPixel});
  return true;
}

}  // namespace tv::gis
