/*
 * Hands out one shared GIS session: Create makes it on the first request and returns the same
 * object afterwards, while GetRunning only returns what exists, so null before that.
 */
#include "platform/gis/GisSessionAutomation.h"

#include <cstdlib>

#include "geometry/TextFields.h"
#include "platform/gis/GisSession.h"

namespace tv::gis {

bool GisSessionAutomation::Registered(const std::string& progId) const {
  // Read on each call, so setting it also withholds a session already started.
  const char* off = std::getenv(kNoGisVariable);
  if (off && *off && std::string(off) != "0") return false;
  return EqualIgnoringCase(progId, kGisProgId);
}

std::shared_ptr<GisApplication> GisSessionAutomation::GetRunning(const std::string& progId) {
  if (!Registered(progId)) return nullptr;
  return session_;
}

std::shared_ptr<GisApplication> GisSessionAutomation::Create(const std::string& progId,
                                                             int32_t& error) {
  if (!Registered(progId)) {
    error = kGisNotRegistered;
    return nullptr;
  }
  if (!session_) session_ = std::make_shared<GisSession>(ui_);
  return session_;
}

}  // namespace tv::gis
