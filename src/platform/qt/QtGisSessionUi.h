#pragma once
// The GIS session's windows and dialogs on Qt: map and browser windows made as
// children of the widgets our handles name, a table choice, the layer control
// and the change-view dialog.
#include "platform/gis/GisSessionUi.h"

class QWidget;

namespace tv {

// Makes the GIS window shown on top in `host` the session's front window.
void BringHostedGisWindowForward(QWidget* host);

class QtGisSessionUi : public gis::GisSessionUi {
 public:
  gis::GisView* CreateView(gis::GisSession& session, int32_t id, int64_t parent,
                           int64_t owner) override;
  std::optional<int> ChooseTable(const std::string& title,
                                 const std::vector<std::string>& names) override;
  void LayerControl(gis::GisSession& session, int32_t id) override;
  std::optional<gis::MapView> ChangeView(const gis::MapView& view, double width) override;

 private:
  int64_t owner_ = 0;
};

}  // namespace tv
