#pragma once
// The program's start: the one-time initialisation and the file named on the
// command line. The windows and the platform's font lists are the caller's.
#include <optional>
#include <string>
#include <vector>

#include "platform/FontSpec.h"

namespace tv {

// What the platform reports of its fonts and printer at start-up.
struct FontEnvironment {
  std::vector<std::string> screenFonts;
  // The default printer's fonts; nothing when no printer answered.
  std::optional<std::vector<std::string>> printerFonts;
  // The printer's current font, the fallback of a printer font not installed.
  FontSpec printerFont;
};

// Reads the settings, builds the recent-file menu items, checks the fonts,
// notes whether a printer answered and sets the defaults of a new run. The
// regional separator is the caller's to note first (SetDecimalIsComma).
void InitialiseProgram(const FontEnvironment& fonts);

// The command-line text when, taken whole, it names an existing regular file;
// otherwise empty. Surrounding double quotes are removed first.
std::string GetCommandLineFile(const std::string& commandLine);
// Opens the file the command line names as the run's first plot; a command
// line that names no existing file gets the message the Open dialog's choice
// would get, and the intro window stays.
void OpenCommandLineFile(const std::string& commandLine);
// The arguments after the program's name joined by single blanks.
std::string CommandLineText(const std::vector<std::string>& arguments);

}  // namespace tv
