// The preferences dialog run headless: its pickers and the rows they edit, its
// controls, OK writing the settings back, Cancel and the close box.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "geometry/Numbers.h"
#include "platform/IniSettingsStore.h"
#include "platform/testing/RecordingSurface.h"
#include "shell/DirectoryDialog.h"
#include "shell/PreferencesDialog.h"
#include "shell/Settings.h"
#include "stereonet/DrawTarget.h"

namespace tv {
namespace {

// What the dialog asks of its window.
class FakePreferencesWindow : public PreferencesView {
 public:
  // Gets the model while a dialog is attached and null once it has closed, which the Cancel test
  // checks.
  void Attach(PreferencesModel* m) override { model = m; }
  void Refresh() override { ++refreshes; }
  void ExecWindow() override {}
  void OpenWindow() override {}
  void HideWindow() override {}
  void ShowHelpWindow() override { ++helpShown; }
  // An empty value stands for no plot window; a case fills in sizes before it opens the dialog.
  std::optional<PlotWindowSizes> CurrentPlotWindowSizes() const override { return sizes; }

  PreferencesModel* model = nullptr;
  int refreshes = 0;
  int helpShown = 0;
  std::optional<PlotWindowSizes> sizes;
};

// Runs a PreferencesModel against the fake window. The model edits working copies, read through
// WorkSymbols, WorkColours and the like, and OK writes them to the settings and the current plot.
// So a test puts its starting values into S() first, then calls Open, acts on the dialog, and
// looks at S() after OK. In SymbolArray column 0 is the colour, column 1 the type or pattern and
// column 2 the size; gGirdleStyles holds colour, style and width in rows 0 to 2, one column for
// each girdle.
class PreferencesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    plot = NewPlot();
  }

  // A dialog shown on `page`, as ShowPreferences opens it, left open.
  PreferencesModel& Open(int page = kSymbolsPage) {
    // The model takes its starting page from this setting, so it is set before the dialog opens.
    App().shell.gPreferencesTab = static_cast<int16_t>(page);
    // Replaces the dialog of an earlier call, so a reference returned by that call must not be
    // used any more.
    dialog = std::make_unique<PreferencesModel>(&window);
    dialog->Open();
    return *dialog;
  }

  Settings& S() { return App().settings; }

  // A fresh program with one plot and an empty store.
  void Restart() {
    Start();
    // Store and window are assigned and not made anew, so pointers to them stay good while their
    // contents start afresh.
    store = MemorySettingsStore{};
    window = FakePreferencesWindow{};
    plot = NewPlot();
  }

  FakePreferencesWindow window;
  std::unique_ptr<PreferencesModel> dialog;
  int32_t plot = 0;
  // These two are fields because the act and check steps of a case are separate functions and have
  // only the fixture in common.
  Settings kept;       // settings as a case found them
  std::string chosen;  // a directory a case chose
};

// ---------------------------------------------------------------- pickers

