/*
 * Shows help pages in one top-level window that is built on first use and used again while it is
 * open. Both show methods get the browser from Browser(), which also sets window_, so it has to be
 * called before window_ is used. The window deletes itself once closed; the QPointers then turn
 * null, and the next request builds a new one.
 */
#include "platform/qt/QtHelpViewer.h"

#include <QAction>
#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace tv {

namespace {

// The help window's own page: how it is used.
const char* const kUsingHelp =
    "<h2>How to use Help</h2>"
    "<p>The Help window shows the pages of Tarvelin's help.</p>"
    "<ul>"
    "<li>Click an underlined link to go to its topic.</li>"
    "<li><b>Back</b> and <b>Forward</b> go through the pages already seen; "
    "<b>Contents</b> goes to the first page of the help.</li>"
    "<li>Scroll with the scroll bar, the mouse wheel or the Page Up and Page Down keys.</li>"
    "<li>Select text with the mouse and press Ctrl+C to copy it.</li>"
    "<li>The window stays open beside Tarvelin while you work, and closes when Tarvelin "
    "ends.</li>"
    "</ul>";

}  // namespace

QtHelpViewer::QtHelpViewer(QString folder) : folder_(std::move(folder)) {}

// The window has no parent to close it, and its Contents action calls back into this object.
QtHelpViewer::~QtHelpViewer() { closeAll(); }

QString QtHelpViewer::HelpFile() const { return folder_ + "/Tarvelin_Help.html"; }

QWidget* QtHelpViewer::Window() const { return window_.data(); }

QTextBrowser* QtHelpViewer::Browser() {
  if (browser_) return browser_;
  auto* window = new QWidget(nullptr, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle("Tarvelin Help");
  window->resize(640, 520);
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(window);
  auto* browser = new QTextBrowser(window);
  // Links lead to other pages of the help; nothing is handed to other programs.
  browser->setOpenExternalLinks(false);
  browser->setOpenLinks(true);
  QAction* back = bar->addAction("Back", browser, &QTextBrowser::backward);
  QAction* forward = bar->addAction("Forward", browser, &QTextBrowser::forward);
  bar->addAction("Contents", window, [this] { showContents(); });
  // A new browser has no history, so both start disabled; the signals connected below then follow
  // the history.
  back->setEnabled(false);
  forward->setEnabled(false);
  QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  column->addWidget(bar);
  column->addWidget(browser, 1);
  window_ = window;
  browser_ = browser;
  return browser;
}

bool QtHelpViewer::showContents() {
  const QString file = HelpFile();
  // Checked before Browser() is called, so a missing file doesn't bring up an empty window.
  if (!QFileInfo(file).isFile()) return false;
  QTextBrowser* browser = Browser();
  browser->setSource(QUrl::fromLocalFile(file));
  window_->show();
  window_->raise();
  window_->activateWindow();
  return true;
}

bool QtHelpViewer::showUsingHelp() {
  QTextBrowser* browser = Browser();
  // The text is built in, so this page works without the help file.
  browser->setHtml(kUsingHelp);
  window_->show();
  window_->raise();
  window_->activateWindow();
  return true;
}

void QtHelpViewer::closeAll() {
  if (window_) window_->close();
  // Deletion on close is deferred, so the pointers are cleared here at once and a later request
  // can't pick up the closing window.
  window_ = nullptr;
  browser_ = nullptr;
}

}  // namespace tv
