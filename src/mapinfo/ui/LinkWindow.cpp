/*
 * Puts a link window on screen with Qt and passes the user's actions in it to the link's commands.
 * A QtLinkWindow holds the caption and menu state as plain data and makes a sub window, whose form
 * carries the menu bar and the area that hosts the GIS window. Later changes to that data reach
 * the screen through Mirror. Activation, resizing and closing travel the other way, from Qt's
 * events through the model to the LinkWindow functions, and activation and resizing stop once
 * closing has begun. QtLinkWindowHost creates these windows and measures the main window in twips.
 */
#include "mapinfo/ui/LinkWindow.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <cmath>

#include "AppState.h"
#include "mapinfo/LinkCommands.h"
#include "mapinfo/LinkSession.h"
#include "platform/qt/QtGisSessionUi.h"
#include "platform/qt/Text1252.h"
#include "platform/qt/WindowHandles.h"

namespace tv {

namespace {

// The action is also the connection's context object, so the copied command goes when the menu
// deletes the action. A separator gets no command.
QAction* AddItem(QMenu* menu, const LinkMenuItem& item, const std::function<void()>& run) {
  if (item.separator) return menu->addSeparator();
  QAction* action = menu->addAction(FromCore(item.caption));
  QObject::connect(action, &QAction::triggered, action, [run] { run(); });
  return action;
}

// Copies state but not the caption, which is set once when the action is made.
void Show(QAction* action, const LinkMenuItem& item) {
  if (!action) return;
  action->setEnabled(item.enabled);
  action->setVisible(item.visible);
  if (action->isCheckable()) action->setChecked(item.checked);
}

}  // namespace

// ---------------------------------------------------------------- the form

frmMapinfo::frmMapinfo(QtLinkWindow& model, QWidget* parent) : QMainWindow(parent), model_(model) {
  // QMainWindow makes itself a top-level window; without the flag the form can sit inside the sub
  // window as an ordinary child.
  setWindowFlag(Qt::Window, false);
  host_ = new QWidget(this);
  host_->setAutoFillBackground(true);
  host_->setMinimumSize(40, 30);
  // The area is watched rather than the form, because the menu bar takes part of the form's height
  // and the GIS window fills only what is left.
  host_->installEventFilter(this);
  setCentralWidget(host_);

  const LinkMenus& m = model.Menus;
  mnuFileTop = menuBar()->addMenu(FromCore(m.mnuFileTop.caption));
  // The index is captured by value and is the command's number, so the order of the entries in
  // LinkMenus must match what RunMIFileCommand expects. The menus below follow the same rule.
  for (int16_t i = 0; i < 11; ++i)
    mnuFile[static_cast<std::size_t>(i)] =
        AddItem(mnuFileTop, m.mnuFile[static_cast<std::size_t>(i)], [i] { RunMIFileCommand(i); });
  mnuQueryTop = menuBar()->addMenu(FromCore(m.mnuQueryTop.caption));
  for (int16_t i = 0; i < 7; ++i)
    mnuQuery[static_cast<std::size_t>(i)] = AddItem(
        mnuQueryTop, m.mnuQuery[static_cast<std::size_t>(i)], [i] { RunMIQueryCommand(i); });
  mnuSelectTop = menuBar()->addMenu(FromCore(m.mnuSelectTop.caption));
  for (int16_t i = 0; i < 7; ++i)
    mnuSelect[static_cast<std::size_t>(i)] = AddItem(
        mnuSelectTop, m.mnuSelect[static_cast<std::size_t>(i)], [i] { RunMISelectCommand(i); });
  mnuMapTop = menuBar()->addMenu(FromCore(m.mnuMapTop.caption));
  for (int16_t i = 0; i < 8; ++i)
    mnuMap[static_cast<std::size_t>(i)] =
        AddItem(mnuMapTop, m.mnuMap[static_cast<std::size_t>(i)], [i] { RunMIMapCommand(i); });
  mnuTarvelinTop = menuBar()->addMenu(FromCore(m.mnuTarvelinTop.caption));
  for (int16_t i = 0; i < 3; ++i)
    mnuTarvelin[static_cast<std::size_t>(i)] =
        AddItem(mnuTarvelinTop, m.mnuTarvelin[static_cast<std::size_t>(i)],
                [i] { RunMITarvelinCommand(i); });
  mnuTarvelinbar = mnuTarvelinTop->addSeparator();
  // The toolbar command needs to know its window, unlike the numbered commands, which are given
  // only an index.
  QtLinkWindow* self = &model;
  mnuShowMIToolbar =
      AddItem(mnuTarvelinTop, m.mnuShowMIToolbar, [self] { ToggleMIToolbar(*self); });
  // Show copies the checked state only to checkable actions, so this must come before MirrorMenus.
  mnuShowMIToolbar->setCheckable(true);
  mnuWindowTop = menuBar()->addMenu(FromCore(m.mnuWindowTop.caption));
  for (int16_t i = 0; i < 6; ++i)
    mnuWindow[static_cast<std::size_t>(i)] = AddItem(
        mnuWindowTop, m.mnuWindow[static_cast<std::size_t>(i)], [i] { RunMIWindowCommand(i); });
  MirrorMenus(m);
}

// Pairs actions and items by position, so each array in LinkMenus must be at least as long as the
// form's. The separator mnuTarvelinbar has no state here and stays as it was made.
void frmMapinfo::MirrorMenus(const LinkMenus& m) {
  Show(mnuFileTop->menuAction(), m.mnuFileTop);
  Show(mnuQueryTop->menuAction(), m.mnuQueryTop);
  Show(mnuSelectTop->menuAction(), m.mnuSelectTop);
  Show(mnuMapTop->menuAction(), m.mnuMapTop);
  Show(mnuTarvelinTop->menuAction(), m.mnuTarvelinTop);
  Show(mnuWindowTop->menuAction(), m.mnuWindowTop);
  for (std::size_t i = 0; i < mnuFile.size(); ++i) Show(mnuFile[i], m.mnuFile[i]);
  for (std::size_t i = 0; i < mnuQuery.size(); ++i) Show(mnuQuery[i], m.mnuQuery[i]);
  for (std::size_t i = 0; i < mnuSelect.size(); ++i) Show(mnuSelect[i], m.mnuSelect[i]);
  for (std::size_t i = 0; i < mnuMap.size(); ++i) Show(mnuMap[i], m.mnuMap[i]);
  for (std::size_t i = 0; i < mnuTarvelin.size(); ++i) Show(mnuTarvelin[i], m.mnuTarvelin[i]);
  Show(mnuShowMIToolbar, m.mnuShowMIToolbar);
  for (std::size_t i = 0; i < mnuWindow.size(); ++i) Show(mnuWindow[i], m.mnuWindow[i]);
}

bool frmMapinfo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize) model_.Resized();
  // The event is passed on, so the area still handles its own resize.
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the child window

