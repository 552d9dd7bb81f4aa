#pragma once
// frmPrintDialog, the print page ("Print Page Setup"), as plain C++: a preview
// of the printer's printable page on which up to ten open plots stand as plot
// circles, their sizes and centres, and the printing of the page. A window
// shows these states and passes the user's actions in (src/printing/ui);
// without one the dialog runs headless.
//
// Coordinates: the preview's inner scale is the printable page in twips, origin
// at its top left; a circle's own inner scale is its size, so positions within
// a circle are page twips from its top left. A circle of size s stands for a
// net of diameter s x kPreviewFactor.
//
// Controls behave as the dialog expects of them: writing a different text into
// a box from code runs its change handler as typing does; setting a slider from
// code runs nothing (only the user's move does); a control receiving the focus
// runs its got-focus handler only when the focus moves to it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/DialogRunner.h"

namespace tv {

inline constexpr int kPlotCircleCount = 10;       // circles 0..9 carry plots
inline constexpr int kStereonetPicture = 10;      // circle 10 holds the stereonet image
inline constexpr int kRosePicture = 11;           // circle 11 the rose-diagram image
inline constexpr double kPreviewLongSide = 2780;  // screen twips
inline constexpr int32_t kCentimetreTwips = 567;
inline constexpr int32_t kInchTwips = 1440;
// Net diameter / circle size, as a 32-bit real (0.90909094).
inline constexpr float kPreviewFactor = static_cast<float>(10.0 / 11.0);
inline constexpr Rgb kCircleGrey = 0xC0C0C0;
inline constexpr Rgb kCircleNavy = 0x800000;
inline constexpr Rgb kCircleBlack = 0x000000;

struct PageRect {
  double left = 0, top = 0, width = 0, height = 0;
};

// picPlotCircle(i) with its label PlotNo(i) and legend rectangle shpLegend(i).
struct PlotCircle {
  bool visible = false;
  PageRect box;     // page twips
  std::string tag;  // the bound plot number as text
  Rgb back = kCircleGrey;
  int picture = 0;    // kStereonetPicture, kRosePicture, or 0 for none yet
  std::string label;  // PlotNo(i): along the circle's bottom edge
  bool labelVisible = false;
  bool legendVisible = false;
  PageRect legend;
};

struct PageSlider {
  int32_t min = 0, max = 10, value = 0;
  bool enabled = true;
};
struct PageTextBox {
  std::string text;
  bool enabled = true;
};
struct PageList {
  std::vector<std::string> list;
  int32_t index = -1;  // -1: no entry selected
};
struct PageButton {
  std::string caption;
  bool visible = true;
};

// The default layout of n circles (1..10) on a page of inner width w and
// height h about its centre (cx, cy): the size, and each circle's Left and Top
// in the order the circles are shown. Empty for n outside 1..10.
struct CircleLayout {
  int32_t size = 0;
  std::vector<std::array<int32_t, 2>> places;
};
CircleLayout DefaultCircleLayout(int n, double w, double h, float aspect, int32_t cx, int32_t cy);

class PrintPageView {
 public:
  virtual ~PrintPageView() = default;
  // Brings the window in step with the dialog's state.
  virtual void Refresh() = 0;
  // Shows the window modally; returns once HideWindow has been called.
  virtual void ExecWindow() = 0;
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
  virtual void Beep() = 0;
};

class PrintPageModel : public ModalDialog {
 public:
  PrintPageModel();
  ~PrintPageModel() override;
  PrintPageModel(const PrintPageModel&) = delete;
  PrintPageModel& operator=(const PrintPageModel&) = delete;

  // Every showing loads the dialog afresh and paints it once; without a
  // printer it shows a message and does not open.
  void Exec() override;
  void Open() override;
  bool IsShown() const override { return shown_; }
  // The close box: as "Close".
  void Dismiss() override;

  void AttachView(PrintPageView* view);

  // ---- State
  const PlotCircle& picPlotCircle(int i) const;  // 0..11
  const std::vector<int32_t>& CircleSizes() const { return circleSizes_; }
  int32_t SelectedCircle() const { return selectedCircle_; }
  int32_t ListCount() const { return listCount_; }
  int32_t PlacedCount() const { return placedCount_; }
  int32_t GrabX() const { return grabX_; }
  int32_t GrabY() const { return grabY_; }
  int32_t PageCentreX() const { return pageCentreX_; }
  int32_t PageCentreY() const { return pageCentreY_; }
  float PageAspect() const { return pageAspect_; }
  float PreviewFactor() const { return previewFactor_; }
  int32_t MinCircleBox() const { return minCircleBox_; }
  int32_t MaxCircleBox() const { return maxCircleBox_; }
  int32_t UnitTwips() const { return unitTwips_; }
  bool PaintDone() const { return paintDone_; }
  // picPage: its size on screen (twips) and its inner scale (the page, twips).
  double PreviewWidth() const { return previewWidth_; }
  double PreviewHeight() const { return previewHeight_; }
  double PageWidth() const { return pageWidth_; }
  double PageHeight() const { return pageHeight_; }

