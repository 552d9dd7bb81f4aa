#pragma once
// A printer for tests: a page of given printable twips on a recording surface
// (one device pixel a twip), set-up answers taken from a queue, and counts of
// what was done. Failures to start or end a document can be asked for.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/Printer.h"
#include "platform/testing/RecordingSurface.h"

namespace tv {

class ScriptedPrinter : public Printer {
 public:
  std::string DeviceName() const override { return name; }
  std::string Port() const override { return port; }
  double PrintableWidth() const override { return width; }
  double PrintableHeight() const override { return height; }

  // The next queued answer (confirmed when none is queued); a confirmation
  // first runs onConfirm, which may change the printer.
  int16_t ShowSetupDialog() override {
    ++setups;
    int16_t answer = kPrinterSetupDone;
    if (!setupAnswers.empty()) {
      answer = setupAnswers.front();
      setupAnswers.pop_front();
    }
    if (answer == kPrinterSetupDone && onConfirm) onConfirm(*this);
    return answer;
  }

  Surface* Page() override {
    if (!open_) {
      if (failStart) return nullptr;
      page = std::make_unique<RecordingSurface>(width, height, 1.0);
      open_ = true;
      ++started;
    }
    return page.get();
  }

  bool EndDoc() override {
    if (!open_) return false;
    open_ = false;
    ++ended;
    return !failEnd;
  }

  void KillDoc() override {
    if (!open_) return;
    open_ = false;
    ++killed;
  }

  std::string PrintedFile() const override { return file; }

  bool DocumentOpen() const { return open_; }

  std::string name = "Scripted Printer";
  std::string port = "LPT1:";
  // A file printed to, for a printer that writes files.
  std::string file;
  // An A4 sheet less margins of about 6 mm, portrait.
  double width = 11568;
  double height = 16488;
  std::deque<int16_t> setupAnswers;
  std::function<void(ScriptedPrinter&)> onConfirm;
  bool failStart = false;
  bool failEnd = false;

  // The page of the last document started (kept after it ended).
  std::unique_ptr<RecordingSurface> page;
  int setups = 0, started = 0, ended = 0, killed = 0;

 private:
  bool open_ = false;
};

}  // namespace tv
