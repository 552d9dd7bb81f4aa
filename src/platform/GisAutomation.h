#pragma once
// The automation surface of a GIS application: statements and expressions of
// its command language sent as text, its menu commands by number, and one
// callback object of ours that it calls back. The program reaches a GIS only
// through these interfaces; what it sends is written in the GIS's command
// language, with numbers in the C locale.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tv {

// The object a GIS calls back: the active link window.
class GisCallback {
 public:
  virtual ~GisCallback() = default;
  // A custom tool was used: "MI:" and comma-separated fields (x1, y1, shift,
  // control, x2, y2, tool number), numbers with a period.
  virtual void HandleToolButton(const std::string& info) = 0;
  // The text of the GIS's status bar.
  virtual void SetStatusText(const std::string& text) = 0;
};

// One GIS application.
class GisApplication {
 public:
  virtual ~GisApplication() = default;
  // Runs one statement; false when the GIS refused or failed it.
  virtual bool Do(const std::string& statement) = 0;
  // The value of one expression as text; nothing when it could not be evaluated.
  virtual std::optional<std::string> Eval(const std::string& expression) = 0;
  // Runs a menu command by its number; false when it failed.
  virtual bool RunMenuCommand(int32_t command) = 0;
  // The GIS keeps only a weak reference: a callback object that is gone is
  // never called.
  virtual void SetCallback(std::weak_ptr<GisCallback> callback) = 0;
  // The GIS's code of its last error (0 none); a caller may set it back to 0.
  virtual int32_t LastErrorCode() const = 0;
  virtual void SetLastErrorCode(int32_t code) = 0;
};

// The automation layer: finds a running GIS by its programmatic name, or starts one.
class GisAutomation {
 public:
  virtual ~GisAutomation() = default;
  // The running instance; null when none runs.
  virtual std::shared_ptr<GisApplication> GetRunning(const std::string& progId) = 0;
  // A new instance; null with the automation error number in `error` when none
  // could be made (kGisNotRegistered: no application under that name).
  virtual std::shared_ptr<GisApplication> Create(const std::string& progId, int32_t& error) = 0;
};

// The programmatic name the link asks for.
inline constexpr const char* kGisProgId = "MapInfo.application";
// The automation error of a name under which no application is registered.
inline constexpr int32_t kGisNotRegistered = 432;
// Any other failure to start one.
inline constexpr int32_t kGisCannotStart = 429;

}  // namespace tv
