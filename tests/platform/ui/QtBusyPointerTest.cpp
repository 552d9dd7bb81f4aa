/*
 * Raises and drops the busy state unevenly and reads the application-wide override cursor after
 * each change, so two calls with true must yield to one false.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/qt/QtBusyPointer.h"

namespace tv {
namespace {

TEST(QtBusyPointer, BusyIsAStateNotAStack) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  {
    QtBusyPointer pointer;
    pointer.SetBusy(true);
    pointer.SetBusy(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    pointer.SetBusy(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    pointer.SetBusy(false);
    EXPECT_FALSE(pointer.IsBusy());
    // Leaves the pointer busy at the end of the scope, so the destructor has a cursor to remove.
    pointer.SetBusy(true);
  }
  // Gone with its owner.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace tv
