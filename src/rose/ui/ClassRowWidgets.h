#pragma once
// The class-table widgets that the rose dialog and the classification dialog
// both show: the class-count and procedure combos, the limit boxes of the value
// and type ranges with their row labels, and the type names. Their models name
// the same operations; each window gives its own places and sizes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <array>
#include <cstddef>
#include <string>

#include "platform/qt/MirrorWidgets.h"

namespace tv {

// Where the class rows of a limit frame stand in one window.
struct ClassRowLayout {
  int (*rowTop)(int row);  // row 1 at the bottom
  int boxWidth;
  int boxHeight;
  int labelLeft;
  int labelWidth;
  const char* repeatStyle;  // the look of a box that repeats another; null for the default
};

template <typename Window>
void WireCountCombo(const mirror::Wiring<Window>& wiring, QComboBox* combo, int list) {
  wiring.Edit(combo->lineEdit(),
              [list](auto& m, const std::string& text) { m.SetCountText(list, text); });
  wiring.Pick(combo, [list](auto& m, int entry) { m.PickCount(list, entry); });
}

template <typename Window>
void WireProcedureCombos(const mirror::Wiring<Window>& wiring, QComboBox* range, QComboBox* type) {
  // The completed name stands selected: the next letter chooses again.
  wiring.Edit(range->lineEdit(), [range](auto& m, const std::string& text) {
    m.SetRangeProcedureText(text);
    range->lineEdit()->selectAll();
  });
  wiring.Edit(type->lineEdit(), [type](auto& m, const std::string& text) {
    m.SetTypeProcedureText(text);
    type->lineEdit()->selectAll();
  });
  wiring.Pick(range, [](auto& m, int entry) { m.PickRangeProcedure(entry); });
  wiring.Pick(type, [](auto& m, int entry) { m.PickTypeProcedure(entry); });
}

// The limit boxes 1..20 of a frame (the value ranges, or the type ranges where
// `types`) and the row labels 1..10. `filter` watches the boxes the user types in.
template <typename Window, std::size_t Boxes, std::size_t Rows>
void BuildLimitRows(const mirror::Wiring<Window>& wiring, QObject* filter, QWidget* frame,
                    bool types, const ClassRowLayout& layout, std::array<QLineEdit*, Boxes>& boxes,
                    std::array<QLabel*, Rows>& labels) {
  constexpr int kRows = static_cast<int>(Rows) - 1;
  const char* name = types ? "txtTypeRange" : "txtRange";
  for (int box = 1; box < static_cast<int>(Boxes); ++box) {
    auto* edit = new QLineEdit(frame);
    edit->setObjectName(mirror::Indexed(name, box));
    edit->resize(layout.boxWidth, layout.boxHeight);
    if (box > kRows + 1) {
      // An upper limit repeats the lower limit of the class above it.
      edit->setReadOnly(true);
      edit->setFocusPolicy(Qt::NoFocus);
      if (layout.repeatStyle) edit->setStyleSheet(layout.repeatStyle);
    } else {
      edit->installEventFilter(filter);
      wiring.Edit(edit, [box, types](auto& m, const std::string& text) {
        if (types)
          m.SetTypeRangeText(box, text);
        else
          m.SetRangeText(box, text);
      });
    }
    boxes[static_cast<std::size_t>(box)] = edit;
  }
  for (int row = 1; row <= kRows; ++row) {
    auto* label = mirror::Place(new QLabel(frame), layout.labelLeft, layout.rowTop(row) + 2,
                                layout.labelWidth, 16);
    label->setObjectName(mirror::Indexed(types ? "lblTypes" : "lblRanges", row));
    labels[static_cast<std::size_t>(row)] = label;
  }
}

// The type names 1..11, one a row, `left` and `width` within the frame.
template <typename Window, std::size_t Boxes>
void BuildTypeNames(const mirror::Wiring<Window>& wiring, QWidget* frame,
                    const ClassRowLayout& layout, int left, int width,
                    std::array<QLineEdit*, Boxes>& names) {
  for (int box = 1; box < static_cast<int>(Boxes); ++box) {
    auto* edit =
        mirror::Place(new QLineEdit(frame), left, layout.rowTop(box), width, layout.boxHeight);
    edit->setObjectName(mirror::Indexed("txtType", box));
    wiring.Edit(edit, [box](auto& m, const std::string& text) { m.SetTypeText(box, text); });
    names[static_cast<std::size_t>(box)] = edit;
  }
}

// Shows the limit boxes and row labels; `place(state)` is where a box stands.
template <typename Model, std::size_t Boxes, std::size_t Rows, typename PlaceBox>
void ShowLimitRows(const Model& m, bool types, const std::array<QLineEdit*, Boxes>& boxes,
                   const std::array<QLabel*, Rows>& labels, PlaceBox place) {
  constexpr int kRows = static_cast<int>(Rows) - 1;
  for (int box = 1; box < static_cast<int>(Boxes); ++box) {
    const auto& state = types ? m.txtTypeRange(box) : m.txtRange(box);
    QLineEdit* edit = boxes[static_cast<std::size_t>(box)];
    mirror::ShowText(edit, state);
    // An upper limit looks as the lower limit it repeats.
    if (box > kRows + 1) {
      const int repeated = box - kRows;
      edit->setEnabled(types ? m.txtTypeRange(repeated).enabled : m.txtRange(repeated).enabled);
    }
    edit->move(place(state));
  }
  for (int row = 1; row <= kRows; ++row) {
    const auto& state = types ? m.lblTypes(row) : m.lblRanges(row);
    QLabel* label = labels[static_cast<std::size_t>(row)];
    label->setText(FromCore(state.text));
    label->setVisible(state.visible);
  }
}

// A lower-limit box the focus entered tells the model so.
template <typename Model, std::size_t Boxes>
void FocusLimitBox(Model& m, const QObject* watched, const std::array<QLineEdit*, Boxes>& ranges,
                   const std::array<QLineEdit*, Boxes>& typeRanges) {
  constexpr int kTop = (static_cast<int>(Boxes) - 1) / 2 + 1;
  for (int box = 1; box <= kTop; ++box) {
    if (watched == ranges[static_cast<std::size_t>(box)]) m.FocusRangeBox(box);
    if (watched == typeRanges[static_cast<std::size_t>(box)]) m.FocusTypeRangeBox(box);
  }
}

}  // namespace tv
