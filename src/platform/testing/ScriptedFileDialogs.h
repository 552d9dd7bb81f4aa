#pragma once
// File dialogs that record every request and answer from a queue; an empty
// queue answers Cancel.
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/FileDialogs.h"

namespace tv {

class ScriptedFileDialogs : public FileDialogs {
 public:
  struct Shown {
    bool save;
    FileDialogRequest request;
  };
  std::optional<FileChoice> Open(const FileDialogRequest& request) override {
    return Answer(false, request);
  }
  std::optional<FileChoice> Save(const FileDialogRequest& request) override {
    return Answer(true, request);
  }
  // Queues the next answer: a path, or nothing for Cancel.
  void Queue(std::optional<FileChoice> answer) { answers.push_back(std::move(answer)); }

  std::vector<Shown> shown;
  std::deque<std::optional<FileChoice>> answers;
  // Called as each dialog shows, before it answers (tests look at the program then).
  std::function<void(const Shown&)> onShow;

 private:
  std::optional<FileChoice> Answer(bool save, const FileDialogRequest& request) {
    shown.push_back({save, request});
    if (onShow) onShow(shown.back());
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace tv
