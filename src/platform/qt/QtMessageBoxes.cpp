/*
 * Shows a message box and waits for its answer, translating the program's icon and button sets to
 * Qt's and the pressed button back to a MsgAnswer. The box lives only for the call, over the
 * parent set at that time.
 */
#include "platform/qt/QtMessageBoxes.h"

#include <QMessageBox>

#include "platform/qt/Text1252.h"

namespace tv {

MsgAnswer QtMessageBoxes::show(const std::string& title, const std::string& text, MsgIcon icon,
                               MsgButtons buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(FromCoreWithNames(title));
  // Without this Qt guesses the format, and a text that looks like markup would be shown as rich
  // text.
  box.setTextFormat(Qt::PlainText);
  QString body = FromCoreWithNames(text);
  body.replace("\r\n", "\n");
  box.setText(body);
  switch (icon) {
    case MsgIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MsgIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MsgIcon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case MsgIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case MsgIcon::Critical:
      box.setIcon(QMessageBox::Critical);
      break;
  }
  QMessageBox::StandardButtons set;
  switch (buttons) {
    case MsgButtons::Ok:
      set = QMessageBox::Ok;
      break;
    case MsgButtons::OkCancel:
      set = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case MsgButtons::YesNo:
      set = QMessageBox::Yes | QMessageBox::No;
      break;
    case MsgButtons::YesNoCancel:
      set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
    case MsgButtons::AbortRetryIgnore:
      set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
      break;
  }
  box.setStandardButtons(set);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MsgAnswer::Ok;
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Abort:
      return MsgAnswer::Abort;
    case QMessageBox::Retry:
      return MsgAnswer::Retry;
    case QMessageBox::Ignore:
      return MsgAnswer::Ignore;
    // Cancel has no case above: it comes here too, and EscapeAnswer picks the answer from the set
    // of buttons shown.
    default:
      break;
  }
  // Closing the box answers with its escape button.
  return EscapeAnswer(buttons);
}

}  // namespace tv
