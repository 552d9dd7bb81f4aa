#pragma once
// The link window (frmMapinfo) on Qt: a child window of the main window's
// document area whose inner area hosts one GIS window, with the GIS menus in
// its own menu bar; and the main window's side that makes them.
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <vector>

#include "mapinfo/LinkWindows.h"

class QAction;
class QMdiArea;
class QMenu;

namespace tv {

class QtLinkWindow;

// The form: menus and the area that hosts the GIS window.
class frmMapinfo : public QMainWindow {
 public:
  explicit frmMapinfo(QtLinkWindow& model, QWidget* parent = nullptr);

  QWidget* HostArea() const { return host_; }
  // Shows the model's menus.
  void MirrorMenus(const LinkMenus& menus);

  // The controls, for those that drive the window as a user would (tests).
  QMenu *mnuFileTop = nullptr, *mnuQueryTop = nullptr, *mnuSelectTop = nullptr,
        *mnuMapTop = nullptr, *mnuTarvelinTop = nullptr, *mnuWindowTop = nullptr;
  std::array<QAction*, 11> mnuFile{};
  std::array<QAction*, 7> mnuQuery{};
  std::array<QAction*, 7> mnuSelect{};
  std::array<QAction*, 8> mnuMap{};
  std::array<QAction*, 3> mnuTarvelin{};
  QAction* mnuTarvelinbar = nullptr;
  QAction* mnuShowMIToolbar = nullptr;
  std::array<QAction*, 6> mnuWindow{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtLinkWindow& model_;
  QWidget* host_;
};

// The child window of the document area that holds the form.
class LinkSubWindow : public QMdiSubWindow {
 public:
  explicit LinkSubWindow(QtLinkWindow* model) : model_(model) {}
  void Forget() { model_ = nullptr; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QtLinkWindow* model_;
};

// The link's view of one link window.
class QtLinkWindow : public LinkWindow {
 public:
  QtLinkWindow(QMdiArea* area, double twipsPerPixel);
  ~QtLinkWindow() override;

  int64_t Handle() const override;
  void Show() override;
  void Unload() override;
  bool IsMinimised() const override;
  void SetPlacement(double left, double top, double width, double height) override;
  void InnerSize(int32_t& width, int32_t& height) const override;
  void Mirror() override;

  LinkSubWindow* Window() const { return window_; }
  frmMapinfo* Form() const { return form_; }
  // The window's own events.
  void Activated();
  void Closing();
  void Resized();

 private:
  QMdiArea* area_;
  double twipsPerPixel_;
  QPointer<LinkSubWindow> window_;
  QPointer<frmMapinfo> form_;
  bool closing_ = false;
};

class QtLinkWindowHost : public LinkWindowHost {
 public:
  // Link windows open in `area` (null: windows of their own); `infoLine` and
  // `toolbarBox` (either may be null) place them.
  QtLinkWindowHost(QWidget* mainWindow, QMdiArea* area, QWidget* infoLine, QWidget* toolbarBox);
  ~QtLinkWindowHost() override;

  std::shared_ptr<LinkWindow> CreateLinkWindow() override;
  int64_t MainWindowHandle() const override;
  MainWindowMetrics MainWindowSize() const override;
  bool MoveWindow(int64_t handle, int32_t left, int32_t top, int32_t width, int32_t height,
                  bool repaint) override;

  double TwipsPerPixel() const;

 private:
  QPointer<QWidget> main_;
  QPointer<QMdiArea> area_;
  QPointer<QWidget> infoLine_;
  QPointer<QWidget> toolbarBox_;
  QMetaObject::Connection activation_;
};

}  // namespace tv
