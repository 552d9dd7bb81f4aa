#pragma once
// The questions asked before the data of one reading (a merged or overlaid
// file, a GIS table, pasted text) join a plot that holds points: data of
// another kind than the plot shows, a secondary orientation of the other
// kind, and values the plot has no place for. Every reading of every route
// asks them here, a retried reading as the first; and what a reading tells
// afterwards of the points the plot cannot show.
#include <cstdint>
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
// The first file of a new plot.
inline constexpr JoinWords kLoadWords{"load", "loaded", "loading"};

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
// points is stored; false when the user declined one question (nothing is to
// be stored). The question about the kind of the data comes first, worded as
// the paste and the merge have always worded it; kindAsked: it was asked
// already for this reading, before the checks a merge makes of the plot. Data
// without the set a plot shows join it: their points are kept without it,
// and the reading tells how many (ReportPointsNotShown). A plot that holds no
// points takes the data's description instead and is asked nothing: the
// routes do not call this for it.
bool AskJoinQuestions(const PlotRecord& plot, const JoiningData& data, const JoinWords& words,
                      bool kindAsked = false);
// The question about the kind of the data alone; true when there is none.
bool AskKindQuestion(const PlotRecord& plot, const JoiningData& data, const JoinWords& words);

// What one reading made of the points that its plot cannot show.
struct PointsNotShown {
  // Kept with what they hold but without the set the plot (or the overlay)
  // draws: not drawn and not counted.
  int32_t unshown = 0;
  // Not stored: the set that was to become their primary orientation is
  // missing, and a point without one is no point of the plot.
  int32_t notHeld = 0;
};

// Tells the user how many of the `read` points of a reading are kept
// unshown or were not stored, and why; nothing when there are none. lacked:
// the secondary set the points lack (the one shown, or the one that was to
// become their primary orientation); kept: the kind of primary orientation the
// points kept unshown hold.
void ReportPointsNotShown(const PointsNotShown& points, int32_t read, const JoinWords& words,
                          SecondaryDataType lacked, PrimaryDataType kept);

}  // namespace tv
