/*
 * Exercises the life of a plot slot: handing it out, closing it, reusing it, and growing the point
 * arrays that belong to it. The tests act through free functions such as FindFreePlotSlot and
 * NewPlotWindow, then read the result back from the plot store in the global App() state. Because
 * that state is shared, the fixture resets it around each test and prepares room for four plots.
 * Slots are numbered from 1, and a closed slot stays in the store with its flag set until it is
 * handed out again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "AppState.h"
#include "data/PlotSlots.h"
#include "platform/Services.h"
#include "platform/testing/RecordingPlotWindows.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "shell/Wiring.h"

namespace tv {
namespace {

class PlotSlots : public ::testing::Test {
 protected:
  // The reset comes first because the hooks, settings and plot store set up afterwards all live in
  // the state it clears. PrepareSlots takes the maximum from the settings, so that value is set
  // before the call.
  void SetUp() override {
    ResetAppState();
    InstallCoreHooks(App().hooks);
    Platform().messages = &boxes;
    App().settings.gMaxPlots = 4;
    App().plots.PrepareSlots(App().settings.gMaxPlots);
  }
  // The platform holds a bare pointer to the fixture's boxes member, so it is cleared before the
  // fixture is destroyed.
  void TearDown() override {
    Platform().messages = nullptr;
    ResetAppState();
  }
  PlotStore& store() { return App().plots; }
  ScriptedMessageBoxes boxes;
};

TEST_F(PlotSlots, TheLowestClosedSlotIsReusedFirst) {
  for (int want = 1; want <= 3; ++want) EXPECT_EQ(FindFreePlotSlot(), want);
  EXPECT_EQ(store().SlotCount(), 3);
  // Slot 3 is closed before slot 2, so getting 2 back shows that the number decides, not the order
  // of closing. SlotCount stays 3 throughout, as it counts closed slots too.
  store().gPlotData(3).SlotClosed = kTrue16;
  store().gPlotData(2).SlotClosed = kTrue16;
  EXPECT_EQ(CountOpenPlots(), 1);
  EXPECT_EQ(FindFreePlotSlot(), 2);
  EXPECT_EQ(store().gPlotData(2).SlotClosed, kFalse16);
  EXPECT_EQ(store().SlotCount(), 3);
  EXPECT_EQ(CountOpenPlots(), 2);
}

TEST_F(PlotSlots, ASlotHandedOutKnowsOfNoBinaryFile) {
  for (int want = 1; want <= 2; ++want) EXPECT_EQ(FindFreePlotSlot(), want);
  store().gPlotSaveState(1) = kTrue16;
  store().gPlotSaveState(2) = kTrue16;
  // MarkSlotClosed clears the save state at once, and only for its own slot. Setting SlotClosed
  // directly, as done for slot 2 below, leaves the save state standing until FindFreePlotSlot
  // clears it.
  MarkSlotClosed(1);
  EXPECT_EQ(store().gPlotData(1).SlotClosed, kTrue16);
  EXPECT_EQ(store().gPlotSaveState(1), kFalse16);
  EXPECT_EQ(store().gPlotSaveState(2), kTrue16);
  // However a slot was closed, it is handed out again clean.
  store().gPlotData(2).SlotClosed = kTrue16;
  EXPECT_EQ(FindFreePlotSlot(), 1);
  EXPECT_EQ(FindFreePlotSlot(), 2);
  EXPECT_EQ(store().gPlotSaveState(2), kFalse16);
  // No closed slot is left by now, so this one is newly added.
  EXPECT_EQ(FindFreePlotSlot(), 3);
  EXPECT_EQ(store().gPlotSaveState(3), kFalse16);
}

// What a plot leaves in its slot beyond the defaults a new plot is given; a
// plot handed that slot again finds none of it.
struct LeftInSlot {
  // Printed when the check fails, to tell which entry of the table was left behind.
  const char* what;
  // Puts a non-default value into the given slot; its partner, gone, returns true once that value
  // is back to its default.
  std::function<void(PlotStore&, int32_t)> leave;
  std::function<bool(PlotStore&, int32_t)> gone;
};
const LeftInSlot kLeftInSlot[] = {
    {"the rotation option", [](PlotStore& s, int32_t p) { s.gPlotData(p).RotationOption = -2; },
     [](PlotStore& s, int32_t p) { return s.gPlotData(p).RotationOption == 0; }},
    {"the secondary data shown",
     [](PlotStore& s, int32_t p) { s.gPlotData(p).UseSecondary = kTrue16; },
     [](PlotStore& s, int32_t p) { return s.gPlotData(p).UseSecondary == kFalse16; }},
    {"an appended line", [](PlotStore& s, int32_t p) { s.gPlotData(p).LineAppended = kTrue16; },
     [](PlotStore& s, int32_t p) { return s.gPlotData(p).LineAppended == kFalse16; }},
    {"grouped data", [](PlotStore& s, int32_t p) { s.gPlotData(p).GroupedData = kTrue16; },
     [](PlotStore& s, int32_t p) { return s.gPlotData(p).GroupedData == kFalse16; }},
    {"full point arrays", [](PlotStore& s, int32_t p) { s.gPlotData(p).PointArraysFull = kTrue16; },
     [](PlotStore& s, int32_t p) { return s.gPlotData(p).PointArraysFull == kFalse16; }},
    {"the heading line", [](PlotStore& s, int32_t p) { s.gPlotData(p).HeaderLine = "dip dir"; },
     [](PlotStore& s, int32_t p) { return s.gPlotData(p).HeaderLine.empty(); }},
    {"an odd last sector", [](PlotStore& s, int32_t p) { s.gPlotData(p).OddSectorSize = 7; },
     [](PlotStore& s, int32_t p) { return s.gPlotData(p).OddSectorSize == 0; }},
    {"the appended-value range",
     [](PlotStore& s, int32_t p) { s.gPlotData(p).AppendedRange(0, 1) = 38; },
     [](PlotStore& s, int32_t p) { return s.gPlotData(p).AppendedRange(0, 1) == 0; }},
    {"gridded values", [](PlotStore& s, int32_t p) { s.gGridValues(3, 4, 1, p) = 2.5; },
     [](PlotStore& s, int32_t p) { return s.gGridValues(3, 4, 1, p) == 0; }},
    {"the gridded value kind", [](PlotStore& s, int32_t p) { s.gGridValueKind(p) = 1; },
     [](PlotStore& s, int32_t p) { return s.gGridValueKind(p) == 0; }},
    {"its points",
     [](PlotStore& s, int32_t p) {
       // The arrays must grow before index 20 can be written. ASSERT_TRUE is allowed here because
       // the lambda returns void; a failure leaves only the lambda, not the test that called it.
       ASSERT_TRUE(s.Points(p).growMain(20) && s.Points(p).growAppNum(20));
       s.gAppNumValue(p, 20) = 4;
     },
     [](PlotStore& s, int32_t p) {
       // Capacity is checked rather than the value at index 20, since arrays that were released no
       // longer reach that index.
       return s.Points(p).capacity() < 20 && s.Points(p).appNumCapacity() < 20;
     }},
};

TEST_F(PlotSlots, ASlotHandedOutAgainHoldsNothingOfItsLastPlot) {
  ASSERT_EQ(FindFreePlotSlot(), 1);
  ASSERT_EQ(FindFreePlotSlot(), 2);
  for (const LeftInSlot& c : kLeftInSlot) c.leave(store(), 1);
  // A SlotPlot is a snapshot of which plot occupies a slot, compared by more than the slot number.
  // Code that keeps one can later tell whether the slot still holds the same plot.
  const SlotPlot first = PlotInSlot(1), second = PlotInSlot(2);
  EXPECT_EQ(first.slot, 1);
  EXPECT_FALSE(first == second);

  MarkSlotClosed(1);
  const SlotPlot closed = PlotInSlot(1);
  EXPECT_FALSE(closed == first);  // a closed plot is held by nobody
  ASSERT_EQ(FindFreePlotSlot(), 1);
  // Reopening gives a third identity: it matches neither the plot that was there nor the closed
  // state between them.
  EXPECT_FALSE(PlotInSlot(1) == closed);
  EXPECT_FALSE(PlotInSlot(1) == first);
  for (const LeftInSlot& c : kLeftInSlot) EXPECT_TRUE(c.gone(store(), 1)) << c.what;
  EXPECT_EQ(store().gPlotData(1).SlotClosed, kFalse16);
  EXPECT_TRUE(PlotInSlot(2) == second);  // the other plot is the same plot

  // A plot read whole into its slot is another plot to whoever knew the empty one.
  const SlotPlot empty = PlotInSlot(1);
  PlotReadIntoSlot(1);
  EXPECT_FALSE(PlotInSlot(1) == empty);
  EXPECT_EQ(PlotInSlot(1).slot, 1);
  // Slot 0 lies below the first slot and 7 beyond the two that exist; both give the default
  // SlotPlot.
  EXPECT_TRUE(PlotInSlot(0) == SlotPlot{});
  EXPECT_TRUE(PlotInSlot(7) == SlotPlot{});
}

TEST_F(PlotSlots, AtTheMaximumNoSlotIsHadAndTheUserIsTold) {
  for (int i = 0; i < 4; ++i) NewPlotWindow();
  EXPECT_EQ(store().gCurrentPlot, 4);
  EXPECT_TRUE(boxes.shown.empty());

  EXPECT_EQ(FindFreePlotSlot(), -1);
  EXPECT_TRUE(store().gTooManyPlots);
  // Moved off 4 so that the refused NewPlotWindow can be seen to leave the current plot alone.
  store().gCurrentPlot = 2;
  NewPlotWindow();
  EXPECT_TRUE(store().gTooManyPlots);
  EXPECT_EQ(store().gCurrentPlot, 2);
  EXPECT_EQ(store().SlotCount(), 4);
  // Two requests were refused, the bare FindFreePlotSlot and NewPlotWindow, yet just one message
  // appeared.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Tarvelin, ver 9.5.1");
  EXPECT_EQ(boxes.shown[0].text,
            "You now have 4 plots open which is the maximum number currently available.\r\n"
            "Go to the Preferences folder (Edit...Preferences... menu) to increase this maximum "
            "(up to 99), or close one of the existing plots.");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);

  // Once a slot is free the next window succeeds, which also clears the gTooManyPlots flag.
  store().gPlotData(3).SlotClosed = kTrue16;
  NewPlotWindow();
  EXPECT_FALSE(store().gTooManyPlots);
  EXPECT_EQ(store().gCurrentPlot, 3);
}

TEST_F(PlotSlots, NewWindowsGetColoursRecentFilesAndSaveAll) {
  RecordingPlotWindowHost host;
  App().plots.mainWindow = &host;
  Settings& s = App().settings;
  // The first element is the number of entries in use, as text. With "2", only the next two reach
  // the window and "/stale" is ignored.
  s.gRecentFiles = {"2", "/a.txt", "/b.tpx", "/stale", "", "", ""};
  // Row 17 holds indexes into ColourArray: column 0 picks the background, here entry 12, and
  // column 1 the foreground, entry 19.
  s.SymbolArray(17, 0) = 12;
  s.SymbolArray(17, 1) = 19;

  NewPlotWindow();
  ASSERT_EQ(host.made.size(), 1u);
  RecordingPlotWindow& first = *host.made[0];
  EXPECT_EQ(host.toolbarShown, 1);
  EXPECT_EQ(first.tag, 1);
  EXPECT_EQ(first.background, s.ColourArray[12]);
  EXPECT_EQ(first.foreground, s.ColourArray[19]);
  EXPECT_FALSE(first.saveAll);
  EXPECT_EQ(first.recent, (std::vector<std::string>{"/a.txt", "/b.tpx"}));
  EXPECT_EQ(first.calls, (std::vector<std::string>{"arrange", "drawFrame"}));
  EXPECT_EQ(store().gPlotForms(1), &first);
  // Loading gave the record its defaults.
  EXPECT_EQ(store().gPlotData(1).SymbolMode, SymbolMode::kPoints);

  NewPlotWindow();
  ASSERT_EQ(host.made.size(), 2u);
  EXPECT_EQ(host.toolbarShown, 1);
  EXPECT_TRUE(first.saveAll);
  EXPECT_TRUE(host.made[1]->saveAll);

  first.saveAll = false;
  NewPlotWindow();
  EXPECT_TRUE(host.made[2]->saveAll);
  EXPECT_FALSE(first.saveAll);  // only the new window from the third plot on

  // A closed slot keeps its window object and loads it again.
  store().gPlotData(2).SlotClosed = kTrue16;
  // Marks the window as unloaded so that showing it again runs its load a second time, which
  // brings loads to 2.
  host.made[1]->loaded = false;
  NewPlotWindow();
  EXPECT_EQ(host.made.size(), 3u);
  EXPECT_EQ(host.made[1]->loads, 2);
  EXPECT_EQ(store().gCurrentPlot, 2);
}

TEST_F(PlotSlots, RemovingTheLastOverlay) {
  NewPlotWindow();
  PlotRecord& r = store().gPlotData(1);
  r.NumRows = 30;
  // Overlays(0, 0) is the number of overlays, and Overlays(n, 0) the rows in overlay n. The total
  // is therefore 30 + 5 + 7 = 42, and the grid has one row more, 43.
  r.Overlays(0, 0) = 2;
  r.Overlays(1, 0) = 5;
  r.Overlays(2, 0) = 7;
  r.Overlays(2, 1) = 3;
  r.NumAllRows = 42;
  store().grdData(1).SetRows(43);

  RemoveLastOverlay(1);
  // The last overlay's 7 rows go: 42 - 7 = 35, and the grid follows with 36.
  EXPECT_EQ(r.NumAllRows, 35);
  EXPECT_EQ(store().grdData(1).Rows(), 36);
  EXPECT_EQ(r.Overlays(0, 0), 1);
  EXPECT_EQ(r.Overlays(2, 0), 0);
  EXPECT_EQ(r.Overlays(2, 1), 3);  // overwritten by the next overlay, not here

  RemoveLastOverlay(1);
  RemoveLastOverlay(1);  // none left: nothing happens
  EXPECT_EQ(r.NumAllRows, 30);
  EXPECT_EQ(r.Overlays(0, 0), 0);
  EXPECT_EQ(store().grdData(1).Rows(), 31);
  RemoveLastOverlay(99);  // no such plot
}

TEST_F(PlotSlots, PointArraysGrowPerPlot) {
  NewPlotWindow();
  NewPlotWindow();
  // EnsurePointArrays takes no plot number and works on the current plot, which would otherwise be
  // 2, the last one opened.
  store().gCurrentPlot = 1;
  int16_t flag = 0;
  EnsurePointArrays(flag, 100);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(store().Points(1).capacity(), 100);
  EXPECT_EQ(store().Points(2).capacity(), 0);  // other plots do not grow

  store().gDataDip(1, 100) = 45;
  store().Points(1).growSecondary(80);
  flag = kTrue16;  // the secondary pair as well
  // A request of 0 means one more than the present capacity, so 100 becomes 101. The secondary
  // arrays go from 80 straight to the same 101, and flag comes back 0 to report success.
  EnsurePointArrays(flag, 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(store().Points(1).capacity(), 101);
  EXPECT_EQ(store().Points(1).secCapacity(), 101);
  EXPECT_EQ(store().gDataDip(1, 100), 45);
  EXPECT_EQ(store().gPointGridRow(1, 101), 0);
  // Capacity is the highest valid index, so 101 can be read just above and 102 is refused.
  EXPECT_THROW(store().gDataDip(1, 102), std::out_of_range);
  EXPECT_THROW(store().gDataDip(5, 0), std::out_of_range);  // beyond the maximum of plots

  flag = 0;
  EnsurePointArrays(flag, 50);  // a smaller capacity changes nothing
  EXPECT_EQ(store().Points(1).capacity(), 101);

  EXPECT_EQ(store().Points(1).appNumCapacity(), 0);
  // The appended-number array is brought up to the main capacity of 101, while the line and text
  // arrays stay empty. Slot 7 does not exist, and that call does nothing.
  EnsureAuxPointArrays(1);
  EnsureAuxPointArrays(7);
  EXPECT_EQ(store().Points(1).appNumCapacity(), 101);
  EXPECT_EQ(store().Points(1).appLineCapacity(), 0);
  EXPECT_EQ(store().Points(1).appTextCapacity(), 0);
}

TEST_F(PlotSlots, AFailedGrowthMarksThePlotFullAndKeepsItsPoints) {
  NewPlotWindow();
  int16_t flag = 0;
  EnsurePointArrays(flag, 10);
  store().gDataDip(1, 10) = 33;
  flag = kTrue16;
  // One past the limit makes growth fail. As flag goes in as kTrue16 and a failure also returns
  // kTrue16, the full mark and the unchanged capacity of 10 are what show the failure.
  EnsurePointArrays(flag, kMaxPointCapacity + 1);
  EXPECT_EQ(flag, kTrue16);
  EXPECT_EQ(store().gPlotData(1).PointArraysFull, kTrue16);
  EXPECT_EQ(store().Points(1).capacity(), 10);
  EXPECT_EQ(store().gDataDip(1, 10), 33);

  ResetAppState();  // no point arrays made yet: nothing can grow
  App().plots.AddSlot();
  App().plots.gCurrentPlot = 1;
  flag = 0;
  EnsurePointArrays(flag, 0);
  EXPECT_EQ(flag, kTrue16);
  EXPECT_EQ(App().plots.gPlotData(1).PointArraysFull, kTrue16);
}

}  // namespace
}  // namespace tv
