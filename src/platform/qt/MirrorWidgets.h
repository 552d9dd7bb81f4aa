#pragma once
// Helpers for a window that mirrors a dialog model: widgets placed in pixels
// and named after the model's controls, shown from the model's state, and
// wired so that only the user's actions reach the model.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

#include "platform/qt/Text1252.h"

namespace tv::mirror {

inline QString Indexed(const char* name, int index) {
  return QString("%1_%2").arg(name).arg(index);
}

template <typename W>
W* Place(W* widget, int x, int y, int width, int height) {
  widget->setGeometry(x, y, width, height);
  return widget;
}

// A caption made of outside text (a column name): "&" marks no access key there.
inline QString OutsideText(const std::string& text) { return FromCore(text).replace("&", "&&"); }

inline QLabel* PlainLabel(QWidget* parent, const char* name, int index, int x, int y, int width) {
  auto* label = Place(new QLabel(parent), x, y, width, 16);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(Indexed(name, index));
  return label;
}

// An editable combo whose typed text chooses among its entries and adds none.
inline QComboBox* ChoiceCombo(QWidget* parent, int x, int y, int width, const char* tip) {
  auto* combo = Place(new QComboBox(parent), x, y, width, 22);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  if (tip) combo->setToolTip(tip);
  return combo;
}

// State: text, enabled, visible.
template <typename Box>
void ShowText(QLineEdit* edit, const Box& state) {
  const QString text = FromCore(state.text);
  if (edit->text() != text) edit->setText(text);
  edit->setEnabled(state.enabled);
  edit->setVisible(state.visible);
}

// State: caption, value, enabled, visible.
template <typename Control>
void ShowButton(QAbstractButton* button, const Control& state, bool outsideText) {
  const QString caption = outsideText ? OutsideText(state.caption) : FromCore(state.caption);
  if (button->text() != caption) button->setText(caption);
  button->setChecked(state.value);
  button->setEnabled(state.enabled);
  button->setVisible(state.visible);
}

// State: text, list, enabled. The list is refilled only when it changed, so
// the user's place in it stays.
template <typename Combo>
void ShowCombo(QComboBox* combo, const Combo& state) {
  QStringList items;
  for (const std::string& entry : state.list) items << FromCore(entry);
  QStringList shown;
  for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
  if (shown != items) {
    combo->clear();
    combo->addItems(items);
  }
  const QString text = FromCore(state.text);
  if (combo->currentText() != text) combo->setEditText(text);
  combo->setEnabled(state.enabled);
}

// Connects widgets of `Window` (which has Model() and Refresh()) to its model.
// Nothing reaches the model while the window shows it (`refreshing`), nor, for
// picks, while a combo's own leaving runs (`leaving`, where the window has it).
template <typename Window>
class Wiring {
 public:
  Wiring(Window* window, const bool* refreshing, const bool* leaving = nullptr)
      : window_(window), refreshing_(refreshing), leaving_(leaving) {}

  // act(model); then the window shows the model again, whoever clicked.
  template <typename Act>
  void Click(QAbstractButton* button, Act act) const {
    QObject::connect(button, &QAbstractButton::clicked, window_,
                     [w = window_, r = refreshing_, act] {
                       if (!*r) act(w->Model());
                       w->Refresh();
                     });
  }
  // act(model, checked), with no showing again.
  template <typename Act>
  void Toggle(QAbstractButton* button, Act act) const {
    QObject::connect(button, &QAbstractButton::clicked, window_,
                     [w = window_, r = refreshing_, act](bool checked) {
                       if (!*r) act(w->Model(), checked);
                     });
  }
  // act(model, text) for each edit the user makes.
  template <typename Act>
  void Edit(QLineEdit* edit, Act act) const {
    QObject::connect(edit, &QLineEdit::textEdited, window_,
                     [w = window_, r = refreshing_, act](const QString& text) {
                       if (!*r) act(w->Model(), ToCore(text));
                     });
  }
  // act(model, entry) for each entry the user picks from the list.
  template <typename Act>
  void Pick(QComboBox* combo, Act act) const {
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), window_,
                     [w = window_, r = refreshing_, l = leaving_, act](int entry) {
                       if (!*r && !(l && *l)) act(w->Model(), entry);
                     });
  }

 private:
  Window* window_;
  const bool* refreshing_;
  const bool* leaving_;
};

}  // namespace tv::mirror