bool LinkSubWindow::event(QEvent* event) {
  // A window of its own (no document area) hears of its activation here.
  if (event->type() == QEvent::WindowActivate && model_ && isWindow()) model_->Activated();
  return QMdiSubWindow::event(event);
}

// The model is told before Qt handles the close, so the unloading code runs while the window and
// form still exist.
void LinkSubWindow::closeEvent(QCloseEvent* event) {
  if (model_) model_->Closing();
  QMdiSubWindow::closeEvent(event);
}

// ---------------------------------------------------------------- the link's view

QtLinkWindow::QtLinkWindow(QMdiArea* area, double twipsPerPixel)
    : area_(area), twipsPerPixel_(twipsPerPixel) {
  window_ = new LinkSubWindow(this);
  // Qt deletes the window after an accepted close, and the form with it, possibly before this
  // object goes; hence the tests of window_ and form_ in the methods below.
  window_->setAttribute(Qt::WA_DeleteOnClose);
  form_ = new frmMapinfo(*this);
  window_->setWidget(form_);
  window_->setWindowTitle(FromCoreWithNames(Caption));
  if (area_) area_->addSubWindow(window_);
}

QtLinkWindow::~QtLinkWindow() {
  if (window_) {
    // Must precede close, whose closeEvent would otherwise call Closing on an object already being
    // destroyed.
    window_->Forget();
    window_->close();
  }
}

// The handle is that of the inner area, not of the whole window, and 0 when there is no form.
int64_t QtLinkWindow::Handle() const { return form_ ? WindowHandleOf(form_->HostArea()) : 0; }

void QtLinkWindow::Show() {
  if (!window_) return;
  window_->show();
  if (area_) area_->setActiveSubWindow(window_);
  window_->activateWindow();
  // Activation may arrive late (or never, for a window offscreen): the link
  // hears of it now.
  Activated();
}

void QtLinkWindow::Unload() {
  // Goes through closeEvent, so a close from code and one by the user both reach Closing.
  if (window_) window_->close();
}

bool QtLinkWindow::IsMinimised() const { return window_ && window_->isMinimized(); }

