// The save-plots question and the preferences help window as the user sees
// them: their texts, and each button's answer.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../../platform/ui/PictureCheck.h"
#include "shell/SavePlotsDialog.h"
#include "shell/ui/SmallDialogs.h"

namespace tv {
namespace {

// One window serves four dialogs in turn, so an answer kept from an earlier pass would show up as
// a wrong one. Each button hides the window and hands back its own index: button 3, "Exit - skip
// all", answers 3.
TEST(SmallDialogs, TheSavePlotsDialogShowsItsQuestionAndHandsBackTheButton) {
  frmSavePlotsDialog window;
  for (int button = 0; button <= 3; ++button) {
    SavePlotsDialog dialog(&window);
    // The line end closing the caption must not appear in the window title.
    dialog.caption = "Tarvelin   Plot 2:\r\n";
    dialog.Open();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Tarvelin   Plot 2:");
    EXPECT_EQ(window.lblMsg->text(),
              "The data in this plot is new or has been changed and has not been saved!\n\n"
              "                Press Yes to save it");
    EXPECT_EQ(window.cmdQueryButton[3]->text(), "Exit - skip all");
    if (button == 0) {
      // Compared on the first pass only, since the texts are the same on each.
      EXPECT_TRUE(pictures::MatchesControl(window.grab().toImage(), "save_plots_dialog.png"));
    }
    window.cmdQueryButton[static_cast<std::size_t>(button)]->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialog.Answer(), button);
  }
}

// Checks the start of the text and the stored picture, and that the user cannot edit the text.
TEST(SmallDialogs, ThePreferencesHelpWindowHoldsItsTextAndClosesWithOk) {
  frmPrefHelp help;
  help.show();
  EXPECT_EQ(help.windowTitle(), "Help on changing Tarvelin preferences");
  EXPECT_TRUE(help.Text1->toPlainText().startsWith(
      "For objects such as symbols, lines, roses, and plot backgrounds:\n"));
  EXPECT_TRUE(help.Text1->isReadOnly());
  EXPECT_TRUE(pictures::MatchesControl(help.grab().toImage(), "preferences_help.png"));
  help.OKButton->click();
  EXPECT_FALSE(help.isVisible());
}

}  // namespace
}  // namespace tv
