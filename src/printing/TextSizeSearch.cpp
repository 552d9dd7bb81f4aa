/*
 * Finds, layout by layout, how large a plot's sized texts may be printed. Next() takes the outcome
 * of a layout with the trial that gave it and overwrites that trial for the next one, so the
 * caller has to hand the trial back unchanged. A scan down the steps fills best_, with a second
 * pass if the legend has to go away. Then GrowNext picks one text at a time, and Next halves the
 * gap between good_ and bad_ until its step is settled.
 */
#include "printing/TextSizeSearch.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The texts the search sizes (a count keeps its size), and the order they
// are grown again in.
constexpr std::array<PlotText, 4> kSized = {PlotText::Fabric, PlotText::Legend,
                                            PlotText::Statistics, PlotText::Description};
constexpr std::array<PlotText, 4> kGrowOrder = {PlotText::Statistics, PlotText::Legend,
                                                PlotText::Description, PlotText::Fabric};

// Shares of a size this close are one size.
constexpr double kSame = 1e-9;

std::size_t Index(PlotText t) { return static_cast<std::size_t>(t); }

void Set(PrintState::TextTrial& trial, PlotText t, int step) {
  trial.share[Index(t)] = std::pow(static_cast<double>(kTextSizeStep), step);
}

void SetAll(PrintState::TextTrial& trial, int step) {
  for (const PlotText t : kSized) Set(trial, t, step);
}

}  // namespace

int TextSizeSearch::StepOf(double share) {
  if (share >= 1) return 0;
  // A share of nothing is as many steps as a size has.
  constexpr double kLeast = 1e-9;
  share = std::max(share, kLeast);
  // Rounding up makes a share of 0.85, about 1.54 steps down, count as 2. kEdge keeps a share that
  // lies on a step from slipping to the one after through rounding error.
  constexpr double kEdge = 1e-9;
  return static_cast<int>(
      std::ceil(std::log(share) / std::log(static_cast<double>(kTextSizeStep)) - kEdge));
}

TextSizeSearch::Score TextSizeSearch::ScoreOf(const PrintState::TextOutcome& o) {
  Score score;
  for (std::size_t i = 0; i < kPlotTexts; ++i) {
    if (!o.present[i]) continue;
    if (o.unclear[i]) ++score.unclear;
    if (o.offGround[i]) ++score.offGround;
    if (o.inColumn[i]) ++score.inColumns;
    if (o.cut[i]) ++score.cut;
    score.least = std::min(score.least, o.share[i]);
  }
  return score;
}

bool TextSizeSearch::Better(const Score& a, const Score& b) {
  if (a.unclear != b.unclear) return a.unclear < b.unclear;
  if (a.offGround != b.offGround) return a.offGround < b.offGround;
  if (a.inColumns != b.inColumns) return a.inColumns < b.inColumns;
  if (a.cut != b.cut) return a.cut < b.cut;
  return a.least > b.least + kSame;
}

bool TextSizeSearch::Keeps(const PrintState::TextOutcome& o) const {
  const Score score = ScoreOf(o);
  // A sized text that the best step did not leave so.
  const auto newly = [](const std::array<bool, kPlotTexts>& now,
                        const std::array<bool, kPlotTexts>& before) {
    // Equal counts can hide a swap, one text put right and another spoiled, so each sized text is
    // also checked by itself.
    return std::any_of(kSized.begin(), kSized.end(),
                       [&](PlotText t) { return now[Index(t)] && !before[Index(t)]; });
  };
  const PrintState::TextOutcome& b = best_->outcome;
  return score.unclear <= best_->score.unclear && score.offGround <= best_->score.offGround &&
         score.inColumns <= best_->score.inColumns && score.cut <= best_->score.cut &&
         score.least >= best_->score.least - kSame && !newly(o.unclear, b.unclear) &&
         !newly(o.offGround, b.offGround) && !newly(o.inColumn, b.inColumn) && !newly(o.cut, b.cut);
}

void TextSizeSearch::Next(const PrintState::TextOutcome& o, PrintState::TextTrial& trial) {
  switch (phase_) {
    case Phase::Scan: {
      const Score score = ScoreOf(o);
      // A tie keeps the earlier layout: the larger step within a pass, and the first pass over the
      // second.
      if (!best_ || Better(score, best_->score)) best_ = Tried{score, trial, o};
      // Smaller steps leave no text more room once each stands as large as
      // it is allowed.
      const bool allAtMost =
          score.unclear == 0 && score.offGround == 0 && score.inColumns == 0 && score.cut == 0 &&
          std::all_of(kSized.begin(), kSized.end(),
                      [&o](PlotText t) { return !o.present[Index(t)] || o.atMost[Index(t)]; });
      if (!allAtMost && step_ < lastStep_) {
        SetAll(trial, ++step_);
        return;
      }
      const Score& b = best_->score;
      const bool lacking = b.unclear > 0 || b.offGround > 0 || b.inColumns > 0 || b.cut > 0;
      // legendAway stays set during the second pass, so there is no third. best_ is kept over both
      // passes.
      if (lacking && !trial.legendAway && o.present[Index(PlotText::Legend)]) {
        trial.legendAway = true;
        step_ = 0;
        SetAll(trial, step_);
        return;
      }
      trial = best_->trial;
      phase_ = Phase::Grow;
      GrowNext(best_->outcome, trial);
      return;
    }
    case Phase::Grow: {
      const bool keeps = Keeps(o);
      (keeps ? good_ : bad_) = trying_;
      if (keeps) last_ = o;
      // From good_ = 5, say step 0 fails, 2 keeps and 1 fails: 2 is settled. Step 0 needs its own
      // test above the halving, since (-1 + 0) / 2 is 0 and would not meet bad_ = -1.
      const int between = (bad_ + good_) / 2;
      if ((keeps && trying_ == 0) || between == bad_) {
        // The trial may still hold a step that failed, so the one that kept is written back. last_
        // is likewise the outcome of the last layout that kept.
        Set(trial, kGrowOrder[growing_], good_);
        ++growing_;
        GrowNext(last_, trial);
      } else {
        trying_ = between;
        Set(trial, kGrowOrder[growing_], trying_);
      }
      return;
    }
    case Phase::Done:
      return;
  }
}

void TextSizeSearch::GrowNext(const PrintState::TextOutcome& o, PrintState::TextTrial& trial) {
  last_ = o;
  for (; growing_ < kGrowOrder.size(); ++growing_) {
    const PlotText t = kGrowOrder[growing_];
    const std::size_t i = Index(t);
    const int step = StepOf(trial.share[i]);
    // A text that stood below the size it was allowed is held back by its room and not by its
    // share, so it is passed over.
    if (step == 0 || !o.present[i] || !o.atMost[i] || o.unclear[i]) continue;
    good_ = step;
    bad_ = -1;
    trying_ = 0;
    Set(trial, t, trying_);
    return;
  }
  phase_ = Phase::Done;
}

}  // namespace tv
