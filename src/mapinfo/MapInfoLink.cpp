/*
 * Obtains the GIS application object and keeps, for each linked plot, the pairing of its data rows
 * with the rows of a GIS table. A new link starts with no rows; AddRow then fills two maps
 * together, so that the lookups in either direction undo each other.
 */
#include "mapinfo/MapInfoLink.h"

#include "geometry/Numbers.h"
#include "platform/GisAutomation.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"

namespace tv {

MapInfoLink::MapInfoLink() {
  GisAutomation* automation = Platform().gis;
  // This starting value also picks the message when there is no automation layer at all.
  int32_t error = kGisNotRegistered;
  if (automation) {
    // A running GIS is tried first, so a new one is started only when none can be attached to.
    app_ = automation->GetRunning(kGisProgId);
    if (app_) {
      linkType_ = kLinkAttached;
      return;
    }
    app_ = automation->Create(kGisProgId, error);
    if (app_) {
      linkType_ = kLinkStarted;
      return;
    }
  }
  linkType_ = kLinkNone;
  const char* first = error == kGisNotRegistered ? "Could not find a Registered MapInfo Application"
                                                 : "Could not open or link to a MapInfo session.";
  ShowMessage("MapInfo Linking...", std::string(first) + "\r\nThe link will have to be abandoned.",
              MsgIcon::Critical, MsgButtons::Ok);
}

int32_t MITarLink::GetTarRow(int32_t miRow) const {
  auto it = rowsByMIRow_.find(miRow);
  return it == rowsByMIRow_.end() ? kNoLinkedRow : it->second;
}

int32_t MITarLink::GetMIRow(int32_t plotRow) const {
  auto it = miRowsByRow_.find(plotRow);
  return it == miRowsByRow_.end() ? kNoLinkedRow : it->second;
}

// After AddRow(7, 3), both AddRow(7, 4) and AddRow(8, 3) are refused, and GetTarRow(7) still gives
// 3.
bool MITarLink::AddRow(int32_t miRow, int32_t plotRow) {
  // Both maps are checked first, so that a refused pair leaves them in step.
  if (rowsByMIRow_.count(miRow) != 0 || miRowsByRow_.count(plotRow) != 0) return false;
  rowsByMIRow_.emplace(miRow, plotRow);
  miRowsByRow_.emplace(plotRow, miRow);
  return true;
}

// The table name, plot number and columns stay.
void MITarLink::ClearRows() {
  rowsByMIRow_.clear();
  miRowsByRow_.clear();
}

MITarLinks::LinkPtr MITarLinks::Add(int32_t plot, const std::string& tableName,
                                    std::shared_ptr<MIColumnSlots> columns) {
  const std::string key = IntText(plot);
  // A plot number of 0 or less is neither checked nor stored, so the returned pointer is then the
  // link's only owner.
  if (plot > 0 && links_.Item(key)) return nullptr;
  auto link = std::make_shared<MITarLink>();
  link->SetIDfIndex(plot);
  link->SetMITableName(tableName);
  link->SetDataColumns(std::move(columns));
  if (plot > 0) links_.Add(link, key);
  return link;
}

}  // namespace tv