  const PageList& cboPlotName() const { return cboPlotName_; }
  const PageList& cboScaleUnits() const { return cboScaleUnits_; }
  bool FitToPage() const { return optScale_[0]; }  // optScale(0); else optScale(1) "Manual Fit"
  const PageSlider& sldScale() const { return sldScale_; }
  const PageSlider& SldCentre(int j) const;  // 0 horizontal, 1 vertical
  const PageTextBox& txtScale() const { return txtScale_; }
  const PageTextBox& txtCentre(int j) const;
  const PageButton& cmdOK(int i) const;               // 0 "Close", 1 "Print", 2 "Stop printing"
  const std::string& lblDefaultPrinter(int i) const;  // 0..2
  // The circle being dragged, -1 for none.
  int DraggedCircle() const { return dragged_; }
  // Beeps given so far (tests).
  int Beeps() const { return beeps_; }

  // ---- What the user does
  void ChoosePlotEntry(int32_t entry);  // cboPlotName
  void ChooseUnitEntry(int32_t entry);  // cboScaleUnits: 0 "cms", 1 "inches"
  void PressAddAll();                   // cmdSelect(0)
  void PressRemove();                   // cmdSelect(1)
  void ClickScaleOption(int index);     // optScale(0) "Fit to Page", (1) "Manual Fit"
  // A press on circle i at (x, y) in its own coordinates: it takes the focus,
  // is selected and begins to be dragged.
  void PressCircle(int i, double x, double y);
  // A click (a press released on the circle without a drag).
  void ClickCircle(int i);
  // The dragged circle dropped on the page at (x, y) page twips, or on circle
  // i at (x, y) in that circle's coordinates; EndDrag ends a drag dropped
  // elsewhere, which moves nothing.
  void DropOnPage(double x, double y);
  void DropOnCircle(int i, double x, double y);
  void EndDrag() { dragged_ = -1; }
  void MoveSizeSlider(int32_t value);
  void MoveCentreSlider(int j, int32_t value);
  void FocusSizeBox();
  void TypeSizeText(const std::string& text);
  void FocusCentreBox(int j);
  void TypeCentreText(int j, const std::string& text);
  void PressClose();
  void PressPrint();
  void PressStopPrinting();
  void PressPrinterSetup();

  // ---- The dialog's operations
  // Measures the printer's page and sets the preview and the slider limits.
  void SetupPrinterPage();
  // Gives every shown circle the default size and place for PlacedCount.
  void ArrangePlotCircles();

 private:
  class Action;
  friend class Action;
  enum class FocusOn { Other, Circle, SizeBox, CentreBox };

  void Load();
  void FirstPaint();
  void Unload();
  void Changed() { changed_ = true; }

  // Code's own setters: a changed text runs the box's change handler; a
  // selected list entry runs the list's handler.
  void SetSizeText(const std::string& text);
  void SetCentreText(int j, const std::string& text);
  void SelectPlotEntry(int32_t entry);
  void SelectUnitEntry(int32_t entry);
  void SetSliderValue(PageSlider& slider, double value);
  void GiveFocus(FocusOn target, int index = 0);

  // Handlers.
  void PlacePlotOfEntry(int32_t entry);
  void SelectCircle(int i);
  void UnitChanged();
  void SizeBoxChanged();
  void CentreBoxChanged(int j);
  void PrintPlots();
  void PlaceLegendBeside(int i);
  void PlaceLabel(int i);
  void ShowCentreOfCircle(int i);
  // The size and centre controls set to circle i as it stands, moving nothing.
  void ShowCircleInControls(int i);
  // The same for the current circle, when it is on the page.
  void ShowCurrentCircleInControls();
  void SetCircleSize(int i, double size);
  PlotCircle& Circle(int i);
  double Unit() const;
  std::string SizeText(double sliderValue) const;
  std::string CentreText(double twips) const;
  void Beep();

  PrintPageView* view_ = nullptr;
  bool shown_ = false;
  int actionDepth_ = 0;
  bool changed_ = false;

  // Kept for the run.
  int32_t unitTwips_ = 0;
  int32_t maxCircleBox_ = 0;
  int32_t pageCentreX_ = 0, pageCentreY_ = 0;
  std::string savedSizeText_;
  std::array<std::string, 2> savedCentreText_;

  // Reset by each Load.
  std::array<PlotCircle, 12> circles_;
  std::vector<int32_t> circleSizes_;
  int32_t selectedCircle_ = 0;
  int32_t listCount_ = 0;
  int32_t placedCount_ = 0;
  int32_t grabX_ = 0, grabY_ = 0;
  float pageAspect_ = 1;
  float previewFactor_ = kPreviewFactor;
  int32_t minCircleBox_ = 1247;
  bool paintDone_ = false;
  double previewWidth_ = kPreviewLongSide, previewHeight_ = kPreviewLongSide;
  double pageWidth_ = 1, pageHeight_ = 1;
  PageList cboPlotName_, cboScaleUnits_;
  std::array<bool, 2> optScale_{false, true};
  PageSlider sldScale_;
  std::array<PageSlider, 2> sldCentre_;
  PageTextBox txtScale_;
  std::array<PageTextBox, 2> txtCentre_;
  std::array<PageButton, 3> cmdOK_;
  std::array<std::string, 3> lblDefaultPrinter_;
  FocusOn focus_ = FocusOn::Other;
  int focusIndex_ = 0;
  int dragged_ = -1;
  int beeps_ = 0;
};

// The program's print page, made on first use.
PrintPageModel& PrintPage();
// Shows it modally through the dialog runner: frmPrintDialog's showing.
void RunPrintPageDialog();

}  // namespace tv