TEST_F(PreferencesTest, SymbolSlotsEditTheirOwnRows) {
  // The cases sit at the edges of the mapping. Slots 0 to 8 and 21 to 23 edit the row of the same
  // number, while those from 9 to 20 lie 30 rows further on, as slot 9 does with 9 + 30 = 39.
  struct Case {
    int slot;
    int row;
  } cases[] = {{0, 0}, {8, 8}, {9, 39}, {14, 44}, {20, 50}, {21, 21}, {23, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    PreferencesModel& m = Open();
    const Table2<int16_t> before = m.WorkSymbols();
    m.ClickSymbolSlot(c.slot);
    EXPECT_EQ(m.SelSymbolRow(), c.row);
    EXPECT_EQ(m.Frame(0).item, c.slot);
    m.ClickSymbolType(13);
    // Goes through all the rows, so a type written to the slot's own number instead of its mapped
    // row would show up.
    for (int row = 0; row < kSymbolSlots; ++row)
      EXPECT_EQ(m.WorkSymbols()(row, 1), row == c.row ? 13 : before(row, 1)) << row;
    EXPECT_TRUE(App().shell.gPrefsChanged);
  }
}

TEST_F(PreferencesTest, TheSizeSliderGivesSizesFromOneToNineteen) {
  PreferencesModel& m = Open();
  m.ClickSymbolSlot(2);
  // The slider runs backwards: size is 20 less the position. Position 20 would give size 0, so it
  // is held at 19, which gives 1; position 15 gives 5.
  m.MoveSymbolSize(20);
  EXPECT_EQ(m.SymbolSizeSlider(), 19);
  EXPECT_EQ(m.WorkSymbols()(2, 2), 1);
  m.MoveSymbolSize(1);
  EXPECT_EQ(m.WorkSymbols()(2, 2), 19);
  m.MoveSymbolSize(15);
  EXPECT_EQ(m.WorkSymbols()(2, 2), 5);
}

TEST_F(PreferencesTest, ClickingASlotOnlyShowsItsSize) {
  S().SymbolArray(3, 2) = 7;
  S().SymbolArray(4, 2) = 12;
  PreferencesModel& m = Open();
  // Showing a slot moves the slider to 20 - 7 = 13, and this move must not count as an edit. If it
  // did, just looking at a slot would mark the preferences as changed.
  m.ClickSymbolSlot(3);
  EXPECT_EQ(m.SymbolSizeSlider(), 13);
  m.ClickSymbolSlot(4);
  EXPECT_EQ(m.SymbolSizeSlider(), 8);
  EXPECT_EQ(m.SelSize(), 12);
  EXPECT_EQ(m.WorkSymbols(), S().SymbolArray);
  EXPECT_FALSE(App().shell.gPrefsChanged);
  // A size the slider has no position for is shown at its end and kept.
  S().SymbolArray(5, 2) = 40;
  PreferencesModel& again = Open();
  again.ClickSymbolSlot(5);
  EXPECT_EQ(again.SymbolSizeSlider(), 1);
  EXPECT_EQ(again.WorkSymbols()(5, 2), 40);
}

TEST_F(PreferencesTest, LineItemsEditTheGirdleStylesOrTheContourRows) {
  PreferencesModel& m = Open(kLinesPage);
  // Contour item 10 ("level 1") is row 9.
  m.ClickLineItem(10);
  m.ClickColour(8);
  m.ClickLineStyle(3);
  EXPECT_EQ(m.WorkSymbols()(9, 0), 8);
  EXPECT_EQ(m.WorkSymbols()(9, 1), 3);
  // The neighbouring row is checked because item and row numbers differ by one here.
  EXPECT_EQ(m.WorkSymbols()(10, 0), S().SymbolArray(10, 0));
  // Contour lines have no width to edit.
  m.MoveLineWidth(2);
  EXPECT_EQ(m.Sample(10).width, 1);
  // After a page change the palette marks the item's colour.
  m.ClickTab(kSymbolsPage);
  m.ClickTab(kLinesPage);
  EXPECT_EQ(m.SelColour(), 8);
  EXPECT_EQ(m.Frame(5).item, 8);

  m.ClickLineItem(4);
  // Girdle items are marked by frame 1; frame 2 has to disappear, or two line items would look
  // selected at once.
  EXPECT_EQ(m.Frame(1).item, 4);
  EXPECT_TRUE(m.Frame(1).visible);
  EXPECT_FALSE(m.Frame(2).visible);
  m.ClickColour(19);
  m.ClickLineStyle(1);
  m.MoveLineWidth(8);
  EXPECT_EQ(m.WorkGirdleColour(4), 19);
  // The sample reports a style one above the stored one: choice 1 is kept as 1 and drawn as 2.
  // Slider position 8 stands for width 3.
  EXPECT_EQ(m.Sample(4).style, 2);
  EXPECT_EQ(m.Sample(4).width, 3);
  EXPECT_FALSE(App().shell.gPrefsChanged);  // line styles never need a replot
  m.PressButton(kPrefOkButton);
  EXPECT_EQ(S().gGirdleStyles(0, 4), 19);
  EXPECT_EQ(S().gGirdleStyles(1, 4), 1);
  EXPECT_EQ(S().gGirdleStyles(2, 4), 3);
  // OK also copies the styles to the current plot. Rows 4 to 6 of its Girdles take rows 0 to 2 of
  // gGirdleStyles, so the width in row 2 lands in row 6.
  EXPECT_EQ(Record(plot).Girdles(4, 4), Tagged(int16_t{19}));
  EXPECT_EQ(Record(plot).Girdles(6, 4), Tagged(int16_t{3}));
  EXPECT_EQ(S().SymbolArray(9, 0), 8);
}

TEST_F(PreferencesTest, FillAndColourItemsEditTheirRows) {
  PreferencesModel& m = Open(kPlotStylePage);
  m.ClickPlotBox(2);  // "axes/circle"
  m.ClickColour(7);
  // This item owns column 1 of row 17. Column 0 of that row has to keep its value.
  EXPECT_EQ(m.WorkSymbols()(17, 1), 7);
  EXPECT_EQ(m.WorkSymbols()(17, 0), S().SymbolArray(17, 0));

  // Still on colour item 2, the Roses page's palette only moves its marker.
  m.ClickTab(kRosesPage);
  const Table2<int16_t> before = m.WorkSymbols();
  // The selected item belongs to the page just left, so the colour must not reach its row although
  // the palette is in view and marks the click.
  m.ClickColour(12);
  EXPECT_EQ(m.SelColour(), 12);
  EXPECT_EQ(m.Frame(5).item, 12);
  EXPECT_EQ(m.WorkSymbols(), before);
  // A colour item has no pattern, so this click changes nothing either.
  m.ClickPattern(3);
  EXPECT_EQ(m.WorkSymbols(), before);

  // From here on an item edits the row 21 above it: 5 + 21 = 26 and 16 + 21 = 37. For item 5 the
  // stored pattern is one above the box clicked, so box 3 gives 4.
  m.ClickPlotBox(5);  // a classified rose segment: row 26
  m.ClickColour(12);
  m.ClickPattern(3);
  EXPECT_EQ(m.WorkSymbols()(26, 0), 12);
  EXPECT_EQ(m.WorkSymbols()(26, 1), 4);
  // This row has pattern boxes of its own, marked by frame 10 in place of frame 9. Box 7 stores 1
  // here, not the 8 that the rule for item 5 would give.
  m.ClickPlotBox(16);  // mean wind speed: row 37
  EXPECT_TRUE(m.Frame(10).visible);
  EXPECT_FALSE(m.Frame(9).visible);
  m.ClickPattern(7);
  EXPECT_EQ(m.WorkSymbols()(37, 1), 1);
  m.ClickPlotBox(0);
  m.ClickColour(3);
  EXPECT_EQ(m.WorkSymbols()(16, 0), 3);
}

TEST_F(PreferencesTest, StylePickersMarkTheirChoice) {
  PreferencesModel& m = Open(kPlotStylePage);
  m.ClickAxes(2);
  m.ClickRoseAxes(3);
  EXPECT_EQ(m.Frame(4).item, 2);
  EXPECT_EQ(m.Frame(7).item, 3);
  EXPECT_TRUE(App().shell.gPrefsChanged);
  // Both boxes are flipped from their settings, so the expectations below also pin the defaults:
  // outer circle on, compass points off.
  m.ClickCheck(PrefCheck::RoseOuterCircle, !S().RoseOuterCircle);
  m.ClickCheck(PrefCheck::ShowCompass, !S().ShowCompassPoints);
  m.PressButton(kPrefOkButton);
  EXPECT_EQ(S().PlotAxesStyle, 2);
  EXPECT_EQ(S().RoseAxesStyle, 3);
  EXPECT_FALSE(S().RoseOuterCircle);
  EXPECT_TRUE(S().ShowCompassPoints);
}

TEST_F(PreferencesTest, PickersOfAnotherPageTakeNoClicks) {
  // None of these pickers is on the Fonts page, so the clicks must leave both the selections and
  // the working copies as they were.
  PreferencesModel& m = Open(kFontsPage);
  m.ClickSymbolSlot(3);
  m.ClickColour(4);
  m.ClickLineItem(2);
  m.ClickAxes(3);
  EXPECT_EQ(m.SelSymbolRow(), 0);
  EXPECT_EQ(m.SelLineItem(), 0);
  EXPECT_EQ(m.WorkAxesStyle(), S().PlotAxesStyle);
  EXPECT_EQ(m.WorkSymbols(), S().SymbolArray);
}

// ---------------------------------------------------------------- the dialog's own cases

TEST_F(PreferencesTest, TheDialogsControlsBehaveAsTheyShould) {
  // The steps run in the order before, act, check. What before sets must be in place when the
  // dialog opens, since the dialog copies the settings then.
  struct Case {
    const char* name;
    std::function<void()> before;  // settings before opening
    int page;
    std::function<void(PreferencesModel&)> act;    // what the user does
    std::function<void(PreferencesModel&)> check;  // the dialog still open, or after OK
  };
  const Case cases[] = {
      {"the Roses page shows the palette, Fonts hides it", [] {}, kRosesPage,
       [](PreferencesModel& m) {
         EXPECT_EQ(m.Page(), kRosesPage);
         EXPECT_TRUE(m.PaletteVisible());
         m.ClickTab(kFontsPage);
       },
       [](PreferencesModel& m) {
         EXPECT_FALSE(m.PaletteVisible());
         EXPECT_EQ(App().shell.gPreferencesTab, kFontsPage);
       }},
      {"the count of plots is kept within 1..99 as it is typed", [] {}, kGeneralPage,
       [](PreferencesModel& m) {
         // The text is corrected while it is typed and not first at OK: 150 falls back to 99, and
         // an empty box becomes 01.
         m.TypeText(PrefText::NumPlots, "150");
         EXPECT_EQ(m.Text(PrefText::NumPlots).text, "99");
         m.TypeText(PrefText::NumPlots, "");
       },
       [](PreferencesModel& m) { EXPECT_EQ(m.Text(PrefText::NumPlots).text, "01"); }},
      {"a count of plots refused keeps the count and applies the rest", [] {}, kGeneralPage,
       [this](PreferencesModel& m) {
         // The answer is queued before OK is pressed because the question comes up inside that
         // press. With nothing queued the answer is Yes.
         boxes.answers.push_back(MsgAnswer::No);
         m.TypeText(PrefText::NumPlots, "20");
         m.ClickPitchName(1);
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         // The refusal holds back the count alone: it stays at 10 and is not stored, while the
         // pitch name from the same press of OK is taken.
         EXPECT_EQ(S().gMaxPlots, 10);
         EXPECT_EQ(store.read("StartUp", "gMaxPlots", "none"), "none");
         EXPECT_EQ(S().PitchName, "rake");
         ASSERT_EQ(boxes.shown.size(), 1u);
         EXPECT_EQ(boxes.shown[0].text,
                   "Do you want to save the changes to the maximum number of plots?\r\n"
                   "You will have to exit Tarvelin and restart for the changes in the maximum "
                   "number of plots to have affect.");
         EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
         EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
       }},
      {"a count of plots with Save settings is stored after a notice", [] {}, kGeneralPage,
       [](PreferencesModel& m) {
         m.TypeText(PrefText::NumPlots, "25");
         // With this box ticked the user has already agreed to saving, so OK gives a notice with a
         // single button instead of asking Yes or No.
         m.ClickCheck(PrefCheck::SaveSettings, true);
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(S().gMaxPlots, 25);
         EXPECT_EQ(store.read("StartUp", "gMaxPlots", "none"), "25");
         ASSERT_EQ(boxes.shown.size(), 1u);
         EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
         EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
       }},
      {"the last-directory box writes the folder at once, whatever Cancel does",
       [this] { S().FilesDirectory = "/data"; }, kGeneralPage,
       [](PreferencesModel& m) {
         // Ticking empties the folder in the settings straight away, so the Cancel that follows
         // does not bring it back.
         m.ClickCheck(PrefCheck::UseLastDirectory, true);
         EXPECT_FALSE(m.DirectoryButtonEnabled());
         m.PressButton(kPrefCancelButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(S().FilesDirectory, "");
         EXPECT_TRUE(App().format.gDialogCancelled);
       }},
      {"two toggles of the last-directory box store nothing",
       [this] { S().FilesDirectory = "/data"; }, kGeneralPage,
       [](PreferencesModel& m) {
         // The second toggle undoes the first, so the old folder has to be remembered while the
         // dialog is open, and OK finds nothing to store.
         m.ClickCheck(PrefCheck::UseLastDirectory, true);
         m.ClickCheck(PrefCheck::UseLastDirectory, false);
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_TRUE(store.writes.empty());
         EXPECT_EQ(S().FilesDirectory, "/data");
       }},
      {"three toggles of the last-directory box store the folder alone",
       [this] { S().FilesDirectory = "/data"; }, kGeneralPage,
       [](PreferencesModel& m) {
         // An odd number of toggles leaves the box ticked. OK then stores the emptied folder
         // though Save settings was not ticked, and no other key goes with it.
         for (bool v : {true, false, true}) m.ClickCheck(PrefCheck::UseLastDirectory, v);
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(store.writtenKeys(), std::vector<std::string>{"FilesDirectory"});
         EXPECT_EQ(store.read("StartUp", "FilesDirectory", "x"), "");
       }},
      {"Default size gives 50 and 0.75",
       [this] {
         S().gPlotWinLast = true;
         S().PlotWinWidth = 80;
         S().PlotWinAspect = 0.3f;
       },
       kPlotStylePage,
       [](PreferencesModel& m) {
         // The button also unticks the last-resize box. Otherwise the width box would stay
         // disabled and OK would take the window's sizes over the new defaults.
         m.PressButton(kPrefDefaultSizeButton);
         EXPECT_FALSE(m.Check(PrefCheck::PlotLast).value);
         EXPECT_TRUE(m.Text(PrefText::PlotWidth).enabled);
         EXPECT_EQ(m.Text(PrefText::PlotWidth).text, "50");
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(S().PlotWinWidth, 50);
         EXPECT_FLOAT_EQ(S().PlotWinAspect, 0.75f);
         EXPECT_FALSE(S().gPlotWinLast);
       }},
      {"with the last resize the window's own proportions are taken",
       [this] {
         S().gPlotWinLast = true;
         // Width, height and the width available: 300 of 1200 is 25 percent, and the aspect is 240
         // / 300 = 0.8.
         window.sizes = PlotWindowSizes{300, 240, 1200};
       },
       kPlotStylePage,
       [](PreferencesModel& m) {
         EXPECT_TRUE(m.Check(PrefCheck::PlotLast).value);
         EXPECT_FALSE(m.Text(PrefText::PlotWidth).enabled);
         EXPECT_FALSE(m.Text(PrefText::PlotAspect).enabled);
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(S().PlotWinWidth, 25);
         EXPECT_FLOAT_EQ(S().PlotWinAspect, 0.8f);
       }},
      {"a plot window of no width leaves the proportions",
       [this] {
         S().gPlotWinLast = true;
         S().PlotWinWidth = 60;
         // A width of 0 would make the aspect 240 / 0, so the sizes are passed over and the old
         // width of 60 stays.
         window.sizes = PlotWindowSizes{0, 240, 1200};
       },
       kPlotStylePage, [](PreferencesModel& m) { m.PressButton(kPrefOkButton); },
       [this](PreferencesModel&) { EXPECT_EQ(S().PlotWinWidth, 60); }},
      {"sizes that are no numbers or beyond a window are not taken",
       [this] {
         S().PlotWinWidth = 60;
         S().PlotWinAspect = 0.5f;
       },
       kPlotStylePage,
       [](PreferencesModel& m) {
         // One box holds no number and the other a number out of range. Each is refused without a
         // message, and the earlier values of 60 and 0.5 remain.
         m.TypeText(PrefText::PlotWidth, "wide");
         m.TypeText(PrefText::PlotAspect, "0.001");
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(S().PlotWinWidth, 60);
         EXPECT_FLOAT_EQ(S().PlotWinAspect, 0.5f);
       }},
      {"checking the second isolated box clears the first; none checked sets 0",
       [this] { S().gShowIsolatedPts = 1; }, kSymbolsPage,
       [](PreferencesModel& m) {
         // The setting's value 1 stands for the first box. The two boxes exclude each other, yet
         // both may be off, and that is stored as 0.
         EXPECT_TRUE(m.Check(PrefCheck::IsolatedPts0).value);
         m.ClickCheck(PrefCheck::IsolatedPts1, true);
         EXPECT_FALSE(m.Check(PrefCheck::IsolatedPts0).value);
         m.ClickCheck(PrefCheck::IsolatedPts1, false);
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(S().gShowIsolatedPts, 0);
         EXPECT_TRUE(App().shell.gPrefsChanged);
       }},
      {"OK without a change keeps every setting",
       [this] {
         // Values set away from their defaults, so a control that failed to load one of them would
         // write something else back on OK.
         S().ConvertDecimals = true;
         S().PitchName = "rake";
         App().format.gSaveLinesOption = true;
       },
       kSymbolsPage,
       [this](PreferencesModel& m) {
         // Copied after opening and just before OK, so the comparison covers the press of OK and
         // nothing earlier.
         kept = S();
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(S(), kept);
         EXPECT_TRUE(App().format.gSaveLinesOption);
         EXPECT_FALSE(App().shell.gPrefsChanged);
         EXPECT_TRUE(store.writes.empty());
       }},
      {"Defaults restores the symbols and palette but not the line items",
       [this] {
         S().SymbolArray(0, 1) = 9;
         S().ColourArray[4] = 0x123456;
         S().gGirdleStyles(0, 3) = 11;
       },
       kLinesPage,
       [](PreferencesModel& m) {
         // The edit to colour 20 is dropped by Defaults, but the item goes back to the 11 it had
         // when the dialog opened and not to a default style.
         m.ClickLineItem(3);
         m.ClickColour(20);
         m.PressButton(kPrefDefaultsButton);
         EXPECT_EQ(m.WorkGirdleColour(3), 11);
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(S().SymbolArray, S().gDefaultSymbols);
         EXPECT_EQ(S().ColourArray, S().gDefaultPalette);
         EXPECT_EQ(S().gGirdleStyles(0, 3), 11);
       }},
      {"a directory chosen with Change... is the run's, stored nowhere",
       [this] { S().FilesDirectory = std::filesystem::temp_directory_path().string(); },
       kGeneralPage,
       [this](PreferencesModel& m) {
         chosen = std::filesystem::current_path().string();
         // The directory dialog runs inside PressDirectoryButton, so its script must be waiting
         // before that call.
         runner.scripts.push_back([this](ModalDialog& d) {
           auto& dir = dynamic_cast<DirectoryDialogModel&>(d);
           dir.ChooseDirectory(chosen);
           dir.PressButton(DirectoryDialogModel::kOkButton);
         });
         m.PressDirectoryButton();
         EXPECT_EQ(m.Text(PrefText::Directory).text, chosen);
         m.PressButton(kPrefOkButton);
       },
       [this](PreferencesModel&) {
         EXPECT_EQ(S().FilesDirectory, chosen);
         EXPECT_TRUE(store.writes.empty());
       }},
  };
  // Each case gets a fresh program and an empty store, because the checks count writes and message
  // boxes from zero.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    c.before();
    PreferencesModel& m = Open(c.page);
    c.act(m);
    c.check(m);
  }
}

TEST_F(PreferencesTest, DefaultSizeWritesTheRegionalSeparator) {
  for (bool comma : {false, true}) {
    SCOPED_TRACE(comma);
    ScopedDecimalComma separator(comma);
    // Set back to 0.3 on each turn, so the second one cannot pass on the value left by the first.
    // OK has to read the text with the same separator that wrote it, so that 0,75 comes back as
    // 0.75.
    S().PlotWinAspect = 0.3f;
    PreferencesModel& m = Open(kPlotStylePage);
    m.PressButton(kPrefDefaultSizeButton);
    EXPECT_EQ(m.Text(PrefText::PlotAspect).text, comma ? "0,75" : "0.75");
    m.PressButton(kPrefOkButton);
    EXPECT_FLOAT_EQ(S().PlotWinAspect, 0.75f);
  }
}

// ---------------------------------------------------------------- fonts and colours

TEST_F(PreferencesTest, CancellingTheFontDialogChangesNothing) {
  int applied = 0;
  App().hooks.applyWindowFonts = [&applied] { ++applied; };
  const FontTable fonts = S().gFonts;
  PreferencesModel& m = Open(kFontsPage);
  // An empty answer stands for a cancelled font dialog.
  fontColour.fonts.push_back(std::nullopt);
  m.PressFontButton(3);
  EXPECT_EQ(m.Font(3).text, fonts[3].name);
  EXPECT_FALSE(m.FontsChanged());
  m.PressButton(kPrefOkButton);
  // With no font chosen, OK must neither alter the table nor have the windows' fonts applied
  // again, which the counter would show.
  EXPECT_EQ(S().gFonts, fonts);
  EXPECT_EQ(applied, 0);
}

TEST_F(PreferencesTest, AFontChosenForOneBoxChangesThatFontAlone) {
  int applied = 0;
  App().hooks.applyWindowFonts = [&applied] { ++applied; };
  const FontTable fonts = S().gFonts;
  PreferencesModel& m = Open(kFontsPage);
  FontChoice choice;
  choice.font = FontSpec{"Courier New", 11, true, false, true, 700};
  choice.colour = MakeRgb(0, 0, 128);
  fontColour.fonts.push_back(choice);
  m.PressFontButton(2);
  EXPECT_EQ(m.Font(2).text, "Courier New");
  EXPECT_EQ(m.Font(2).colour, MakeRgb(0, 0, 128));
  m.PressButton(kPrefOkButton);
  // All the fonts are compared and not just number 2, because a wrong index would leave the chosen
  // box right and spoil another.
  for (int i = 0; i < kFontCount; ++i) {
    SCOPED_TRACE(i);
    if (i == 2) {
      EXPECT_EQ(S().gFonts[2].name, "Courier New");
      EXPECT_FLOAT_EQ(S().gFonts[2].size, 11);
      EXPECT_TRUE(S().gFonts[2].bold);
      EXPECT_TRUE(S().gFonts[2].underline);
      EXPECT_EQ(S().gFontColours[2], static_cast<int32_t>(MakeRgb(0, 0, 128)));
    } else {
      EXPECT_EQ(S().gFonts[static_cast<std::size_t>(i)], fonts[static_cast<std::size_t>(i)]);
    }
  }
  EXPECT_EQ(applied, 1);
}

TEST_F(PreferencesTest, EachFontBoxAsksForItsKindOfFonts) {
  PreferencesModel& m = Open(kFontsPage);
  // No answers are queued, as the test is about what each box asks for. One request comes from
  // each press, in the order of the boxes.
  for (int i = 0; i < kFontCount; ++i) m.PressFontButton(i);
  ASSERT_EQ(fontColour.fontRequests.size(), 10u);
  for (int i = 0; i < kFontCount; ++i) {
    SCOPED_TRACE(i);
    const FontDialogRequest& r = fontColour.fontRequests[static_cast<std::size_t>(i)];
    // Boxes 4 to 7 ask for printer fonts. All but 0 and 4 are limited to ANSI fonts, so box 0 asks
    // for neither restriction and box 4 for printer fonts alone.
    EXPECT_EQ(r.printerFonts, i >= 4 && i <= 7);
    EXPECT_EQ(r.ansiOnly, i != 0 && i != 4);
    EXPECT_EQ(r.font.name, S().gFonts[static_cast<std::size_t>(i)].name);
  }
}

TEST_F(PreferencesTest, MoreColoursReplacesTheSelectedPaletteColour) {
  PreferencesModel& m = Open(kSymbolsPage);
  // Selecting the slot also selects its colour in the palette, and that is the entry which More
  // colours replaces.
  m.ClickSymbolSlot(1);  // colour 5
  fontColour.colours.push_back(std::nullopt);
  m.PressButton(kPrefMoreColoursButton);
  // The first answer is a cancel, so the working palette still equals the stored one although a
  // request was made.
  EXPECT_EQ(m.WorkColours(), S().ColourArray);
  fontColour.colours.push_back(MakeRgb(10, 20, 30));
  m.PressButton(kPrefMoreColoursButton);
  ASSERT_EQ(fontColour.colourRequests.size(), 2u);
  EXPECT_EQ(fontColour.colourRequests[0].title, "Replace currently seleted colour with:");
  EXPECT_EQ(m.PaletteBoxColour(5), MakeRgb(10, 20, 30));
  // The next one starts where the last ended.
  m.PressButton(kPrefMoreColoursButton);
  EXPECT_EQ(fontColour.colourRequests[2].start, MakeRgb(10, 20, 30));
  m.PressButton(kPrefOkButton);
  EXPECT_EQ(S().ColourArray[5], static_cast<int32_t>(MakeRgb(10, 20, 30)));
  // Symbols refer to the palette by index, so a new colour at index 5 leaves their rows alone and
  // does not call for their rebuild.
  EXPECT_FALSE(App().shell.gPrefsChanged);
}

// ---------------------------------------------------------------- OK, Cancel and the close box

TEST_F(PreferencesTest, OkRestylesTheShownGirdlesOfTheCurrentPlot) {
  RecordingSurface picture;
  picture.Scale(-1100, 1100, 1100, -1100);
  // The plot holds a pointer to this local surface, so it is taken away again before the test
  // returns.
  SetPlotPicture(plot, &picture);
  PlotRecord& r = Record(plot);
  r.PlotType = PlotType::kEqualArea;
  r.NeedsRecalc = kFalse16;
  // Column 2 is girdle 2: ticked as shown, with its pole at 0.5 and 1.0 radians. Without the tick
  // there would be nothing to redraw.
  r.Girdles(0, 2) = Tagged(true);
  r.Girdles(2, 2) = Tagged(0.5);
  r.Girdles(3, 2) = Tagged(1.0);
  Toolbar().panGirdleBoxVisible = true;
  PreferencesModel& m = Open(kLinesPage);
  m.ClickLineItem(2);
  m.ClickColour(8);
  m.PressButton(kPrefOkButton);
  const std::vector<DrawCall> arcs = picture.CallsOf(DrawKind::Arc);
  ASSERT_EQ(arcs.size(), 2u);  // erased in the old style, drawn in the new
  // The first arc has to use the old colour, because this pen erases by repeating the same stroke.
  // If the new style were written to the plot before the erasing, the old line would remain in the
  // picture.
  EXPECT_EQ(arcs[0].drawMode, kNotXorPen);
  EXPECT_EQ(arcs[0].colour, static_cast<Rgb>(S().ColourArray[kGirdleDefaultColour]));
  EXPECT_EQ(arcs[1].colour, static_cast<Rgb>(S().ColourArray[8]));
  SetPlotPicture(plot, nullptr);
}

TEST_F(PreferencesTest, OkGivesTheBetaAxisTheStyleOfItsSymbolSlot) {
  PreferencesModel& m = Open();
  // Slot 23 is the symbol of the beta axis, which also has column 10 among the girdles. OK copies
  // colour and type there, and on to the current plot, so the two tables do not drift apart.
  m.ClickSymbolSlot(23);
  m.ClickColour(14);
  m.ClickSymbolType(16);
  m.PressButton(kPrefOkButton);
  EXPECT_EQ(S().gGirdleStyles(0, 10), 14);
  EXPECT_EQ(S().gGirdleStyles(1, 10), 16);
  EXPECT_EQ(Record(plot).Girdles(5, 10), Tagged(int16_t{16}));
}

TEST_F(PreferencesTest, OkColoursTheCurrentPlotsPicture) {
  PreferencesModel& m = Open(kPlotStylePage);
  // Plot box 1 is the background. It is held as a palette index, while the window gets the colour
  // found at that index.
  m.ClickPlotBox(1);
  m.ClickColour(13);
  m.PressButton(kPrefOkButton);
  EXPECT_EQ(host.windows.back()->background, S().ColourArray[13]);
}

TEST_F(PreferencesTest, CancelAndTheCloseBoxWriteNothingBack) {
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    Restart();
    const Settings before = S();
    PreferencesModel& m = Open(kSymbolsPage);
    m.ClickSymbolSlot(2);
    m.ClickColour(4);
    // Ticked on purpose: Save settings has an effect through OK only, so the store must stay empty
    // on both ways out.
    m.ClickCheck(PrefCheck::SaveSettings, true);
    if (cancel)
      m.PressButton(kPrefCancelButton);
    else
      m.Dismiss();
    EXPECT_FALSE(m.IsShown());
    EXPECT_EQ(S(), before);
    EXPECT_TRUE(store.writes.empty());
    // Cancel sets this flag and the close box does not, so it alone does not tell that a dialog
    // was left without OK.
    EXPECT_EQ(App().format.gDialogCancelled, cancel);
    // The edit has set this flag and closing without OK does not clear it. It therefore tells that
    // something was touched, not that the settings changed.
    EXPECT_TRUE(App().shell.gPrefsChanged);
    EXPECT_EQ(window.model, nullptr);
  }
}

