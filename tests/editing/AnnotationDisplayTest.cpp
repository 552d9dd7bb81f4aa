/*
 * These tests check how annotations are shown, hidden, drawn and removed by running the real calls
 * against a recording surface in place of the plot window. The fixture builds one plot, hangs that
 * surface on it, and replaces three application hooks so that menu, toolbar and replot requests
 * land in lists. Each test fills the plot's list, calls one operation and compares the recorded
 * draw calls, their colours and the logged requests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppState.h"
#include "editing/AnnotationDisplay.h"
#include "editing/Annotations.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/NewPlotDefaults.h"
#include "shell/Wiring.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

class AnnotationDisplayTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    InstallCoreHooks(App().hooks);
    App().hooks.setToolbarButtons = [this] { refreshed.push_back("toolbar"); };
    App().hooks.setEditMenus = [this] { refreshed.push_back("edit menus"); };
    App().hooks.replotActivePlot = [this](bool recalc) {
      replots.push_back(recalc);
      shownAtReplot = Record().AnnotationsShown;
    };
    net.Scale(-1100, 1100, 1100, -1100);
    App().plots.PrepareSlots(10);
    App().plots.gCurrentPlot = App().plots.AddSlot();
    SetNewFVariables(1);
    SetPlotPicture(1, &net);
    // Hidden annotations are painted over in this colour, so the tests below compare them with
    // Colour(2).
    App().settings.SymbolArray(17, 0) = 2;  // the background colour index
  }
  PlotRecord& Record() { return App().plots.gPlotData(1); }
  Rgb Colour(int index) const { return static_cast<Rgb>(App().settings.ColourArray[index]); }

  RecordingSurface net;
  std::vector<std::string> refreshed;
  std::vector<bool> replots;
  int16_t shownAtReplot = 99;
};

TEST_F(AnnotationDisplayTest, HidingAPlotWithoutAnnotationsMakesItsEmptyList) {
  Record().AnnotationsShown = kTrue16;
  // A new plot has no list at all, and the hide call has to create one rather than fail on the
  // null pointer.
  ASSERT_FALSE(Record().PlotAnnotations);
  HideAnnotations(true);
  ASSERT_TRUE(Record().PlotAnnotations);
  EXPECT_EQ(Record().PlotAnnotations->Count(), 0);
  EXPECT_EQ(Record().AnnotationsShown, kFalse16);
  EXPECT_EQ(refreshed, (std::vector<std::string>{"toolbar", "edit menus"}));
  EXPECT_TRUE(net.Calls().empty());
  EXPECT_EQ(CountAnnotations(1), 0);
}

TEST_F(AnnotationDisplayTest, ShownInTheirOwnColourHiddenInTheBackgroundColour) {
  Annotations& list = AnnotationsOf(Record());
  // After the position come symbol type, colour index and size, so this is type 7 in colour 19 at
  // size 5.
  list.Add(100, 200, 7, 19, 5, std::nullopt, "1");  // a circle of radius 20
  list.Add(-300, 50, 0, 8, 5, std::nullopt, "2");   // type 0 draws nothing
  list.Add(0, -400, 2, 12, 3, std::nullopt, "4");   // a filled disc
  HideAnnotations(false);
  EXPECT_EQ(Record().AnnotationsShown, kTrue16);
  auto circles = net.CallsOf(DrawKind::Circle);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].x1, 100);
  EXPECT_EQ(circles[0].y1, 200);
  EXPECT_EQ(circles[0].r, 20);
  EXPECT_EQ(circles[0].colour, Colour(19));
  EXPECT_EQ(circles[1].colour, Colour(12));

  // Clearing the record first means the next two circles can only come from the hide call.
  net.Clear();
  HideAnnotations(true);
  EXPECT_EQ(Record().AnnotationsShown, kFalse16);
  circles = net.CallsOf(DrawKind::Circle);
  ASSERT_EQ(circles.size(), 2u);
  for (const DrawCall& c : circles) EXPECT_EQ(c.colour, Colour(2));
  // Hiding paints over the symbols but leaves all three annotations in the list.
  EXPECT_EQ(CountAnnotations(1), 3);
}

TEST_F(AnnotationDisplayTest, ALineAnnotationIsDrawnThroughItsNodes) {
  auto line = AnnotationsOf(Record()).Add(-500, -500, kPolylineSymbol, 19, 3, int16_t{1}, "1");
  // The line already has a first node at its own position, so two more nodes make three and give
  // two segments.
  line->LineNodes()->Add(0, 300, "2");
  line->LineNodes()->Add(400, -100, "3");
  // A style other than the annotation's dash is set beforehand, to prove that drawing puts the
  // surface's style and width back.
  net.SetDrawStyle(kDrawSolid);
  DrawAnnotationSymbol(*line);
  EXPECT_EQ(net.Count(DrawKind::Text), 0u);  // never the number label "9000"
  const auto lines = net.CallsOf(DrawKind::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(net.HasLine(-500, -500, 0, 300));
  EXPECT_TRUE(net.HasLine(0, 300, 400, -100));
  EXPECT_EQ(lines[0].colour, Colour(19));
  EXPECT_EQ(lines[0].drawStyle, kDrawDash);
  EXPECT_EQ(lines[0].drawWidth, 3);
  EXPECT_EQ(net.DrawStyle(), kDrawSolid);
  EXPECT_EQ(net.DrawWidth(), 1);

  net.Clear();
  DrawAnnotationSymbol(*line, true);
  ASSERT_EQ(net.Count(DrawKind::Line), 2u);
  EXPECT_EQ(net.CallsOf(DrawKind::Line)[1].colour, Colour(2));
}

TEST_F(AnnotationDisplayTest, RemovingAllAnnotationsEmptiesTheListWhateverTheKeys) {
  Annotations& list = AnnotationsOf(Record());
  for (const char* key : {"1", "2", "3", "4"}) list.Add(0, 0, 7, 5, 2, std::nullopt, key);
  // Keys are now 1, 3, 4 and 7 at positions 1 to 4, so a removal loop that counted keys upwards
  // would miss some.
  list.Remove("2");
  list.Add(10, 10, 7, 5, 2, std::nullopt, "7");
  Record().AnnotationsShown = kTrue16;
  RemoveAllAnnotations();
  EXPECT_EQ(list.Count(), 0);
  // Exactly one replot is requested, without recalculation, however many annotations were removed.
  EXPECT_EQ(replots, std::vector<bool>{false});
  EXPECT_EQ(Record().AnnotationsShown, kFalse16);
  EXPECT_EQ(refreshed, (std::vector<std::string>{"toolbar", "edit menus"}));
}

TEST_F(AnnotationDisplayTest, WhilePrintingAnnotationsGoOnThePage) {
  RecordingSurface page;
  App().stereonet.gPrinting = true;
  App().stereonet.printerPage = &page;
  auto a = AnnotationsOf(Record()).Add(100, 200, 7, 19, 5, std::nullopt, "1");
  DrawAnnotationSymbol(*a);
  EXPECT_TRUE(net.Calls().empty());
  EXPECT_EQ(page.Count(DrawKind::Circle), 1u);
}

}  // namespace
}  // namespace tv
