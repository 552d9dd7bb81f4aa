#pragma once
// The platform services core code calls. The program installs the Qt ones at
// start-up; tests install doubles. A service not installed is a null pointer.
#include <string>
#include <vector>

namespace tv {

class MessageBoxes;
class SettingsStore;
class FileDialogs;
class Clipboard;
class BusyPointer;
class DialogRunner;
class HelpViewer;
class Printer;
class FontColourDialogs;
class GisAutomation;

struct Services {
  MessageBoxes* messages = nullptr;
  SettingsStore* settings = nullptr;
  FileDialogs* files = nullptr;
  Clipboard* clipboard = nullptr;
  BusyPointer* busy = nullptr;
  DialogRunner* dialogs = nullptr;
  HelpViewer* help = nullptr;
  Printer* printer = nullptr;
  FontColourDialogs* fontColour = nullptr;
  // The automation layer through which a GIS application is found or started.
  GisAutomation* gis = nullptr;
};

Services& Platform();

// The names of the services not installed.
std::vector<std::string> MissingServices(const Services& services);

}  // namespace tv
