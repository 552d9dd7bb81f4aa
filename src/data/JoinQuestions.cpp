#include "data/JoinQuestions.h"

#include <string>
#include <vector>

#include "data/PlotRecord.h"
#include "data/PointStore.h"
#include "data/Preferences.h"
#include "geometry/Numbers.h"
#include "platform/MessageBoxes.h"

namespace tv {

namespace {

constexpr const char* kCrLf = "\r\n";

bool Asks(const std::string& text, MsgButtons buttons) {
  const MsgAnswer answer = ShowMessage(kVersionTitle, text, MsgIcon::Question, buttons);
  return answer == MsgAnswer::Yes || answer == MsgAnswer::Ok;
}

const char* KindWords(DataType type, bool plural_end) {
  if (type == DataType::kPlanes) return plural_end ? "planes." : "planes ";
  if (type == DataType::kLines) return plural_end ? "lines." : "lines ";
  return plural_end ? "polar lines." : "polar lines ";
}

// The program's own copies say what they show; the paste asks about the kind
// plotted and the set shown, as it always has.
bool AcceptOtherShownKind(const PlotRecord& r, DataType T, bool S) {
  const bool shown = r.UseSecondary != kFalse16;
  const bool setDiffers = shown != S;
  if (!setDiffers && r.DataType == T) return true;
  std::string text = "You are trying to paste ";
  if (setDiffers) text += shown ? "Primary " : "Secondary ";
  text += KindWords(T, false);
  text += "into a plot containing ";
  if (setDiffers) text += shown ? "Secondary " : "Primary ";
  text += KindWords(r.DataType, true);
  text += std::string(kCrLf) + "The pasted data will be transformed into the new format.";
  if (setDiffers && r.SecondaryDataType > SecondaryDataType::kNone)
    text += std::string(kCrLf) + "(This may have unwanted side effects if you try to use the " +
            (shown ? "Primary " : "Secondary ") + "data in this new data set)";
  text += std::string(kCrLf) + "Continue pasting?";
  return Asks(text, MsgButtons::YesNo);
}

// Whether data indicated as planes, or as lines, meet the other kind in the
// plot: nothing when they join as they are. Data the user chose to plot as a
// kind are compared by it, as a merge always has; others by the set the plot
// shows of them. Points joining a plot that shows its secondary data become
// its kind there too by the secondary set they carry, or by their primary
// orientation when they carry none.
std::optional<bool> ClashingAsPlanes(const PlotRecord& r, const JoiningData& d,
                                     bool secondaryShown) {
  const auto planes = [](DataType t) { return t == DataType::kPlanes; };
  if (d.plottedAs && planes(*d.plottedAs) != planes(r.DataType)) return planes(*d.plottedAs);
  if (!d.plottedAs && PlanesOrLines(d.primaryType) && PlanesOrLines(r.PrimaryDataType)) {
    const bool bySecondary = secondaryShown && d.secondaryType != SecondaryDataType::kNone;
    const bool shownPlanes = bySecondary ? r.SecondaryDataType == SecondaryDataType::kPlane
                                         : r.PrimaryDataType == PrimaryDataType::kPlanes;
    const bool dataPlanes = bySecondary ? d.secondaryType == SecondaryDataType::kPlane
                                        : d.primaryType == PrimaryDataType::kPlanes;
    if (dataPlanes != shownPlanes) return dataPlanes;
  }
  if (!JoinsAsRead(r, d.primaryType)) return d.primaryType == PrimaryDataType::kPlanes;
  if (secondaryShown && SecondaryKindsDiffer(r.SecondaryDataType, d.secondaryType))
    return d.secondaryType == SecondaryDataType::kPlane;
  return std::nullopt;
}

// Data of another kind than the plot's are transformed into its kind.
bool AcceptOtherKind(bool asPlanes, const JoinWords& words) {
  const std::string clash =
      std::string("You are trying to ") + words.verb + " data you have indicated are " +
      (asPlanes ? "planes with line" : "lines with plane") + " data in this plot";
  return Asks(clash + kCrLf + "Continue anyway?" + kCrLf +
                  "(This will transform your data into the form already in this plot)",
              MsgButtons::OkCancel);
}

const char* SecondaryKind(SecondaryDataType t) {
  return t == SecondaryDataType::kPlane ? "planes" : "lines";
}

// A secondary orientation of the other kind than the plot's is left out.
bool AcceptWithoutSecondary(const PlotRecord& record, SecondaryDataType incoming,
                            const JoinWords& words) {
  return Asks(std::string("You are trying to ") + words.verb + " Secondary " +
                  SecondaryKind(incoming) + " into a plot containing Secondary " +
                  SecondaryKind(record.SecondaryDataType) + ".\r\nThe " + words.done +
                  " points will be stored without their Secondary data.\r\nContinue " +
                  words.going + "?",
              MsgButtons::YesNo);
}

// Values of a kind the plot does not hold are left out.
bool AcceptWithoutValues(const std::vector<std::string>& values, const JoinWords& words) {
  std::string named;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) named += k + 1 == values.size() ? " and " : ", ";
    named += values[k];
  }
  return Asks(std::string("You are trying to ") + words.verb + " " + named +
                  " into a plot without them.\r\nThe " + words.done +
                  " points will be stored without " + named + ".\r\nContinue " + words.going + "?",
              MsgButtons::YesNo);
}

