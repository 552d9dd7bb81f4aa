/*
 * Builds the GIS session, its automation layer, the link window host and the table dialog,
 * registers the automation and the host in shared program state, and withdraws them on destruction
 * while both still exist.
 */
#include "mapinfo/ui/GisLinkRun.h"

#include "AppState.h"
#include "mapinfo/ui/LinkWindow.h"
#include "mapinfo/ui/TableDialog.h"
#include "platform/Services.h"
#include "platform/gis/GisSessionAutomation.h"
#include "platform/qt/QtGisSessionUi.h"

namespace tv {

GisLinkRun::GisLinkRun(QWidget* mainWindow, QMdiArea* area, QWidget* infoLine, QWidget* toolbarBox)
    : ui_(std::make_unique<QtGisSessionUi>()),
      automation_(std::make_unique<gis::GisSessionAutomation>(ui_.get())),
      host_(std::make_unique<QtLinkWindowHost>(mainWindow, area, infoLine, toolbarBox)),
      tableDialog_(new frmMITableDialog(mainWindow)) {
  Platform().gis = automation_.get();
  App().mapinfo.linkWindowHost = host_.get();
}

GisLinkRun::~GisLinkRun() {
  MapInfoState& m = App().mapinfo;
  // Link windows still open go first, while their host is here.
  for (auto& window : m.gLinkWindows) window.reset();
  // Cleared only while it still points to this run's host, so another host registered since is
  // kept.
  if (m.linkWindowHost == host_.get()) m.linkWindowHost = nullptr;
  if (Platform().gis == automation_.get()) Platform().gis = nullptr;
  m.gMIApp.reset();
  m.gMapInfoLink.reset();
  m.gMapInfoLinked = 0;
  // The QPointer is null if the main window has already deleted its child, and deleting null does
  // nothing.
  delete tableDialog_.data();
}

}  // namespace tv
