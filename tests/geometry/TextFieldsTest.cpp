/*
 * Pins down the text helpers that split data lines, wrap reports, sort mixed values and name
 * files, by literal inputs and expected results. Positions are 1-based and 0 means nothing found;
 * NextToken and GetNextField move the caller's position along, so successive calls on one variable
 * walk through a line. Fields wraps that walk for the GetNextField cases. The FileNames fixture
 * gives its tests a fresh directory on disk, while the other tests need no set-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "geometry/TextFields.h"
#include "platform/TextFiles.h"

namespace tv {
namespace {

// Positions count from 1 in the whole text, whatever the start: from 3 in "a,b,c" the comma at 2
// is passed over and the answer is 4. A start of 0 acts as 1, and one past the end finds nothing.
// The optional fourth argument 1 makes the comparison ignore case.
TEST(InStrAny, FindsTheFirstOfSeveralCharacters) {
  EXPECT_EQ(InStrAny(1, "12.5", ".,"), 3);
  EXPECT_EQ(InStrAny(1, "abc", ".,"), 0);
  EXPECT_EQ(InStrAny(3, "a,b,c", ","), 4);
  EXPECT_EQ(InStrAny(0, "a,b", ","), 2);
  EXPECT_EQ(InStrAny(9, "a,b", ","), 0);
  EXPECT_EQ(InStrAny(1, "abC", "c"), 0);
  EXPECT_EQ(InStrAny(1, "abC", "c", 1), 3);
  EXPECT_EQ(InStrAny(1, "", ","), 0);
}

TEST(NextToken, StartsAtOneAndLeavesThePositionAtTheEnd) {
  int32_t pos = 0;
  EXPECT_EQ(NextToken(pos, "ab,cd", ","), "ab");
  // The comma is at 3, so the position moves past it to 4. After the last token it rests at length
  // plus one, here 6, and a further call returns an empty token without moving it.
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(NextToken(pos, "ab,cd", ","), "cd");
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(NextToken(pos, "ab,cd", ","), "");
  EXPECT_EQ(pos, 6);
  pos = 1;
  EXPECT_EQ(NextToken(pos, ",x", ","), "");  // a non-blank delimiter right at pos
  EXPECT_EQ(pos, 2);
  pos = 1;
  EXPECT_EQ(NextToken(pos, " a b", ","),
            " a b");  // a blank that is no delimiter belongs to the token
  pos = 1;
  // Line-end delimiters in front of a token are skipped, so empty lines yield no tokens. The comma
  // above behaves differently: right at the position it ends an empty token.
  EXPECT_EQ(NextToken(pos, "\r\n\r\nline\r\n", "\r\n"), "line");
}

// Collects the fields as a caller reading a data line would. For a blank line find_last_not_of
// gives npos, which wraps to 0 when 1 is added, so the loop never runs and the result is empty.
std::vector<std::string> Fields(const std::string& line, const std::string& delims) {
  std::vector<std::string> out;
  // Fields are read up to the line's last non-blank character.
  const int32_t end = static_cast<int32_t>(line.find_last_not_of(' ') + 1);
  int32_t pos = 1;
  // The limit of 20 fields also ends the loop should GetNextField ever fail to advance the
  // position, so such a fault shows as a wrong result instead of a hang.
  while (pos <= end && out.size() < 20) {
    std::string field;
    GetNextField(line, pos, field, delims);
    out.push_back(field);
  }
  return out;
}

TEST(GetNextField, SplitsDataLines) {
  using V = std::vector<std::string>;
  // With no delimiters given, both blanks and commas separate. The blank after 45 ends the first
  // field, and the comma that follows then ends an empty one.
  EXPECT_EQ(Fields("  45  ,  120", ""), (V{"45", "", "120"}));
  // With the comma as sole delimiter, leading blanks are dropped but trailing ones stay in the
  // field, hence "45  ".
  EXPECT_EQ(Fields("  45  ,  120", ","), (V{"45  ", "120"}));
  EXPECT_EQ(Fields("a, b", ""), (V{"a", "b"}));
  EXPECT_EQ(Fields("a  b", ""), (V{"a", "b"}));
  EXPECT_EQ(Fields("a,,b", ""), (V{"a", "", "b"}));
  EXPECT_EQ(Fields("a ,b", ""), (V{"a", "", "b"}));
  // A run of blanks counts as one separator, and the trailing blanks give no empty field because
  // Fields stops at the last non-blank character.
  EXPECT_EQ(Fields("a   b   ", " "), (V{"a", "b"}));
  EXPECT_EQ(Fields("45\t120\tNE", "\t"), (V{"45", "120", "NE"}));
  EXPECT_EQ(Fields("45;;120", ";"), (V{"45", "", "120"}));
}

// An index of 0 or past the last field gives an empty string, the same answer as a field that is
// present but empty, so the result alone can't tell the two apart.
TEST(NthField, CountsFromOne) {
  EXPECT_EQ(NthField("a,b,c", ",", 3), "c");
  EXPECT_EQ(NthField("a,b,c", ",", 1), "a");
  EXPECT_EQ(NthField("a,b,c", ",", 4), "");
  EXPECT_EQ(NthField("a,b,c", ",", 0), "");
  EXPECT_EQ(NthField("a,,c", ",", 2), "");
  EXPECT_EQ(NthField("", ",", 1), "");
}

TEST(WrapText, CutsLongLinesAndEndsEveryLineWithCrLf) {
  const std::string word = "abcdefghijklmnopqrst";
  // The width counts the text without the hyphen: 20 letters at width 8 give 8, 8 and 4, and the
  // cut lines are 9 characters long with their hyphen. The last piece was not cut and gets none.
  EXPECT_EQ(WrapText(word, 8, true), "abcdefgh-\r\nijklmnop-\r\nqrst\r\n");
  EXPECT_EQ(WrapText(word, 8, false), "abcdefgh\r\nijklmnop\r\nqrst\r\n");
  EXPECT_EQ(WrapText("abc\r\n", 10, false), "abc\r\n");
  EXPECT_EQ(WrapText("abc\nd", 10, false), "abc\r\nd\r\n");
  // Empty lines are dropped, not kept as blank output lines.
  EXPECT_EQ(WrapText("a\r\n\r\n\r\nb", 10, false), "a\r\nb\r\n");
  // A cut prefers the place after a blank: the line breaks after five characters, not eight, and
  // the blank stays at the end of the first line.
  EXPECT_EQ(WrapText("aaaa bbbbbbbb", 8, false), "aaaa \r\nbbbbbbbb\r\n");
  EXPECT_EQ(WrapText("", 8, true), "");
  EXPECT_EQ(WrapText("abc", 0, false), "a\r\nb\r\nc\r\n");  // never loops on a zero width
}

TEST(SortArray, OrdersMixedValuesAndKeepsEmptiesInPlace) {
  using V = std::vector<Tagged>;
  // An empty string is a text and sorts after the numbers, so it moves from the middle to the end
  // here.
  V a{Tagged(int16_t(3)), Tagged(""), Tagged(int16_t(1))};
  SortArray(a, true);
  EXPECT_EQ(a, (V{Tagged(int16_t(1)), Tagged(int16_t(3)), Tagged("")}));

  V b{Tagged(int16_t(2)), Tagged(int16_t(10)), Tagged("a")};
  SortArray(b, true);
  EXPECT_EQ(b, (V{Tagged(int16_t(2)), Tagged(int16_t(10)), Tagged("a")}));

  // A default-constructed Tagged is not the same as an empty string: with it in the middle, 3 and
  // 1 keep their order although 1 is smaller.
  V c{Tagged(int16_t(3)), Tagged(), Tagged(int16_t(1))};
  SortArray(c, true);
  EXPECT_EQ(c, (V{Tagged(int16_t(3)), Tagged(), Tagged(int16_t(1))}));

  // Descending order is the full reverse: texts come before numbers, and 3.5 and the integer 1
  // compare by value despite their different types.
  V d{Tagged(int16_t(1)), Tagged("b"), Tagged(3.5), Tagged("a")};
  SortArray(d, false);
  EXPECT_EQ(d, (V{Tagged("b"), Tagged("a"), Tagged(3.5), Tagged(int16_t(1))}));

  V e{Tagged(""), Tagged(int16_t(1)), Tagged(int16_t(2))};
  SortArray(e, false);
  EXPECT_EQ(e, (V{Tagged(""), Tagged(int16_t(2)), Tagged(int16_t(1))}));

  // The text "10" comes before "9" because '1' has the lower code; the numeric values of texts
  // play no part.
  V f{Tagged(int16_t(5)), Tagged(2.5), Tagged(int32_t(-1)), Tagged("10"), Tagged("9")};
  SortArray(f, true);  // texts compare by character codes, after every number
  EXPECT_EQ(f,
            (V{Tagged(int32_t(-1)), Tagged(2.5), Tagged(int16_t(5)), Tagged("10"), Tagged("9")}));

  V empty;
  SortArray(empty, true);
  EXPECT_TRUE(empty.empty());
}

TEST(TextHelpers, StripAndExtension) {
  EXPECT_EQ(StripLeadingControlChars(" \t \r\n"), "");
  EXPECT_EQ(StripLeadingControlChars("  x y"), "x y");
  // The literal is split because a hex escape takes in every hex digit that follows, and A is one
  // of them.
  EXPECT_EQ(StripLeadingControlChars("\x1b"
                                     "A"),
            "A");
  // Bytes above 127 are negative where char is signed, so a plain comparison with the blank would
  // wrongly strip them.
  EXPECT_EQ(StripLeadingControlChars("\xe9t\xe9"), "\xe9t\xe9");
  EXPECT_EQ(ExtensionOf("plot"), "");
  // The extension runs from the first period, not the last, and includes it.
  EXPECT_EQ(ExtensionOf("a.b.txt"), ".b.txt");
}

class FileNames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tarvelin-names-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name; the test's name in the
    // path keeps the two tests apart.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sub.dir");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // test body runs.
    std::ofstream(dir_ / "data.b.txt") << "1 2\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

// Wildcards are taken literally, so a pattern that would match data.b.txt doesn't count as
// existing. Directories don't count either.
TEST_F(FileNames, ExistsOnlyForTheExactRegularFile) {
  EXPECT_TRUE(FileExists(Path("data.b.txt")));
  EXPECT_FALSE(FileExists(Path("*.txt")));
  EXPECT_FALSE(FileExists(Path("data.?.txt")));
  EXPECT_FALSE(FileExists(Path("sub.dir")));
  EXPECT_FALSE(FileExists(Path("missing.txt")));
  EXPECT_FALSE(FileExists(""));
  std::ofstream(dir_ / "*.txt") << "";
  EXPECT_TRUE(FileExists(Path("*.txt")));  // a legal name on this platform
}

// The name is cut at its first period. Unlike FileExists, a directory counts, with or without a
// trailing slash; an entry that doesn't exist gives an empty string.
TEST_F(FileNames, BaseNameOfAnExistingEntry) {
  EXPECT_EQ(FileBaseName(Path("data.b.txt")), "data");
  EXPECT_EQ(FileBaseName(Path("sub.dir")), "sub");
  EXPECT_EQ(FileBaseName(Path("sub.dir") + "/"), "sub");
  EXPECT_EQ(FileBaseName(Path("missing.txt")), "");
  EXPECT_EQ(FileBaseName(Path("*.txt")), "");
  EXPECT_EQ(FileBaseName(""), "");
}

// Case is ignored and the first entry wins a tie: "abx" shares two letters with both "abc" and
// "abd" and yields "abc". With nothing shared the first entry is still taken; an empty list
// returns the typed text unchanged.
TEST(ComboAutoComplete, TakesTheEntryWithTheLongestSharedPrefix) {
  const std::vector<std::string> list{"abc", "abd", "apricot"};
  EXPECT_EQ(ComboAutoComplete("abx", list), "abc");
  EXPECT_EQ(ComboAutoComplete("ABD", list), "abd");
  EXPECT_EQ(ComboAutoComplete("apr", list), "apricot");
  EXPECT_EQ(ComboAutoComplete("abdomen", list), "abd");
  EXPECT_EQ(ComboAutoComplete("zz", list), "abc");
  EXPECT_EQ(ComboAutoComplete("", list), "abc");
  EXPECT_EQ(ComboAutoComplete("typed", {}), "typed");
}

}  // namespace
}  // namespace tv
