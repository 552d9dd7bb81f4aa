#pragma once
// Loading a text data file into a plot: its parameter lines, the data-format
// dialog, the line loop with its questions about invalid lines and decimal
// separators, and the load report.
#include <cstdint>
#include <string>

#include "data/LineParser.h"
#include "data/OpenPlot.h"

namespace tv {

// What a parsed data line is: a point, a line without data (blank, a comment,
// a parameter line) or an invalid line; code is the error text's code
// character ('\0' when none). Unshown: a point kept without the set its plot
// shows, told only by ClassifyStoredLine.
enum class LineClass { Valid, NonData, Invalid, Unshown };
LineClass ClassifyDataLine(const ParsedLine& out, char& code);
// What a line is that the store has just made point `row` of `plot`: Unshown
// when the point holds its primary orientation but not the set the plot (or
// its overlay) draws, else as ClassifyDataLine says.
LineClass ClassifyStoredLine(const ParsedLine& stored, int32_t plot, int32_t row, char& code);

// Reading stops after this many non-data or invalid lines while no valid point
// has been read.
inline constexpr int32_t kLoadLineLimit = 1000;

// Loads the file `path` into the current plot, which opening data has made
// (kNew, kFile) or chosen (kMerge, kOverlay; for an overlay it has already added
// the overlay entry). A plot of kNew is titled after the file chosen in the
// Open dialog, one of kFile after the named file. Unless the load is kOpened
// (refused, cancelled or abandoned) the plot is exactly as it was before
// opening data touched it (an added overlay taken off again).
OpenResult LoadTextFile(OpenMode mode, const std::string& path);

// Copies the data-format settings into the current plot's record.
void StoreFormatInPlotRecord();

// Which decimal separator the current plot's found appended values (kind 0
// numbers, 1 texts) use: 0 no conclusion, 1 the regional separator is a comma
// and most values with a separator use the period, 2 the reverse.
int16_t CheckDecimalDelimiters(int16_t kind);

// How a file joins the current plot: as the first file of a plot being made,
// merged with its points, or as an overlay.
enum class FileJoin { kNewPlot, kMerge, kOverlay };

// Reads one file into the current plot from point base + 1 on. On success
// (the file read to its end or to a limit) base becomes the number of points
// stored from the file; valid receives the number of valid points. An abandoned
// file, or one whose joining the user declined, leaves base unchanged and
// succeeded false. The types are the file's own. Each reading, a retried one
// with the format then confirmed: the first file of a new plot, or a file
// joining a plot without points, makes the plot's description the reading's;
// a file joining a plot with points is read by its own description after the
// user was asked what joining the plot changes of its data.
// kindAsked: the question about the kind of the data was asked for the first
// reading before the file joined the plot's files.
void LoadTextData(int32_t& base, int32_t& valid, const std::string& path, DataType dataType,
                  PrimaryDataType primaryType, SecondaryDataType secondaryType, int16_t convention,
                  FileJoin join, bool& succeeded, bool kindAsked = false);

// The question about an appended number written with the foreign decimal
// separator. value is the parser's "ERROR D:" result, line the raw line. Returns
// "ABORT", the value converted (from now on every such value is converted), or
// value unchanged.
std::string AskDecimalDelimiterAction(const std::string& value, const std::string& line);

// What one reading of a file found.
struct LoadResults {
  int32_t numData = 0;  // the plot's valid data before this file
  int32_t valid = 0;
  int16_t convention = 0;
  DataType dataType{};  // the plot data type the file is read for
  std::string source;
  bool outOfMemory = false;
  bool limitReached = false;  // reading stopped at kLoadLineLimit
  int32_t invalid = 0;
  int32_t nonData = 0;
  int32_t badAppendedNumbers = 0;
  int32_t badAppendedLines = 0;
  // Points kept without the set the plot shows: no valid data, nor invalid.
  int32_t unshown = 0;
};

// Tells the user what a reading found; retry is set when the user has confirmed
// new format settings for a file in which no data could be plotted.
void ReportLoadResults(const LoadResults& results, bool& retry);
// Whether that report says no data were plotted and offers the format again.
bool OffersFormatAgain(const LoadResults& results);

}  // namespace tv
