// Data lines through the parser under every data kind, convention and column
// layout the dialog or a file's switches can give.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

#include "AppState.h"
#include "FuzzSupport.h"
#include "data/ColumnMap.h"
#include "data/LineParser.h"
#include "data/PlotSlots.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"

namespace {

// Each entry is a set of separator characters, so the fifth lets four different ones split a line.
// The index drawn below runs 0 to 5 and must follow the number of entries.
const char* const kDelimiters[] = {"\t", " ", ",", ";", "\t,; ", "|"};

// rfind from position 0 can match only at the start, so an "ERROR " further into the text does not
// count.
bool StartsError(const std::string& s) { return s.rfind("ERROR ", 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  // Runs once per process, so the state and its one plot are shared by the inputs that follow. The
  // slots must exist before a free one is looked for.
  static const bool ready = [] {
    ResetAppState();
    App().plots.PrepareSlots(2);
    App().plots.gCurrentPlot = FindFreePlotSlot();
    return true;
  }();
  (void)ready;
  FuzzedDataProvider in(data, size);
  // Codes beyond the named ones too: the parser must take any stored value.
  const auto primary = static_cast<PrimaryDataType>(in.ConsumeIntegralInRange<int16_t>(0, 6));
  const auto secondary = static_cast<SecondaryDataType>(in.ConsumeIntegralInRange<int16_t>(-1, 6));
  const int16_t convention = in.ConsumeIntegral<int16_t>();
  const bool line = in.ConsumeBool(), number = in.ConsumeBool(), text = in.ConsumeBool();
  const bool preSplit = in.ConsumeBool();
  const int16_t leading = in.ConsumeIntegralInRange<int16_t>(-2, 40);
  const char* delimiters = kDelimiters[in.ConsumeIntegralInRange<int>(0, 5)];
  // This flag and the settings and plot fields below outlive the call. Setting them from each
  // input keeps a failure reproducible from that input alone.
  SetDecimalIsComma(in.ConsumeBool());
  App().settings.ConvertDecimals = in.ConsumeBool();
  PlotRecord& plot = App().plots.gPlotData(App().plots.gCurrentPlot);
  plot.NonNumericAppended = text ? kTrue16 : kFalse16;
  plot.Overlays(0, 0) = in.ConsumeIntegralInRange<int16_t>(0, 2);
  const bool primaryOnly = in.ConsumeBool();
  // Must come last, since it takes whatever the draws above left over.
  const std::string raw = in.ConsumeRemainingBytesAsString();

  ColumnMap map;
  BuildColumnMap(primaryOnly ? kTrue16 : kFalse16, primary, secondary, leading,
                 line ? kTrue16 : kFalse16, number ? kTrue16 : kFalse16, text ? kTrue16 : kFalse16,
                 map, convention);
  int16_t plane = 0, trendFirst = 0, quadrant = 0;
  DecodeConvention(convention, plane, trendFirst, quadrant);

  ParsedLine out;
  out.appLinePlunge = line ? "TRUE" : "FALSE";
  out.appNumber = number ? "TRUE" : "FALSE";
  out.appText = text ? "TRUE" : "FALSE";
  if (preSplit) {
    // The ten values of a linked table's row, one per slot.
    FuzzedDataProvider fields(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    // Once the bytes run out the provider returns empty strings, so a short input also tests rows
    // whose later slots are empty.
    for (Tagged& slot : map) slot = Tagged(fields.ConsumeRandomLengthString(64));
    ParseDataLine("", out, kPreSplitFields, primary, secondary, plane, trendFirst, quadrant, map,
                  delimiters);
  } else {
    // The map's highest entry serves as the field count here, where the branch above passes the
    // fixed kPreSplitFields with an empty line.
    ParseDataLine(raw, out, MaxArrayValue(map), primary, secondary, plane, trendFirst, quadrant,
                  map, delimiters);
  }

  // A line taken as a measurement holds one the range checks accept.
  if (!out.dip.empty() && !StartsError(out.dip) && !out.azimuth.empty()) {
    // Read with the decimal sign set above for the parse. A text that gives no number fails the
    // check below, and so does NaN, as its comparison is false.
    const std::optional<double> dip = ReadLocaleNumber(out.dip, DecimalIsComma());
    const std::optional<double> azimuth = ReadLocaleNumber(out.azimuth, DecimalIsComma());
    fuzz::Require(dip && std::fabs(*dip) <= 90, "a valid line's dip reads within 90");
    fuzz::Require(azimuth && std::fabs(*azimuth) <= 360, "a valid line's azimuth within 360");
  }
  return 0;
}
