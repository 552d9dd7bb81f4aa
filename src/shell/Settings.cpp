#include "shell/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "AppState.h"
#include "geometry/Conventions.h"
#include "geometry/Numbers.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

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
constexpr int kBetaAxisRowOfStyles = 10;  // the girdle style row of the beta axis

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

}  // namespace

namespace {

// ---------------------------------------------------------------- the key table

// How a stored text becomes a value.
enum class ReadAs {
  Text,            // the text unchanged
  Number,          // the leading-number reading (Val): period only, never fails
  Truth,           // "True"/"False" in any case, or a number
  LocaleNumber,    // either decimal separator
  RegionalNumber,  // the regional separator only
};

// What reading one key gave, by its conversion.
struct ReadValue {
  std::string text;
  std::optional<double> number;  // Number: always; the two number readings: when they read
  std::optional<bool> truth;     // Truth: when it reads
};

// What a load has learnt so far, for keys whose meaning depends on another.
struct LoadContext {
  LoadContext(Settings& settings, SettingsStore& settingsStore)
      : s(settings), store(settingsStore) {}
  Settings& s;
  SettingsStore& store;
  double lastVersion = 0;
  bool firstStart = false;
  int16_t windowState = -1;
  bool fontsStored = false;
  bool recentEnded = false;
  int recentCount = 0;
  std::array<std::string, 39> classTexts;
};

using Apply = std::function<void(LoadContext&, const ReadValue&)>;
// The text a group writes; nothing when the key is left as stored.
using Written = std::function<std::optional<std::string>(const Settings&)>;

constexpr unsigned Group(int g) { return 1u << g; }
constexpr unsigned kReadOnly = 0;  // read by LoadSettings, written by no group

// One stored setting. LoadSettings reads every row in table order; SaveSettings
// writes the rows of its group in table order, which is each group's order of
// writing. Rows whose meaning depends on another come after it.
struct SettingKey {
  const char* section;
  std::string name;      // the spelling written
  std::string readName;  // the spelling read: the same, but for one deliberate pair
  std::string fallback;  // the default when the key is absent
  ReadAs readAs;
  unsigned groups;  // Group(g) for each group g that writes the key
  Apply apply;
  Written written;
  // A default taken from a value read before this key (instead of `fallback`).
  std::function<std::string(const Settings&)> fallbackOf;
};

SettingKey Key(const char* section, std::string name, std::string fallback, ReadAs readAs,
               unsigned groups, Apply apply, Written written) {
  std::string readName = name;
  return {section, std::move(name), std::move(readName), std::move(fallback),
          readAs,  groups,          std::move(apply),    std::move(written),
          {}};
}

// Bindings of a key to a plain setting.
using Int16Rule = std::optional<int16_t> (*)(int16_t);

Apply SetText(std::string Settings::*m) {
  return [m](LoadContext& c, const ReadValue& v) { c.s.*m = v.text; };
}
Written TextOf(std::string Settings::*m) {
  return [m](const Settings& s) { return std::optional<std::string>(s.*m); };
}
Apply SetTruth(bool Settings::*m) {
  return [m](LoadContext& c, const ReadValue& v) {
    if (v.truth) c.s.*m = *v.truth;
  };
}
Written TruthOf(bool Settings::*m) {
  return [m](const Settings& s) { return std::optional<std::string>(TruthText(s.*m)); };
}
// A 16-bit number, or a code stored as one: a value that does not fit, or that
// `rule` refuses, leaves the setting as it was; `rule` may also bring it into
// range.
template <typename T>
Apply SetInt16(T Settings::*m, Int16Rule rule = nullptr) {
  return [m, rule](LoadContext& c, const ReadValue& v) {
    std::optional<int16_t> n = RoundToInt16(v.number.value_or(0));
    if (n && rule) n = rule(*n);
    if (n) c.s.*m = static_cast<T>(*n);
  };
}
template <typename T>
Written Int16Of(T Settings::*m) {
  return [m](const Settings& s) {
    return std::optional<std::string>(IntText(static_cast<int16_t>(s.*m)));
  };
}

// A stored 0 would leave no plot to make; the preferences allow 1..99.
std::optional<int16_t> PlotCount(int16_t v) { return std::clamp<int16_t>(v, 1, 99); }
std::optional<int16_t> KnownConvention(int16_t v) {
  return IsKnownConvention(v) ? std::optional<int16_t>(v) : std::nullopt;
}
std::optional<int16_t> PrimaryType(int16_t v) {
  return v >= 0 && v <= Code(PrimaryDataType::kLines) ? std::optional<int16_t>(v) : std::nullopt;
}
std::optional<int16_t> SecondaryType(int16_t v) {
  return v >= Code(SecondaryDataType::kNone) && v <= Code(SecondaryDataType::kTrend)
             ? std::optional<int16_t>(v)
             : std::nullopt;
}

// ---------------------------------------------------------------- rows with rules of their own

void AddVersionAndPaths(std::vector<SettingKey>& t) {
  // Read first: the girdle rows depend on it. Always written as this version.
  t.push_back(Key(
      kStartUp, "LastUsedVersion", "9.4", ReadAs::Number, Group(6),
      [](LoadContext& c, const ReadValue& v) { c.lastVersion = *v.number; },
      [](const Settings&) { return std::optional<std::string>(kVersionStamp); }));
  t.push_back(Key(kStartUp, "gMaxPlots", "10", ReadAs::Number, Group(5),
                  SetInt16(&Settings::gMaxPlots, PlotCount), Int16Of(&Settings::gMaxPlots)));
  t.push_back(Key(kDataFormats, "gPrimaryDataType", "2", ReadAs::Number, Group(6),
                  SetInt16(&Settings::gPrimaryDataType, PrimaryType),
                  Int16Of(&Settings::gPrimaryDataType)));
  t.push_back(Key(kStartUp, "PitchName", "pitch", ReadAs::Text, Group(4),
                  SetText(&Settings::PitchName), TextOf(&Settings::PitchName)));
  // On the first start the stored folder is not taken, and the flag is turned off at once.
  t.push_back(Key(kStartUp, "First93ver", "True", ReadAs::Truth, kReadOnly,
                  [](LoadContext& c, const ReadValue& v) {
                    c.firstStart = v.truth.value_or(false);
                    if (c.firstStart) c.store.write(kStartUp, "First93ver", "False");
                  },
                  {}));
  t.push_back(Key(
      kStartUp, "FilesDirectory", "", ReadAs::Text, Group(4) | Group(7),
      [](LoadContext& c, const ReadValue& v) {
        c.s.FilesDirectory = c.firstStart ? std::string() : v.text;
      },
      TextOf(&Settings::FilesDirectory)));
  t.push_back(Key(kStartUp, "PlotAxesStyle", "0", ReadAs::Number, Group(4),
                  SetInt16(&Settings::PlotAxesStyle), Int16Of(&Settings::PlotAxesStyle)));
  t.push_back(Key(kStartUp, "RoseAxesStyle", "0", ReadAs::Number, Group(4),
                  SetInt16(&Settings::RoseAxesStyle), Int16Of(&Settings::RoseAxesStyle)));
  t.push_back(Key(kStartUp, "RoseOuterCircle", "True", ReadAs::Truth, Group(4),
                  SetTruth(&Settings::RoseOuterCircle), TruthOf(&Settings::RoseOuterCircle)));
  t.push_back(Key(kStartUp, "ShowCompassPoints", "False", ReadAs::Truth, Group(4),
                  SetTruth(&Settings::ShowCompassPoints), TruthOf(&Settings::ShowCompassPoints)));
  t.push_back(Key(kStartUp, "ConvertDecimals", "False", ReadAs::Truth, Group(4),
                  SetTruth(&Settings::ConvertDecimals), TruthOf(&Settings::ConvertDecimals)));
  t.push_back(Key(kStartUp, "LastUsedPath", "", ReadAs::Text, Group(6),
                  SetText(&Settings::LastUsedPath), TextOf(&Settings::LastUsedPath)));
  SettingKey workspace =
      Key(kStartUp, "LastUsedWorkSpacePath", "", ReadAs::Text, Group(6),
          SetText(&Settings::LastUsedWorkSpacePath), TextOf(&Settings::LastUsedWorkSpacePath));
  workspace.fallbackOf = [](const Settings& s) { return s.LastUsedPath; };
  t.push_back(std::move(workspace));
  t.push_back(Key(kStartUp, "LastUsedWorkSpaceFileName", "", ReadAs::Text, Group(6),
                  SetText(&Settings::LastUsedWorkSpaceFileName),
                  TextOf(&Settings::LastUsedWorkSpaceFileName)));
  t.push_back(Key(kStartUp, "LastUsedWSpaceFileTitle", "", ReadAs::Text, Group(6),
                  SetText(&Settings::LastUsedWSpaceFileTitle),
                  TextOf(&Settings::LastUsedWSpaceFileTitle)));
}

// "1" to "6", most recent first. The list ends at the first absent or empty
// key: any other key of the section is no recent file, and taking it in would
// write it back under a list key at the next save.
void AddRecentFiles(std::vector<SettingKey>& t) {
  for (int i = 1; i <= kRecentFiles; ++i) {
    const auto at = static_cast<std::size_t>(i);
    t.push_back(Key(
        kFileMenu, IntText(i), i == 1 ? "None" : "", ReadAs::Text, Group(6),
        [i, at](LoadContext& c, const ReadValue& v) {
          if (i == 1) {
            for (auto& e : c.s.gRecentFiles) e.clear();
            c.recentEnded = v.text == "None";
          }
          if (!c.recentEnded && v.text.empty()) c.recentEnded = true;
          if (!c.recentEnded) {
            c.s.gRecentFiles[at] = v.text;
            c.recentCount = i;
          }
          c.s.gRecentFiles[0] = IntText(c.recentCount);
        },
        [i, at](const Settings& s) -> std::optional<std::string> {
          if (i > Val(s.gRecentFiles[0]) || s.gRecentFiles[at].empty()) return std::nullopt;
          return s.gRecentFiles[at];
        }));
  }
}

// Symbol slots 18 to 23 are written at exit, the others with the preferences.
void AddSymbolsAndColours(std::vector<SettingKey>& t) {
  for (int slot = 0; slot < kSymbolSlots; ++slot)
    for (int f = 0; f < kSymbolFields; ++f)
      t.push_back(Key(
          kSymbols, SymbolKey(slot, f), "-1", ReadAs::Number,
          slot >= 18 && slot <= 23 ? Group(6) : Group(4),
          [slot, f](LoadContext& c, const ReadValue& v) {
            int16_t n = c.s.SymbolArray(slot, f);
            if (auto r = RoundToInt16(*v.number)) n = *r;
            if (n == -1 || !SymbolValueUsable(slot, f, n)) n = c.s.gDefaultSymbols(slot, f);
            c.s.SymbolArray(slot, f) = n;
          },
          [slot, f](const Settings& s) {
            return std::optional<std::string>(IntText(s.SymbolArray(slot, f)));
          }));
  for (int i = 0; i < kPaletteSize; ++i) {
    const auto at = static_cast<std::size_t>(i);
    t.push_back(Key(
        kSymbols, ColourKey(i), "-1", ReadAs::Number, Group(4),
        [at](LoadContext& c, const ReadValue& v) {
          const std::optional<int32_t> n = RoundToInt32(*v.number);
          if (!n) return;
          c.s.ColourArray[at] = (*n == -1 || !IsColour(*n)) ? c.s.gDefaultPalette[at] : *n;
        },
        [at](const Settings& s) {
          return std::optional<std::string>(IntText(s.ColourArray[at]));
        }));
  }
}

// Rows 0 to 14; row 10 is the beta axis under keys of its own, its defaults
// those of the symbol slot that styles it. Rows 7 to 9 and 11 to 14 take the
// defaults on the first start after an older version.
void AddGirdleStyles(std::vector<SettingKey>& t) {
  const Table2<int16_t> defaults = MakeDefaultSymbols();
  const int16_t fallback[3] = {kGirdleDefaultColour, kGirdleDefaultStyle, kGirdleDefaultWidth};
  for (int row = 0; row < kGirdleStyleRows; ++row) {
    const bool resetByVersion = std::find(std::begin(kResetGirdleRows), std::end(kResetGirdleRows),
                                          row) != std::end(kResetGirdleRows);
    for (int f = 0; f < 3; ++f) {
      const int16_t def = row == kBetaAxisRowOfStyles ? defaults(kBetaAxisSlot, f) : fallback[f];
      t.push_back(Key(
          kSymbols, row == kBetaAxisRowOfStyles ? std::string(kBetaKeys[f]) : GirdleKey(f, row),
          IntText(def), ReadAs::Number, Group(4),
          [row, f, def, resetByVersion](LoadContext& c, const ReadValue& v) {
            int16_t& cell = c.s.gGirdleStyles(f, row);
            if (resetByVersion && c.lastVersion < kCurrentVersion) {
              cell = def;
              return;
            }
            int16_t n = cell;
            if (auto r = RoundToInt16(*v.number)) n = *r;
            cell = GirdleValueUsable(row, f, n) ? n : def;
          },
          [row, f](const Settings& s) {
            return std::optional<std::string>(IntText(s.gGirdleStyles(f, row)));
          }));
    }
  }
}

// Without a stored "FontName0" every font is the intro window's and no other
// font key is read.
void AddFonts(std::vector<SettingKey>& t) {
  t.push_back(Key(kFonts, "FontName0", "none", ReadAs::Text, kReadOnly,
                  [](LoadContext& c, const ReadValue& v) {
                    c.fontsStored = v.text != "none";
                    if (!c.fontsStored) c.s.gFonts.fill(IntroFont());
                  },
                  {}));
  for (int i = 0; i < kFontCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string n = std::to_string(i);
    auto font = [at](LoadContext& c) -> FontSpec* {
      return c.fontsStored ? &c.s.gFonts[at] : nullptr;
    };
    t.push_back(Key(
        kFonts, "FontName" + n, "none", ReadAs::Text, Group(4),
        [font](LoadContext& c, const ReadValue& v) {
          if (FontSpec* f = font(c)) f->name = v.text;
        },
        [at](const Settings& s) { return std::optional<std::string>(s.gFonts[at].name); }));
    auto truth = [&](const char* key, bool FontSpec::*m) {
      t.push_back(Key(
          kFonts, key + n, "0", ReadAs::Truth, Group(4),
          [font, m](LoadContext& c, const ReadValue& v) {
            if (FontSpec* f = font(c); f && v.truth) f->*m = *v.truth;
          },
          [at, m](const Settings& s) {
            return std::optional<std::string>(TruthText(s.gFonts[at].*m));
          }));
    };
    truth("FontBold", &FontSpec::bold);
    truth("FontItalic", &FontSpec::italic);
    t.push_back(Key(
        kFonts, "FontSize" + n, "8", ReadAs::Number, Group(4),
        [font](LoadContext& c, const ReadValue& v) {
          if (FontSpec* f = font(c); f && *v.number >= 1 && *v.number <= 500)
            f->size = static_cast<float>(*v.number);
        },
        [at](const Settings& s) {
          return std::optional<std::string>(FontSizeText(s.gFonts[at].size));
        }));
    t.push_back(Key(
        kFonts, "FontWeight" + n, "8", ReadAs::Number, Group(4),
        [font](LoadContext& c, const ReadValue& v) {
          const std::optional<int16_t> w = RoundToInt16(*v.number);
          if (FontSpec* f = font(c); f && w && *w >= 0 && *w <= 1000) f->weight = *w;
        },
        [at](const Settings& s) {
          return std::optional<std::string>(IntText(s.gFonts[at].weight));
        }));
    truth("FontUnderLine", &FontSpec::underline);
  }
  for (int i = 0; i < kFontCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    t.push_back(Key(
        kFonts, "FontSetColour" + std::to_string(i), "0", ReadAs::Number, Group(4),
        [at](LoadContext& c, const ReadValue& v) {
          const std::optional<int32_t> n = RoundToInt32(*v.number);
          if (c.fontsStored && n && IsColour(*n)) c.s.gFontColours[at] = *n;
        },
        [at](const Settings& s) {
          return std::optional<std::string>(IntText(s.gFontColours[at]));
        }));
  }
}

// "00" to "38", column by column; the table is made once all 39 are read.
void AddClassTable(std::vector<SettingKey>& t) {
  for (int k = 0; k < 39; ++k) {
    const auto at = static_cast<std::size_t>(k);
    t.push_back(Key(
        kClasses, FormatNumber(k, "00"), "0", ReadAs::Text, Group(6),
        [at](LoadContext& c, const ReadValue& v) {
          c.classTexts[at] = v.text;
          if (at + 1 == c.classTexts.size()) SetClassTable(c.s.gLastClasses, c.classTexts);
        },
        [k](const Settings& s) {
          return std::optional<std::string>(s.gLastClasses(k % kClassRows, k / kClassRows).text());
        }));
  }
}

void AddRoseAndPlotWindows(std::vector<SettingKey>& t) {
  t.push_back(Key(kStartUp, "RoseScaleType", "tickauto", ReadAs::Text, Group(6),
                  SetText(&Settings::RoseScaleType), TextOf(&Settings::RoseScaleType)));
  // A sector outside 1..360 degrees cannot divide the circle: the nearest one that can.
  t.push_back(Key(
      kStartUp, "gRoseSectorSize", "10", ReadAs::LocaleNumber, Group(6),
      [](LoadContext& c, const ReadValue& v) {
        c.s.gRoseSectorSize = v.number ? std::clamp(*v.number, 1.0, 360.0) : 10;
      },
      [](const Settings& s) {
        return std::optional<std::string>(GeneralNumber(s.gRoseSectorSize));
      }));
  t.push_back(Key(kStartUp, "gRoseSectorFraction", "100", ReadAs::Number, Group(6),
                  SetInt16(&Settings::gRoseSectorFraction),
                  Int16Of(&Settings::gRoseSectorFraction)));
  t.push_back(Key(kStartUp, "MIToolbarShow", "True", ReadAs::Truth, Group(6),
                  SetTruth(&Settings::MIToolbarShow), TruthOf(&Settings::MIToolbarShow)));
  t.push_back(Key(kStartUp, "PlotWinLast", "False", ReadAs::Truth, Group(6),
                  SetTruth(&Settings::gPlotWinLast), TruthOf(&Settings::gPlotWinLast)));
  t.push_back(Key(
      kStartUp, "PlotWinWidth", "50", ReadAs::RegionalNumber, Group(6),
      [](LoadContext& c, const ReadValue& v) {
        const double w = (!v.number || *v.number < 1) ? 50 : std::min(*v.number, 100.0);
        c.s.PlotWinWidth = RoundToInt16(w).value_or(50);
      },
      Int16Of(&Settings::PlotWinWidth)));
  // Stored as a percentage; a ratio of 1 or less is taken as it is.
  t.push_back(Key(
      kStartUp, "PlotWinAspect", "75", ReadAs::LocaleNumber, Group(6),
      [](LoadContext& c, const ReadValue& v) {
        double a = v.number.value_or(0.75);
        if (a > 1) a /= 100;
        if (a <= 0 || a > kMaxAspect) a = 0.75;  // no ratio a window can take
        c.s.PlotWinAspect = static_cast<float>(a);
      },
      [](const Settings& s) {
        return std::optional<std::string>(
            IntText(RoundToInt32(static_cast<double>(s.PlotWinAspect) * 100).value_or(75)));
      }));
}

// A minimised window is never restored (the program starts maximised) and
// leaves the stored state and placement alone at exit; a maximised one leaves
// the stored normal placement, so the next start restores the last normal one.
void AddMainWindow(std::vector<SettingKey>& t) {
  t.push_back(Key(
      kStartUp, "WinState", "2", ReadAs::Number, Group(6),
      [](LoadContext& c, const ReadValue& v) {
        c.windowState = RoundToInt16(*v.number).value_or(-1);
        if (c.windowState == 1)
          c.s.mainWindow.state = 2;
        else if (c.windowState == 0 || c.windowState == 2)
          c.s.mainWindow.state = c.windowState;  // any other state the window cannot take
      },
      [](const Settings& s) -> std::optional<std::string> {
        if (s.mainWindow.state == 1) return std::nullopt;
        return IntText(s.mainWindow.state);
      }));
  struct Place {
    const char* name;
    const char* fallback;
    float MainWindowPlacement::*field;
    bool isSize;
  };
  // The left edge is written "Winleft" and read "WinLeft": one key, as keys
  // compare without regard to case.
  const Place places[] = {{"WinTop", "0", &MainWindowPlacement::top, false},
                          {"Winleft", "0", &MainWindowPlacement::left, false},
                          {"WinWidth", "10000", &MainWindowPlacement::width, true},
                          {"WinHeight", "3000", &MainWindowPlacement::height, true}};
  for (const Place& p : places) {
    SettingKey key = Key(
        kStartUp, p.name, p.fallback, ReadAs::Number, Group(6),
        [p](LoadContext& c, const ReadValue& v) {
          if (c.windowState != 0) return;
          double n = *v.number;
          if (p.isSize && n < 1) return;
          // Beyond this many twips is no placement any screen has.
          c.s.mainWindow.*p.field = static_cast<float>(std::clamp(n, -kMaxTwips, kMaxTwips));
        },
        [p](const Settings& s) -> std::optional<std::string> {
          if (s.mainWindow.state != 0) return std::nullopt;
          return Twips(s.mainWindow.*p.field);
        });
    if (std::string(p.name) == "Winleft") key.readName = "WinLeft";
    t.push_back(std::move(key));
  }
}

void AddDataFormats(std::vector<SettingKey>& t) {
  t.push_back(Key(kDataFormats, "Conventions", "1", ReadAs::Number, Group(0),
                  SetInt16(&Settings::Conventions, KnownConvention),
                  Int16Of(&Settings::Conventions)));
  t.push_back(Key(kDataFormats, "PlaneSeparator", "/", ReadAs::Text, Group(0),
                  SetText(&Settings::PlaneSeparator), TextOf(&Settings::PlaneSeparator)));
  t.push_back(Key(kDataFormats, "LineSeparator", "-", ReadAs::Text, Group(0),
                  SetText(&Settings::LineSeparator), TextOf(&Settings::LineSeparator)));
  t.push_back(Key(kDataFormats, "gFileDelimiter", "\t", ReadAs::Text, Group(0),
                  SetText(&Settings::gFileDelimiter), TextOf(&Settings::gFileDelimiter)));
  t.push_back(Key(kDataFormats, "gSecondaryDataType", "0", ReadAs::Number, Group(1),
                  SetInt16(&Settings::gSecondaryDataType, SecondaryType),
                  Int16Of(&Settings::gSecondaryDataType)));
  for (auto [name, member] :
       {std::pair{"gFileLineAppended", &Settings::gFileLineAppended},
        std::pair{"gFileNumericAppended", &Settings::gFileNumericAppended},
        std::pair{"gFileNonNumericAppended", &Settings::gFileNonNumericAppended}})
    t.push_back(Key(kDataFormats, name, "False", ReadAs::Truth, Group(1), SetTruth(member),
                    TruthOf(member)));
  for (int i = 0; i < 10; ++i) {
    const auto at = static_cast<std::size_t>(i);
    t.push_back(Key(
        kDataFormats, "gFileColumnSettings" + std::to_string(i), "0", ReadAs::Number, Group(1),
        [at](LoadContext& c, const ReadValue& v) {
          c.s.gFileColumnSettings[at] = Tagged(*v.number);
        },
        [at](const Settings& s) {
          return std::optional<std::string>(s.gFileColumnSettings[at].text());
        }));
  }
  t.push_back(Key(kDataFormats, "gFileAppNumName", "value", ReadAs::Text, Group(3),
                  SetText(&Settings::gFileAppNumName), TextOf(&Settings::gFileAppNumName)));
  t.push_back(Key(kDataFormats, "gFileAppNonNumName", "type", ReadAs::Text, Group(3),
                  SetText(&Settings::gFileAppNonNumName), TextOf(&Settings::gFileAppNonNumName)));
}

// Every key of the store, in the order described at SettingKey.
const std::vector<SettingKey>& SettingKeys() {
  static const std::vector<SettingKey> table = [] {
    std::vector<SettingKey> t;
    AddVersionAndPaths(t);
    AddRecentFiles(t);
    AddSymbolsAndColours(t);
    AddGirdleStyles(t);
    AddFonts(t);
    t.push_back(Key(
        kSymbols, "gShowIsolatedPts", "0", ReadAs::Number, Group(4),
        [](LoadContext& c, const ReadValue& v) {
          if (auto n = RoundToInt16(std::fabs(*v.number))) c.s.gShowIsolatedPts = *n;
        },
        Int16Of(&Settings::gShowIsolatedPts)));
    AddClassTable(t);
    AddRoseAndPlotWindows(t);
    AddMainWindow(t);
    AddDataFormats(t);
    return t;
  }();
  return table;
}

ReadValue ReadKey(const SettingKey& key, const Settings& s, const SettingsStore& store) {
  ReadValue v;
  v.text = store.read(key.section, key.readName, key.fallbackOf ? key.fallbackOf(s) : key.fallback);
  switch (key.readAs) {
    case ReadAs::Text:
      break;
    case ReadAs::Number:
      v.number = Val(v.text);
      break;
    case ReadAs::Truth:
      v.truth = ParseTruth(v.text);
      break;
    case ReadAs::LocaleNumber:
      v.number = ReadLocaleNumber(v.text, DecimalIsComma());
      break;
    case ReadAs::RegionalNumber:
      v.number = ParseRegional(v.text);
      break;
  }
  return v;
}

}  // namespace

void LoadSettings(Settings& s, SettingsStore& store) {
  SettingsBatch batch(store);
  LoadContext context(s, store);
  for (const SettingKey& key : SettingKeys()) key.apply(context, ReadKey(key, s, store));
}

void SaveSettings(const Settings& s, SettingsStore& store, int16_t group) {
  if (group < 0 || group > 7) return;
  SettingsBatch batch(store);
  for (const SettingKey& key : SettingKeys())
    if (key.groups & Group(group))
      if (std::optional<std::string> text = key.written(s))
        store.write(key.section, key.name, *text);
}

void LoadSettings() {
  if (SettingsStore* store = Platform().settings) LoadSettings(App().settings, *store);
}

void SaveSettings(int16_t group) {
  if (SettingsStore* store = Platform().settings) SaveSettings(App().settings, *store, group);
}

}  // namespace tv
