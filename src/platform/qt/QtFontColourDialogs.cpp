/*
 * Converts fonts and colours between the program's FontSpec and Rgb and Qt's QFont and QColor, and
 * builds the two modal dialogs on those conversions. A request's values go into the widgets before
 * the dialog runs; after an accepted run they are read back from the widgets and converted the
 * other way. In the font dialog the colour list carries each Rgb as item data, so the choice
 * doesn't depend on the entry's text. A dialog that isn't accepted gives nullopt.
 */
#include "platform/qt/QtFontColourDialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/qt/QtModalDialog.h"
#include "platform/qt/Text1252.h"

namespace tv {

namespace {

struct NamedColour {
  const char* name;
  Rgb rgb;
};

// The sixteen colours the common font dialog offers.
constexpr NamedColour kFontColours[] = {
    {"Black", MakeRgb(0, 0, 0)},        {"Maroon", MakeRgb(128, 0, 0)},
    {"Green", MakeRgb(0, 128, 0)},      {"Olive", MakeRgb(128, 128, 0)},
    {"Navy", MakeRgb(0, 0, 128)},       {"Purple", MakeRgb(128, 0, 128)},
    {"Teal", MakeRgb(0, 128, 128)},     {"Gray", MakeRgb(128, 128, 128)},
    {"Silver", MakeRgb(192, 192, 192)}, {"Red", MakeRgb(255, 0, 0)},
    {"Lime", MakeRgb(0, 255, 0)},       {"Yellow", MakeRgb(255, 255, 0)},
    {"Blue", MakeRgb(0, 0, 255)},       {"Fuchsia", MakeRgb(255, 0, 255)},
    {"Aqua", MakeRgb(0, 255, 255)},     {"White", MakeRgb(255, 255, 255)}};

QIcon Swatch(Rgb colour) {
  QPixmap pixmap(16, 12);
  pixmap.fill(QtColourOf(colour));
  return QIcon(pixmap);
}

}  // namespace

QFont QtFontOf(const FontSpec& choice) {
  QFont font(FromCore(choice.name));
  // setPointSizeF takes only sizes above zero; a spec without one keeps the default size of the
  // QFont.
  if (choice.size > 0) font.setPointSizeF(choice.size);
  font.setBold(choice.bold);
  font.setItalic(choice.italic);
  font.setUnderline(choice.underline);
  font.setStrikeOut(choice.strikethrough);
  return font;
}

FontSpec FontSpecOf(const QFont& font) {
  FontSpec choice;
  choice.name = ToCore(font.family());
  // pointSizeF is -1 for a font whose size was set in pixels; 8.25 points stands in for it then.
  choice.size = static_cast<float>(font.pointSizeF() > 0 ? font.pointSizeF() : 8.25);
  choice.bold = font.bold();
  choice.italic = font.italic();
  choice.underline = font.underline();
  // Two weights come out, 700 for bold and 400 for the rest, whatever finer weight the QFont
  // holds.
  choice.weight = static_cast<int16_t>(font.bold() ? 700 : 400);
  return choice;
}

QColor QtColourOf(Rgb colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

Rgb RgbOf(const QColor& colour) { return MakeRgb(colour.red(), colour.green(), colour.blue()); }

FontChoiceDialog::FontChoiceDialog(const FontDialogRequest& request, QWidget* parent)
    : QDialog(parent) {
  setObjectName("FontChoiceDialog");
  setWindowTitle(request.printerFonts ? "Printer font" : "Font");
  fonts = new QFontDialog(this);
  fonts->setObjectName("fonts");
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  // QFontDialog is a window by itself. The plain widget flag lets it sit in this dialog's layout,
  // and as it has no buttons of its own, the OK and Cancel below decide for font and colour
  // together.
  fonts->setWindowFlags(Qt::Widget);
  fonts->setCurrentFont(QtFontOf(request.font));

  colours = new QComboBox(this);
  colours->setObjectName("colours");
  int current = -1;
  for (const NamedColour& c : kFontColours) {
    colours->addItem(Swatch(c.rgb), c.name, static_cast<uint>(c.rgb));
    // Only the low 24 bits are compared, so a value in the top byte doesn't stop a match.
    if (c.rgb == (request.colour & 0xFFFFFF)) current = colours->count() - 1;
  }
  // A colour outside the table gets an entry of its own, so that accepting the dialog unchanged
  // returns it. It comes after the sixteen: count() is then 17 and the index 16.
  if (current < 0) {
    colours->addItem(Swatch(request.colour), "Custom",
                     static_cast<uint>(request.colour & 0xFFFFFF));
    current = colours->count() - 1;
  }
  colours->setCurrentIndex(current);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(new QLabel("Colour:", this));
  colourRow->addWidget(colours);
  colourRow->addStretch();
  auto* all = new QVBoxLayout(this);
  all->addWidget(fonts);
  all->addLayout(colourRow);
  all->addWidget(buttons);
}

FontChoice FontChoiceDialog::Choice() const {
  FontChoice choice;
  QFont font = fonts->currentFont();
  choice.font = FontSpecOf(font);
  // Qt's font chooser has a strikeout box, but a choice is handed back without it.
  choice.font.strikethrough = false;
  choice.colour = static_cast<Rgb>(colours->currentData().toUInt());
  return choice;
}

std::optional<FontChoice> QtFontColourDialogs::ChooseFont(const FontDialogRequest& request) {
  FontChoiceDialog dialog(request, parent_);
  QtModalDialog modal(dialog);
  if (!modal.Run()) return std::nullopt;
  return dialog.Choice();
}

std::optional<Rgb> QtFontColourDialogs::ChooseColour(const std::string& title, Rgb start) {
  QColorDialog dialog(QtColourOf(start), parent_);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowTitle(FromCore(title));
  QtModalDialog modal(dialog);
  if (!modal.Run()) return std::nullopt;
  return RgbOf(dialog.currentColor());
}

}  // namespace tv
