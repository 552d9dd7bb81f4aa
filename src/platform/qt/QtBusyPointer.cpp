#include "platform/qt/QtBusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace tv {

QtBusyPointer::~QtBusyPointer() { SetBusy(false); }

void QtBusyPointer::SetBusy(bool busy) {
  if (busy == busy_) return;
  // Qt keeps a stack of override cursors; only one of ours is ever on it.
  if (busy)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QGuiApplication::restoreOverrideCursor();
  busy_ = busy;
}

}  // namespace tv
