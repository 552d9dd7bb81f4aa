#pragma once
// Run-wide state of the analysis tools: rotation, small circles, kinematic axes, intersections and
// classification.
#include <cstdint>
#include <map>
#include <memory>

namespace tv {

class ClassificationDialogModel;
struct ExactTurns;
class RotationDialogModel;
class SmallCircleDialogModel;

struct AnalysisState {
  // Open flags of the modeless tool dialogs (-1 while open), kept by the dialogs.
  int16_t gRotationDialogOpen = 0;
  int16_t gSmallCircleDialogOpen = 0;
  int16_t gClassifDialogOpen = 0;
  // Set while the small-circle dialog takes the axis and angle of one of its
  // sets from the mouse on the plot.
  bool gSmallCirclePick = false;
  // frmSmallCircle, made when first shown and kept for the run.
  std::shared_ptr<SmallCircleDialogModel> smallCircleDialog;
  // frmDataClassification, made when first shown and kept for the run.
  std::shared_ptr<ClassificationDialogModel> classificationDialog;
  // The plot the rotation tool is replotting with recalculation, 0 otherwise.
  int32_t gRecalcPlot = 0;
  // frmRotationMenu, made when first shown and kept for the run.
  std::shared_ptr<RotationDialogModel> rotationDialog;
  // The rotation dialog's boxes the mouse on the plot fills: 0 none, 1 boxes 1
  // and 2, 2 the sense box, 3 box 3, 4 box 4.
  int16_t gRotationPickBox = 0;
  // Threads turning the rows of a large plot, the caller's included; 0: one
  // per core. Tests and measurements change it.
  int rotationThreads = 0;
  // By plot slot, what the last rotation of the plot turned its points to
  // before they were kept in whole degrees (analysis/DataRotation.cpp).
  std::map<int32_t, std::shared_ptr<ExactTurns>> exactTurns;
};

}  // namespace tv