// Points joining the main points of a plot that shows its secondary data are
// drawn by theirs, made the plot's kind.
bool SecondaryShown(const PlotRecord& plot, const JoinWords& words) {
  return !words.overlay && plot.UseSecondary != kFalse16 &&
         plot.SecondaryDataType != SecondaryDataType::kNone;
}

const char* PrimaryKind(PrimaryDataType t) {
  if (t == PrimaryDataType::kPlanes) return "planes";
  if (t == PrimaryDataType::kLines) return "lines";
  return "directions";
}

}  // namespace

JoiningData DescribedData(const Settings& s) {
  JoiningData data;
  data.primaryType = s.gPrimaryDataType;
  data.secondaryType = s.gSecondaryDataType;
  data.line = s.gFileLineAppended;
  data.number = s.gFileNumericAppended;
  data.text = s.gFileNonNumericAppended;
  return data;
}

bool AskKindQuestion(const PlotRecord& plot, const JoiningData& data, const JoinWords& words) {
  if (words.overlay) return true;
  if (data.showsSecondary)
    return AcceptOtherShownKind(plot, data.plottedAs.value_or(plot.DataType), *data.showsSecondary);
  const std::optional<bool> clash = ClashingAsPlanes(plot, data, SecondaryShown(plot, words));
  return !clash || AcceptOtherKind(*clash, words);
}

bool AskJoinQuestions(const PlotRecord& plot, const JoiningData& data, const JoinWords& words,
                      bool kindAsked) {
  if (!kindAsked && !AskKindQuestion(plot, data, words)) return false;
  const bool secondaryShown = SecondaryShown(plot, words);
  // An overlay drawn by its secondary orientation keeps what it draws.
  const bool secondaryDrawn = words.overlay && data.overlaidBySecondary;
  if (!secondaryShown && !secondaryDrawn &&
      SecondaryKindsDiffer(plot.SecondaryDataType, data.secondaryType) &&
      !AcceptWithoutSecondary(plot, data.secondaryType, words))
    return false;

  std::vector<std::string> left;
  if (!secondaryDrawn && data.secondaryType != SecondaryDataType::kNone &&
      plot.SecondaryDataType == SecondaryDataType::kNone)
    left.push_back(std::string("Secondary ") + SecondaryKind(data.secondaryType));
  if (data.line && plot.LineAppended == kFalse16) left.emplace_back("appended lines");
  if (data.number && plot.NumericAppended == kFalse16) left.emplace_back("appended numbers");
  if (data.text && plot.NonNumericAppended == kFalse16) left.emplace_back("appended texts");
  return left.empty() || AcceptWithoutValues(left, words);
}

void ReportPointsNotShown(const PointsNotShown& points, int32_t read, const JoinWords& words,
                          SecondaryDataType lacked, PrimaryDataType kept) {
  const std::string set = std::string("Secondary ") + SecondaryKind(lacked);
  const std::string of = " of the " + IntText(read) + " ";
  std::string text;
  if (points.unshown > 0) {
    text = IntText(points.unshown) + of + words.done + " points have no " + set +
           " to show and have not been plotted.";
    // An overlay draws the set it was given, whatever the plot shows.
    if (!words.overlay)
      text += std::string(kCrLf) + "Their Primary " + PrimaryKind(kept) +
              " are kept and are plotted when the plot shows its Primary data.";
  }
  if (points.notHeld > 0) {
    if (!text.empty()) text += kCrLf;
    text += IntText(points.notHeld) + of + "points to " + words.verb + " have no " + set +
            ", which this plot takes as its Primary data, and have not been " + words.done + "." +
            kCrLf + "A point cannot be kept without its Primary data.";
  }
  if (!text.empty()) ShowMessage(kVersionTitle, text, MsgIcon::Exclamation, MsgButtons::Ok);
}

}  // namespace tv
