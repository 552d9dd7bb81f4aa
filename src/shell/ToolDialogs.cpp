/*
 * Hides, restores, unloads and minimises the modeless tool dialogs through two shell arrays, one
 * of windows and one of remembered marks, both indexed by the ToolDialog value. Whether a dialog
 * is open is read from a flag in its own part of the application state. A window pointer may be
 * null, so it is tested before use.
 */
#include "shell/ToolDialogs.h"

#include <cstdint>

#include "AppState.h"

namespace tv {

namespace {
// The open flag each dialog keeps in its own state.
int16_t& OpenFlag(ToolDialog dialog) {
  AppState& app = App();
  switch (dialog) {
    case ToolDialog::Rose:
      return app.rose.gRoseDialogOpen;
    case ToolDialog::SmallCircle:
      return app.analysis.gSmallCircleDialogOpen;
    case ToolDialog::Rotation:
      return app.analysis.gRotationDialogOpen;
    case ToolDialog::Classification:
      break;
  }
  return app.analysis.gClassifDialogOpen;
}
}  // namespace

void HideModelessDialogs(bool hide) {
  ShellState& shell = App().shell;
  static constexpr ToolDialog kOrder[] = {ToolDialog::Rose, ToolDialog::Rotation,
                                          ToolDialog::SmallCircle, ToolDialog::Classification};
  for (const ToolDialog dialog : kOrder) {
    const auto i = static_cast<std::size_t>(dialog);
    int16_t& remembered = shell.gHiddenToolDialogs[i];
    ToolDialogWindow* window = shell.toolDialogWindows[i];
    if (hide) {
      // The open flag decides, not the visibility: an open rose dialog hidden
      // for a stereonet comes back with the others.
      if (OpenFlag(dialog) == 0) continue;
      // Marked even without a window; the show pass takes up only nonzero marks and clears them,
      // so a second show does nothing.
      remembered = -1;
      if (window) window->HideWindow();
    } else {
      if (remembered == 0) continue;
      if (window) window->ShowModeless();
      remembered = 0;
    }
  }
}

void UnloadToolDialog(ToolDialog dialog) {
  ShellState& shell = App().shell;
  int16_t& open = OpenFlag(dialog);
  if (open == 0) return;
  if (ToolDialogWindow* window = shell.toolDialogWindows[static_cast<std::size_t>(dialog)])
    window->Unload();
  // Clears the flag also when there was no window to unload.
  open = 0;
}

void MinimiseRotationDialog() {
  ShellState& shell = App().shell;
  if (App().analysis.gRotationDialogOpen == 0) return;
  if (ToolDialogWindow* window =
          shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rotation)])
    window->Minimise();
}

}  // namespace tv
