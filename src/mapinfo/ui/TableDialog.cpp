/*
 * Puts the table-choice dialog on screen and keeps no choice of its own: typing, picking an entry
 * and pressing a button all go to the shared model behind TableDialog(). The constructor registers
 * the window as that model's view, and the destructor takes it back. Refresh copies the model's
 * list and text into the combo box, and runs before either way of showing the window.
 */
#include "mapinfo/ui/TableDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppState.h"
#include "platform/qt/Text1252.h"

namespace tv {

frmMITableDialog::frmMITableDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Select MapInfo Table");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  fraMIDialog = new QGroupBox("Choose MapInfo Table:", this);
  auto* frame = new QVBoxLayout(fraMIDialog);
  cboMITables = new QComboBox(fraMIDialog);
  cboMITables->setEditable(true);
  // Otherwise Enter would add the typed text to the list, which must mirror the model's.
  cboMITables->setInsertPolicy(QComboBox::NoInsert);
  // Completion is the dialog's own.
  cboMITables->setCompleter(nullptr);
  cboMITables->setMinimumWidth(240);
  frame->addWidget(cboMITables);
  layout->addWidget(fraMIDialog);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  cmdButtons[1] = new QPushButton("OK", this);
  cmdButtons[0] = new QPushButton("Cancel", this);
  cmdButtons[1]->setDefault(true);
  row->addWidget(cmdButtons[1]);
  row->addWidget(cmdButtons[0]);
  layout->addLayout(row);

  // textEdited fires for the user's typing, not for text set by Refresh.
  connect(cboMITables->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!refreshing_) TableDialog().ComboTyped(ToCore(text));
  });
  connect(cboMITables, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!refreshing_) TableDialog().EntryClicked(index);
  });
  connect(cmdButtons[1], &QPushButton::clicked, this, [] { TableDialog().PressOK(); });
  connect(cmdButtons[0], &QPushButton::clicked, this, [] { TableDialog().PressCancel(); });
  // Last, since Refresh needs the controls made above.
  TableDialog().SetView(this);
}

frmMITableDialog::~frmMITableDialog() {
  // Without this test, teardown could ask for a model the application no longer holds.
  if (App().mapinfo.tableDialog) TableDialog().SetView(nullptr);
}

void frmMITableDialog::Refresh() {
  const MITableDialog& model = TableDialog();
  // While set, the combo box handlers pass nothing to the model.
  refreshing_ = true;
  QStringList items;
  for (const std::string& name : model.List()) items << FromCore(name);
  QStringList shown;
  for (int i = 0; i < cboMITables->count(); ++i) shown << cboMITables->itemText(i);
  if (shown != items) {
    cboMITables->clear();
    cboMITables->addItems(items);
  }
  const QString text = FromCore(model.ComboText());
  // A name not in the list gives -1, meaning no entry. Selecting changes the edit text, so the
  // model's text must be set afterwards.
  cboMITables->setCurrentIndex(static_cast<int>(items.indexOf(text)));
  cboMITables->setEditText(text);
  // The completed part stays selected, so that typing goes on over it.
  const int typed =
      static_cast<int>(std::min<std::size_t>(model.TypedLength(), model.ComboText().size()));
  // With 2 characters typed of "Roads", selection starts at 2 and covers 3; a fully typed name
  // selects nothing.
  cboMITables->lineEdit()->setSelection(typed, static_cast<int>(text.size()) - typed);
  refreshing_ = false;
}

void frmMITableDialog::ExecWindow() {
  Refresh();
  exec();
}

void frmMITableDialog::OpenWindow() {
  Refresh();
  show();
}

void frmMITableDialog::HideWindow() {
  // done() also ends a running exec(), and does not pass through reject(), so the model gets no
  // Dismiss from here.
  if (isVisible()) done(QDialog::Accepted);
}

void frmMITableDialog::reject() {
  // While the model counts the dialog as shown, closing is left to it; otherwise Qt closes the
  // window directly.
  if (TableDialog().IsShown())
    TableDialog().Dismiss();
  else
    QDialog::reject();
}

}  // namespace tv
