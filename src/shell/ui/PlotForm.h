#pragma once
// A plot window (frmPlotForms): a child window of the main window showing one
// plot's picture, legend, text boxes and layer tabs, with its own menu bar that
// replaces the main window's while it is active. The shell's models hold the
// state; the window shows it (Mirror) and passes its events on.
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/PlotWindowHost.h"
#include "platform/qt/QImageSurface.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace tv {

class GeolPlotMain;
struct MenuItem;
struct PlotPlacement;
struct PlotPlacementChange;

inline constexpr double kTwipsPerInch = 1440;

// The mouse events of a picture box, in its user units: button 1 left, 2 right
// (for a move, the buttons held), modifiers 1 Shift, 2 Ctrl, 4 Alt.
enum class PictureMouse { Down, Move, Up };
using PictureMouseHandler =
    std::function<void(PictureMouse event, int16_t button, int16_t modifiers, float x, float y)>;

// A picture box: a persistent image surface shown at its pixel size. Whatever
// draws on the surface schedules the box's repaint; no caller has to ask.
class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  // Receives the box's mouse events (and with tracking, moves without a button).
  void SetMouseHandler(PictureMouseHandler handler, bool tracking);
  void SetFocusHandler(std::function<void()> handler);
  QImageSurface& Surface() { return surface_; }
  // Resizes the image to the widget's size, keeping what fits.
  void FitSurface();
  // The widget position of a point in the surface's user units.
  QPoint ToWidget(double x, double y) const;
  // The widget length of a width in user units.
  int WidthToWidget(double units) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Forward(PictureMouse kind, QMouseEvent* event);
  void ScheduleRepaint();

  QImageSurface surface_;
  // Set from the first change after a repaint until the repaint is asked for.
  bool repaintDue_ = false;
  PictureMouseHandler mouse_;
  std::function<void()> focus_;
};

class frmPlotForms : public QWidget {
 public:
  frmPlotForms(GeolPlotMain& main, int32_t plot);
  ~frmPlotForms() override;

  int32_t Tag() const { return tag_; }
  // The window's menus, in menu bar order.
  const std::vector<QMenu*>& Menus() const { return menus_; }
  QMenu* ViewMenu() const { return mnuView; }
  QMenu* EditMenu() const { return mnuEdit; }
  // Shows the state of the plot's controls.
  void Mirror();
  // ArrangePlotForm: lays the controls out for the window's size.
  void Arrange();
  void ApplyFontsAndColours();
  // The legend picture grows downwards; the statistics boxes move to stand under it.
  void GrowLegend(int32_t twips);
  // The legend picture takes the width its text needs, which reaches
  // textRight pixels from its left edge (never less than designed), its units
  // kept; the window widens to show it, within the window area. True when
  // its width changed.
  bool FitLegend(double textRight);
  // Statistics box 0 or 1 shows the statistics' text and visibility.
  void ShowStatsBox(int box);
  // Statistics box 0 or 1 takes the width its longest line needs (never less
  // than designed); the window widens to show it, within the window area.
  void FitStatsBox(int box);
  // Statistics box 0 or 1 ends within the window, scrolling what it cannot show.
  void KeepStatsBoxInside(int box);
  // The smallest plot window (this widget, without the child window's frame)
  // that shows its plot once laid out for its size: its picture holds the
  // "Replot into current window" button, which grows and shrinks with it, and
  // the button's caption whole.
  QSize LeastShowingPlot() const;

  QTabBar* tabLayers = nullptr;
  PictureBox* picStereoArea = nullptr;
  PictureBox* picLegendBox = nullptr;
  QPlainTextEdit* txtDescBox = nullptr;
  std::array<QPlainTextEdit*, 2> txtStatsBox{};
  QLineEdit* txtFabricBox = nullptr;
  QLabel* lblNumBox = nullptr;
  QPushButton* cmdResizeButton = nullptr;
  QFrame* shpAnnUp = nullptr;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  QAction* AddItem(QMenu* menu, const MenuItem& item, std::function<void()> action,
                   bool checkable = false);
  double TwipsPerPixel() const;
  void ReplotIntoWindowClicked();
  void ListWindows();
  void OnPictureMouse(PictureMouse event, int16_t button, int16_t modifiers, float x, float y);

