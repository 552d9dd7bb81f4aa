#pragma once
// Run-wide state of the stereonet drawing: where each plot's picture is and
// whether drawing goes to the printer page.
#include <cstdint>
#include <map>
#include <string>

namespace tv {

class Surface;

struct StereonetState {
  // The main window's information line shows this hint whenever no other applies;
  // drawing routines put it back after their wait messages.
  std::string gInfoText = "<Alt> plus Left mouse button to add points; marquee-select to edit";
  // Set only while a plot window's "Replot into current window" replots it.
  bool gReplotIntoWindow = false;
  // Set while one plot is drawn onto the printer page: the drawing routines then
  // draw on printerPage instead of the picture they would use.
  bool gPrinting = false;
  Surface* printerPage = nullptr;
  // How far the printed legend is moved from its place beside the net (net
  // units), where the page has no room for it there.
  double printedLegendShiftX = 0, printedLegendShiftY = 0;
  // The share of its font's size the printed legend is given (1 where the
  // page holds it at its own size).
  double printedLegendScale = 1;
  // Set while printed plots are only measured, on a page that prints nothing:
  // their drawing then changes nothing on screen.
  bool printTrial = false;

  // The picture of each plot window by plot number (not owned); a plot without
  // one draws nothing on screen.
  std::map<int32_t, Surface*> pictures;

  // The legend picture of each plot window and whether the window shows it.
  struct LegendBox {
    Surface* picture = nullptr;
    bool visible = true;
  };
  std::map<int32_t, LegendBox> legends;
  // Set while the class legend draws its entries a second time in a grown picture.
  bool classLegendRedrawing = false;
};

}  // namespace tv
