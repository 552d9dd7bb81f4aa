#pragma once
// A file system that lacks renaming without replacing and links, for the
// moves that must never replace a file.
#include <string>
#include <vector>

#include "platform/AtomicFile.h"

namespace tv {

// Refuses renaming without replacing with `renameRefusal` and linking with
// `linkRefusal` (each an errno, or 0 where it has the step); `steps` records
// which were tried.
struct LackingLayer : FileWriteLayer {
  int renameRefusal = 0, linkRefusal = 0;
  std::vector<std::string> steps;
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    steps.push_back("rename");
    return renameRefusal ? renameRefusal : FileWriteLayer::RenameNoReplace(from, to);
  }
  int Link(const std::string& from, const std::string& to) override {
    steps.push_back("link");
    return linkRefusal ? linkRefusal : FileWriteLayer::Link(from, to);
  }
};

}  // namespace tv
