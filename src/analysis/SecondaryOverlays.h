#pragma once
// The secondary orientations of a plot's rows shown over its primary data: as
// an overlay layer, or as slip arrows on fault planes (primary) pointing along
// their slip lines (secondary). Both act on the active plot; the arrows
// themselves are drawn by the stereonet pipeline.
#include <cstdint>

namespace tv {

// Slip-arrow presentations of OverlaySecondaryOnPrimary.
inline constexpr int16_t kSlipArrowsAlone = 0;     // on the slip lines themselves
inline constexpr int16_t kSlipArrowsOnPlanes = 1;  // on the planes' great circles
inline constexpr int16_t kSlipArrowsOnPoles = 2;   // on the poles of the planes

// Copies the main rows as a new overlay holding their secondary orientations
// and replots. Refused with a message while the plot shows its secondary data
// or already has the most overlays a plot can take. A row without a datum is
// copied as a row without one, so that copies stay beside their originals.
void PlotSecondaryData();

// Shows the slip lines as arrows in one of the three presentations and
// replots. Its questions come before anything changes; Cancel at any of them,
// or a switch of the set or data type shown refused at its own, ends it with
// the plot as it was.
void OverlaySecondaryOnPrimary(int16_t mode);

}  // namespace tv
