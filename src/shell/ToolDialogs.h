#pragma once
// The modeless tool dialogs (rose, rotation, small circles, classification):
// put out of the way around modal dialogs and long file operations, and brought
// back afterwards exactly as they were.
namespace tv {

// Indexes of the tool dialogs in the shell's window and remembered arrays.
enum class ToolDialog { Rose = 0, SmallCircle = 1, Rotation = 2, Classification = 3 };

// A tool dialog's window. Hiding keeps the dialog loaded with all its state.
class ToolDialogWindow {
 public:
  virtual ~ToolDialogWindow() = default;
  virtual void HideWindow() = 0;
  // Shows the window modeless, without an owner window.
  virtual void ShowModeless() = 0;
  virtual void Minimise() = 0;
  virtual bool IsMinimised() const { return false; }
  // Closes the dialog for good; it clears its own open flag.
  virtual void Unload() = 0;
};

// hide: hides every open tool dialog and remembers it; otherwise shows again
// every remembered dialog and forgets it. Brackets nest: the inner show half
// already shows all that any hide half remembered.
void HideModelessDialogs(bool hide);

// Unloads a tool dialog when it is open; its open flag is clear afterwards.
void UnloadToolDialog(ToolDialog dialog);
// Minimises the rotation dialog when it has a window.
void MinimiseRotationDialog();

}  // namespace tv
