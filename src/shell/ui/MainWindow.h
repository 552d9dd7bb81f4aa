#pragma once
// The main window (GeolPlotMain): the parent of the plot windows, with its menu
// bar, the toolbar of command buttons and toggle groups, the girdle panel's
// panel, the information line, the orientation readout and the GIS toolbar.
// The shell's models hold the state of its controls; the window shows them
// (MirrorAll, after the controlsChanged hook) and passes clicks to them.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Hooks.h"
#include "platform/PlotWindowHost.h"

class QAction;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QSlider;
class QToolBar;
class QToolButton;

namespace tv {

class frmIntroScreen;
class frmPlotForms;
class PlotSubWindow;
struct MenuItem;

class GeolPlotMain : public QMainWindow, public PlotWindowHost {
 public:
  GeolPlotMain();
  ~GeolPlotMain() override;

  // The Load handler's own share: shows the intro window, modeless.
  void Load();

  // PlotWindowHost
  std::unique_ptr<PlotWindow> createPlotWindow() override;
  void showToolbarPanel() override;
  void uncheckGirdle(int row) override;
  void closeIntroWindow() override;

  // Shows what the toolbar, the menus and every plot window's controls hold.
  void MirrorAll();
  // Runs a user's command; a failure the command did not catch is reported in
  // a box instead of ending the program. The controls are shown afterwards.
  // A command that arrives while a pass lets the windows repaint waits for
  // none: it is not run.
  void Run(const std::function<void()>& command);
  void ShowInfoLine(const std::string& text);
  void ShowGirdlePanel(bool show);
  void ShowReadout(const std::string& text);
  // The progress bar in place of the orientation readout while shown. A pass
  // that moves it lets the windows repaint a few times a second meanwhile, and
  // takes no input from the user.
  void ShowProgress(bool shown, int32_t minimum, int32_t maximum, int32_t value);
  // Whether a pass is letting the windows repaint at this moment.
  bool RepaintingDuringPass() const { return repaintingDuringPass_; }
  // Applies the stored placement (before the window is shown) and takes it
  // back into the settings (before they are written at exit).
  void ApplyPlacement();
  void StorePlacement();
  // The orientation readout and the information line take fonts 8 and 9.
  void ApplyPanelFonts();

  QMdiArea* Area() const { return mdiArea; }
  frmIntroScreen* Intro() const;
  frmPlotForms* ActiveForm() const;
  double TwipsPerPixel() const;
  // The child window of a plot, null when it has none.
  PlotSubWindow* SubWindowOf(int32_t plot) const;
  // The Window menu's arrangements: 0 cascade, 1 one above another, 2 side by
  // side, 3 the minimised windows in a row along the bottom.
  void ArrangeWindows(int code);

  // Controls, for those that drive the window as a user would (tests).
  QMdiArea* mdiArea = nullptr;
  QToolBar* panToolbarBox = nullptr;
  // The toolbar's buttons are actions: a toggle's action is checkable.
  QAction *cmdOpenButton = nullptr, *cmdBlankButton = nullptr, *cmdMergeButton = nullptr,
          *cmdOverlayButton = nullptr, *cmdSaveButton = nullptr, *cmdPrintButton = nullptr,
          *cmdRotateButton = nullptr, *cmdIntersecLinButton = nullptr, *cmdSmallCircle = nullptr;
  std::map<std::pair<ToolbarGroup, int>, QAction*> toggles;
  QSlider* sldGridDensity = nullptr;
  QLabel* panGridDensity = nullptr;
  QFrame* panGirdleBox = nullptr;
  std::array<QCheckBox*, 11> chkGirdle{};
  std::array<QLineEdit*, 11> txtGirdle{};
  std::array<QPushButton*, 2> cmdGirdle{};
  QLabel* panInfoLine = nullptr;
  QLabel* panDipAzBox = nullptr;
  QProgressBar* progBar = nullptr;
  QToolBar* toolMapInfo = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildStatusLine();
  void BuildMapInfoToolbar();
  QAction* AddItem(QMenu* menu, const MenuItem& item, std::function<void()> action,
                   bool checkable = false);
  void MirrorMenus();
  void MirrorToolbar();
  void BuildGirdlePanel();
  void MirrorGirdlePanel();
  void Activated(QMdiSubWindow* window);
  void Cascade(const std::vector<QMdiSubWindow*>& windows, QSize area);

  std::vector<QMenu*> ownMenus_;
  std::vector<std::pair<QAction*, std::function<const MenuItem&()>>> bound_;
  QMenu* mnuFile_ = nullptr;
  QAction* recentAnchor_ = nullptr;
  std::vector<QAction*> recentActions_;
  std::vector<QAction*> shownMenus_;  // the menus on the bar now
  QWidget* menusOf_ = nullptr;        // whose menus they are (null: the main window's)
  QPointer<frmIntroScreen> intro_;
  QAction* gridSliderAction_ = nullptr;
  QAction* gridPanelAction_ = nullptr;
  bool mirroring_ = false;
  bool closing_ = false;
  bool repaintingDuringPass_ = false;
  QElapsedTimer sincePassRepaint_;
};

// Installs the hooks the main window fills: the information line, the girdle
// panel, the showing of changed controls, the progress bar, the plot windows'
// statistics boxes, placement and activation.
void InstallWindowHooks(GeolPlotMain& main);

// Qt text of a menu caption that holds a path: "&" doubled, so that it is shown.
QString PathCaption(const std::string& path);

}  // namespace tv
