#include "data/FormatSwitches.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "AppState.h"
#include "data/ColumnMap.h"
#include "data/DataKinds.h"
#include "geometry/Numbers.h"
#include "geometry/TextFields.h"
#include "platform/TextFiles.h"

namespace tv {

namespace {

// "#": whole numbers, nothing for 0.
std::string Plain(int16_t v) { return FormatNumber(v, "#"); }
std::string Flag(int16_t v) { return v != 0 ? "1" : "0"; }

// Whether a switch value fits the 16-bit field its key feeds and the values that
// field can take.
bool Acceptable(char key, double value) {
  auto whole = RoundToInt16(value);
  if (!whole) return false;
  const int v = *whole;
  switch (key) {
    case 'T':
      return v >= 0 && v <= Code(DataType::kPolarLines);
    case 'N':
      return v >= 0 && v <= Code(PlotType::kRose);
    case 'P':
      return v >= 0 && v <= kMaxLeadingColumns;
    case 'I':
      return v >= 0 && v <= Code(InputKind::kPlaneWithPlane);
    case 'C':
      return true;  // every 16-bit code decodes ("/C-21": convention 1, trend first)
    case '1':
      return (v >= 0 && v <= Code(PrimaryDataType::kLines)) ||
             v == Code(PrimaryDataType::kAsPlotted);
    case '2':
      return v >= Code(SecondaryDataType::kNone) && v <= Code(SecondaryDataType::kTrend);
    default:
      return false;
  }
}

}  // namespace

std::string FormatSwitchLine(int32_t plot, bool allFields) {
  const AppState& app = App();
  static const PlotRecord kNoPlot;
  return FormatSwitchLine(app.plots.IsSlot(plot) ? app.plots.gPlotData(plot) : kNoPlot, allFields);
}

std::string FormatSwitchLine(const PlotRecord& r, bool allFields) {
  std::vector<std::string> switches;
  // Beta intersections are copied as the lines they are.
  switches.push_back(
      "/T" +
      Plain(Code(r.SymbolMode == SymbolMode::kBetaIntersections ? DataType::kLines : r.DataType)));
  switches.push_back("/P0");
  switches.push_back("/N" + Plain(Code(r.PlotType)));
  switches.push_back("/I" + Plain(Code(InputKind::kByDataType)));
  switches.push_back("/C1");
  if (allFields) {
    switches.push_back("/1" + Plain(Code(r.PrimaryDataType)));
    // A pitch, hade or trend in the plane is copied as the line it gives.
    const bool lineInPlane = IsLineInPrimaryPlane(r.SecondaryDataType);
    switches.push_back("/2" +
                       Plain(Code(lineInPlane ? SecondaryDataType::kLine : r.SecondaryDataType)));
    switches.push_back("/S" + Flag(r.UseSecondary));
    switches.push_back("/A" + Flag(r.LineAppended));
    switches.push_back("/L" + Flag(r.NumericAppended));
    switches.push_back("/W" + Flag(r.NonNumericAppended));
  } else {
    switches.push_back("/1" + Plain(Code(PrimaryDataType::kAsPlotted)));
  }
  std::string line;
  for (std::size_t k = 0; k < switches.size(); ++k) {
    if (k > 0) line += '\t';
    line += switches[k];
  }
  return line + "\r\n";
}

void ParseFormatSwitches(std::string& line, Tagged& N, Tagged& T, std::string& F, std::string& D,
                         Tagged& P, Tagged& primary, Tagged& secondary, int16_t& S, int16_t& A,
                         int16_t& L, int16_t& W, Tagged& I, Tagged& C) {
  std::vector<std::string>& files = App().format.gSwitchValues;
  files.assign(1, std::string());
  long long count = 0;

  // One pass over the line: each value is read up to its end, then the search
  // for the next switch goes on from there.
  const std::string text = WithoutLeadingBlanks(line);
  std::size_t k = text.find('/');
  while (k != std::string::npos) {
    char key = k + 1 < text.size() ? text[k + 1] : '\0';
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 32);
    std::size_t start = std::min(k + 2, text.size());
    while (start < text.size() && text[start] == ' ') ++start;

    const bool spaceEnds = key != 'F' && key != 'D';
    std::size_t end = start;
    while (end < text.size() && text[end] != '/' && text[end] != '\t' &&
           !(spaceEnds && text[end] == ' '))
      ++end;
    const std::string value = text.substr(start, end - start);

    switch (key) {
      case 'F':
        F = value.substr(0, kMaxSwitchText);
        break;
      case 'D':
        D = value.substr(0, kMaxSwitchText);
        break;
      case 'X':
        ++count;
        files.push_back(WithoutLeadingBlanks(value));
        break;
      case 'S':
      case 'A':
      case 'L':
      case 'W': {
        const int16_t flag = Val(value) != 0 ? kTrue16 : kFalse16;
        (key == 'S' ? S : key == 'A' ? A : key == 'L' ? L : W) = flag;
        break;
      }
      case 'T':
      case 'N':
      case 'P':
      case 'I':
      case 'C':
      case '1':
      case '2': {
        const double v = Val(value);
        if (!Acceptable(key, v)) break;
        Tagged& out = key == 'T'   ? T
                      : key == 'N' ? N
                      : key == 'P' ? P
                      : key == 'I' ? I
                      : key == 'C' ? C
                      : key == '1' ? primary
                                   : secondary;
        out = Tagged(v);
        break;
      }
      default:
        break;
    }
    k = text.find('/', end);
  }
  line = GeneralNumber(static_cast<double>(count));
}

void ReadParameterLines(std::string& result, const std::string& path) {
  result.clear();
  LineReader reader(path);
  if (!reader.isOpen()) return;
  std::string line;
  while (reader.next(line)) {
    line = WithoutTrailingBlanks(WithoutLeadingBlanks(line));
    if (line.empty()) continue;
    if (line[0] == '/') {
      result += line;
      continue;
    }
    if (line[0] != ';' && line[0] != '*') break;
  }
}

std::string ExtractParameterLines(std::string& text) {
  text = WithoutLeadingBlanks(text);
  std::string result;
  // The field reader ignores trailing blanks; dropping them once keeps it from
  // copying the whole text for every line.
  const std::string lines = WithoutTrailingBlanks(text);
  const auto length = static_cast<int32_t>(std::min<std::size_t>(lines.size(), INT32_MAX));
  int32_t pos = 1;
  // Line breaks at the position are skipped by the field reader itself, so CR LF,
  // LF and CR endings all work.
  while (pos <= length) {
    const int32_t before = pos;
    std::string line;
    GetNextField(lines, pos, line, "\r\n");
    if (pos <= before) break;
    if (line.empty()) continue;
    if (line[0] == '/') {
      result += WithoutTrailingBlanks(line);
      continue;
    }
    if (line[0] == ';' || line[0] == '*' || !HasDigit(line)) continue;
    break;
  }
  return result;
}

}  // namespace tv
