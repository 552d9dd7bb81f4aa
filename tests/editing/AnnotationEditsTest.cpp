/*
 * These tests run the edit commands on annotations: copy, paste, cut, delete, change of symbol,
 * select all and move, each with its undo. A test adds annotations, stands a marquee around some
 * of them and calls the command, which works on what lies inside. It then checks the list, the
 * undo code and caption, and the message boxes shown. Undo depends on the state left by the last
 * edit, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "editing/AnnotationEdits.h"
#include "editing/EditActions.h"
#include "editing/EditUndo.h"
#include "editing/Selection.h"
#include "shell/PlotGestures.h"

namespace tv {
namespace {

using namespace edit_test;

class AnnotationEditsTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    NewPlot();
    // Tests later expect this tab to be still selected, which shows that an annotation edit or its
    // undo did not switch layers.
    Form().selectedTab = 1;
    Edit().gEditLayer = kAnnotationLayer;
  }
  Annotations& List(int32_t plot = 0) { return AnnotationsOf(Record(plot)); }
  // Type 3, colour 7 and size 2 are the starting values that the symbol test expects to get back
  // after undo.
  std::shared_ptr<Annotation> Add(int16_t x, int16_t y, const std::string& key) {
    return List().Add(x, y, 3, 7, 2, std::nullopt, key);
  }
  std::vector<std::string> Keys(int32_t plot = 0) {
    std::vector<std::string> keys;
    for (int32_t i = 1; i <= List(plot).Count(); ++i) keys.push_back(List(plot).KeyAt(i));
    return keys;
  }
  // A marquee standing around the whole net.
  void AroundAll() { StandMarquee(1, -1000, 1000, 2000, -2000); }
};

TEST_F(AnnotationEditsTest, PastedAnnotationsTakeKeysAboveTheLargestNumberedTag) {
  Add(0, 0, "2");
  Add(10, 0, "7");
  Add(20, 0, "x");
  AroundAll();
  EditAnnotationSelection(EditMode::kCopyPoints);
  // The clipboard text holds no coordinates, only a marker, so the annotations to paste have to
  // come from the program's own selection.
  EXPECT_EQ(clipboard.text(), ";Tarvelin, ver 9.5.1\r\n/Annotations 1\r\n");
  EXPECT_EQ(Edit().gUndoCode, kAnnotationUndo + Code(EditMode::kCopyPoints));
  EditAnnotationSelection(EditMode::kPaste);
  // The largest numeric key is 7 and "x" is passed over, so the three copies get 8, 9 and 10.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2", "7", "x", "8", "9", "10"}));
  // Copies follow the order of their originals: "9" comes from "7", which stood at x 10.
  EXPECT_EQ(List().Item("9")->X, 10);
  EXPECT_EQ(List().Item("9")->Tag, "9");
  EXPECT_EQ(Form().mnuEditUndo.caption, "&Undo paste");
  EXPECT_EQ(Record().AnnotationsShown, kTrue16);

  UndoEdits();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2", "7", "x"}));
}

TEST_F(AnnotationEditsTest, ThePasteChecksWhatTheClipboardHolds) {
  Add(0, 0, "1");
  struct Case {
    const char* clipboard;
    std::vector<MsgAnswer> answers;
    std::vector<std::string> messages;
    int count;  // annotations afterwards
  };
  // An empty clipboard is passed over in silence, plain text and a bare tag line each give their
  // own message, and tagged data asks whether to plot it instead.
  const Case cases[] = {
      {"", {}, {}, 1},
      {"35\t120", {}, {"No annotations have been copied yet"}, 1},
      {";Tarvelin, ver 9.5.1", {}, {"The data on the clipboard is not annotation data!"}, 1},
      {";Tarvelin, ver 9.5.1\r\n/T2\r\n35\t120\r\n",
       {MsgAnswer::No},
       {"The data on the clipboard is not annotation data. Plot it in the data layer?"},
       1},
  };
  for (const Case& c : cases) {
    boxes = ScriptedMessageBoxes{};
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    clipboard.setText(c.clipboard);
    // Resetting the code in each round lets the check below show that a refused paste records
    // nothing to undo.
    Edit().gUndoCode = kUndoNothing;
    EditAnnotationSelection(EditMode::kPaste);
    std::vector<std::string> messages;
    for (const auto& b : boxes.shown) messages.push_back(b.text);
    EXPECT_EQ(messages, c.messages) << c.clipboard;
    EXPECT_EQ(List().Count(), c.count) << c.clipboard;
    EXPECT_EQ(Edit().gUndoCode, kUndoNothing) << c.clipboard;
    EXPECT_EQ(Form().selectedTab, 1) << c.clipboard;
  }
}

TEST_F(AnnotationEditsTest, EveryEditButPasteNeedsAnAnnotationInsideTheMarquee) {
  // The point at (500, 500) lies above the marquee's top of 100, so nothing is selected.
  Add(500, 500, "1");
  StandMarquee(1, -100, 100, 200, -200);
  for (EditMode mode : {EditMode::kCut, EditMode::kCopyPoints, EditMode::kDelete,
                        EditMode::kChangeSymbol, EditMode::kSelectAll, EditMode::kUnselect}) {
    boxes = ScriptedMessageBoxes{};
    EditAnnotationSelection(mode);
    ASSERT_EQ(boxes.shown.size(), 1u) << Code(mode);
    EXPECT_EQ(boxes.shown[0].text,
              "No annotations were selected for editing from the chosen annotation layer!");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
  }
  boxes = ScriptedMessageBoxes{};
  // Copying all fields differs from the modes above: with nothing selected it shows no message and
  // leaves the list as it was.
  EditAnnotationSelection(EditMode::kCopyAllFields);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(List().Count(), 1);
}

class AnnotationRemovals : public AnnotationEditsTest,
                           public ::testing::WithParamInterface<EditMode> {};

TEST_P(AnnotationRemovals, UndoOfACutOrDeletionPutsTheVeryAnnotationsBackWhateverTheClipboard) {
  const EditMode mode = GetParam();
  auto a = Add(0, 0, "1");
  auto b = Add(100, 100, "2");
  auto c = Add(-50, 20, "3");
  // The second annotation at y 100 lies above the marquee's top of 50 and so survives the edit.
  StandMarquee(1, -200, 50, 400, -100);  // around 1 and 3
  EditAnnotationSelection(mode);
  EXPECT_EQ(Keys(), std::vector<std::string>{"2"}) << Code(mode);
  EXPECT_EQ(Form().mnuEditUndo.caption, mode == EditMode::kCut ? "&Undo Cut" : "&Undo deletion");
  // Adding an annotation between the edit and its undo shows that undo puts the removed ones back
  // without discarding later work.
  const auto added = Add(300, 300, "4");
  clipboard.setText("something else");
  UndoEdits();
  ASSERT_EQ(List().Count(), 4) << Code(mode);
  // These compare pointers, not values: undo must return the same objects to positions 1 and 3,
  // since other holders may still refer to them.
  EXPECT_EQ(List().Item(1), a);
  EXPECT_EQ(List().Item(2), b);
  EXPECT_EQ(List().Item(3), c);
  EXPECT_EQ(List().Item(4), added);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1", "2", "3", "4"})) << Code(mode);
  EXPECT_EQ(Form().selectedTab, 1);
  EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(CutAndDelete, AnnotationRemovals,
                         ::testing::Values(EditMode::kCut, EditMode::kDelete));

TEST_F(AnnotationEditsTest, SelectAllTakesThePlotsOwnCollection) {
  Add(0, 0, "1");
  AroundAll();
  EditAnnotationSelection(EditMode::kSelectAll);
  // The selection is the plot's own collection and not a copy, so a change made through one is
  // seen through the other.
  EXPECT_EQ(Edit().gSelectedAnnotations, Record().PlotAnnotations);
  EXPECT_EQ(Edit().gMarquee[6], kMarqueeMark);
  EXPECT_EQ(Edit().gUndoCode, kAnnotationUndo + Code(EditMode::kSelectAll));
  // Pasting the plot's own collection into itself adds each once.
  EditAnnotationSelection(EditMode::kCopyPoints);
  // Source and target are now one collection. A paste that walked the list while it grew would
  // keep meeting its own copies, so the count must go from 1 to 2 and stop.
  Edit().gSelectedAnnotations = Record().PlotAnnotations;
  EditAnnotationSelection(EditMode::kPaste);
  EXPECT_EQ(List().Count(), 2);
}

TEST_F(AnnotationEditsTest, AMoveBeyondThePrimitiveComesBackAtTheAntipodeAndLinesFollow) {
  auto point = Add(900, 0, "1");
  auto line = List().Add(100, 100, kPolylineSymbol, 7, 1, std::nullopt, "2");
  line->LineNodes()->Add(200, 150, "");
  AroundAll();
  // The move works on the current selection, so the marquee's contents have to be selected first.
  SelectInMarquee();
  MoveSelectedAnnotations(300, 0);
  // 900 + 300 = 1200 is 200 beyond the rim at 1000, so the point re-enters 200 inside the opposite
  // rim, at -800.
  EXPECT_EQ(point->X, -800);
  EXPECT_EQ(point->Y, 0);
  EXPECT_EQ(line->X, 400);
  EXPECT_EQ(line->LineNodes()->Item(1)->X, 400);
  // The nodes carry their own coordinates, so each must be shifted along with the line's position:
  // 100 becomes 400 and 200 becomes 500.
  EXPECT_EQ(line->LineNodes()->Item(2)->X, 500);
  EXPECT_EQ(line->LineNodes()->Item(2)->Y, 150);
  EXPECT_EQ(Edit().gUndoCode, kAnnotationUndo + kUndoMove);
  UndoEdits();
  EXPECT_EQ(point->X, 900);
  EXPECT_EQ(line->X, 100);
  EXPECT_EQ(line->LineNodes()->Item(2)->X, 200);
}

TEST_F(AnnotationEditsTest, APastedLineHasNodesOfItsOwn) {
  auto line = List().Add(100, 100, kPolylineSymbol, 7, 1, std::nullopt, "1");
  line->LineNodes()->Add(200, 150, "");
  AroundAll();
  EditAnnotationSelection(EditMode::kCopyPoints);
  EditAnnotationSelection(EditMode::kPaste);
  auto copy = List().Item("2");
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->LineNodes()->Count(), 2);
  // Both the list and its nodes must be separate copies; otherwise moving a node of the pasted
  // line would bend the original, as the next lines test.
  EXPECT_NE(copy->LineNodes(), line->LineNodes());
  copy->LineNodes()->Item(2)->X = 0;
  EXPECT_EQ(line->LineNodes()->Item(2)->X, 200);
}

TEST_F(AnnotationEditsTest, AChangeOfSymbolsIsUndone) {
  auto a = Add(0, 0, "1");
  Add(600, 600, "2");
  StandMarquee(1, -100, 100, 200, -200);
  // Row 0 holds the new colour, symbol type and size in that order, and is what the selected
  // annotation receives.
  Table2<int16_t> pair(2, 3);
  pair(0, 0) = 9;
  pair(0, 1) = 12;
  pair(0, 2) = 4;
  chosen = pair;
  EditAnnotationSelection(EditMode::kChangeSymbol);
  ASSERT_EQ(offered.size(), 1u);
  // The table offered for editing starts from the selection, here type 3, while its second row
  // comes from the application settings.
  EXPECT_EQ(offered[0](0, 1), 3);  // the first selected annotation's own
  EXPECT_EQ(offered[0](1, 0), App().settings.SymbolArray(22, 0));
  EXPECT_EQ(a->Colour, 9);
  EXPECT_EQ(a->SymbolType, 12);
  EXPECT_EQ(a->Size, 4);
  // This annotation stands outside the marquee and must keep its type.
  EXPECT_EQ(List().Item("2")->SymbolType, 3);
  EXPECT_EQ(Form().mnuEditUndo.caption, "&Undo Change");
  UndoEdits();
  EXPECT_EQ(a->Colour, 7);
  EXPECT_EQ(a->SymbolType, 3);
  EXPECT_EQ(a->Size, 2);
}

}  // namespace
}  // namespace tv
