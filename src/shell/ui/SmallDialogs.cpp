/*
 * Shows two small windows and holds none of their decisions. The save-plots window copies its
 * texts from a SavePlotsDialog each time it is shown and hands button presses back to it by index,
 * through a pointer kept only while a showing lasts. The help window is filled once, when made.
 */
#include "shell/ui/SmallDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/Text1252.h"

namespace tv {

namespace {
// Qt breaks lines on a bare line feed, so "a\r\nb" becomes "a\nb".
QString Shown(const std::string& text) { return FromCore(text).replace("\r\n", "\n"); }
}  // namespace

frmSavePlotsDialog::frmSavePlotsDialog(QWidget* parent) : QDialog(parent) {
  setModal(true);
  lblMsg = new QLabel(this);
  // Plain text stops Qt from guessing that a message is rich text and swallowing parts that look
  // like tags.
  lblMsg->setTextFormat(Qt::PlainText);
  Label1 = new QLabel(FromCore(SavePlotsDialog::kLabel1), this);
  Label1->setTextFormat(Qt::PlainText);
  Label1->setWordWrap(true);
  auto* row = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(SavePlotsDialog::kButtons[i], this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (dialog_) dialog_->Click(i);
    });
    cmdQueryButton[static_cast<std::size_t>(i)] = b;
    row->addWidget(b);
  }
  auto* all = new QVBoxLayout(this);
  all->addWidget(lblMsg);
  all->addWidget(Label1);
  all->addLayout(row);
}

void frmSavePlotsDialog::ShowWindow(SavePlotsDialog& dialog, bool modal) {
  dialog_ = &dialog;
  setWindowTitle(Shown(dialog.caption).replace('\n', ' ').trimmed());
  lblMsg->setText(Shown(dialog.lblMsg));
  if (modal) {
    exec();
    // exec() returns only once the window has closed, so a later click cannot reach a question
    // already answered.
    dialog_ = nullptr;
  } else {
    show();
  }
}

void frmSavePlotsDialog::HideWindow() {
  // Ends a running exec() too; the result code is not read here, as the answer went through Click.
  if (isVisible()) done(QDialog::Rejected);
  dialog_ = nullptr;
}

frmPrefHelp::frmPrefHelp(QWidget* parent) : QDialog(parent) {
  setWindowTitle(FromCore(kPrefHelpCaption));
  Text1 = new QPlainTextEdit(this);
  Text1->setReadOnly(true);
  Text1->setPlainText(Shown(PrefHelpText()));
  OKButton = new QPushButton("OK", this);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Text1);
  all->addWidget(OKButton, 0, Qt::AlignRight);
  resize(560, 320);
}

}  // namespace tv