  GeolPlotMain& main_;
  int32_t tag_;
  std::vector<QMenu*> menus_;
  QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuPlotTypes = nullptr, *mnuView = nullptr,
        *mnuMapInfoTop = nullptr, *mnuWindows = nullptr, *mnuHelps = nullptr,
        *mnuEditRotation = nullptr;
  QAction* editDelete_ = nullptr;  // Edit > Delete, which the Delete key stands for
  // The actions of the controls' menu items, with the item each shows.
  std::vector<std::pair<QAction*, std::function<const MenuItem&()>>> bound_;
  std::vector<QAction*> recentActions_;
  QAction* recentSeparator_ = nullptr;
  std::vector<QAction*> windowActions_;
  QAction* windowListSeparator_ = nullptr;
  // Set while the window puts the record's texts into its boxes.
  bool settingText_ = false;
  // The width in pixels the legend's text last needed.
  int legendNeed_ = 0;
};

// The child window that hosts a plot window: its close box runs the plot's
// close question, its resizes the plot's resize handling.
class PlotSubWindow : public QMdiSubWindow {
 public:
  PlotSubWindow(GeolPlotMain& main, frmPlotForms* form);
  frmPlotForms* Form() const { return form_; }
  // Set once the plot's unload has run.
  bool Unloaded() const { return unloaded_; }
  // The plot's resize handling (the first one sizes the window).
  void Resized();
  // The window's state (0 normal, 1 minimised, 2 maximised) and its place in
  // twips, the normal place while it is minimised or maximised.
  PlotPlacement Placement(double twipsPerPixel) const;
  // Takes a state and, in the normal state, the lengths the change gives.
  void Place(const PlotPlacementChange& change, double twipsPerPixel);
  // Moves a normal window that runs past the right or bottom edge of the
  // window area back inside it, as far as its size allows.
  void KeepInsideArea();
  // Widens a normal window that has the size the program gave it until its
  // plot window is this wide, as far as the window area allows, moving it left
  // when the right edge leaves too little room. The plot's resize handling
  // does not run: the layout stays as it is.
  void WidenForm(int formWidth);
  // The window stays where it was put (beside another plot, or as a workspace
  // had it) when it widens.
  void KeepPlace() { keepPlace_ = true; }
  // The size it has now is the program's choice (a new window's, the
  // cascade's): it may widen to show its boxes. A size the user, a workspace
  // or a tiling gave it is kept, and its boxes scroll instead.
  void SizedByProgram() { programSize_ = size(); }
  // The smallest child window that shows its plot (LeastShowingPlot).
  QSize LeastShowingPlot() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void KeepNormalGeometry();

  GeolPlotMain& main_;
  frmPlotForms* form_;
  bool unloaded_ = false;
  bool sizing_ = false;
  bool keepPlace_ = false;
  QSize programSize_;
  QRect normalGeometry_;
};

// What the plot store keeps of a window: it makes the child window when the
// slot is loaded and lets it go when the plot's window closes.
class PlotFormWindow : public PlotWindow {
 public:
  explicit PlotFormWindow(GeolPlotMain& main) : main_(main) {}
  ~PlotFormWindow() override;
  void load(int32_t plot) override;
  bool isLoaded() const override;
  void setPictureColours(int32_t background, int32_t foreground) override;
  void setSaveAllEnabled(bool enabled) override;
  void setRecentFiles(const std::vector<std::string>& paths) override;
  void arrange() override;
  void drawFrame() override;
  bool close() override;

  PlotSubWindow* SubWindow() const { return sub_; }

 private:
  GeolPlotMain& main_;
  QPointer<PlotSubWindow> sub_;
  int32_t plot_ = 0;
};

}  // namespace tv
