#pragma once
// Driving a window as a user would, and checking what it shows against its control image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointF>
#include <QString>

#include "PictureCheck.h"

namespace tv::driving {

// Selects the box's text and types over it, key by key.
inline void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  for (QChar ch : text) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &key);
  }
}

// A left click at a point of the widget.
inline void Click(QWidget* w, QPointF at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Into the build's pictures folder, compared with its control image.
inline void CheckPicture(const QImage& image, const QString& name) {
  EXPECT_TRUE(pictures::MatchesControl(image, name));
}

}  // namespace tv::driving
