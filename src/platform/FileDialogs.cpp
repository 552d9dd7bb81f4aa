/*
 * Asks through a Yes/No message box before a save replaces a file.
 */
#include "platform/FileDialogs.h"

#include <filesystem>

#include "platform/MessageBoxes.h"

namespace tv {

bool ConfirmReplace(const std::string& title, const std::string& path) {
  // Only the last path component is shown: /a/b.txt asks about b.txt.
  const std::string name = std::filesystem::path(path).filename().string();
  return ShowMessage(title, name + " already exists.\r\nDo you want to replace it?",
                     MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
}

}  // namespace tv
