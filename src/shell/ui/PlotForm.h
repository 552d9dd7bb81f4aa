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
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace tv {

class GeolPlotMain;
struct MenuItem;

inline constexpr double kTwipsPerInch = 1440;

// A picture box: a persistent image surface shown at its pixel size.
class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent = nullptr);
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

 private:
  QImageSurface surface_;
};

class frmPlotForms : public QWidget {
 public:
  frmPlotForms(GeolPlotMain& main, int32_t plot);
  ~frmPlotForms() override;

  int32_t Tag() const { return tag_; }
  // The window's menus, in menu bar order.
  const std::vector<QMenu*>& Menus() const { return menus_; }
  QMenu* ViewMenu() const { return mnuView; }
  // Shows the state of the plot's controls.
  void Mirror();
  // ArrangePlotForm: lays the controls out for the window's size.
  void Arrange();
  void ApplyFontsAndColours();
  // The legend picture grows downwards; the statistics boxes move to stand under it.
  void GrowLegend(int32_t twips);

  QTabBar* tabLayers = nullptr;
  PictureBox* picStereoArea = nullptr;
  PictureBox* picLegendBox = nullptr;
  QPlainTextEdit* txtDescBox = nullptr;
  std::array<QPlainTextEdit*, 2> txtStatsBox{};
  QLineEdit* txtFabricBox = nullptr;
  QLabel* lblNumBox = nullptr;
  QPushButton* cmdResizeButton = nullptr;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void BuildMenus();
  QAction* AddItem(QMenu* menu, const MenuItem& item, std::function<void()> action,
                   bool checkable = false);
  double TwipsPerPixel() const;
  void ReplotIntoWindowClicked();

  GeolPlotMain& main_;
  int32_t tag_;
  std::vector<QMenu*> menus_;
  QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuPlotTypes = nullptr, *mnuView = nullptr,
        *mnuMapInfoTop = nullptr, *mnuHelps = nullptr;
  // The actions of the controls' menu items, with the item each shows.
  std::vector<std::pair<QAction*, std::function<const MenuItem&()>>> bound_;
  std::vector<QAction*> recentActions_;
  QAction* recentSeparator_ = nullptr;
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

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  GeolPlotMain& main_;
  frmPlotForms* form_;
  bool unloaded_ = false;
  bool sizing_ = false;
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
