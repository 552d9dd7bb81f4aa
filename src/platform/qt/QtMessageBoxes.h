/*
 * Declares the Qt message boxes, shown over a parent widget that can be changed between calls and
 * isn't owned.
 */
#pragma once
#include "platform/MessageBoxes.h"

class QWidget;

namespace tv {

class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon,
                 MsgButtons buttons) override;

 private:
  QWidget* parent_;
};

}  // namespace tv
