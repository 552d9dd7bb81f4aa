#pragma once
// The font and colour dialogs on Qt's own widgets (never the desktop's native
// ones, so that they look and script the same everywhere), each run through the
// platform's dialog runner. The font dialog adds a text colour, as the common
// font dialog with effects offers one.
#include <QColor>
#include <QDialog>
#include <QFont>

#include "platform/FontColourDialogs.h"

class QComboBox;
class QFontDialog;
class QWidget;

namespace tv {

QFont QtFontOf(const FontSpec& choice);
FontSpec FontSpecOf(const QFont& font);
QColor QtColourOf(Rgb colour);
Rgb RgbOf(const QColor& colour);

// The font dialog with its colour list.
class FontChoiceDialog : public QDialog {
 public:
  FontChoiceDialog(const FontDialogRequest& request, QWidget* parent = nullptr);
  FontChoice Choice() const;

  QFontDialog* fonts = nullptr;
  QComboBox* colours = nullptr;
};

class QtFontColourDialogs : public FontColourDialogs {
 public:
  explicit QtFontColourDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  std::optional<FontChoice> ChooseFont(const FontDialogRequest& request) override;
  std::optional<Rgb> ChooseColour(const std::string& title, Rgb start) override;

 private:
  QWidget* parent_;
};

}  // namespace tv
