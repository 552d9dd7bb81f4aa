#pragma once
// Reading the program's preferences (data/Preferences.h) from the settings
// store at start-up, and writing them back by groups.
#include <cstdint>

#include "data/Preferences.h"

namespace tv {

class SettingsStore;

// Reads every setting from the store; absent or unreadable values leave the
// defaults. Writes "First93ver" on the first start.
void LoadSettings(Settings& settings, SettingsStore& store);
// Writes one group of settings (0, 1, 3, 4, 5, 6, 7; any other writes nothing).
void SaveSettings(const Settings& settings, SettingsStore& store, int16_t group);

// The same on the program's settings and the platform's store (nothing without one).
void LoadSettings();
void SaveSettings(int16_t group);

}  // namespace tv
