#pragma once
// What the plot picture's mouse turns into data and text: a point or an
// annotation added at an Alt click, the active user girdle fitted to a Shift
// click or turned by a Shift drag, the provisional circle of a small-circle
// pick, and the orientation readout under the cursor.
#include <cstdint>
#include <string>

namespace tv {

struct PlotRecord;
struct Settings;

// The support contact named when an annotation cannot be keyed.
inline constexpr const char* kSupportContact = "Tarvelin support";

// Button 2 is the right button; x and y in net units.
void AddStereoPoint(int16_t button, float x, float y);
// modifiers 1 Shift, 3 Shift+Ctrl; x and y in whole net units.
void ChangeUserGirdle(int16_t button, int16_t modifiers, int16_t x, int16_t y);
// The provisional small circle through the line (plunge, azimuth) about the
// axis in the small-circle dialog's boxes firstBox and firstBox + 1; its cone
// angle goes into box firstBox + 2. eraseOnly takes the circle off the picture.
void DragSmallCircle(float plunge, float azimuth, int16_t firstBox, bool eraseOnly);
// A mouse move inside the net of the current plot's picture: the readout, the
// small-circle dialog's boxes, and the active girdle turned by a Shift drag.
void TrackPlotMouse(int32_t plot, int16_t button, int16_t modifiers, float x, float y);

// The readout's text for the cursor at (x, y) net units on a plot.
std::string OrientationReadout(const PlotRecord& r, const Settings& s, float x, float y);

}  // namespace tv
