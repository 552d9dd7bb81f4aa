// The symbol choice dialog run headless through the scripted dialog runner.
#include <gtest/gtest.h>

#include <functional>

#include "AppState.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/SymbolSelect.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

// Each test queues a script in `runner.scripts` before the dialog is asked for, and the script
// plays the user while the dialog is up. What counts afterwards is the returned flag, the caller's
// table and `gDialogCancelled`.
class SymbolSelectTest : public ::testing::Test, protected FakePlatform {
 protected:
  // The pair (down colour, shape, size; up colour, shape, size).
  static Table2<int16_t> Pair(int16_t c0, int16_t s0, int16_t z0, int16_t c1, int16_t s1,
                              int16_t z1) {
    // Row 0 is the down symbol and row 1 the up symbol, so Pair(5, 3, 2, 5, 7, 3) has t(0, 1) = 3
    // as the down shape and t(1, 2) = 3 as the up size.
    Table2<int16_t> t(2, 3);
    t(0, 0) = c0, t(0, 1) = s0, t(0, 2) = z0;
    t(1, 0) = c1, t(1, 1) = s1, t(1, 2) = z1;
    return t;
  }
  // Chooses from `symbols` with the user's actions in `script`.
  bool Choose(Table2<int16_t>& symbols, std::function<void(SymbolSelectModel&)> script) {
    // Queued first, because ChooseSymbols returns only when the dialog is over. The script is
    // captured by value, so the queued entry owns its copy. The cast to a reference throws
    // std::bad_cast if some other dialog comes up, instead of driving the wrong model.
    runner.scripts.push_back(
        [script](ModalDialog& d) { script(dynamic_cast<SymbolSelectModel&>(d)); });
    return ChooseSymbols(symbols);
  }
};

TEST_F(SymbolSelectTest, TheUpSymbolIsChosenAndTheDownOneComesBackAsGiven) {
  Table2<int16_t> symbols = Pair(5, 3, 2, 5, 7, 3);
  const bool chosen = Choose(symbols, [](SymbolSelectModel& d) {
    // The dialog opens on row 0, so box 1 has to be clicked before the colour and the shape, or
    // they would change the down symbol. The slider then reads 3, the up symbol's own size, and as
    // it is not moved (5, 7, 3) becomes (8, 2, 3).
    EXPECT_EQ(d.SelectedRow(), 0);
    d.ClickSymbolBox(1);
    EXPECT_EQ(d.SliderValue(), 3);
    d.ClickColour(8);
    d.ClickType(2);
    d.PressButton(SymbolSelectModel::kOkButton);
  });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(symbols, Pair(5, 3, 2, 8, 2, 3));
  EXPECT_FALSE(App().format.gDialogCancelled);
}

TEST_F(SymbolSelectTest, CancelHandsBackNothingAndTheNextShowingStartsFromTheCaller) {
  Table2<int16_t> symbols = Pair(5, 3, 2, 5, 7, 3);
  EXPECT_FALSE(Choose(symbols, [](SymbolSelectModel& d) {
    d.ClickColour(20);
    d.MoveSizeSlider(9);
    d.PressButton(SymbolSelectModel::kCancelButton);
  }));
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_EQ(symbols, Pair(5, 3, 2, 5, 7, 3));

  // No number here occurs in the first table or among the cancelled edits 20 and 9, so anything
  // left over from the first showing would fail the checks in the script.
  Table2<int16_t> other = Pair(19, 10, 4, 22, 11, 6);
  Choose(other, [](SymbolSelectModel& d) {
    EXPECT_EQ(d.EditColour(), 19);
    EXPECT_EQ(d.EditSize(), 4);
    EXPECT_EQ(d.WorkingSymbols()(1, 1), 11);
    d.PressButton(SymbolSelectModel::kOkButton);
  });
  EXPECT_EQ(other, Pair(19, 10, 4, 22, 11, 6));
}

TEST_F(SymbolSelectTest, TheCloseBoxLeavesAsCancel) {
  Table2<int16_t> symbols = Pair(5, 3, 2, 5, 7, 3);
  // The script ends without pressing a button, so the dialog is still up and the runner has to
  // dismiss it. The count of 1 tells this way out from a press of Cancel.
  EXPECT_FALSE(Choose(symbols, [](SymbolSelectModel& d) { d.ClickType(16); }));
  EXPECT_EQ(runner.dismissed, 1);
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_EQ(symbols, Pair(5, 3, 2, 5, 7, 3));
}

