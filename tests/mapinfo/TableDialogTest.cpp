/*
 * Shows the table-choosing dialog to a scripted user and checks the two results it leaves behind:
 * the name in gMITableName and the flag gDialogCancelled. Show queues the user's actions before it
 * opens the dialog, because ShowMITableDialog returns only after the dialog has closed. The table
 * list has to be set before that call. The chosen name outlives a showing, so several tests set it
 * beforehand or show the dialog twice.
 */
#include <gtest/gtest.h>

#include "LinkDoubles.h"
#include "mapinfo/LinkSession.h"
#include "mapinfo/TableDialog.h"

namespace tv {
namespace {

struct DialogFixture : LinkFixture {
  DialogFixture() {
    // Records the argument of each call in order, so {true, false} means hidden once and then
    // shown again.
    App().hooks.hideModelessDialogs = [this](bool hide) { toolDialogs.push_back(hide); };
    LinkToMapInfo();
  }
  // Shows the dialog with a script for the user.
  void Show(std::function<void(MITableDialog&)> user = nullptr) {
    // The callback is copied into the script, which runs later, inside ShowMITableDialog. The cast
    // holds only if the next modal dialog is the table dialog.
    platform.runner.scripts.push_back([user](ModalDialog& d) {
      if (user) user(static_cast<MITableDialog&>(d));
    });
    // Cleared first, so that a flag found set afterwards comes from this showing.
    App().format.gDialogCancelled = false;
    ShowMITableDialog();
  }
  std::vector<bool> toolDialogs;
};

TEST(TableDialog, WithNoTableOpenItCancelsItself) {
  DialogFixture f;
  f.Gis().SetTables({});
  bool sawItOpen = false;
  f.Show([&](MITableDialog& d) { sawItOpen = d.IsShown(); });
  EXPECT_FALSE(sawItOpen);
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_EQ(f.M().gMITableName, "");
  // Zero means the runner did not have to close a dialog left open: it had closed itself.
  EXPECT_EQ(f.platform.runner.dismissed, 0);
}

TEST(TableDialog, WithOneTableItTakesItWithoutWaiting) {
  DialogFixture f;
  f.Gis().SetTables({"Sites"});
  // Starts as true, so the check below passes only if the script ran and found the dialog not
  // shown.
  bool sawItOpen = true;
  f.Show([&](MITableDialog& d) { sawItOpen = d.IsShown(); });
  EXPECT_FALSE(sawItOpen);
  EXPECT_FALSE(App().format.gDialogCancelled);
  EXPECT_EQ(f.M().gMITableName, "Sites");
  // Hiding shows again the tool dialogs that were shown.
  EXPECT_EQ(f.toolDialogs, (std::vector<bool>{true, false}));
}

TEST(TableDialog, ThePreviousChoiceIsPreselectedWhileItIsStillOpen) {
  DialogFixture f;
  f.Gis().SetTables({"Sites", "Faults", "Folds"});
  f.M().gMITableName = "Faults";
  std::string shown;
  std::vector<std::string> list;
  f.Show([&](MITableDialog& d) {
    shown = d.ComboText();
    list = d.List();
    d.PressOK();
  });
  EXPECT_EQ(list, (std::vector<std::string>{"Sites", "Faults", "Folds"}));
  EXPECT_EQ(shown, "Faults");
  EXPECT_EQ(f.M().gMITableName, "Faults");

  // "Faults" is gone from the new list, so the first entry, "Folds", is preselected instead.
  f.Gis().SetTables({"Folds", "Sites"});
  f.Show([&](MITableDialog& d) {
    shown = d.ComboText();
    d.PressOK();
  });
  EXPECT_EQ(shown, "Folds");
  EXPECT_EQ(f.M().gMITableName, "Folds");
}

TEST(TableDialog, TypedTextCountsOnlyThroughTheEntryCompletionSelects) {
  DialogFixture f;
  f.Gis().SetTables({"Sites", "Faults", "Folds"});
  std::string completed;
  std::size_t typed = 0;
  f.Show([&](MITableDialog& d) {
    // Case is ignored: "fo" fits "Folds" but not "Faults". The typed length stays 2, apart from
    // the completed "lds".
    d.ComboTyped("fo");
    completed = d.ComboText();
    typed = d.TypedLength();
    d.ComboTyped("Nothing like it");
    d.PressOK();
  });
  EXPECT_EQ(completed, "Folds");
  EXPECT_EQ(typed, 2u);
  // No shared prefix: the first entry.
  EXPECT_EQ(f.M().gMITableName, "Sites");
  EXPECT_FALSE(App().format.gDialogCancelled);
}

TEST(TableDialog, ClickingOrDoubleClickingOnlyTakesAnEntry) {
  DialogFixture f;
  f.Gis().SetTables({"Sites", "Faults"});
  bool stillShown = false;
  f.Show([&](MITableDialog& d) {
    // Entries count from 0, so 1 is "Faults".
    d.EntryDoubleClicked(1);
    stillShown = d.IsShown();
    d.EntryClicked(7);  // no such entry
  });
  EXPECT_TRUE(stillShown);
  // The script left it open: the close box cancels.
  EXPECT_EQ(f.platform.runner.dismissed, 1);
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_EQ(f.M().gMITableName, "");

  f.Show([&](MITableDialog& d) {
    d.EntryDoubleClicked(1);
    d.PressOK();
  });
  EXPECT_EQ(f.M().gMITableName, "Faults");
}

TEST(TableDialog, CancelKeepsTheLastChoice) {
  DialogFixture f;
  f.Gis().SetTables({"Sites", "Faults"});
  f.M().gMITableName = "Faults";
  f.Show([](MITableDialog& d) {
    // Picks "Sites", which the cancel must drop again.
    d.EntryClicked(0);
    d.PressCancel();
  });
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_EQ(f.M().gMITableName, "Faults");
}

TEST(TableDialog, TheSelectionHeadsTheListWhenAskedFor) {
  DialogFixture f;
  f.Gis().SetTables({});
  // This scripted answer decides whether "Selection" is listed: "4" lists it, "0" further down
  // does not.
  f.Gis().answers["SelectionInfo(3)"] = "4";
  TableDialog().SetIncludeSelection(true);
  std::vector<std::string> list;
  f.Show([&](MITableDialog& d) {
    list = d.List();
    d.PressOK();
  });
  EXPECT_EQ(list, std::vector<std::string>{"Selection"});
  EXPECT_EQ(f.M().gMITableName, "Selection");

  // One table and a selection: the user still chooses.
  f.Gis().SetTables({"Sites"});
  f.Show([&](MITableDialog& d) {
    list = d.List();
    d.PressCancel();
  });
  EXPECT_EQ(list, (std::vector<std::string>{"Selection", "Sites"}));
  // Nothing selected and no table: cancelled at once.
  f.Gis().SetTables({});
  f.Gis().answers["SelectionInfo(3)"] = "0";
  f.Show();
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_EQ(f.platform.runner.dismissed, 0);
}

TEST(TableDialog, WithoutALinkThereIsNothingToChoose) {
  FakePlatform platform;
  ShowMITableDialog();
  EXPECT_TRUE(App().format.gDialogCancelled);
}

}  // namespace
}  // namespace tv
