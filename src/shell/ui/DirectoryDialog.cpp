/*
 * Shows the shared directory model in Qt widgets and hands the user's choices back to it. Refresh
 * fills the widgets from the model and raises refreshing_ meanwhile, which keeps the drive and
 * directory handlers from reporting those changes as choices. Button presses, Escape and the close
 * box go to the model while it is shown, and HideWindow is what ends the Qt dialog.
 */
#include "shell/ui/DirectoryDialog.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>

#include "AppState.h"
#include "platform/qt/Text1252.h"

namespace tv {

namespace {

// For display only: directory paths return to the model as the bytes stored under kPathRole, not
// by encoding this text again.
QString Shown(const std::string& path) { return QFile::decodeName(path.c_str()); }

constexpr int kPathRole = Qt::UserRole;

}  // namespace

std::vector<std::string> MountedDrives() {
  std::vector<std::string> drives;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // A volume that is not ready, such as a drive without a disc, has no directories to list.
    if (!volume.isValid() || !volume.isReady()) continue;
    const std::string root = ToCorePath(volume.rootPath());
    // Compared after conversion, so two volumes mounted on the same root give one entry.
    if (std::find(drives.begin(), drives.end(), root) == drives.end()) drives.push_back(root);
  }
  // Gives a fixed order whatever order the system reports, so Refresh finds an unchanged set equal
  // to what it shows.
  std::sort(drives.begin(), drives.end());
  return drives;
}

frmDirectoryDialog::frmDirectoryDialog(QWidget* parent) : QDialog(parent) {
  // Called for its effect alone, ahead of copying the shell's pointer, which is used straight away
  // without a null test.
  DirectoryDialog();
  model_ = App().shell.directoryDialog;
  model_->SetDriveLister(MountedDrives);
  setObjectName("frmDirectoryDialog");
  setWindowTitle(DirectoryDialogModel::kCaption);
  setModal(true);

  lstDrive = new QComboBox(this);
  lstDrive->setObjectName("lstDrive");
  // Qt sends activated for a user's choice but not for setCurrentIndex, so Refresh can set the
  // index without starting a change of drive.
  connect(lstDrive, &QComboBox::activated, this, [this](int index) {
    if (!refreshing_) model_->ChooseDrive(index);
  });
  lstDir = new QListWidget(this);
  lstDir->setObjectName("lstDir");
  // The list is refilled for the directory chosen, so not while it reports the click.
  auto choose = [this](QListWidgetItem* item) {
    if (refreshing_ || !item) return;
    // Copied out now, because a refill may have deleted the item by the time the queued call runs.
    const std::string path = item->data(kPathRole).toByteArray().toStdString();
    QMetaObject::invokeMethod(
        this, [this, path] { model_->ChooseDirectory(path); }, Qt::QueuedConnection);
  };
  connect(lstDir, &QListWidget::itemClicked, this, choose);
  connect(lstDir, &QListWidget::itemActivated, this, choose);
  lstFile = new QListWidget(this);
  lstFile->setObjectName("lstFile");
  lstFile->setSelectionMode(QAbstractItemView::NoSelection);
  lstFile->setFocusPolicy(Qt::NoFocus);
  txtDirectory = new QLineEdit(this);
  txtDirectory->setObjectName("txtDirectory");
  txtDirectory->setReadOnly(true);

  const char* captions[2] = {"Cancel", "OK"};
  // OK is made first and so precedes Cancel in the tab order; each button is stored under the
  // index PressButton expects. Only OK is an auto-default button.
  for (int i : {1, 0}) {
    auto* b = new QPushButton(captions[i], this);
    b->setObjectName(QString("cmdOK_%1").arg(i));
    b->setAutoDefault(i == 1);
    connect(b, &QPushButton::clicked, this, [this, i] { model_->PressButton(i); });
    cmdOK[static_cast<std::size_t>(i)] = b;
  }

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Drive:", this), 0, 0);
  grid->addWidget(lstDrive, 1, 0);
  grid->addWidget(new QLabel("Directories:", this), 2, 0);
  grid->addWidget(lstDir, 3, 0);
  grid->addWidget(new QLabel("Files:", this), 2, 1);
  grid->addWidget(lstFile, 3, 1);
  grid->addWidget(new QLabel("Selected directory:", this), 4, 0, 1, 2);
  grid->addWidget(txtDirectory, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK[1]);
  buttons->addWidget(cmdOK[0]);
  grid->addLayout(buttons, 6, 0, 1, 2);
  grid->setRowStretch(3, 1);

  // Attached once the widgets exist, since Refresh, which the model can call from here on, uses
  // them without null tests.
  model_->AttachView(this);
  resize(560, 420);
}

frmDirectoryDialog::~frmDirectoryDialog() {
  // The model is shared and can outlive this window; it would otherwise keep a dangling pointer.
  if (model_) model_->AttachView(nullptr);
}

void frmDirectoryDialog::Refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  const DirectoryDialogModel& m = *model_;

  QStringList drives;
  for (const std::string& d : m.lstDrive()) drives << Shown(d);
  // The drive list is rebuilt only if its count or one of its texts differs; the comparison stops
  // at the first difference.
  bool same = lstDrive->count() == drives.size();
  for (int i = 0; same && i < drives.size(); ++i) same = lstDrive->itemText(i) == drives[i];
  if (!same) {
    lstDrive->clear();
    lstDrive->addItems(drives);
  }
  // Set after the refill, because clear() also drops the current index.
  lstDrive->setCurrentIndex(m.DriveIndex());

  lstDir->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (const DirectoryEntry& e : m.lstDir()) {
    // Indents two spaces per level, so depth 3 gives six. Passing lstDir adds the item to the
    // list, which then owns it.
    auto* item = new QListWidgetItem(e.open ? open : closed,
                                     QString(2 * e.depth, ' ') + Shown(e.name), lstDir);
    // The bytes themselves: a name that is not UTF-8 would not survive its text.
    item->setData(kPathRole, QByteArray::fromStdString(e.path));
    // An entry can be open without being the chosen directory, so the path decides which one
    // becomes current.
    if (e.open && e.path == m.lstDirPath()) lstDir->setCurrentItem(item);
  }
  lstFile->clear();
  for (const std::string& f : m.lstFile()) lstFile->addItem(Shown(f));
  txtDirectory->setText(Shown(m.txtDirectory()));
  refreshing_ = false;
}

void frmDirectoryDialog::ExecWindow() {
  Refresh();
  exec();
}

void frmDirectoryDialog::OpenWindow() {
  Refresh();
  show();
}

void frmDirectoryDialog::HideWindow() {
  // done() ends the loop started by exec(). Its code is Accepted for every way out, so it does not
  // tell OK from Cancel.
  if (isVisible()) done(QDialog::Accepted);
}

void frmDirectoryDialog::reject() {
  // QDialog::reject alone would close the window without telling the model, so it is used only
  // when the model is not shown.
  if (model_->IsShown())
    model_->Dismiss();
  else
    QDialog::reject();
}

void frmDirectoryDialog::closeEvent(QCloseEvent* event) {
  if (model_->IsShown()) model_->Dismiss();
  event->accept();
}

}  // namespace tv
