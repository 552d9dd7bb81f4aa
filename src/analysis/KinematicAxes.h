#pragma once
// Kinematic P (shortening) and T (extension) axes of fault planes (primary
// data) with their slip lines (secondary data), plotted as derived plots: both
// axes on one plot tagged "P & T", or the P and the T axes on two plots tagged
// "P" and "T" side by side. A derived plot remembers its source, and the
// command on it computes it again from that source.
//
// P axes are stored with a plunge of 0 or more and T axes with 0 or less; the
// net shows the lower end of every axis, so the sign only marks an axis as T.
// Every T axis also takes the T symbol, which alone marks one of plunge 0.
#include <cstdint>
#include <string>

namespace tv {

// The kinds of MakeKinematicPlot (the items of the plot window's menu).
inline constexpr int16_t kPAndTOnOnePlot = 0;
inline constexpr int16_t kPAndTOnTwoPlots = 1;
inline constexpr int16_t kContouredPAndT = 2;  // made as kind 0

// The slip line's angle to the fault plane must stay below this (radians).
double KinematicTolerance();

// The P and T axes of one fault, radians: false (outputs untouched) when the
// slip line lies `tolerance` or more out of the fault plane. A slip line with
// negative plunge points up: the hanging wall went up, and P and T change
// places. Both axes stand 45 degrees from the pole and from the slip line laid
// into the plane. P comes back with plunge >= 0, T with plunge <= 0.
[[nodiscard]] bool ComputePTAxes(float polePlunge, float poleAzimuth, float slipPlunge,
                                 float slipAzimuth, float tolerance, float& pPlunge,
                                 float& pAzimuth, float& tPlunge, float& tAzimuth);

// Whether the active plot can give kinematic axes, after the messages and
// questions that say why not (a question answered Cancel also gives false).
[[nodiscard]] bool CheckKinematicData();

// The menu item `index` of the plot window's kinematic menu.
void MakeKinematicPlotEntry(int16_t index);
// Makes the derived plots of the active plot, or on a derived plot fills it
// (and its partner) again from its source.
void MakeKinematicPlot(int16_t kind);

// The data description of a derived kinematic plot: polar lines.
void InitKinematicPlotFormat(int32_t plot);
// Brings a plot's window to the front, makes it the active plot and replots it
// with recalculation; the controls follow it (ShowFilledPlot).
void RedrawKinematicPlot(int32_t plot);

// What a derived plot's title takes over from its source's title "Plot n...":
// the text after "Plot n".
std::string KinematicTitleSuffix(const std::string& sourceTitle, int32_t sourcePlot);

// The left edge of a window of `width` placed to the right of a window at
// firstLeft of firstWidth: moved back left by a quarter of its width while
// more than a quarter of it would stand beyond the screen's width.
int32_t SideBySideLeft(int32_t firstLeft, int32_t firstWidth, int32_t width, int32_t screenWidth);

}  // namespace tv
