#pragma once
// The binary plot file (.tpx): the whole state of one plot, written field by
// field with no padding, little-endian, and read back by version: files from
// version 7.0 on are read, older ones refused.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/OpenPlot.h"

namespace tv {

// The version text after "bin", and the marker that stands before the gridded
// values ("9.51" and one blank).
inline constexpr const char* kPlotFileVersion = "9.5";
inline constexpr const char* kPlotFileMarker = "9.51 ";

// One annotation as the file holds it. The tag is the annotation's key; only
// its leading number is stored.
struct AnnotationEntry {
  int16_t X = 0, Y = 0;  // net units
  int16_t SymbolType = 1;
  int16_t Colour = 7;
  int16_t Size = 1;
  int16_t lineStyle = 0;
  std::string Tag;
  std::vector<std::array<int16_t, 2>> nodes;  // (X, Y) of each line node
  bool operator==(const AnnotationEntry&) const = default;
};

// One small-circle set as the file holds it: its style and the texts typed.
struct SmallCircleEntry {
  int16_t LineColour = 7;
  int16_t lineStyle = 2;
  int16_t LineWidth = 1;
  bool Visible = false;
  int16_t LastPlotSects = 0;
  std::string Angle, AxisAz, AxisPl;
  bool operator==(const SmallCircleEntry&) const = default;
};
using SmallCircleEntries = std::array<SmallCircleEntry, 4>;

// A plot window's state (0 normal, 1 minimised, 2 maximised) and normal
// placement in twips.
struct PlotPlacement {
  int16_t state = 0;
  double top = 0, left = 0, width = 0, height = 0;
};

// What reading a file gives the window: its state, and each length only when
// the file says to change it.
struct PlotPlacementChange {
  int16_t state = 0;
  std::optional<double> top, left, width, height;
};

// Writes the plot's file at path, replacing any file there only once the whole
// file is written. On failure shows the message (naming the file and the
// reason) and returns false; the previous file is then untouched.
[[nodiscard]] bool WritePlotFile(const std::string& path, int32_t plot);

// The message of a plot file or text save that failed: the program's words,
// then the file and the reason.
void ShowPlotSaveFailure(const std::string& path, const std::string& reason);

// Reads the file into the plot. True only when the file was read to its end;
// version is then the version text (or the marker when the file has one), and
// "Error" when the file was refused as not a plot file or too old. On any
// failure the plot is left exactly as it was. The symbols its points were
// given, which the file does not hold, are given again: each point's own, and
// on a classified plot its class's.
[[nodiscard]] bool ReadPlotFile(const std::string& path, int32_t plot, std::string& version);

// Reads the file into the current plot and finishes the plot; kFailed after
// any failure, and its message.
OpenResult OpenBinaryPlot(const std::string& path);

}  // namespace tv
