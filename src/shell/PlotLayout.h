#pragma once
// Where a plot window's controls go: a square plot picture under the layer
// tabs, the description box, the legend picture and the statistics boxes to
// its right, the fabric box and count label inside the picture. Lengths in
// twips unless said to be in the picture's units (net units, -1100..1100).
#include <cstdint>
#include <optional>
#include <vector>

namespace tv {

struct Settings;

struct TwipRect {
  double left = 0, top = 0, width = 0, height = 0;
  double bottom() const { return top + height; }
  bool operator==(const TwipRect&) const = default;
};

struct PlotFormLayoutInput {
  double windowWidth = 0, windowHeight = 0;  // the whole window
  double tabHeight = 0;                      // the layer tab strip
  bool minimised = false;
  double descWidth = 0;                    // the description box as designed
  double legendWidth = 0;                  // the legend picture, as designed
  double legendHeight = 0;                 // the legend picture now (it grows with its lines)
  double statsWidth = 0, statsHeight = 0;  // the normal statistics box as designed
  double resizeButtonLeft = 0, resizeButtonWidth = 0;  // picture units
  bool fabricButtonDown = false, descButtonDown = false;
};

struct PlotFormLayout {
  std::optional<double> windowHeight;  // the window grown to this height
  TwipRect picture;                    // its left, top always; its size unless minimised
  double tabWidth = 0;
  bool arranged = false;  // false for a minimised window: only the picture's scale is set
  TwipRect desc, legend, stats0, stats1;
  double legendScaleWidth = 0, legendScaleHeight = 0;  // origin at its top left, y up
  double fabricLeft = 0, fabricWidth = 0;              // picture units
  double numBoxLeft = -700, numBoxTop = -900;          // picture units
  bool hideFabric = false, hideDesc = false;
};

// The layout of a window of the given size.
PlotFormLayout ArrangePlotForm(const PlotFormLayoutInput& in);

struct WindowSize {
  double width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The size a new plot window gets in a main window `mainWindowWidth` wide:
// PlotWinWidth per cent of that width, PlotWinAspect times as high as wide.
WindowSize NewPlotWindowSize(const Settings& settings, double mainWindowWidth);

// A plot window's resize. The first resize in the normal state sizes it from
// PlotWinWidth and PlotWinAspect (the size returned); a later one shows its
// "Replot into current window" button, redraws the shown statistics and legend
// and, with gPlotWinLast set, makes its proportions the default of new windows.
std::optional<WindowSize> PlotFormResized(int32_t plot, WindowSize window, bool normalState,
                                          double mainWindowWidth);

// "Replot into current window" after the layout: redraws without recalculation.
void ReplotIntoWindow();

// A window's place in the window area, in pixels.
struct WindowPlace {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

enum class Tiling {
  kOneAboveAnother,  // Window > Tile Vertically
  kSideBySide,       // Window > Tile Horizontally
};

// The places of `count` windows tiling an area, in the order given, none over
// another and together filling the area. Each window takes its share of one
// row (side by side) or one column (one above another) while that share is at
// least `least` (the smallest window that still shows its plot); below that
// they stand in rows and columns as the platform tiles them: side by side,
// columns of floor(sqrt(count)) windows, the last column taking those left
// over; one above another, rows the same way.
std::vector<WindowPlace> TilePlaces(int count, int areaWidth, int areaHeight, Tiling tiling,
                                    WindowPlace least);

}  // namespace tv
