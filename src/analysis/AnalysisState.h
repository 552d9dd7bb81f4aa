#pragma once
// Run-wide state of the analysis tools: rotation, small circles, kinematic axes, intersections and classification.
#include <cstdint>
#include <memory>

namespace tv {

class ClassificationDialogModel;
class SmallCircleDialogModel;

struct AnalysisState {
  // Set while the small-circle dialog takes the axis and angle of one of its
  // sets from the mouse on the plot.
  bool gSmallCirclePick = false;
  // frmSmallCircle, made when first shown and kept for the run.
  std::shared_ptr<SmallCircleDialogModel> smallCircleDialog;
  // frmDataClassification, made when first shown and kept for the run.
  std::shared_ptr<ClassificationDialogModel> classificationDialog;
  // The plot the rotation tool is replotting with recalculation, 0 otherwise.
  int32_t gRecalcPlot = 0;
};

}  // namespace tv
