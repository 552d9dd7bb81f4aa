/*
 * Holds the one set of service pointers that callers of Platform share, and lists those still
 * null.
 */
#include "platform/Services.h"

namespace tv {

Services& Platform() {
  // Built on the first call with null pointers; the reference lets callers install into this same
  // object.
  static Services services;
  return services;
}

std::vector<std::string> MissingServices(const Services& services) {
  // A pointer added to Services needs its own line here to be reported.
  std::vector<std::string> missing;
  if (!services.messages) missing.emplace_back("messages");
  if (!services.settings) missing.emplace_back("settings");
  if (!services.files) missing.emplace_back("files");
  if (!services.clipboard) missing.emplace_back("clipboard");
  if (!services.busy) missing.emplace_back("busy");
  if (!services.dialogs) missing.emplace_back("dialogs");
  if (!services.help) missing.emplace_back("help");
  if (!services.printer) missing.emplace_back("printer");
  if (!services.fontColour) missing.emplace_back("fontColour");
  if (!services.gis) missing.emplace_back("gis");
  return missing;
}

}  // namespace tv
