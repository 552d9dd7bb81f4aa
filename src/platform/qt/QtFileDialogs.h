#pragma once
// The open and save dialogs of the platform.
#include <QStringList>

#include "platform/FileDialogs.h"

class QWidget;

namespace tv {

class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  std::optional<FileChoice> Open(const FileDialogRequest& request) override;
  std::optional<FileChoice> Save(const FileDialogRequest& request) override;

  // "caption|pattern|..." as Qt's name filters: each caption followed by its
  // pattern in brackets, unless the caption already ends with exactly that.
  static QStringList NameFilters(const std::string& filter);

 private:
  std::optional<FileChoice> Run(const FileDialogRequest& request, bool save);
  QWidget* parent_;
};

}  // namespace tv
