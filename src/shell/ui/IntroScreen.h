#pragma once
// The intro window (frmIntroScreen): the program's title, version date and the
// four start buttons, shown modeless above the main window until the first
// start action.
#include <QDialog>
#include <array>

class QLabel;
class QToolButton;

namespace tv {

class GeolPlotMain;

class frmIntroScreen : public QDialog {
 public:
  explicit frmIntroScreen(GeolPlotMain& main);

  QLabel* Image1 = nullptr;
  QLabel* panCopyRite = nullptr;
  QLabel* pan2CopyRite = nullptr;
  QLabel* pan3CopyRite = nullptr;
  std::array<QToolButton*, 4> cmdStart{};

 private:
  GeolPlotMain& main_;
};

// The pictures of the intro window: the net (0..3 the start buttons, 52 by 52
// pixels; -1 the window's own picture).
QPixmap IntroPicture(int which, int side);

}  // namespace tv
