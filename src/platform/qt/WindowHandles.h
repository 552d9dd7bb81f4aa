#pragma once
// Our own window handles: small positive numbers that stand for widgets where a
// GIS expects the platform's window handles. They work on every platform and
// offscreen, and a handle whose widget is gone names nothing.
#include <QWidget>
#include <cstdint>

namespace tv {

// The widget's handle, given on first use.
int64_t WindowHandleOf(QWidget* widget);
// The widget of a handle; null when unknown or gone.
QWidget* WidgetOfHandle(int64_t handle);
// Places the widget of a handle within its parent (pixels); false when there is
// no such widget. Without repaint the widget is drawn again only when it next
// would be.
bool MoveWindowByHandle(int64_t handle, int left, int top, int width, int height, bool repaint);

}  // namespace tv
