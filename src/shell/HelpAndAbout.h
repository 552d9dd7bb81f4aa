#pragma once
// The Help menus' commands: the program's help, help on using help, and the
// about box; and closing the help windows when the program ends.
#include <cstdint>

namespace tv {

// The date of this version, as the intro window and the about box show it.
inline constexpr const char* kVersionDate = "April 9th, 2015";

// topic 1: how to use help; any other topic: the program's help. When help
// cannot be shown, a box says so and nothing else happens.
void ShowHelp(int16_t topic);
void ShowAbout();
void CloseAllHelpWindows();

}  // namespace tv
