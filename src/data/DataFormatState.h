#pragma once
// The data format of the import in progress.
#include <array>

#include "geometry/Tagged.h"

namespace tv {

struct DataFormatState {
  // The column (from 1; 0 = not read) of each value of a data line, slots 0..9.
  std::array<Tagged, 10> gColumnMap;
};

}  // namespace tv
