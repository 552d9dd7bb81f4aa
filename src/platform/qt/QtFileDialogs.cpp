#include "platform/qt/QtFileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/qt/Text1252.h"

namespace tv {

QStringList QtFileDialogs::NameFilters(const std::string& filter) {
  const QStringList parts = FromCore(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString caption = parts[i].trimmed();
    const QString pattern = parts[i + 1].trimmed();
    if (caption.isEmpty() && pattern.isEmpty()) continue;
    // Qt reads the patterns of one filter apart at blanks, not at ";": with
    // "*.tab;*.mif" it would look for names ending in ".tab;*.mif".
    QStringList patterns = pattern.split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    patterns.removeAll(QString());
    const QString bracketed = "(" + pattern + ")";
    // "Tarvelin Workspace files (.twk)" would be read as the pattern ".twk".
    if (caption.endsWith(bracketed)) caption = caption.chopped(bracketed.size()).trimmed();
    filters << (caption.isEmpty() ? QString() : caption + " ") + "(" + patterns.join(' ') + ")";
  }
  return filters;
}

void QtFileDialogs::Configure(QFileDialog& dialog, const FileDialogRequest& request, bool save) {
  dialog.setWindowTitle(FromCoreWithNames(request.title));
  // Paths stay in the file system's own encoding, so that any name opens.
  if (!request.folder.empty()) dialog.setDirectory(QFile::decodeName(request.folder.c_str()));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile
                          : (request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  const QStringList filters = NameFilters(request.filter);
  dialog.setNameFilters(filters);
  const int index = request.filterIndex - 1;
  if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
  if (!request.fileName.empty()) dialog.selectFile(QFile::decodeName(request.fileName.c_str()));
}

std::optional<FileChoice> QtFileDialogs::Run(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(parent_);
  Configure(dialog, request, save);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileChoice choice;
  choice.path = ToCorePath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
  const int chosen = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
  choice.filterIndex = static_cast<int16_t>(chosen >= 0 ? chosen + 1 : request.filterIndex);
  return choice;
}

std::optional<FileChoice> QtFileDialogs::Open(const FileDialogRequest& request) {
  return Run(request, false);
}

std::optional<FileChoice> QtFileDialogs::Save(const FileDialogRequest& request) {
  return Run(request, true);
}

}  // namespace tv
