#pragma once
// The automation layer of the program's own GIS session: the session answers to
// the programmatic name the link asks for, is started on the first request and
// keeps running after a link closes, so that a later link attaches to it.
#include <memory>
#include <string>

#include "platform/GisAutomation.h"

namespace tv::gis {

class GisSession;
class GisSessionUi;

// Set to anything but "" or "0", no GIS is registered: the link's "not
// registered" message can be seen.
inline constexpr const char* kNoGisVariable = "TARVELIN_NO_GIS";

class GisSessionAutomation : public GisAutomation {
 public:
  explicit GisSessionAutomation(GisSessionUi* ui) : ui_(ui) {}

  std::shared_ptr<GisApplication> GetRunning(const std::string& progId) override;
  std::shared_ptr<GisApplication> Create(const std::string& progId, int32_t& error) override;

  // The session once started; null before.
  const std::shared_ptr<GisSession>& Session() const { return session_; }

 private:
  bool Registered(const std::string& progId) const;

  GisSessionUi* ui_;
  std::shared_ptr<GisSession> session_;
};

}  // namespace tv::gis
