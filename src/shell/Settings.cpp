#include "shell/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "AppState.h"

namespace tv {

namespace {

constexpr const char* kStartUp = "StartUp";
constexpr const char* kDataFormats = "DataFormats";
constexpr const char* kSymbols = "SymbolArray";
constexpr const char* kFonts = "Fonts";
constexpr const char* kClasses = "DataClassifArray";
constexpr const char* kFileMenu = "FileMenuArray";

// Girdle style rows reset on the first start after an older version.
constexpr int kResetGirdleRows[] = {7, 8, 9, 11, 12, 13, 14};
constexpr double kCurrentVersion = 9.5;
constexpr const char* kVersionStamp = "9.51 ";

// Window placement beyond this many twips is not a placement any screen has.
constexpr double kMaxTwips = 1'000'000;
constexpr double kMaxAspect = 1'000'000;

std::string SymbolKey(int slot, int field) {
  return "SymbolArray" + FormatNumber(slot, "00") + std::to_string(field);
}
std::string ColourKey(int index) { return "ColourArray" + FormatNumber(index, "00"); }
std::string GirdleKey(int field, int row) {
  return "GirdleStyle" + std::to_string(field) + std::to_string(row);
}
constexpr const char* kBetaKeys[3] = {"BetaAxisColor", "BetaAxisType", "BetaAxisSize"};

bool IsColourIndex(long long v) { return v >= 0 && v < kPaletteSize; }
bool IsColour(long long v) { return v >= 0 && v <= 0xFFFFFF; }

// Whether a stored symbol-table value can be drawn: colour indexes index the
// palette, slot 17's shape column is a colour index too, contour slots hold a
// line style and fill slots a fill pattern.
bool SymbolValueUsable(int slot, int field, int v) {
  if (field == 0) return IsColourIndex(v);
  if (field == 2) return v >= 0 && v <= 99;
  if (slot == 17) return IsColourIndex(v);
  if (slot >= 9 && slot <= 15) return v >= 0 && v <= 4;
  if (slot == 16 || (slot >= 24 && slot <= 38)) return v >= 0 && v <= 7;
  return v >= 0;
}

bool GirdleValueUsable(int row, int field, int v) {
  if (field == 0) return IsColourIndex(v);
  if (field == 2) return v >= 0 && v <= 99;
  return row == 10 ? v >= 0 : (v >= 0 && v <= 4);
}

// At most four decimals, always with a period: read back by the leading-number
// reading in any region.
std::string FontSizeText(float size) {
  char buf[64];
  auto r =
      std::to_chars(buf, buf + sizeof buf, static_cast<double>(size), std::chars_format::fixed, 4);
  std::string s(buf, r.ptr);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string Twips(float v) { return IntText(RoundToInt32(v).value_or(0)); }

class Reader {
 public:
  explicit Reader(SettingsStore& store) : store_(store) {}
  std::string text(const char* section, const std::string& key, const std::string& fallback) {
    return store_.read(section, key, fallback);
  }
  void int16(const char* section, const std::string& key, const std::string& fallback,
             int16_t& out) {
    if (auto v = RoundToInt16(Val(text(section, key, fallback)))) out = *v;
  }
  void truth(const char* section, const std::string& key, const std::string& fallback, bool& out) {
    if (auto v = ParseTruth(text(section, key, fallback))) out = *v;
  }
  double number(const char* section, const std::string& key, const std::string& fallback) {
    return Val(text(section, key, fallback));
  }

 private:
  SettingsStore& store_;
};

void ReadPlacement(Reader& r, MainWindowPlacement& w) {
  int16_t state = -1;
  r.int16(kStartUp, "WinState", "2", state);
  if (state == 1) {
    w.state = 2;  // never start minimised
    return;
  }
  if (state != 0 && state != 2) return;  // a state the window cannot take
  w.state = state;
  if (state != 0) return;
  auto place = [&](const char* key, const char* fallback, float& out, bool isSize) {
    double v = r.number(kStartUp, key, fallback);
    if (isSize && v < 1) return;
    if (v > kMaxTwips) v = kMaxTwips;
    if (v < -kMaxTwips) v = -kMaxTwips;
    out = static_cast<float>(v);
  };
  place("WinTop", "0", w.top, false);
  place("WinLeft", "0", w.left, false);
  place("WinWidth", "10000", w.width, true);
  place("WinHeight", "3000", w.height, true);
}

// The list is read by its own keys "1" to "6" only, up to the first absent or
// empty one: any other key in the section is not a recent file, and taking it
// in would write it back under a list key at the next save.
void ReadRecentFiles(Reader& r, Settings& s) {
  for (auto& e : s.gRecentFiles) e.clear();
  int count = 0;
  if (r.text(kFileMenu, "1", "None") != "None") {
    while (count < kRecentFiles) {
      std::string path = r.text(kFileMenu, IntText(count + 1), "");
      if (path.empty()) break;
      s.gRecentFiles[static_cast<std::size_t>(++count)] = std::move(path);
    }
  }
  s.gRecentFiles[0] = IntText(count);
}

void ReadSymbols(Reader& r, Settings& s) {
  for (int slot = 0; slot < kSymbolSlots; ++slot)
    for (int f = 0; f < kSymbolFields; ++f) {
      int16_t v = s.SymbolArray(slot, f);
      r.int16(kSymbols, SymbolKey(slot, f), "-1", v);
      if (v == -1 || !SymbolValueUsable(slot, f, v)) v = s.gDefaultSymbols(slot, f);
      s.SymbolArray(slot, f) = v;
    }
  for (int i = 0; i < kPaletteSize; ++i) {
    std::optional<int32_t> v = RoundToInt32(r.number(kSymbols, ColourKey(i), "-1"));
    if (!v) continue;
    s.ColourArray[static_cast<std::size_t>(i)] =
        (*v == -1 || !IsColour(*v)) ? s.gDefaultPalette[static_cast<std::size_t>(i)] : *v;
  }
}

void ReadGirdleStyles(Reader& r, Settings& s, double lastVersion) {
  const int16_t fallback[3] = {kGirdleDefaultColour, kGirdleDefaultStyle, kGirdleDefaultWidth};
  for (int row = 0; row < kGirdleStyleRows; ++row) {
    bool reset = false;
    if (lastVersion < kCurrentVersion)
      for (int k : kResetGirdleRows) reset = reset || k == row;
    for (int f = 0; f < 3; ++f) {
      int16_t def = row == 10 ? s.gDefaultSymbols(kBetaAxisSlot, f) : fallback[f];
      if (reset) {
        s.gGirdleStyles(f, row) = def;
        continue;
      }
      int16_t v = s.gGirdleStyles(f, row);
      std::string key = row == 10 ? std::string(kBetaKeys[f]) : GirdleKey(f, row);
      r.int16(kSymbols, key, IntText(def), v);
      s.gGirdleStyles(f, row) = GirdleValueUsable(row, f, v) ? v : def;
    }
  }
}

void ReadFonts(Reader& r, Settings& s) {
  if (r.text(kFonts, "FontName0", "none") == "none") {
    s.gFonts.fill(IntroFont());
    return;
  }
  for (int i = 0; i < kFontCount; ++i) {
    FontSpec& f = s.gFonts[static_cast<std::size_t>(i)];
    std::string n = std::to_string(i);
    f.name = r.text(kFonts, "FontName" + n, "none");
    r.truth(kFonts, "FontBold" + n, "0", f.bold);
    r.truth(kFonts, "FontItalic" + n, "0", f.italic);
    double size = r.number(kFonts, "FontSize" + n, "8");
    if (size >= 1 && size <= 500) f.size = static_cast<float>(size);
    int16_t weight = f.weight;
    r.int16(kFonts, "FontWeight" + n, "8", weight);
    if (weight >= 0 && weight <= 1000) f.weight = weight;
    r.truth(kFonts, "FontUnderLine" + n, "0", f.underline);
  }
  for (int i = 0; i < kFontCount; ++i) {
    std::optional<int32_t> v =
        RoundToInt32(r.number(kFonts, "FontSetColour" + std::to_string(i), "0"));
    if (v && IsColour(*v)) s.gFontColours[static_cast<std::size_t>(i)] = *v;
  }
}

// A numeric cell of the class table; the empty text when it is no number.
Tagged ClassNumber(const std::string& text) {
  if (auto v = ReadLocaleNumber(text, DecimalIsComma())) return Tagged(*v);
  return Tagged(std::string());
}

// The flag cells of the text column: 0 when empty, else the number the text
// holds (a truth word as -1 or 0).
Tagged ClassFlag(const std::string& text) {
  if (text.empty()) return Tagged(0.0);
  if (auto v = ReadLocaleNumber(text, DecimalIsComma())) return Tagged(*v);
  if (auto t = ParseTruth(text)) return Tagged(*t ? -1.0 : 0.0);
  return Tagged(0.0);
}

bool EmptyOrZero(const Tagged& t) {
  if (t.isText()) return t.str().empty();
  auto v = t.number();
  return !v || *v == 0;
}

// The class table from the 39 stored texts, "00" to "38".
void SetClassTable(Table2<Tagged>& t, const std::array<std::string, 39>& texts) {
  for (int k = 0; k < 39; ++k) {
    int col = k / kClassRows, row = k % kClassRows;
    const std::string& v = texts[static_cast<std::size_t>(k)];
    if (col < 2)
      t(row, col) = ClassNumber(v);
    else if (row == 0 || row == 12)
      t(row, col) = ClassFlag(v);
    else
      t(row, col) = Tagged(v);
  }
  if (EmptyOrZero(t(0, 0))) t(0, 0) = Tagged(10.0);
  if (EmptyOrZero(t(12, 0))) t(12, 0) = Tagged(2.0);
  if (EmptyOrZero(t(0, 1))) t(0, 1) = Tagged(10.0);
  if (EmptyOrZero(t(12, 1))) t(12, 1) = Tagged(1.0);
}

void ReadClassTable(Reader& r, Settings& s) {
  std::array<std::string, 39> texts;
  for (int k = 0; k < 39; ++k)
    texts[static_cast<std::size_t>(k)] = r.text(kClasses, FormatNumber(k, "00"), "0");
  SetClassTable(s.gLastClasses, texts);
}

}  // namespace

Settings::Settings()
    : gDefaultPalette(MakeDefaultPalette()),
      gDefaultSymbols(MakeDefaultSymbols()),
      SymbolArray(gDefaultSymbols),
      ColourArray(gDefaultPalette),
      gGirdleStyles(3, kGirdleStyleRows),
      gLastClasses(kClassRows, kClassColumns) {
  for (auto& c : gFileColumnSettings) c = Tagged(0.0);
  for (int row = 0; row < kGirdleStyleRows; ++row) {
    gGirdleStyles(0, row) = kGirdleDefaultColour;
    gGirdleStyles(1, row) = kGirdleDefaultStyle;
    gGirdleStyles(2, row) = kGirdleDefaultWidth;
  }
  for (int f = 0; f < 3; ++f) gGirdleStyles(f, 10) = gDefaultSymbols(kBetaAxisSlot, f);
  gFonts.fill(DefaultFont());
  std::array<std::string, 39> zeros;
  zeros.fill("0");
  SetClassTable(gLastClasses, zeros);
  gRecentFiles[0] = "0";
}

int32_t Settings::PaletteColour(long long index) const {
  return IsColourIndex(index) ? ColourArray[static_cast<std::size_t>(index)] : 0;
}

void LoadSettings(Settings& s, SettingsStore& store) {
  SettingsBatch batch(store);
  Reader r(store);

  double lastVersion = r.number(kStartUp, "LastUsedVersion", "9.4");
  r.int16(kStartUp, "gMaxPlots", "10", s.gMaxPlots);
  if (s.gMaxPlots < 1) s.gMaxPlots = 1;
  if (s.gMaxPlots > 99) s.gMaxPlots = 99;

  ReadPlacement(r, s.mainWindow);
  r.truth(kStartUp, "PlotWinLast", "False", s.gPlotWinLast);

  std::optional<double> width = ParseRegional(r.text(kStartUp, "PlotWinWidth", "50"));
  double w = (!width || *width < 1) ? 50 : (*width > 100 ? 100 : *width);
  s.PlotWinWidth = RoundToInt16(w).value_or(50);

  std::optional<double> aspect =
      ReadLocaleNumber(r.text(kStartUp, "PlotWinAspect", "75"), DecimalIsComma());
  double a = aspect.value_or(0.75);
  if (a > 1) a /= 100;
  if (a <= 0 || a > kMaxAspect) a = 0.75;  // no ratio a window can take
  s.PlotWinAspect = static_cast<float>(a);

  ReadRecentFiles(r, s);

  s.PitchName = r.text(kStartUp, "PitchName", "pitch");
  r.int16(kStartUp, "PlotAxesStyle", "0", s.PlotAxesStyle);
  r.int16(kStartUp, "RoseAxesStyle", "0", s.RoseAxesStyle);
  r.truth(kStartUp, "RoseOuterCircle", "True", s.RoseOuterCircle);
  r.truth(kStartUp, "ShowCompassPoints", "False", s.ShowCompassPoints);

  bool first = false;
  r.truth(kStartUp, "First93ver", "True", first);
  if (first) {
    s.FilesDirectory.clear();
    store.write(kStartUp, "First93ver", "False");
  } else {
    s.FilesDirectory = r.text(kStartUp, "FilesDirectory", "");
  }

  s.LastUsedPath = r.text(kStartUp, "LastUsedPath", "");
  s.LastUsedWorkSpacePath = r.text(kStartUp, "LastUsedWorkSpacePath", s.LastUsedPath);
  s.LastUsedWorkSpaceFileName = r.text(kStartUp, "LastUsedWorkSpaceFileName", "");
  s.LastUsedWSpaceFileTitle = r.text(kStartUp, "LastUsedWSpaceFileTitle", "");

  int16_t conventions = s.Conventions;
  r.int16(kDataFormats, "Conventions", "1", conventions);
  if (IsKnownConvention(conventions)) s.Conventions = conventions;
  s.PlaneSeparator = r.text(kDataFormats, "PlaneSeparator", "/");
  s.LineSeparator = r.text(kDataFormats, "LineSeparator", "-");
  s.gFileDelimiter = r.text(kDataFormats, "gFileDelimiter", "\t");
  int16_t primary = s.gPrimaryDataType;
  r.int16(kDataFormats, "gPrimaryDataType", "2", primary);
  if (primary >= 0 && primary <= 3) s.gPrimaryDataType = primary;
  int16_t secondary = s.gSecondaryDataType;
  r.int16(kDataFormats, "gSecondaryDataType", "0", secondary);
  if (secondary >= 0 && secondary <= 5) s.gSecondaryDataType = secondary;
  r.truth(kDataFormats, "gFileLineAppended", "False", s.gFileLineAppended);
  r.truth(kDataFormats, "gFileNumericAppended", "False", s.gFileNumericAppended);
  r.truth(kDataFormats, "gFileNonNumericAppended", "False", s.gFileNonNumericAppended);
  s.gFileAppNumName = r.text(kDataFormats, "gFileAppNumName", "value");
  s.gFileAppNonNumName = r.text(kDataFormats, "gFileAppNonNumName", "type");
  r.truth(kStartUp, "ConvertDecimals", "False", s.ConvertDecimals);
  for (int i = 0; i < 10; ++i)
    s.gFileColumnSettings[static_cast<std::size_t>(i)] =
        Tagged(r.number(kDataFormats, "gFileColumnSettings" + std::to_string(i), "0"));

  r.truth(kStartUp, "MIToolbarShow", "True", s.MIToolbarShow);

  ReadSymbols(r, s);
  ReadGirdleStyles(r, s, lastVersion);
  ReadFonts(r, s);

  int16_t isolated = s.gShowIsolatedPts;
  if (auto v = RoundToInt16(std::fabs(r.number(kSymbols, "gShowIsolatedPts", "0")))) isolated = *v;
  s.gShowIsolatedPts = isolated;

  ReadClassTable(r, s);

  s.RoseScaleType = r.text(kStartUp, "RoseScaleType", "tickauto");
  std::optional<double> sector =
      ReadLocaleNumber(r.text(kStartUp, "gRoseSectorSize", "10"), DecimalIsComma());
  // A sector outside 1..360 degrees cannot divide the circle: the nearest one that can.
  s.gRoseSectorSize = sector ? std::clamp(*sector, 1.0, 360.0) : 10;
  r.int16(kStartUp, "gRoseSectorFraction", "100", s.gRoseSectorFraction);
}

namespace {

void WriteSymbolSlots(const Settings& s, SettingsStore& store, int from, int to) {
  for (int slot = from; slot <= to; ++slot)
    for (int f = 0; f < kSymbolFields; ++f)
      store.write(kSymbols, SymbolKey(slot, f), IntText(s.SymbolArray(slot, f)));
}

void WritePreferences(const Settings& s, SettingsStore& store) {
  store.write(kStartUp, "PitchName", s.PitchName);
  store.write(kStartUp, "FilesDirectory", s.FilesDirectory);
  store.write(kStartUp, "PlotAxesStyle", IntText(s.PlotAxesStyle));
  store.write(kStartUp, "RoseAxesStyle", IntText(s.RoseAxesStyle));
  store.write(kStartUp, "RoseOuterCircle", TruthText(s.RoseOuterCircle));
  store.write(kStartUp, "ShowCompassPoints", TruthText(s.ShowCompassPoints));
  store.write(kStartUp, "ConvertDecimals", TruthText(s.ConvertDecimals));
  WriteSymbolSlots(s, store, 0, 17);
  WriteSymbolSlots(s, store, 24, 50);
  for (int i = 0; i < kPaletteSize; ++i)
    store.write(kSymbols, ColourKey(i), IntText(s.ColourArray[static_cast<std::size_t>(i)]));
  for (int row = 0; row < kGirdleStyleRows; ++row)
    for (int f = 0; f < 3; ++f)
      store.write(kSymbols, row == 10 ? std::string(kBetaKeys[f]) : GirdleKey(f, row),
                  IntText(s.gGirdleStyles(f, row)));
  for (int i = 0; i < kFontCount; ++i) {
    const FontSpec& f = s.gFonts[static_cast<std::size_t>(i)];
    std::string n = std::to_string(i);
    store.write(kFonts, "FontName" + n, f.name);
    store.write(kFonts, "FontBold" + n, TruthText(f.bold));
    store.write(kFonts, "FontItalic" + n, TruthText(f.italic));
    store.write(kFonts, "FontSize" + n, FontSizeText(f.size));
    store.write(kFonts, "FontWeight" + n, IntText(f.weight));
    store.write(kFonts, "FontUnderLine" + n, TruthText(f.underline));
  }
  for (int i = 0; i < kFontCount; ++i)
    store.write(kFonts, "FontSetColour" + std::to_string(i),
                IntText(s.gFontColours[static_cast<std::size_t>(i)]));
  store.write(kSymbols, "gShowIsolatedPts", IntText(s.gShowIsolatedPts));
}

void WriteExitGroup(const Settings& s, SettingsStore& store) {
  store.write(kStartUp, "LastUsedVersion", kVersionStamp);
  store.write(kDataFormats, "gPrimaryDataType", IntText(s.gPrimaryDataType));
  store.write(kStartUp, "LastUsedPath", s.LastUsedPath);
  store.write(kStartUp, "LastUsedWorkSpacePath", s.LastUsedWorkSpacePath);
  store.write(kStartUp, "LastUsedWorkSpaceFileName", s.LastUsedWorkSpaceFileName);
  store.write(kStartUp, "LastUsedWSpaceFileTitle", s.LastUsedWSpaceFileTitle);
  double count = Val(s.gRecentFiles[0]);
  for (int i = 1; i <= kRecentFiles && i <= count; ++i)
    if (!s.gRecentFiles[static_cast<std::size_t>(i)].empty())
      store.write(kFileMenu, IntText(i), s.gRecentFiles[static_cast<std::size_t>(i)]);
  WriteSymbolSlots(s, store, 18, 23);
  for (int k = 0; k < 39; ++k)
    store.write(kClasses, FormatNumber(k, "00"), s.gLastClasses(k % kClassRows, k / kClassRows).text());
  store.write(kStartUp, "RoseScaleType", s.RoseScaleType);
  store.write(kStartUp, "gRoseSectorSize", GeneralNumber(s.gRoseSectorSize));
  store.write(kStartUp, "gRoseSectorFraction", IntText(s.gRoseSectorFraction));
  store.write(kStartUp, "MIToolbarShow", TruthText(s.MIToolbarShow));
  store.write(kStartUp, "PlotWinLast", TruthText(s.gPlotWinLast));
  store.write(kStartUp, "PlotWinWidth", IntText(s.PlotWinWidth));
  store.write(kStartUp, "PlotWinAspect",
              IntText(RoundToInt32(static_cast<double>(s.PlotWinAspect) * 100).value_or(75)));
  // A minimised window keeps the stored state and placement; a maximised one
  // keeps the stored normal placement.
  const MainWindowPlacement& w = s.mainWindow;
  if (w.state == 1) return;
  store.write(kStartUp, "WinState", IntText(w.state));
  if (w.state == 2) return;
  store.write(kStartUp, "WinTop", Twips(w.top));
  store.write(kStartUp, "Winleft", Twips(w.left));
  store.write(kStartUp, "WinWidth", Twips(w.width));
  store.write(kStartUp, "WinHeight", Twips(w.height));
}

}  // namespace

void SaveSettings(const Settings& s, SettingsStore& store, int16_t group) {
  SettingsBatch batch(store);
  switch (group) {
    case 0:
      store.write(kDataFormats, "Conventions", IntText(s.Conventions));
      store.write(kDataFormats, "PlaneSeparator", s.PlaneSeparator);
      store.write(kDataFormats, "LineSeparator", s.LineSeparator);
      store.write(kDataFormats, "gFileDelimiter", s.gFileDelimiter);
      break;
    case 1:
      store.write(kDataFormats, "gSecondaryDataType", IntText(s.gSecondaryDataType));
      store.write(kDataFormats, "gFileLineAppended", TruthText(s.gFileLineAppended));
      store.write(kDataFormats, "gFileNumericAppended", TruthText(s.gFileNumericAppended));
      store.write(kDataFormats, "gFileNonNumericAppended", TruthText(s.gFileNonNumericAppended));
      for (int i = 0; i < 10; ++i)
        store.write(kDataFormats, "gFileColumnSettings" + std::to_string(i),
                    s.gFileColumnSettings[static_cast<std::size_t>(i)].text());
      break;
    case 3:
      store.write(kDataFormats, "gFileAppNumName", s.gFileAppNumName);
      store.write(kDataFormats, "gFileAppNonNumName", s.gFileAppNonNumName);
      break;
    case 4:
      WritePreferences(s, store);
      break;
    case 5:
      store.write(kStartUp, "gMaxPlots", IntText(s.gMaxPlots));
      break;
    case 6:
      WriteExitGroup(s, store);
      break;
    case 7:
      store.write(kStartUp, "FilesDirectory", s.FilesDirectory);
      break;
    default:
      break;
  }
}

void LoadSettings() {
  if (SettingsStore* store = Platform().settings) LoadSettings(App().settings, *store);
}

void SaveSettings(int16_t group) {
  if (SettingsStore* store = Platform().settings) SaveSettings(App().settings, *store, group);
}

}  // namespace tv
