#pragma once
// The questions asked before the data of one reading (a merged or overlaid
// file, a GIS table, pasted text) join a plot that holds points: data of
// another kind than the plot shows, a secondary orientation of the other
// kind, and values the plot has no place for. Every reading of every route
// asks them here, a retried reading as the first.
#include <optional>

#include "data/DataKinds.h"

namespace tv {

struct PlotRecord;
struct Settings;

// How a route names its joining in a question: "paste", "pasted", "pasting".
// overlay: the points join an overlay, drawn as their own kind.
struct JoinWords {
  const char* verb;
  const char* done;
  const char* going;
  bool overlay = false;
};
inline constexpr JoinWords kPasteWords{"paste", "pasted", "pasting"};
inline constexpr JoinWords kMergeWords{"merge", "merged", "merging"};
inline constexpr JoinWords kOverlayWords{"overlay", "overlaid", "overlaying", true};
inline constexpr JoinWords kTableWords{"add", "added", "adding"};

// What the data of one reading are, as their own description says.
struct JoiningData {
  // What the user chose to plot them as, where the route asked.
  std::optional<DataType> plottedAs;
  PrimaryDataType primaryType{};
  SecondaryDataType secondaryType{};
  // The appended values the data hold.
  bool line = false, number = false, text = false;
  // Data that describe themselves (the program's own copies): whether they
  // show their secondary orientation.
  std::optional<bool> showsSecondary;
  // An overlay drawn by the data's secondary orientation, which it keeps.
  bool overlaidBySecondary = false;
};

// Data as the format dialog last described them: their kinds and the
// appended values ticked.
JoiningData DescribedData(const Settings& s);

// Asks what joining the plot would change of the data, before any of their
// points is stored; false when the user declined one question, or was told
// why the data cannot join the plot (nothing is to be stored): data without a
// secondary orientation never join the main points of a plot that shows its
// secondary set. A plot that holds no points takes the data's description
// instead and is asked nothing: the routes do not call this for it.
bool AskJoinQuestions(const PlotRecord& plot, const JoiningData& data, const JoinWords& words);

}  // namespace tv
