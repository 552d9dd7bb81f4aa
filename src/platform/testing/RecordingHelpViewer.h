#pragma once
// A help viewer for tests: records what was asked and answers as told.
#include <string>
#include <vector>

#include "platform/HelpViewer.h"

namespace tv {

class RecordingHelpViewer : public HelpViewer {
 public:
  bool showContents() override {
    shown.push_back("contents");
    return works;
  }
  bool showUsingHelp() override {
    shown.push_back("using help");
    return works;
  }
  void closeAll() override { ++closed; }

  bool works = true;
  std::vector<std::string> shown;
  int closed = 0;
};

}  // namespace tv
