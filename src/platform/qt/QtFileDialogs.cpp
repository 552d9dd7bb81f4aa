#include "platform/qt/QtFileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/qt/Text1252.h"

namespace tv {

namespace {

namespace fs = std::filesystem;

QString Absolute(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A name that UTF-8 text cannot carry: Qt shows it with replacement characters
// and would hand back their bytes, another name.
bool LostInText(const std::string& path) {
  return ToCorePath(QFile::decodeName(path.c_str())) != path;
}

}  // namespace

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
  // The proposed name is kept as given: choosing it as the dialog showed it
  // returns its own bytes, whatever the dialog could make of them.
  std::string proposed;
  if (!request.fileName.empty() && LostInText(request.fileName)) {
    std::error_code ec;
    const fs::path folder = fs::absolute(request.folder.empty() ? "." : request.folder, ec);
    proposed = (folder / request.fileName).lexically_normal().string();
  }
  FileDialogRequest showing = request;
  for (;;) {
    QFileDialog dialog(parent_);
    Configure(dialog, showing, save);
    const QString proposedShown =
        dialog.selectedFiles().isEmpty() ? QString() : Absolute(dialog.selectedFiles().first());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString selected = Absolute(dialog.selectedFiles().first());
    FileChoice choice;
    const bool keptBytes = !proposed.empty() && selected == proposedShown;
    choice.path = keptBytes ? proposed : ToCorePath(selected);
    const int filter = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    choice.filterIndex = static_cast<int16_t>(filter >= 0 ? filter + 1 : request.filterIndex);
    // The dialog asked about the file its text names, not about this one.
    std::error_code ec;
    if (keptBytes && save && request.confirmOverwrite && fs::exists(choice.path, ec)) {
      if (!ConfirmReplace(request.title, choice.path)) {
        showing.filterIndex = choice.filterIndex;
        continue;
      }
    }
    return choice;
  }
}

std::optional<FileChoice> QtFileDialogs::Open(const FileDialogRequest& request) {
  return Run(request, false);
}

std::optional<FileChoice> QtFileDialogs::Save(const FileDialogRequest& request) {
  return Run(request, true);
}

}  // namespace tv
