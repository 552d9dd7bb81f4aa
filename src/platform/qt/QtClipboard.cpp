/*
 * Passes text and pictures to and from Qt's clipboard, with text converted by ToCore and FromCore;
 * without a clipboard, reading gives an empty string and writing does nothing.
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/QImageSurface.h"
#include "platform/qt/Text1252.h"

namespace tv {

std::string QtClipboard::text() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? ToCore(clipboard->text()) : std::string();
}

void QtClipboard::setText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  clipboard->clear();
  clipboard->setText(FromCore(text));
}

bool QtClipboard::setImage(const Surface& picture) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto* image = dynamic_cast<const QImageSurface*>(&picture);
  // Checked before clear(), so a surface of another kind or a null image leaves the clipboard's
  // content alone.
  if (!clipboard || !image || image->Image().isNull()) return false;
  clipboard->clear();
  clipboard->setImage(image->Image());
  return true;
}

}  // namespace tv
