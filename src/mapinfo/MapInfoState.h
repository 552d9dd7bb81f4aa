#pragma once
// Run-wide state of the GIS link.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tv {

// What links a plot to a GIS table.
struct MITarLink {
  std::string MITableName;
};

struct MapInfoState {
  // -1 while the link is open.
  int16_t gMapInfoLinked = 0;
  // The tables open in the linked session: entries 1..n (entry 0 is not used).
  std::vector<std::string> gMITables{std::string()};
  // The link of each linked plot, keyed by its plot number as decimal text.
  std::map<std::string, MITarLink> gMITarLinks;
};

}  // namespace tv