TEST_F(SymbolSelectTest, ADoubleClickChoosesAndCloses) {
  struct Case {
    const char* name;
    std::function<void(SymbolSelectModel&)> doubleClick;
    Table2<int16_t> expected;
  } cases[] = {
      {"colour", [](SymbolSelectModel& d) { d.DoubleClickColour(14); }, Pair(14, 3, 2, 5, 7, 3)},
      {"shape", [](SymbolSelectModel& d) { d.DoubleClickType(0); }, Pair(5, 0, 2, 5, 7, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table2<int16_t> symbols = Pair(5, 3, 2, 5, 7, 3);
    EXPECT_TRUE(Choose(symbols, [&c](SymbolSelectModel& d) {
      c.doubleClick(d);
      // Checked inside the script, since a dialog still up at its end would be dismissed as a
      // cancel. Row 0 is the selected one, so only the down symbol changes in both cases.
      EXPECT_FALSE(d.IsShown());
    }));
    EXPECT_EQ(symbols, c.expected);
  }
}

TEST_F(SymbolSelectTest, TheBoxesShowThePlotColoursAndTheSymbolToTheirEdges) {
  // Row 17 gives the box its colours as indexes into ColourArray: column 0 the background, column
  // 1 the fore colour. The down symbol is given colour 12 as well, to make it match the
  // background.
  App().settings.SymbolArray(17, 0) = 12;
  App().settings.SymbolArray(17, 1) = 19;
  Table2<int16_t> symbols = Pair(12, 3, 2, 5, 7, 3);
  Choose(symbols, [](SymbolSelectModel& d) {
    d.ClickType(2);
    d.MoveSizeSlider(20);
    RecordingSurface box;
    d.PaintSymbolBox(box, 0);
    // Guards the [0] below against an empty list. A failed ASSERT leaves only this lambda, so the
    // script would then end before OK is pressed.
    ASSERT_EQ(box.Count(DrawKind::Circle), 1u);
    const DrawCall disc = box.CallsOf(DrawKind::Circle)[0];
    // A radius of 80 makes the disc 160 across, the full height of the box's scale, so the symbol
    // at size 20 reaches the edges without being cut.
    EXPECT_EQ(disc.r, 80);
    // Coloured like the background: there, but not to be seen.
    EXPECT_EQ(disc.colour, static_cast<Rgb>(App().settings.ColourArray[12]));
    EXPECT_EQ(box.Calls().front().colour, static_cast<Rgb>(App().settings.ColourArray[12]));
    EXPECT_EQ(box.ForeColor(), static_cast<Rgb>(App().settings.ColourArray[19]));
    EXPECT_EQ(box.ScaleHeight(), -160);
    d.PressButton(SymbolSelectModel::kOkButton);
  });
  EXPECT_EQ(symbols(0, 2), 20);
}

TEST_F(SymbolSelectTest, ClicksOutsideThePalettesAndSizesAreIgnored) {
  Table2<int16_t> symbols = Pair(5, 3, 2, 5, 7, 3);
  Choose(symbols, [](SymbolSelectModel& d) {
    // Colour 0 is refused although shape 0 is a valid choice. The script ends with OK, not Cancel,
    // so that a value wrongly taken would come back in the table.
    d.ClickColour(0);
    d.ClickColour(25);
    d.ClickType(18);
    d.MoveSizeSlider(21);
    d.ClickSymbolBox(2);
    d.PressButton(SymbolSelectModel::kOkButton);
  });
  EXPECT_EQ(symbols, Pair(5, 3, 2, 5, 7, 3));
}

TEST_F(SymbolSelectTest, TheHookReachesTheDialog) {
  InstallCoreHooks(App().hooks);
  Table2<int16_t> symbols = Pair(5, 3, 2, 5, 7, 3);
  runner.scripts.push_back([](ModalDialog& d) {
    auto& s = dynamic_cast<SymbolSelectModel&>(d);
    s.ClickColour(6);
    s.PressButton(SymbolSelectModel::kOkButton);
  });
  EXPECT_TRUE(ChooseSymbols(symbols));
  EXPECT_EQ(symbols(0, 0), 6);
  // The table must be 2 by 3; one of 3 by 3 is answered with false, and no script is queued for
  // it.
  Table2<int16_t> wrongShape(3, 3);
  EXPECT_FALSE(ChooseSymbols(wrongShape));
}

TEST_F(SymbolSelectTest, TheTypeBoxesShowEveryShapeAndNull) {
  for (int16_t type = 0; type < kSymbolTypeBoxes; ++type) {
    SCOPED_TRACE(type);
    RecordingSurface box;
    PaintSymbolTypeBox(box, type, kWhite);
    EXPECT_EQ(box.ScaleWidth(), 100);
    EXPECT_EQ(box.Calls().front().kind, DrawKind::Cls);
    // The first call is the Cls checked above, so a count over 1 means that something was drawn
    // after the clearing. Text is expected for type 0 alone: there `type != 0` is false, so
    // Texts() must not be empty.
    EXPECT_EQ(box.Calls().size() > 1, true);  // every shape, and "null", draws something
    EXPECT_EQ(box.Texts().empty(), type != 0);
  }
}

}  // namespace
}  // namespace tv
