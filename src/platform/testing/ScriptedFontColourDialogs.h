#pragma once
// Records every font and colour dialog asked for and answers from a queue; an
// empty queue answers as Cancel.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/FontColourDialogs.h"

namespace tv {

class ScriptedFontColourDialogs : public FontColourDialogs {
 public:
  struct ColourRequest {
    std::string title;
    Rgb start;
  };

  std::optional<FontChoice> ChooseFont(const FontDialogRequest& request) override {
    fontRequests.push_back(request);
    if (fonts.empty()) return std::nullopt;
    std::optional<FontChoice> answer = fonts.front();
    fonts.pop_front();
    return answer;
  }

  std::optional<Rgb> ChooseColour(const std::string& title, Rgb start) override {
    colourRequests.push_back({title, start});
    if (colours.empty()) return std::nullopt;
    std::optional<Rgb> answer = colours.front();
    colours.pop_front();
    return answer;
  }

  // nullopt entries answer as Cancel.
  std::deque<std::optional<FontChoice>> fonts;
  std::deque<std::optional<Rgb>> colours;
  std::vector<FontDialogRequest> fontRequests;
  std::vector<ColourRequest> colourRequests;
};

}  // namespace tv
