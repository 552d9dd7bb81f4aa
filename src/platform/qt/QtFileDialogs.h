#pragma once
// The open and save dialogs of the platform.
#include <QStringList>

#include "platform/FileDialogs.h"

class QFileDialog;
class QWidget;

namespace tv {

class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  std::optional<FileChoice> Open(const FileDialogRequest& request) override;
  std::optional<FileChoice> Save(const FileDialogRequest& request) override;

  // "caption|pattern|..." as Qt's name filters: each caption followed by its
  // patterns in brackets, apart at blanks (a caption that ends with the
  // pattern in brackets shows it so).
  static QStringList NameFilters(const std::string& filter);
  // Sets a dialog up for a request, as Open and Save show it.
  static void Configure(QFileDialog& dialog, const FileDialogRequest& request, bool save);

 private:
  std::optional<FileChoice> Run(const FileDialogRequest& request, bool save);
  QWidget* parent_;
};

}  // namespace tv
