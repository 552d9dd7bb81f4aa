#pragma once
// The data format of the import in progress.
#include <array>
#include <string>
#include <vector>

#include "geometry/Tagged.h"

namespace tv {

struct DataFormatState {
  // The column (from 1; 0 = not read) of each value of a data line, slots 0..9.
  std::array<Tagged, 10> gColumnMap;
  // Further data files named by the "X" switches last read: entries 1..n
  // (entry 0 is not used).
  std::vector<std::string> gSwitchValues{std::string()};
};

}  // namespace tv
