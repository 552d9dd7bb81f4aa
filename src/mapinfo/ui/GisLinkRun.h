#pragma once
// The GIS link for one run of the program: the GIS session of our own behind
// the platform's automation layer, its windows, the link windows in the main
// window's document area and the table-choice dialog. The main window makes
// one at start-up and keeps it for the run; it is taken down again with it.
#include <QPointer>
#include <memory>

#include "mapinfo/ui/TableDialog.h"

class QMdiArea;
class QWidget;

namespace tv {

namespace gis {
class GisSessionAutomation;
}
class QtGisSessionUi;
class QtLinkWindowHost;

class GisLinkRun {
 public:
  // `area` is where link windows open (null: windows of their own); the
  // information line and the toolbar, when given, place them.
  GisLinkRun(QWidget* mainWindow, QMdiArea* area, QWidget* infoLine = nullptr,
             QWidget* toolbarBox = nullptr);
  ~GisLinkRun();
  GisLinkRun(const GisLinkRun&) = delete;
  GisLinkRun& operator=(const GisLinkRun&) = delete;

  gis::GisSessionAutomation& Automation() { return *automation_; }
  QtLinkWindowHost& LinkWindows() { return *host_; }
  frmMITableDialog* TableDialogWindow() { return tableDialog_; }

 private:
  std::unique_ptr<QtGisSessionUi> ui_;
  std::unique_ptr<gis::GisSessionAutomation> automation_;
  std::unique_ptr<QtLinkWindowHost> host_;
  // A child of the main window, which may go first.
  QPointer<frmMITableDialog> tableDialog_;
};

}  // namespace tv
