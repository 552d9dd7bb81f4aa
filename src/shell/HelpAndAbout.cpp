/*
 * Opens the program's help through the platform's viewer, shows the about box and closes the help
 * windows, allowing for a platform that has no viewer.
 */
#include "shell/HelpAndAbout.h"

#include <string>

#include "platform/HelpViewer.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"

namespace tv {

void ShowHelp(int16_t topic) {
  HelpViewer* help = Platform().help;
  bool shown = false;
  // A missing viewer, a false result and an exception all leave shown false and end in the same
  // message box, so nothing the viewer throws reaches the caller.
  try {
    shown = help && (topic == 1 ? help->showUsingHelp() : help->showContents());
  } catch (...) {
    shown = false;
  }
  if (!shown)
    ShowMessage("Tarvelin Help not displaying",
                "There has been an error caused accessing Help and the attempt will be aborted. "
                "Please let the author know of any problem here",
                MsgIcon::None, MsgButtons::Ok);
}

void ShowAbout() {
  ShowMessage(kVersionTitle,
              std::string(kVersionTitle) + "\r\n\r\n" +
                  "Please acknowledge the author in any publication " +
                  "or figure arising from its use." + "\r\n\r\n" +
                  "Date of this version: " + kVersionDate,
              MsgIcon::Information, MsgButtons::Ok);
}

void CloseAllHelpWindows() {
  if (HelpViewer* help = Platform().help) help->closeAll();
}

}  // namespace tv
