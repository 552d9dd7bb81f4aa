#pragma once
// The binary plot file (.tpx): reading one into the current plot.
#include <string>

namespace tv {

// Reads the file into the current plot and finishes the plot; after any
// failure, and its message, mode is "Error".
void OpenBinaryPlot(const std::string& path, std::string& mode);

}  // namespace tv