// Takes twips and sets whole pixels, no smaller than 160 by 120. At 15 twips per pixel, a left of
// -300 gives -20 and becomes 0, and a width of 1500 gives 100 and becomes 160.
void QtLinkWindow::SetPlacement(double left, double top, double width, double height) {
  if (!window_) return;
  auto px = [this](double twips) { return static_cast<int>(std::lround(twips / twipsPerPixel_)); };
  // A place left of or above the document area is brought into it.
  window_->setGeometry(std::max(px(left), 0), std::max(px(top), 0), std::max(px(width), 160),
                       std::max(px(height), 120));
}

void QtLinkWindow::InnerSize(int32_t& width, int32_t& height) const {
  width = form_ ? form_->HostArea()->width() : 0;
  height = form_ ? form_->HostArea()->height() : 0;
}

void QtLinkWindow::Mirror() {
  if (!window_ || !form_) return;
  window_->setWindowTitle(FromCoreWithNames(Caption));
  form_->MirrorMenus(Menus);
}

// May run more than once for one showing, since Show calls it directly and Qt may report the same
// activation as well.
void QtLinkWindow::Activated() {
  if (closing_) return;
  // The GIS window it hosts comes forward with it, as a child window does.
  if (form_) BringHostedGisWindowForward(form_->HostArea());
  LinkWindowActivate(*this);
}

void QtLinkWindow::Closing() {
  if (closing_) return;
  // Set before the unload, so that a close, resize or activation arising during it does not enter
  // the link's code again.
  closing_ = true;
  LinkWindowUnload(*this);
}

void QtLinkWindow::Resized() {
  if (!closing_) LinkWindowResize(*this);
}

// ---------------------------------------------------------------- the main window's side

QtLinkWindowHost::QtLinkWindowHost(QWidget* mainWindow, QMdiArea* area, QWidget* infoLine,
                                   QWidget* toolbarBox)
    : main_(mainWindow), area_(area), infoLine_(infoLine), toolbarBox_(toolbarBox) {
  if (area) {
    activation_ =
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* window) {
          // The cast gives null both for other kinds of document window and for the null Qt sends
          // when no sub window is active.
          auto* link = dynamic_cast<LinkSubWindow*>(window);
          if (!link) return;
          // Finds the model through the list of open links, so a window not yet in that list, or
          // already out of it, is ignored.
          for (const auto& w : App().mapinfo.gLinkWindows) {
            auto* qt = dynamic_cast<QtLinkWindow*>(w.get());
            if (qt && qt->Window() == link) qt->Activated();
          }
        });
  }
}

// The document area may outlive the host, so the connection is ended here; without an area it is
// empty and this does nothing.
QtLinkWindowHost::~QtLinkWindowHost() { QObject::disconnect(activation_); }

double QtLinkWindowHost::TwipsPerPixel() const {
  const QWidget* w = main_ ? main_.data() : nullptr;
  const int dpi = w ? w->logicalDpiX() : 96;
  // An inch has 1440 twips: 96 dpi gives 15 per pixel and 144 dpi gives 10. A dpi of 0 or less
  // counts as 96.
  return 1440.0 / (dpi > 0 ? dpi : 96);
}

std::shared_ptr<LinkWindow> QtLinkWindowHost::CreateLinkWindow() {
  // The window receives the scale as it is at its creation.
  return std::make_shared<QtLinkWindow>(area_.data(), TwipsPerPixel());
}

int64_t QtLinkWindowHost::MainWindowHandle() const {
  return main_ ? WindowHandleOf(main_.data()) : 0;
}

MainWindowMetrics QtLinkWindowHost::MainWindowSize() const {
  const double tpp = TwipsPerPixel();
  MainWindowMetrics m;
  // Places are taken within the document area, whose size stands for the main
  // window's; the heights keep new windows clear of the bars that may yet appear.
  const QWidget* frame = area_ ? static_cast<QWidget*>(area_.data()) : main_.data();
  if (!frame) return m;
  // The area is measured inside, the main window with its frame. An area 1000 pixels wide at 15
  // twips per pixel gives 15000.
  m.width = (area_ ? frame->width() : frame->frameGeometry().width()) * tpp;
  m.height = (area_ ? frame->height() : frame->frameGeometry().height()) * tpp;
  m.infoLineHeight = infoLine_ ? infoLine_->height() * tpp : 0;
  // A hidden toolbar counts as 0, while the information line counts whether visible or not.
  m.toolbarHeight = toolbarBox_ && toolbarBox_->isVisible() ? toolbarBox_->height() * tpp : 0;
  return m;
}

bool QtLinkWindowHost::MoveWindow(int64_t handle, int32_t left, int32_t top, int32_t width,
                                  int32_t height, bool repaint) {
  // The numbers pass through unchanged, with no conversion from twips as in SetPlacement.
  return MoveWindowByHandle(handle, left, top, width, height, repaint);
}

}  // namespace tv