TEST_F(PreferencesTest, HelpShowsItsWindowAndComesBack) {
  PreferencesModel& m = Open(kPlotStylePage);
  m.PressButton(kPrefHelpButton);
  EXPECT_EQ(window.helpShown, 1);
  EXPECT_TRUE(m.IsShown());
  EXPECT_TRUE(m.Frame(3).visible);  // the page's own selection frame
}

TEST_F(PreferencesTest, SettingsWrittenByOkReadBackEqualAfterARestart) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tarvelin_prefs_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Tarvelin 9.ini").string();
  {
    IniSettingsStore ini(path);
    // The ini store replaces the one in memory for this block, and the pointer is put back before
    // the store goes out of scope.
    Platform().settings = &ini;
    // With the last resize off, OK takes the plot sizes from the text boxes and needs no plot
    // window.
    S().gPlotWinLast = false;
    PreferencesModel& m = Open(kSymbolsPage);
    m.ClickSymbolSlot(12);
    m.ClickColour(22);
    m.ClickSymbolType(9);
    m.MoveSymbolSize(14);
    m.ClickTab(kPlotStylePage);
    m.ClickAxes(1);
    m.ClickRoseAxes(2);
    m.ClickCheck(PrefCheck::RoseOuterCircle, false);
    m.ClickPlotBox(1);
    m.ClickColour(2);
    m.ClickTab(kLinesPage);
    m.ClickLineItem(6);
    m.ClickLineStyle(4);
    m.MoveLineWidth(7);
    fontColour.colours.push_back(MakeRgb(1, 2, 3));
    m.PressButton(kPrefMoreColoursButton);
    m.ClickTab(kFontsPage);
    // The answer is queued before the press that uses it, as with the colour above. The plain 255
    // is the colour chosen along with the font.
    fontColour.fonts.push_back(FontChoice{FontSpec{"Serif", 9.5f, false, true, false, 400}, 255});
    m.PressFontButton(1);
    m.ClickTab(kGeneralPage);
    m.ClickPitchName(1);
    m.ClickCheck(PrefCheck::DecimalConv, true);
    m.ClickCheck(PrefCheck::SaveSettings, true);
    m.PressButton(kPrefOkButton);
    Platform().settings = &store;
  }
  const Settings written = S();
  // A second store on the same path and a new Settings object make sure that the values come from
  // the file and not from memory.
  IniSettingsStore again(path);
  Settings restarted;
  LoadSettings(restarted, again);
  EXPECT_EQ(restarted.SymbolArray, written.SymbolArray);
  EXPECT_EQ(restarted.ColourArray, written.ColourArray);
  EXPECT_EQ(restarted.gGirdleStyles, written.gGirdleStyles);
  EXPECT_EQ(restarted.gFonts, written.gFonts);
  EXPECT_EQ(restarted.gFontColours, written.gFontColours);
  EXPECT_EQ(restarted.PlotAxesStyle, 1);
  EXPECT_EQ(restarted.RoseAxesStyle, 2);
  EXPECT_FALSE(restarted.RoseOuterCircle);
  EXPECT_EQ(restarted.PitchName, "rake");
  EXPECT_TRUE(restarted.ConvertDecimals);
  // Slot 12 lies in the shifted range, so its colour 22 is found in row 12 + 30 = 42.
  EXPECT_EQ(restarted.SymbolArray(42, 0), 22);
  EXPECT_EQ(restarted.gGirdleStyles(1, 6), 4);
  std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------- ShowPreferences

