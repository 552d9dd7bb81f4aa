#pragma once
// The program's help: one HTML file beside the program, shown in a help window
// of the program's own, and the viewer's own page on how to use it. Only that
// fixed file is ever opened; nothing is run.
namespace tv {

class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // Shows the help file's first page; false when it cannot be shown.
  virtual bool showContents() = 0;
  // Shows how the help window is used; false when it cannot be shown.
  virtual bool showUsingHelp() = 0;
  // Closes every help window.
  virtual void closeAll() = 0;
};

}  // namespace tv
