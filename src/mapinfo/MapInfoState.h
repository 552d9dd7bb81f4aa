#pragma once
// Run-wide state of the GIS link.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapinfo/LinkWindows.h"
#include "mapinfo/MapInfoLink.h"

namespace tv {

class GisApplication;
class MITableDialog;

struct MapInfoState {
  // The link object while a link is open, and the GIS's application object
  // that every statement, expression and menu command goes to.
  std::unique_ptr<MapInfoLink> gMapInfoLink;
  std::shared_ptr<GisApplication> gMIApp;
  // The link type of the open link (kLinkAttached, kLinkStarted); 0 not linked.
  int16_t gMapInfoLinked = 0;
  // The tables open in the GIS when last read: entries 1..n (entry 0 is not used).
  std::vector<std::string> gMITables{std::string()};
  // One link per plot linked to a GIS table, keyed by plot number.
  MITarLinks gMITarLinks;

  // The link windows and their records by window number; entry 0 is never a
  // window. Both always have the same size.
  std::vector<std::shared_ptr<LinkWindow>> gLinkWindows{nullptr};
  std::vector<LinkWindowInfo> gLinkWindowInfo{LinkWindowInfo{}};
  // The current link window's number; 0 when there is none.
  int16_t gCurrentLinkWindow = 0;
  // Set by the run's first request for a new GIS window, never cleared.
  bool gFirstWindowRequested = false;
  // The rows found by the last tool search: entries 1..n.
  std::vector<MISearchHit> gMISearchHits{MISearchHit{}};

  // The table chosen last in the table-choice dialog.
  std::string gMITableName;
  // The table-choice dialog, made when first shown and kept for the run.
  std::shared_ptr<MITableDialog> tableDialog;

  // The main window's side of the link windows; null while there is none.
  LinkWindowHost* linkWindowHost = nullptr;
};

}  // namespace tv
