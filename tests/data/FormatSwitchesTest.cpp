/*
 * Checks the text switches that describe a plot's data: writing them from a plot record with
 * FormatSwitchLine, reading them back with ParseFormatSwitches, and collecting them from the head
 * of a file or of pasted text. The fixture resets the application state around each test and adds
 * one plot, whose record feeds the writer. The Switches helper runs one parse from marker values,
 * so a field that still holds its marker was not written. File names given by /X go to the shared
 * application state instead, where the next parse replaces them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppState.h"
#include "data/FormatSwitches.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Every output of one read, starting from values no switch writes.
struct Switches {
  Tagged N{"n"}, T{"t"}, P{"p"}, primary{"1"}, secondary{"2"}, I{"i"}, C{"c"};
  std::string F = "f", D = "d";
  int16_t S = 7, A = 7, L = 7, W = 7;
  std::string count;

  explicit Switches(std::string line) {
    ParseFormatSwitches(line, N, T, F, D, P, primary, secondary, S, A, L, W, I, C);
    // ParseFormatSwitches changes the string it is given: afterwards it holds the number of /X
    // names found, such as "3", and not the switches. The constructor takes its line by value for
    // this reason.
    count = line;
  }
};

class FormatSwitches : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    App().plots.PrepareSlots(3);
    plot = App().plots.AddSlot();
  }
  void TearDown() override { ResetAppState(); }
  PlotRecord& record() { return App().plots.gPlotData(plot); }
  // Entry 0 is an empty text and the names start at 1, so the list is one longer than the count.
  const std::vector<std::string>& files() { return App().format.gSwitchValues; }

  fs::path File(const std::string& name, const std::string& text) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tarvelin-switches-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path f = dir / name;
    std::ofstream(f, std::ios::binary) << text;
    return f;
  }

  int32_t plot = 0;
};

TEST_F(FormatSwitches, TheSwitchLineDescribesThePlotOfTheSelection) {
  PlotRecord& r = record();
  r.DataType = DataType::kPlanes;
  r.PlotType = PlotType::kEqualArea;
  r.PrimaryDataType = PrimaryDataType::kPlanes;
  r.SecondaryDataType = SecondaryDataType::kNone;
  // In a switch that starts with a digit, the first digit picks the field and the rest is its
  // value: /12 is primary 2, /23 is secondary 3, and a bare /2 reads as 0. Without the secondary
  // part, planes are written as /15 and the S, A, L and W switches are left out.
  EXPECT_EQ(FormatSwitchLine(plot, true),
            "/T1\t/P0\t/N1\t/I2\t/C1\t/12\t/2\t/S0\t/A0\t/L0\t/W0\r\n");
  EXPECT_EQ(FormatSwitchLine(plot, false), "/T1\t/P0\t/N1\t/I2\t/C1\t/15\r\n");

  r.SymbolMode = SymbolMode::kBetaIntersections;  // beta intersections are copied as lines
  r.DataType = DataType::kPlanes;
  r.PlotType = PlotType::kEqualAngle;
  r.SecondaryDataType = SecondaryDataType::kPitch;
  r.UseSecondary = kTrue16;
  r.LineAppended = kTrue16;
  r.NumericAppended = kTrue16;
  r.NonNumericAppended = kTrue16;
  EXPECT_EQ(FormatSwitchLine(plot, true),
            "/T2\t/P0\t/N2\t/I2\t/C1\t/12\t/23\t/S1\t/A1\t/L1\t/W1\r\n");
  r.SecondaryDataType = SecondaryDataType::kHade;
  EXPECT_NE(FormatSwitchLine(plot, true).find("\t/23\t"), std::string::npos);
  // A trend in the plane is held, and copied, as the line it gives.
  r.SecondaryDataType = SecondaryDataType::kTrend;
  EXPECT_NE(FormatSwitchLine(plot, true).find("\t/23\t"), std::string::npos);

  // the line reads back as written
  r.SymbolMode = SymbolMode::kPoints;
  r.DataType = DataType::kPolarLines;
  r.SecondaryDataType = SecondaryDataType::kPlane;
  // The record still has the equal angle net, the secondary data and the appended flags set above,
  // so /N2 and the four true flags come from there.
  Switches s(FormatSwitchLine(plot, true));
  EXPECT_EQ(s.T.number(), 3);
  EXPECT_EQ(s.P.number(), 0);
  EXPECT_EQ(s.N.number(), 2);
  EXPECT_EQ(s.I.number(), 2);
  EXPECT_EQ(s.C.number(), 1);
  EXPECT_EQ(s.primary.number(), 2);
  EXPECT_EQ(s.secondary.number(), 4);
  EXPECT_EQ(std::vector<int16_t>({s.S, s.A, s.L, s.W}), std::vector<int16_t>(4, kTrue16));
  EXPECT_EQ(s.count, "0");
  EXPECT_EQ(s.F, "f");  // keys that do not occur keep the caller's values
}

TEST_F(FormatSwitches, ValuesEndAtTabsSlashesAndSpacesButTextsKeepTheirSpaces) {
  // The text before the first slash is skipped, /t3 works in lower case and the unknown /Q9 is
  // ignored. "/XSite 2.txt" stops at the space and gives "Site". "/A 5" passes over the blank and
  // is true because 5 is not zero, while "/W" has no value and is false. There is no /S, so S
  // keeps its 7.
  Switches s("  junk /FMy fabric/D Two words\t/XSite 2.txt /t3 /C-21 /2 /L0 /A 5 /Q9 /W");
  EXPECT_EQ(s.F, "My fabric");
  EXPECT_EQ(s.D, "Two words");
  EXPECT_EQ(s.T.number(), 3);
  EXPECT_EQ(s.C.number(), -21);
  EXPECT_EQ(s.secondary.number(), 0);
  EXPECT_EQ(s.L, kFalse16);
  EXPECT_EQ(s.A, kTrue16);
  EXPECT_EQ(s.W, kFalse16);
  EXPECT_EQ(s.S, 7);
  EXPECT_EQ(s.count, "1");
  EXPECT_EQ(files(), (std::vector<std::string>{"", "Site"}));

  Switches many("/Xa.txt\t/X  b.txt/Xc");
  EXPECT_EQ(many.count, "3");
  EXPECT_EQ(files(), (std::vector<std::string>{"", "a.txt", "b.txt", "c"}));
  Switches none("/T1");
  EXPECT_EQ(files(), (std::vector<std::string>{""}));

  // Texts are cut at 254 characters: 300 become 254, and exactly 254 stay whole.
  Switches longText("/F" + std::string(300, 'x') + "\t/D" + std::string(254, 'y'));
  EXPECT_EQ(longText.F, std::string(254, 'x'));
  EXPECT_EQ(longText.D, std::string(254, 'y'));
}

TEST_F(FormatSwitches, HugeSwitchLinesAreReadInOnePass) {
  std::string line;
  // The count goes far beyond 16 bits. No time is asserted, so a reader that copied the rest of
  // the line at each switch would show up as a very slow test.
  for (int k = 0; k < 200000; ++k) line += "/Xa/T1 ";
  Switches s(line + " ");
  EXPECT_EQ(s.count, "200000");
  EXPECT_EQ(files().size(), 200001u);
  EXPECT_EQ(s.T.number(), 1);

  std::string text;
  for (int k = 0; k < 100000; ++k) text += "; comment\r\n";
  text += "/T2" + std::string(100000, ' ');
  EXPECT_EQ(ExtractParameterLines(text), "/T2");
}

TEST_F(FormatSwitches, ValuesThatDoNotFitTheirFieldAreIgnored) {
  // Each line holds one value that its field refuses, such as /C-32769, one below the 16-bit
  // range. The other fields are compared as well, since a refused value must not end up in a
  // neighbour.
  for (const char* line : {"/C99999", "/C-32769", "/P40000", "/P-1", "/P1e30", "/T7", "/N-1",
                           "/I70000", "/15e9", "/14", "/26", "/2-1"}) {
    Switches s(line);
    EXPECT_EQ(s.T, Tagged("t")) << line;
    EXPECT_EQ(s.N, Tagged("n")) << line;
    EXPECT_EQ(s.P, Tagged("p")) << line;
    EXPECT_EQ(s.I, Tagged("i")) << line;
    EXPECT_EQ(s.C, Tagged("c")) << line;
    EXPECT_EQ(s.primary, Tagged("1")) << line;
    EXPECT_EQ(s.secondary, Tagged("2")) << line;
  }
  Switches fits("/P32757 /C-16 /15 /I6 /C-32768");
  EXPECT_EQ(fits.P.number(), 32757);
  EXPECT_EQ(fits.C.number(), -32768);
  EXPECT_EQ(fits.primary.number(), 5);
  EXPECT_EQ(fits.I.number(), 6);
}

TEST_F(FormatSwitches, ParameterLinesOfAFileEndAtTheFirstOtherLine) {
  // The comment, blank and note lines are passed over, and the lone carriage return ends /N3. The
  // data line "10 20" then stops the reading, so the /X line after it is not seen. The kept lines
  // are joined without a separator.
  fs::path f =
      File("params.txt", ";comment\r\n  /T2  \r\n\r\n* note\n/N3\r10 20\r\n/X more.txt\r\n");
  std::string result = "stale";
  ReadParameterLines(result, f.string());
  EXPECT_EQ(result, "/T2/N3");

  f = File("heading.txt", "/T2\nDip Azimuth\n/N3\n10 20\n");
  ReadParameterLines(result, f.string());
  EXPECT_EQ(result, "/T2");

  ReadParameterLines(result, File("empty.txt", "").string());
  EXPECT_EQ(result, "");
  result = "stale";
  // A file that cannot be read must clear the result, or the switches of the file before it would
  // be applied to this one.
  ReadParameterLines(result, (f.parent_path() / "missing.txt").string());
  EXPECT_EQ(result, "");
  ReadParameterLines(result, f.parent_path().string());
  EXPECT_EQ(result, "");
}

TEST_F(FormatSwitches, ParameterLinesOfClipboardTextPassOverHeadings) {
  std::string text =
      "   ;Tarvelin, ver 9.5.1\r\n/T2\t/P0  \r\nDip Azimuth\r\n\r\n /N3\r\n10\t20\r\n/C1\r\n";
  EXPECT_EQ(ExtractParameterLines(text), "/T2\t/P0/N3");
  // The text is passed by reference and loses its leading blanks in the caller's copy too.
  EXPECT_EQ(text.substr(0, 9), ";Tarvelin");

  std::string lf = "/T2\n/N3\n   \n10 20\n/C1\n";  // line feeds alone end lines too
  EXPECT_EQ(ExtractParameterLines(lf), "/T2/N3");
  std::string blanksAtEnd = "/T2\r\n   ";
  EXPECT_EQ(ExtractParameterLines(blanksAtEnd), "/T2");
  std::string empty;
  EXPECT_EQ(ExtractParameterLines(empty), "");
}

}  // namespace
}  // namespace tv
