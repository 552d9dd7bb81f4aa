// The settings file as start-up reads it and the program writes it back.
#include <string>

#include "AppState.h"
#include "FuzzSupport.h"
#include "geometry/Conventions.h"
#include "platform/IniSettingsStore.h"
#include "shell/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  const std::string path =
      fuzz::ScratchFile("Tarvelin 9.ini", std::string(reinterpret_cast<const char*>(data), size));
  IniSettingsStore store(path);
  Settings s;
  LoadSettings(s, store);

  fuzz::Require(s.gMaxPlots >= 1 && s.gMaxPlots <= 99, "the plot count stays 1..99");
  fuzz::Require(IsKnownConvention(s.Conventions), "a known convention code");
  // Only the range is checked: a size of 7 passes, though it does not divide 360 evenly.
  fuzz::Require(s.gRoseSectorSize >= 1 && s.gRoseSectorSize <= 360, "a sector divides the circle");
  fuzz::Require(s.PlotWinAspect > 0, "a window aspect a window can take");
  for (int slot = 0; slot < kSymbolSlots; ++slot)
    fuzz::Require(s.SymbolArray(slot, 0) >= 0 && s.SymbolArray(slot, 0) < kPaletteSize,
                  "symbol colours index the palette");
  // Entry 0 holds the count as text. std::stoi throws when it finds no number, so loading must
  // leave a readable one there whatever the file said.
  const int count = std::stoi(s.gRecentFiles[0]);
  fuzz::Require(count >= 0 && count <= kRecentFiles, "at most six recent files");

  // Written back and read again, every setting keeps its value.
  IniSettingsStore copy(fuzz::ScratchFile("copy.ini", ""));
  Settings back;
  {
    SettingsBatch once(copy);
    for (int16_t group = 0; group <= 7; ++group) SaveSettings(s, copy, group);
    // Written after the groups and before the load, so that the load meets these two values
    // whatever the groups stored under the same keys.
    copy.write("StartUp", "First93ver", "False");
    copy.write("StartUp", "WinState", "0");
    LoadSettings(back, copy);
  }
  // Equality is tested for the members named here; a new setting is covered only once it is added
  // to this list.
  fuzz::Require(back.Conventions == s.Conventions && back.gMaxPlots == s.gMaxPlots &&
                    back.SymbolArray == s.SymbolArray && back.ColourArray == s.ColourArray &&
                    back.gRecentFiles == s.gRecentFiles && back.PitchName == s.PitchName,
                "settings come back as they were written");
  // Saves one group over the fuzzed file itself, whose odd contents the empty copy above does not
  // have.
  SaveSettings(s, store, 6);
  return 0;
}
