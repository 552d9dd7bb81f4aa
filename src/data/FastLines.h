#pragma once
// Plain data lines read in one pass: lines whose fields are plain numbers and
// whose format needs nothing but those numbers (no sense letters, strikes,
// quadrant notation, secondary data, appended lines or texts). Such a line is
// read in place, each number once, straight to the values the point store keeps
// for it: the same values, to the bit, as the parser and the store give it line
// by line. Any other line is left to them. The plot may carry fields the lines
// do not hold: its points then hold no value there, as line by line.
//
// Reading a line touches nothing of the program, so lines may be read on
// several threads at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/ColumnMap.h"
#include "data/DataGrid.h"
#include "data/PointArrays.h"
#include "geometry/Constants.h"

namespace tv {

struct PlotRecord;

// What a plain line is read as; made once per reading of a file.
struct FastLineFormat {
  enum class Kind { Directions, Planes, Lines };
  Kind kind = Kind::Planes;
  int32_t fields = 0;         // fields a line must have
  int32_t dipColumn = 0;      // field of the dip or plunge (not read for directions)
  int32_t azimuthColumn = 0;  // field of the dip direction, trend or direction
  int32_t numberColumn = -1;  // field of the appended number; -1 none
  bool pole = false;          // the point is held as its pole
  int32_t projection = 1;     // the plot's PlotType
  char decimal = '.';         // the regional decimal separator
  std::string delimiters;
};

// A plain line's point: what the store writes for it.
struct FastPoint {
  int32_t dip = 0, azimuth = 0;  // whole degrees, as gDataDip and gDataAz keep them
  DataGrid::PointCells cells;    // the grid row
  float number = kMissing;       // the appended number (kMissing: the line holds none)
  bool upward = false;           // the plotted plunge is negative (the symbol's row)
};

// The format plain lines are read under, or nothing when the reading's format
// needs more than fields and numbers: the same arguments the parser and the
// store take, the plot they load into, and which of the fields the plot keeps
// the lines hold (a secondary orientation, appended values).
std::optional<FastLineFormat> FastFormatOf(const PlotRecord& record, int16_t fields,
                                           PrimaryDataType primaryType,
                                           SecondaryDataType secondaryType, int16_t planeConvention,
                                           int16_t quadrant, bool plotSecondary,
                                           const PointFields& held, const ColumnMap& columnMap,
                                           const std::string& delimiters, bool decimalIsComma);

// Reads a raw line (without its line ending); false when it is not a plain line
// of the format, or not a valid one (the line-by-line path then takes it).
bool ReadFastLine(std::string_view line, const FastLineFormat& format, FastPoint& point);

}  // namespace tv
