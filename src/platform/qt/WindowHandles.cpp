/*
 * Gives widgets numbers and finds them again by number. The number is kept both as a property of
 * the widget, so that asking again returns the same one, and as a key in Registry, whose QPointer
 * turns null once the widget is destroyed.
 */
#include "platform/qt/WindowHandles.h"

#include <QPointer>
#include <QVariant>
#include <map>

namespace tv {

namespace {

constexpr const char* kHandleProperty = "tarvelinWindowHandle";

std::map<int64_t, QPointer<QWidget>>& Registry() {
  static std::map<int64_t, QPointer<QWidget>> registry;
  return registry;
}

}  // namespace

int64_t WindowHandleOf(QWidget* widget) {
  if (!widget) return 0;
  const QVariant known = widget->property(kHandleProperty);
  if (known.isValid()) return known.toLongLong();
  // Only counts up, so the number of a destroyed widget is not given to another.
  static int64_t next = 1001;
  const int64_t handle = next++;
  widget->setProperty(kHandleProperty, QVariant::fromValue<qlonglong>(handle));
  auto& registry = Registry();
  // Entries of destroyed widgets are dropped whenever a new handle is made.
  for (auto it = registry.begin(); it != registry.end();)
    it = it->second ? std::next(it) : registry.erase(it);
  registry[handle] = widget;
  return handle;
}

QWidget* WidgetOfHandle(int64_t handle) {
  auto& registry = Registry();
  auto it = registry.find(handle);
  return it == registry.end() ? nullptr : it->second.data();
}

bool MoveWindowByHandle(int64_t handle, int left, int top, int width, int height, bool repaint) {
  QWidget* widget = WidgetOfHandle(handle);
  if (!widget) return false;
  widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
  if (repaint) widget->repaint();
  return true;
}

}  // namespace tv
