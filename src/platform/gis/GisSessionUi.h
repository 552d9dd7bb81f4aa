#pragma once
// What the GIS session asks of a windowing system: its map and browser windows
// on screen, and its few dialogs. The session itself is plain C++.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv::gis {

class GisSession;

// A map or browser window on screen. The windowing system owns it: it may go
// away with its parent, and then tells the session (GisSession::ViewGone).
class GisView {
 public:
  // Our handle of the window.
  virtual int64_t Handle() const = 0;
  // Draws again what the session now holds.
  virtual void Refresh() = 0;
  // Writes a picture of the window; false when it could not.
  virtual bool SaveImage(const std::string& path) = 0;
  // The session no longer knows the window and will not be told of it again.
  virtual void Detach() = 0;
  // Closes and destroys the window (after Detach).
  virtual void Close() = 0;

 protected:
  ~GisView() = default;
};

// A map's view: the map point at the window's centre and the map units a pixel spans.
struct MapView {
  double centreX = 0;
  double centreY = 0;
  double unitsPerPixel = 1;
};

class GisSessionUi {
 public:
  virtual ~GisSessionUi() = default;
  // A window for the session's window `id`, a child of the window with our
  // handle `parent` (0: a window of its own, owned by the window `owner`); it
  // tells the session its size before it returns. Null when none could be made.
  virtual GisView* CreateView(GisSession& session, int32_t id, int64_t parent, int64_t owner) = 0;
  // One of the names (its index), or nothing when the user cancelled.
  virtual std::optional<int> ChooseTable(const std::string& title,
                                         const std::vector<std::string>& names) = 0;
  // Lets the user show and hide the layers of map window `id`.
  virtual void LayerControl(GisSession& session, int32_t id) = 0;
  // A new view for a map given its present one and width in map units.
  virtual std::optional<MapView> ChangeView(const MapView& view, double width) = 0;
};

}  // namespace tv::gis
