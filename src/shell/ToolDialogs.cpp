#include "shell/ToolDialogs.h"

#include <cstdint>

#include "AppState.h"

namespace tv {

void HideModelessDialogs(bool hide) {
  ShellState& shell = App().shell;
  struct Entry {
    ToolDialog dialog;
    int16_t ShellState::*open;
  };
  static constexpr Entry kOrder[] = {
      {ToolDialog::Rose, &ShellState::gRoseDialogOpen},
      {ToolDialog::Rotation, &ShellState::gRotationDialogOpen},
      {ToolDialog::SmallCircle, &ShellState::gSmallCircleDialogOpen},
      {ToolDialog::Classification, &ShellState::gClassifDialogOpen},
  };
  for (const Entry& e : kOrder) {
    const auto i = static_cast<std::size_t>(e.dialog);
    int16_t& remembered = shell.gHiddenToolDialogs[i];
    ToolDialogWindow* window = shell.toolDialogWindows[i];
    if (hide) {
      // The open flag decides, not the visibility: an open rose dialog hidden
      // for a stereonet comes back with the others.
      if (shell.*e.open == 0) continue;
      remembered = -1;
      if (window) window->HideWindow();
    } else {
      if (remembered == 0) continue;
      if (window) window->ShowModeless();
      remembered = 0;
    }
  }
}

namespace {
int16_t& OpenFlag(ShellState& shell, ToolDialog dialog) {
  switch (dialog) {
    case ToolDialog::Rose: return shell.gRoseDialogOpen;
    case ToolDialog::SmallCircle: return shell.gSmallCircleDialogOpen;
    case ToolDialog::Rotation: return shell.gRotationDialogOpen;
    case ToolDialog::Classification: break;
  }
  return shell.gClassifDialogOpen;
}
}  // namespace

void UnloadToolDialog(ToolDialog dialog) {
  ShellState& shell = App().shell;
  int16_t& open = OpenFlag(shell, dialog);
  if (open == 0) return;
  if (ToolDialogWindow* window = shell.toolDialogWindows[static_cast<std::size_t>(dialog)])
    window->Unload();
  open = 0;
}

void MinimiseRotationDialog() {
  ShellState& shell = App().shell;
  if (ToolDialogWindow* window = shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rotation)])
    window->Minimise();
}

}  // namespace tv
