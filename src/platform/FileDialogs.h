#pragma once
// The open and save file dialogs. Cancel is a result, not an error.
#include <cstdint>
#include <optional>
#include <string>

namespace tv {

struct FileDialogRequest {
  std::string title;
  std::string folder;    // start folder; empty for the current folder
  std::string fileName;  // initial name
  // "caption|pattern|caption|pattern..." as the program keeps its filters.
  std::string filter;
  int16_t filterIndex = 1;        // from 1
  bool mustExist = false;         // open: the file must exist
  bool confirmOverwrite = false;  // save: ask before overwriting the name chosen
};

struct FileChoice {
  std::string path;         // the full path chosen
  int16_t filterIndex = 1;  // the filter in use when the dialog closed
};

// Asks whether the existing file at `path` may be replaced by a save; a
// dialog's own question is about the name it shows, which is not always the
// file written. True for Yes.
bool ConfirmReplace(const std::string& title, const std::string& path);

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Nothing when the user cancelled.
  virtual std::optional<FileChoice> Open(const FileDialogRequest& request) = 0;
  virtual std::optional<FileChoice> Save(const FileDialogRequest& request) = 0;
};

}  // namespace tv
