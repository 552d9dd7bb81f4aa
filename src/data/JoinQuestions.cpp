#include "data/JoinQuestions.h"

#include <string>
#include <vector>

#include "data/PlotRecord.h"
#include "data/PointStore.h"
#include "data/Preferences.h"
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
// shows of them. Points joining a plot that shows its secondary data, which
// they all carry, become its kind there too.
std::optional<bool> ClashingAsPlanes(const PlotRecord& r, const JoiningData& d,
                                     bool secondaryShown) {
  const auto planes = [](DataType t) { return t == DataType::kPlanes; };
  if (d.plottedAs && planes(*d.plottedAs) != planes(r.DataType)) return planes(*d.plottedAs);
  if (!d.plottedAs && PlanesOrLines(d.primaryType) && PlanesOrLines(r.PrimaryDataType)) {
    const bool shownPlanes = secondaryShown ? r.SecondaryDataType == SecondaryDataType::kPlane
                                            : r.PrimaryDataType == PrimaryDataType::kPlanes;
    const bool dataPlanes = secondaryShown ? d.secondaryType == SecondaryDataType::kPlane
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

// Data without a secondary orientation would be drawn in a plot that shows
// its secondary set only by a copy of their own orientation, which read again
// is a measurement nobody made: the user is told why they cannot join it.
void RefuseWithoutShownSet(const PlotRecord& record, const JoinWords& words) {
  const std::string set = std::string("Secondary ") + SecondaryKind(record.SecondaryDataType);
  ShowMessage(
      kVersionTitle,
      "Each point of this plot holds " + set + ", which the " + words.done +
          " data lack.\r\nThe plot shows its " + set +
          ", so these data cannot join it: turn off \"Use Secondary Data as base plot\" first to " +
          words.verb + " them without " + set + ".",
      MsgIcon::Exclamation, MsgButtons::Ok);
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

bool AskJoinQuestions(const PlotRecord& plot, const JoiningData& data, const JoinWords& words) {
  // Points joining the main points of a plot that shows its secondary data
  // are drawn by theirs, made the plot's kind.
  const bool secondaryShown = !words.overlay && plot.UseSecondary != kFalse16 &&
                              plot.SecondaryDataType != SecondaryDataType::kNone;
  if (secondaryShown && data.secondaryType == SecondaryDataType::kNone) {
    RefuseWithoutShownSet(plot, words);
    return false;
  }
  if (!words.overlay) {
    if (data.showsSecondary) {
      if (!AcceptOtherShownKind(plot, data.plottedAs.value_or(plot.DataType), *data.showsSecondary))
        return false;
    } else if (const std::optional<bool> clash = ClashingAsPlanes(plot, data, secondaryShown);
               clash && !AcceptOtherKind(*clash, words)) {
      return false;
    }
  }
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

}  // namespace tv
