// Stand-ins until binary plot files and workspaces can be read: both refuse.
#include "data/PlotFile.h"
#include "data/Workspace.h"
#include "platform/MessageBoxes.h"

namespace tv {

void OpenBinaryPlot(const std::string&, std::string& mode) {
  ShowMessage("", "The indicated file cannot be opened", MsgIcon::Exclamation, MsgButtons::Ok);
  mode = "Error";
}

void OpenWorkspace(const std::string&) {
  ShowMessage("", "The indicated file cannot be opened", MsgIcon::Exclamation, MsgButtons::Ok);
}

}  // namespace tv
