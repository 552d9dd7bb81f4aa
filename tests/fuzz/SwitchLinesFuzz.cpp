// Switch lines from the head of data files and from clipboard text: the
// switches, the column map they build and the parameter lines of a file.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "AppState.h"
#include "FuzzSupport.h"
#include "data/ColumnMap.h"
#include "data/FormatSwitches.h"
#include "geometry/Numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  // The comma operator runs the reset and then yields true, so the static initialiser does it once
  // per process.
  static const bool ready = (ResetAppState(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string parameters;
  ReadParameterLines(parameters, fuzz::ScratchFile("switches.txt", text));
  // Extraction works on its own copy, which leaves text whole for the third pass of the loop.
  std::string block = text;
  const std::string fromClipboard = ExtractParameterLines(block);

  // The raw text is parsed as well, so the switch parser also meets input that neither extraction
  // has filtered.
  for (std::string line : {parameters, fromClipboard, text}) {
    // Declared inside the loop so that no switch found in one source carries over to the next.
    Tagged N, T, P, primary, secondary, I, C;
    std::string F, D;
    int16_t S = 0, A = 0, L = 0, W = 0;
    ParseFormatSwitches(line, N, T, F, D, P, primary, secondary, S, A, L, W, I, C);
    fuzz::Require(F.size() <= kMaxSwitchText && D.size() <= kMaxSwitchText,
                  "switch texts are kept short");
    // The inner fallback covers a switch that is missing or not a number, the outer one a number
    // for which RoundToInt16 gives no value. Both lead to code 2 here and to 0 for the secondary
    // type.
    auto primaryType =
        static_cast<PrimaryDataType>(RoundToInt16(primary.number().value_or(2)).value_or(2));
    auto secondaryType =
        static_cast<SecondaryDataType>(RoundToInt16(secondary.number().value_or(0)).value_or(0));
    const int16_t inputKind = RoundToInt16(I.number().value_or(0)).value_or(0);
    // A positive input kind replaces the two types read above, so this must run before the map is
    // built from them.
    if (inputKind > 0)
      DataTypeToKinds(static_cast<InputKind>(inputKind),
                      static_cast<DataType>(RoundToInt16(T.number().value_or(1)).value_or(1)),
                      primaryType, secondaryType);
    ColumnMap map;
    BuildColumnMap(inputKind > 0 ? kTrue16 : kFalse16, primaryType, secondaryType,
                   RoundToInt16(P.number().value_or(0)).value_or(0), A, L, W, map,
                   RoundToInt16(C.number().value_or(1)).value_or(1));
    fuzz::Require(MaxArrayValue(map) >= 0, "a column map needs no negative count of fields");
  }
  return 0;
}
