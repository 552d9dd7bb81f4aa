#pragma once
// The search for the sizes of the texts printed with one plot on a page of
// plots. The page is laid out again and again on a page that prints nothing;
// after each layout the search is told what became of the plot's texts and
// sets the sizes they are allowed in the next. The plots of a page are
// searched side by side: each text stands on its own plot's ground, so that
// no plot's texts take room from another's.
//
// Each text takes the largest size its room holds, up to the share of its
// font's size it is allowed; what is placed first may leave little room to
// what follows. So first all the plot's texts are allowed a step smaller at
// a time (its legend near its net and, where at every step a text lacks
// clear room, stands on another plot's ground, in a column or with lines
// cut, away from it), and the step is kept at which the fewest texts lack
// clear room, then the fewest stand on another plot's ground, then the
// fewest stand in a column of one or two words a line, then the fewest have
// lines cut that a smaller size holds whole, and the smallest text is
// largest. Then each text in turn, statistics first, is allowed larger
// again, as far as it goes without leaving another text without clear room,
// off its ground, in a column, with lines cut, or smaller than that
// smallest: no text is made smaller than its room and its neighbours' need.
#include <array>
#include <cstddef>
#include <optional>

#include "printing/PrintState.h"

namespace tv {

// One step smaller: this share of the size before.
inline constexpr float kTextSizeStep = 0.9f;

class TextSizeSearch {
 public:
  // The number of steps down to a share of a text's size (0 for the whole).
  static int StepOf(double share);

  // lastStep: the step at which every text stands at its smallest size.
  explicit TextSizeSearch(int lastStep) : lastStep_(lastStep) {}

  bool Done() const { return phase_ == Phase::Done; }

  // Takes what became of the plot's texts under `trial` and sets the trial
  // of the next layout; once done, `trial` is the one found best.
  void Next(const PrintState::TextOutcome& outcome, PrintState::TextTrial& trial);

 private:
  enum class Phase { Scan, Grow, Done };
  // How well a plot's texts stand: how many lack clear room, how many stand
  // on another plot's ground, how many in a column of one or two words a
  // line, how many with lines cut, and the smallest share of its size any of
  // them is printed at.
  struct Score {
    int unclear = 0, offGround = 0, inColumns = 0, cut = 0;
    double least = 1;
  };
  struct Tried {
    Score score;
    PrintState::TextTrial trial;
    PrintState::TextOutcome outcome;
  };
  static Score ScoreOf(const PrintState::TextOutcome& o);
  static bool Better(const Score& a, const Score& b);
  // Whether a layout keeps what the best step gave: no more texts without
  // clear room, off their ground, in a column or with lines cut, none
  // smaller than its smallest.
  bool Keeps(const PrintState::TextOutcome& o) const;
  // The next text to grow, from `growing_` on: one that stood at the largest
  // size it was allowed, less than its whole size, is tried at it.
  void GrowNext(const PrintState::TextOutcome& o, PrintState::TextTrial& trial);

  Phase phase_ = Phase::Scan;
  int lastStep_;
  int step_ = 0;
  std::optional<Tried> best_;
  PrintState::TextOutcome last_;
  std::size_t growing_ = 0;
  // The text being grown: the step last found to keep, the step last found
  // not to (-1 for none), and the step tried.
  int good_ = 0, bad_ = -1, trying_ = 0;
};

}  // namespace tv