TEST_F(PreferencesTest, ShowPreferencesRebuildsTheSymbolsOnlyAfterAChangeThatNeedsIt) {
  PointArrays& points = App().plots.Points(plot);
  // Makes room for three rows before they are written; rows count from 1.
  ASSERT_TRUE(points.growMain(3));
  Record(plot).NumRows = 3;
  // One dip for each way a symbol is chosen: a positive one takes slot 0, a negative one slot 1,
  // and -9999 marks a point without data, which keeps its symbol.
  points.gDataDip(1) = 30;
  points.gDataDip(2) = -20;
  points.gDataDip(3) = -9999;
  for (int i = 1; i <= 3; ++i) points.gPointSymbol(i) = points.gPointBaseSymbol(i) = "old";

  // The cases share one program and run in this order. The one that changes a symbol comes last,
  // because after it the text "old" is gone from the first two points.
  struct Case {
    const char* name;
    std::function<void(PreferencesModel&)> script;
    int replots;
  } cases[] = {
      {"cancelled",
       [](PreferencesModel& m) {
         // The edit sets the changed flag, yet after Cancel nothing may be rebuilt or replotted.
         m.ClickSymbolType(8);
         m.PressButton(kPrefCancelButton);
       },
       0},
      {"no change", [](PreferencesModel& m) { m.PressButton(kPrefOkButton); }, 0},
      {"a line colour only",
       [](PreferencesModel& m) {
         m.ClickTab(kLinesPage);
         m.ClickColour(9);
         m.PressButton(kPrefOkButton);
       },
       0},
      {"a symbol changed",
       [](PreferencesModel& m) {
         m.ClickSymbolSlot(1);
         m.ClickColour(19);
         m.ClickSymbolType(12);
         // Position 16 stands for size 20 - 16 = 4, the last part of the code expected below.
         m.MoveSymbolSize(16);
         m.PressButton(kPrefOkButton);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture(plot);
    // ShowPreferences runs the dialog to its end before it returns, so the script has to be queued
    // first.
    runner.scripts.push_back(
        [&c](ModalDialog& d) { c.script(dynamic_cast<PreferencesModel&>(d)); });
    ShowPreferences(0);
    EXPECT_EQ(Replots(plot).size(), static_cast<std::size_t>(c.replots));
    // Cleared by ShowPreferences even after Cancel, so a later caller does not see a stale cancel.
    EXPECT_FALSE(App().format.gDialogCancelled);
    const bool recoded = c.replots > 0;
    // A code is colour, type and size with two digits each. Point 1 gets the untouched slot 0,
    // colour 5, type 3 and size 2. Point 2 gets the edited slot 1, where 19, 12 and 4 make 191204.
    EXPECT_EQ(points.gPointSymbol(1), recoded ? "050302" : "old");
    EXPECT_EQ(points.gPointBaseSymbol(2), recoded ? "191204" : "old");
    EXPECT_EQ(points.gPointSymbol(3), "old");
  }
}

TEST_F(PreferencesTest, ShowPreferencesOpensThePageAskedForOrTheFirst) {
  // The numbers 6 and -1 name no page and fall back to the first one, while 5 is still taken as
  // asked.
  struct Case {
    int16_t asked;
    int shown;
  } cases[] = {{2, kRosesPage}, {5, kGeneralPage}, {6, kSymbolsPage}, {-1, kSymbolsPage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    int page = -1;
    runner.scripts.push_back([&page](ModalDialog& d) {
      auto& m = dynamic_cast<PreferencesModel&>(d);
      page = m.Page();
      m.PressButton(kPrefCancelButton);
    });
    ShowPreferences(c.asked);
    EXPECT_EQ(page, c.shown);
  }
  // The girdle panel's "Linestyle..." opens the Lines page.
  int page = -1;
  runner.scripts.push_back([&page](ModalDialog& d) {
    auto& m = dynamic_cast<PreferencesModel&>(d);
    page = m.Page();
    // Frame 1 marks the girdle lines, so the panel's button arrives with a girdle item selected
    // and ready to edit.
    EXPECT_TRUE(m.Frame(1).visible);
  });
  ShowLineStylePreferences();
  EXPECT_EQ(page, kLinesPage);
}

TEST_F(PreferencesTest, ARaisedCountOfPlotsHandsOutSlotsBeyondTheFirstOnes) {
  PreferencesModel& m = Open(kGeneralPage);
  m.TypeText(PrefText::NumPlots, "12");
  m.PressButton(kPrefOkButton);  // answered Yes
  ASSERT_EQ(S().gMaxPlots, 12);
  // With the plot made in SetUp these eleven make twelve, two more than the ten slots there were
  // before.
  for (int i = 0; i < 11; ++i) NewPlot();
  ASSERT_EQ(App().plots.SlotCount(), 12);
  PointArrays& last = App().plots.Points(12);
  // Row 5 must exist before it is written. Reading it back by plot number shows that slot 12 has
  // storage of its own and is found both ways.
  EXPECT_TRUE(last.growMain(5));
  last.gDataDip(5) = 40;
  EXPECT_EQ(App().plots.gDataDip(12, 5), 40);
}

// ---------------------------------------------------------------- previews

TEST_F(PreferencesTest, SymbolSlotsShowTheWorkingPlotColoursAndPalette) {
  PreferencesModel& m = Open(kPlotStylePage);
  m.ClickPlotBox(1);
  m.ClickColour(12);  // background yellow
  m.ClickTab(kSymbolsPage);
  fontColour.colours.push_back(MakeRgb(1, 2, 3));
  // The slot is selected before More colours is pressed, so the new colour goes to entry 5, which
  // this slot uses. The answer queued above waits until then.
  m.ClickSymbolSlot(0);  // colour 5
  m.PressButton(kPrefMoreColoursButton);
  RecordingSurface box;
  m.PaintSymbolSlot(box, 0);
  ASSERT_FALSE(box.Calls().empty());
  EXPECT_EQ(box.Calls().front().kind, DrawKind::Cls);
  // Entry 12 is not the one replaced, so the stored palette still gives the background colour the
  // preview must use.
  EXPECT_EQ(box.Calls().front().colour, static_cast<Rgb>(S().ColourArray[12]));
  ASSERT_EQ(box.Count(DrawKind::FilledBox), 1u);  // shape 3, in the colour just made
  EXPECT_EQ(box.CallsOf(DrawKind::FilledBox)[0].colour, MakeRgb(1, 2, 3));
  EXPECT_EQ(box.ScaleWidth(), 150);
  // The program's palette is its own again.
  EXPECT_EQ(S().ColourArray, S().gDefaultPalette);
}

TEST_F(PreferencesTest, TheRoseAxesPreviewsFollowTheirBoxes) {
  PreferencesModel& m = Open(kPlotStylePage);
  // Each preview gets its own surface, kept alive by the returned pointer, so that two of them can
  // be compared after the boxes have changed.
  auto paint = [&m](int k) {
    auto box = std::make_unique<RecordingSurface>();
    m.PaintRoseAxes(*box, k);
    return box;
  };
  m.ClickCheck(PrefCheck::RoseOuterCircle, true);
  m.ClickCheck(PrefCheck::ShowCompass, true);
  auto withAll = paint(3);
  m.ClickCheck(PrefCheck::RoseOuterCircle, false);
  m.ClickCheck(PrefCheck::ShowCompass, false);
  auto without = paint(3);
  ASSERT_EQ(withAll->Count(DrawKind::Circle), 1u);
  EXPECT_EQ(withAll->CallsOf(DrawKind::Circle)[0].drawStyle, kDrawSolid);
  // Without the outer circle the call is still made, only in an invisible style, so the style has
  // to be checked and not the number of circles.
  EXPECT_EQ(without->CallsOf(DrawKind::Circle)[0].drawStyle, kDrawInvisible);
  // The compass points add three lines to this preview; the rest of the axes stay the same.
  EXPECT_EQ(withAll->Count(DrawKind::Line), without->Count(DrawKind::Line) + 3);
  // The other styles are painted with both boxes off and still make one circle call each.
  for (int k = 0; k <= 2; ++k) EXPECT_EQ(paint(k)->Count(DrawKind::Circle), 1u) << k;
}

TEST_F(PreferencesTest, PreviewsOfRowsTheProgramCannotDrawAreLeftOut) {
  // The bad values are put in before Open, because the previews draw from the copies made then.
  S().SymbolArray(30, 1) = 12;  // no fill style
  S().SymbolArray(31, 0) = 40;  // no colour
  S().gGirdleStyles(0, 2) = 30;
  PreferencesModel& m = Open();
  RecordingSurface fill, colour, line;
  // Boxes are numbered 21 below their rows, so rows 30 and 31 are boxes 9 and 10.
  m.PaintPlotBox(fill, 30 - 21);
  m.PaintPlotBox(colour, 31 - 21);
  m.PaintLineItem(line, 2);
  for (RecordingSurface* s : {&fill, &colour, &line}) {
    // A single call that clears the box is expected: the row is left blank, and nothing looks up a
    // colour or pattern that does not exist.
    ASSERT_EQ(s->Calls().size(), 1u);
    EXPECT_EQ(s->Calls()[0].kind, DrawKind::Cls);
  }
}

TEST_F(PreferencesTest, TheFirstTypeBoxSaysNull) {
  PreferencesModel& m = Open();
  RecordingSurface box;
  m.PaintSymbolType(box, 0);
  // Type 0 draws no symbol, so its box shows a word where type 2 below shows a disc with a radius
  // of 20.
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"null"});
  RecordingSurface disc;
  m.PaintSymbolType(disc, 2);
  ASSERT_EQ(disc.Count(DrawKind::Circle), 1u);
  EXPECT_EQ(disc.CallsOf(DrawKind::Circle)[0].r, 20);
}

}  // namespace
}  // namespace tv
