/*
 * Drives the file format dialog as a user would and checks what it leaves behind. A test puts its
 * settings and input in place, builds a window, and hands a script to Show, which queues it on the
 * scripted runner and opens the dialog. The script clicks, types and checks widgets while the
 * window is up, then closes it through one of its buttons. Afterwards the test reads the outcome
 * from the shared App() state, the settings store and the recorded message boxes. One test swaps
 * in the Qt runner to exercise a real modal loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "../../platform/ui/PictureCheck.h"
#include "AppState.h"
#include "data/ui/FileFormatDialog.h"
#include "platform/Services.h"
#include "platform/qt/QtDialogRunner.h"
#include "platform/testing/FakePlatform.h"
#include "platform/testing/FixedClipboard.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/ScriptedDialogRunner.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "shell/Settings.h"

namespace tv {
namespace {

// The runner, the message boxes and the settings store that the tests use come from the
// FakePlatform base, so each test starts with its own set.
class FileFormatDialogTest : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    // The "Save settings" boxes write through the shell.
    App().hooks.saveSettings = [](int16_t group) { SaveSettings(group); };
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.gCurrentPlot = plots.AddSlot();
  }
  // Runs after the test body has returned, so the windows declared there are already destroyed
  // when their files are deleted.
  void TearDown() override {
    for (const auto& p : files) std::filesystem::remove(p);
  }

  // Binary mode keeps "\r\n" exactly as given; text mode on Windows would turn its "\n" into a
  // second "\r\n". The stream is a temporary, so it is flushed and closed before the path is
  // returned. The count of files written so far keeps the names within one test distinct.
  std::string WriteFile(const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tarvelin_dialog_" + std::to_string(files.size()) + "_" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt");
    std::ofstream(path, std::ios::binary) << bytes;
    files.push_back(path);
    return path.string();
  }

  // Shows the dialog through the runner, the script acting on the window.
  void Show(frmFileFormat& window, const std::string& source, int16_t mode, bool typeToChoose,
            std::function<void()> script) {
    // The dialog takes its input from this shared state, so all three values must be in place
    // before ShowFileFormatDialog. Scripts may change them while the window is open.
    App().format.gDataSource = source;
    App().format.gFormatDialogMode = mode;
    App().format.gTypeToChoose = typeToChoose;
    // The script runs inside ShowFileFormatDialog below, so references captured from the caller
    // are still valid when it is called.
    runner.scripts.push_back([&window, script](ModalDialog&) {
      EXPECT_TRUE(window.isVisible());
      script();
    });
    ShowFileFormatDialog();
  }

  // QLineEdit emits textEdited only for edits made by the user, not for setText, so the signal is
  // sent by hand to reach the dialog's handler.
  static void Type(QComboBox* box, const QString& text) {
    box->lineEdit()->setText(text);
    emit box->lineEdit()->textEdited(text);
  }

  // Holds the paths to delete in TearDown; its size also numbers the next file name.
  std::vector<std::filesystem::path> files;
};

TEST_F(FileFormatDialogTest, EachModeShowsItsPages) {
  frmFileFormat window;
  const std::string file = WriteFile("45\t120\r\n");
  struct Case {
    // Modes below 10 open a data file with a plot type still to choose; the others pass "None" and
    // have no preview grid.
    int16_t mode;
    // Indexed by tab position, so mode 13 shows the last page alone.
    std::array<bool, 4> visible;
  } cases[] = {{0, {true, true, true, true}},
               {13, {false, false, false, true}},
               {14, {false, true, true, true}},
               {15, {false, true, true, false}},
               {12, {false, false, true, false}}};
  for (const Case& c : cases) {
    Show(window, c.mode < 10 ? file : "None", c.mode, c.mode < 10, [&] {
      for (int p = 0; p < 4; ++p)
        EXPECT_EQ(window.tabConventions->isTabVisible(p), c.visible[p]) << c.mode << " " << p;
      // The page opened first must be one the mode leaves visible, or the user would face a hidden
      // tab.
      EXPECT_TRUE(window.tabConventions->isTabVisible(window.tabConventions->currentIndex()));
      EXPECT_EQ(window.grdDataFormat->isVisible(), c.mode < 10);
      // The first four buttons follow the page order and cancel: on page 2, for example, button 2
      // is clicked.
      window.cmdButtons[static_cast<std::size_t>(window.tabConventions->currentIndex())]->click();
    });
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(App().format.gDialogCancelled);
  }
  EXPECT_EQ(runner.dismissed, 0);
}

TEST_F(FileFormatDialogTest, PreviewShowsTheFileAsPlainTextWithHeadingWidths) {
  // Set before the window is built and shown, so the preview splits the line at commas from the
  // start.
  App().settings.gFileDelimiter = ",";
  frmFileFormat window;
  const std::string file = WriteFile("<b>Dip</b>,Dir,Station name\r\n45,120,&A1\r\n");
  Show(window, file, 1, true, [&] {
    QTableWidget* grid = window.grdDataFormat;
    // Until the headings box is ticked the top row holds column numbers. Ticking it moves the
    // file's first line there, which leaves two rows: the headings and one line of data.
    EXPECT_EQ(grid->item(0, 0)->text(), "1");
    window.chkTableHeadings->click();
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "<b>Dip</b>");
    EXPECT_EQ(grid->item(1, 2)->text(), "&A1");
    // The widths fit 100 units a character with no column under 700: "<b>Dip</b>" has 10
    // characters and gets 1000, "Dir" has 3 and gets 700, "Station name" has 12 and gets 1200. The
    // tags count as ordinary characters.
    EXPECT_EQ(window.Model().Preview().ColWidth(0), 1000);
    EXPECT_EQ(window.Model().Preview().ColWidth(1), 700);
    EXPECT_EQ(window.Model().Preview().ColWidth(2), 1200);
    // Headings fit their columns in the font the grid shows them in.
    for (int c = 0; c < 3; ++c) {
      const QFontMetrics heading(grid->item(0, c)->font());
      EXPECT_GE(grid->columnWidth(c), heading.horizontalAdvance(grid->item(0, c)->text())) << c;
    }
    EXPECT_LT(grid->columnWidth(1), grid->columnWidth(2));
    // Every label shows its text as it is.
    for (QLabel* label : window.findChildren<QLabel*>())
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    // With no plot type left to choose, button 4 closes the dialog as accepted, which the checks
    // after Show rely on.
    App().format.gTypeToChoose = false;
    window.cmdButtons[4]->click();
  });
  EXPECT_FALSE(App().format.gDialogCancelled);
  EXPECT_EQ(window.Model().HeaderString(), "<b>Dip</b>,Dir,Station name");
}

TEST_F(FileFormatDialogTest, ClickOnAPreviewColumnFillsTheHighlightedBox) {
  frmFileFormat window;
  Show(window, WriteFile("1\t2\t3\t4\r\n"), 1, false, [&] {
    QComboBox* dip = window.cboColumns[0];
    dip->setFocus();
    window.Model().ColumnBoxGotFocus(0);  // the focus event needs an active window
    EXPECT_EQ(dip->palette().color(QPalette::Base), QColor(128, 0, 0));
    EXPECT_EQ(dip->palette().color(QPalette::Text), QColor(255, 255, 0));
    // Grid columns count from 0 and the boxes from 1, so a click in column 3 enters "4".
    emit window.grdDataFormat->cellClicked(1, 3);
    EXPECT_EQ(dip->currentText(), "4");
    // Typed numbers complete from the list.
    Type(window.cboColumns[1], "3");
    EXPECT_EQ(window.cboColumns[1]->currentText(), "3");
    // The file has four columns, so "9" matches nothing in the list and the box falls back to "0",
    // which is also what ends up in the column map.
    Type(window.cboColumns[1], "9");
    EXPECT_EQ(window.cboColumns[1]->currentText(), "0");
    window.cmdButtons[4]->click();
  });
  EXPECT_EQ(App().format.gColumnMap[0], Tagged(int16_t(4)));
  EXPECT_EQ(App().format.gColumnMap[1], Tagged(int16_t(0)));
  // Closing the dialog must also take the highlight off, or the box would still be coloured the
  // next time the window is shown.
  EXPECT_EQ(window.cboColumns[0]->palette().color(QPalette::Base),
            window.palette().color(QPalette::Base));
}

TEST_F(FileFormatDialogTest, AnyDelimiterChosenInTheBoxSplitsThePreview) {
  frmFileFormat window;
  Show(window, WriteFile("1,2;3 4\t5\r\n"), 1, false, [&] {
    // Only the tab splits the line at first, giving "1,2;3 4" and "5".
    EXPECT_EQ(window.grdDataFormat->columnCount(), 2);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // test emits it itself.
    window.cboDelim->setCurrentIndex(4);
    emit window.cboDelim->activated(4);
    EXPECT_EQ(window.cboDelim->currentText(), "any");
    EXPECT_EQ(window.grdDataFormat->columnCount(), 5);
    // One entry more than the five columns now found, so the column lists are refilled when the
    // delimiter changes.
    EXPECT_EQ(window.cboColumns[3]->count(), 6);
    window.cmdButtons[4]->click();
  });
  // The choice "any" is stored as the set of characters it stands for: tab, comma, semicolon and
  // space.
  EXPECT_EQ(App().settings.gFileDelimiter, "\t,; ");
}

// A comma-separated file previewed with a tab as delimiter shows one column;
// choosing "," gives the dialog the file's five columns to read.
TEST_F(FileFormatDialogTest, ChoosingTheFilesDelimiterOffersItsColumns) {
  App().settings.gFileDelimiter = "\t";
  App().settings.gPrimaryDataType = PrimaryDataType::kPlanes;
  App().settings.Conventions = 1;
  frmFileFormat window;
  const std::string file = WriteFile("45,120,2.5,NE,A1\r\n60,300,1.75,SW,A2\r\n");
  Show(window, file, kDataFormatsPage, true, [&] {
    ASSERT_EQ(window.grdDataFormat->columnCount(), 1);
    // The single column found so far leaves nothing over for an extra value, so the box cannot be
    // ticked yet.
    EXPECT_FALSE(window.chkAppended[9]->isEnabled());
    window.cboDelim->setCurrentIndex(2);
    emit window.cboDelim->activated(2);
    ASSERT_EQ(window.grdDataFormat->columnCount(), 5);
    EXPECT_TRUE(window.optPrimary[2]->isChecked());
    EXPECT_EQ(window.cboColumns[0]->currentText(), "1");
    EXPECT_EQ(window.cboColumns[1]->currentText(), "2");
    // The first two boxes take columns 1 and 2, which leaves 3 to 5 free for appended data.
    for (int box : {6, 8, 9}) EXPECT_TRUE(window.chkAppended[box]->isEnabled()) << box;

    window.tabConventions->setCurrentIndex(kAppendedDataPage);
    window.chkAppended[9]->click();
    EXPECT_TRUE(window.cboColumns[9]->isEnabled());
    // Ticking the box proposes column 3, the first one not yet taken.
    EXPECT_EQ(window.cboColumns[9]->currentText(), "3");
    // The list has one entry ahead of column 1, so index 4 is column 4, the text field "NE" or
    // "SW".
    window.cboColumns[9]->setCurrentIndex(4);
    emit window.cboColumns[9]->activated(4);
    window.tabConventions->setCurrentIndex(kDataFormatsPage);
    // Changing the primary type must not lose the columns already assigned.
    window.optPrimary[3]->click();  // lines
    EXPECT_EQ(window.cboColumns[0]->currentText(), "1");
    EXPECT_EQ(window.cboColumns[1]->currentText(), "2");
    App().format.gTypeToChoose = false;
    window.cmdButtons[4]->click();
  });
  EXPECT_FALSE(App().format.gDialogCancelled);
  EXPECT_EQ(App().settings.gFileDelimiter, ",");
  EXPECT_EQ(App().format.gColumnMap[1], Tagged(int16_t(2)));
  EXPECT_EQ(App().format.gColumnMap[9], Tagged(int16_t(4)));
  EXPECT_TRUE(App().settings.gFileNonNumericAppended);
}

TEST_F(FileFormatDialogTest, OkWritesTheSettingsGroupsWhoseBoxesAreTicked) {
  frmFileFormat window;
  Show(window, "None", 14, false, [&] {
    window.tabConventions->setCurrentIndex(kConventionsPage);
    window.optPlaneConv[3]->click();
    window.optLineConv[1]->click();
    window.optDirnConv[1]->click();
    window.cmdButtons[6]->click();
  });
  // The three option groups are folded into one signed number. It reaches the live settings, but
  // with no save box ticked nothing is written to the store.
  EXPECT_EQ(App().settings.Conventions, -13);
  EXPECT_TRUE(store.writes.empty());

  Show(window, "None", 13, false, [&] {
    // Reopening has to turn -13 back into the same option.
    EXPECT_TRUE(window.optPlaneConv[3]->isChecked());
    window.chkSaveSettings[0]->click();
    window.cmdButtons[6]->click();
  });
  EXPECT_EQ(store.read("DataFormats", "Conventions", ""), "-13");
  EXPECT_EQ(store.writes.size(), 4u);

  Show(window, "None", 14, false, [&] {
    window.tabConventions->setCurrentIndex(kAppendedDataPage);
    window.chkSaveSettings[3]->click();
    window.chkAppended[9]->click();
    Type(window.cboAppName[1], "lithology");
    window.cmdButtons[5]->click();
  });
  EXPECT_EQ(store.read("DataFormats", "gFileAppNonNumName", ""), "lithology");
  // The count runs on from the previous save, so this one added two writes to the four before.
  EXPECT_EQ(store.writes.size(), 6u);
}

TEST_F(FileFormatDialogTest, CancelLeavesEverythingAsItWas) {
  frmFileFormat window;
  // A full copy taken before the dialog opens, so the comparison afterwards covers the whole
  // Settings object and not just the options clicked here.
  const Settings before = App().settings;
  Show(window, WriteFile("45\t120\t10\r\n"), 3, true, [&] {
    window.optPlaneConv[4]->click();
    window.chkSaveSettings[0]->click();
    // Cancelling from this page raises no question even though a plot type is pending, so the list
    // of boxes stays empty.
    window.tabConventions->setCurrentIndex(kPlotAsPage);
    window.cmdButtons[0]->click();
  });
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_TRUE(App().settings == before);
  EXPECT_TRUE(store.writes.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileFormatDialogTest, LettersChooseThePlotTypeOnThePlotAsPage) {
  frmFileFormat window;
  App().settings.gPrimaryDataType = PrimaryDataType::kLines;
  Show(window, WriteFile("45\t120\r\n"), 0, true, [&] {
    // Sent straight to the window, so the test does not depend on which widget has the focus. With
    // lines as the primary type, "o" picks polar lines and closes the dialog as accepted.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, "o");
    QApplication::sendEvent(&window, &typed);
  });
  EXPECT_FALSE(App().format.gDialogCancelled);
  EXPECT_EQ(App().plots.gNewDataType, DataType::kPolarLines);
  EXPECT_TRUE(boxes.shown.empty());

  Show(window, WriteFile("45\t120\r\n"), 0, true, [&] {
    // The answer must be queued before the click, because the message box is answered while the
    // click is being handled.
    boxes.answers.push_back(MsgAnswer::Cancel);
    window.cmdDataType[1]->click();  // planes, but the data are lines
    EXPECT_TRUE(window.isVisible());
    window.reject();  // Escape, on the "Plot as:-" page: no question
  });
  // Only the mismatched plot type raised a box; the reject added none.
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(App().format.gDialogCancelled);
}

// Escape is the Cancel button of the page shown: while a new data set waits for
// its type it asks first, and Yes goes to the "Plot as:-" page instead.
TEST_F(FileFormatDialogTest, EscapeCancelsAsTheCancelButtonDoes) {
  frmFileFormat window;
  auto escape = [&window] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
  };
  const std::string question =
      "You have not yet selected the type of data to be plotted.\r\n"
      "If you Cancel now no data will be plotted.\r\n"
      "Do you want to plot this data?";
  Show(window, WriteFile("45\t120\r\n"), kDataFormatsPage, true, [&] {
    boxes.answers.push_back(MsgAnswer::Yes);
    escape();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, question);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.tabConventions->currentIndex(), kPlotAsPage);
    // Leaves the "Plot as:-" page, where Escape would close without asking, so that the second
    // Escape raises the question again.
    window.tabConventions->setCurrentIndex(kAppendedDataPage);
    boxes.answers.push_back(MsgAnswer::No);
    escape();
    EXPECT_FALSE(window.isVisible());
  });
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(App().format.gDialogCancelled);

  // Settings alone: Escape leaves at once, as Cancel does.
  boxes.shown.clear();
  Show(window, "None", 13, false, [&] { escape(); });
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(App().format.gDialogCancelled);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(FileFormatDialogTest, TheModalLoopEndsWithTheButtons) {
  frmFileFormat window;
  QtDialogRunner modal;
  Platform().dialogs = &modal;
  App().format.gDataSource = "None";
  App().format.gFormatDialogMode = 13;
  // A zero timer fires only once an event loop runs, so the click lands inside the modal loop that
  // ShowFileFormatDialog starts. Clicking directly here would come before the dialog opens.
  QTimer::singleShot(0, &window, [&] { window.cmdButtons[6]->click(); });
  ShowFileFormatDialog();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(App().format.gDialogCancelled);

  // Closing the window by its frame ends the loop too, and counts as a cancel.
  QTimer::singleShot(0, &window, [&] { window.close(); });
  ShowFileFormatDialog();
  EXPECT_TRUE(App().format.gDialogCancelled);
}

// Renders every page to a picture, compared with its control.
TEST_F(FileFormatDialogTest, PagesRenderWithTheirControls) {
  App().settings.gSecondaryDataType = SecondaryDataType::kPlane;
  App().settings.gFileNumericAppended = true;
  App().settings.Conventions = 4;
  frmFileFormat window;
  const std::string file = WriteFile(
      "Dip,Sense,Strike,Dip2,Sense2,Strike2,Length,Station name\r\n"
      "45,NE,120,30,E,010,2.5,A1\r\n60,SW,300,20,W,200,1.75,A2\r\n");
  App().settings.gFileDelimiter = ",";
  Show(window, file, 0, true, [&] {
    window.chkTableHeadings->click();
    EXPECT_EQ(window.lblColumns[1]->text(), "strike");
    // isHidden looks at the box's own state; isVisible would also be false merely because its page
    // is not the current tab.
    EXPECT_FALSE(window.cboColumns[2]->isHidden());
    for (int p = 0; p < kPageCount; ++p) {
      window.tabConventions->setCurrentIndex(p);
      // Lets pending layout and paint events finish, so the picture shows the page just selected.
      QApplication::processEvents();
      const QImage shot = window.grab().toImage();
      EXPECT_FALSE(shot.isNull());
      EXPECT_TRUE(pictures::MatchesControl(shot, QString("file_format_page%1.png").arg(p)));
    }
    // The symbol stands on the background of symbol slot 17.
    for (const SymbolPictureBox* picture : window.picCurrentSymbol) {
      const QImage symbol = picture->Picture();
      // The corner pixel is taken as the background; at least one pixel of another colour proves
      // that a symbol was drawn.
      const QColor background = symbol.pixelColor(0, 0);
      EXPECT_EQ(background, QColor(255, 255, 255));
      int marked = 0;
      for (int y = 0; y < symbol.height(); ++y)
        for (int x = 0; x < symbol.width(); ++x) marked += symbol.pixelColor(x, y) != background;
      EXPECT_GT(marked, 0);
    }
    window.tabConventions->setCurrentIndex(kPlotAsPage);
    window.cmdButtons[0]->click();
  });
}

}  // namespace
}  // namespace tv
