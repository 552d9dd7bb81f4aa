/*
 * Checks the conversions between program values and GIS text: which names and numbers may go into
 * a statement, how reals are written, and how answers are read back. The strict functions refuse
 * doubtful input, while AnswerNumber falls back to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/Numbers.h"
#include "mapinfo/GisText.h"

namespace tv {
namespace {

TEST(GisText, OnlyPlainIdentifiersAreNames) {
  for (const char* good : {"Sites", "_x", "a1_b2", "From"})
    EXPECT_TRUE(IsGisIdentifier(good)) << good;
  // Each of these would break or change a statement it was put into; "x;Close All", for one, would
  // bring in a second command.
  for (const char* bad : {"", "1st", "two words", "si\"tes", "a.b", "x;Close All", "t(1)", "é"})
    EXPECT_FALSE(IsGisIdentifier(bad)) << bad;
  // The longest name allowed has 63 characters.
  EXPECT_TRUE(IsGisIdentifier(std::string(63, 'a')));
  EXPECT_FALSE(IsGisIdentifier(std::string(64, 'a')));
}

TEST(GisText, AnswersWrittenBackMustBeWholeNumbers) {
  EXPECT_EQ(GisWholeNumber("12"), 12);
  EXPECT_EQ(GisWholeNumber("-9999"), -9999);
  // The whole text must be the number: blanks, a plus sign, a fraction or a value beyond 32 bits
  // gives no result.
  for (const char* bad : {"", "-", " 12", "12 ", "1.0", "1,3) Or (1", "0x10", "+5", "99999999999"})
    EXPECT_FALSE(GisWholeNumber(bad)) << bad;
}

TEST(GisText, RealsAreWrittenWithAPeriodWhateverTheRegionalSeparator) {
  for (bool comma : {false, true}) {
    ScopedDecimalComma scope(comma);
    EXPECT_EQ(GisNumberText(10.05), "10.05");
    EXPECT_EQ(GisNumberText(-1234567.25), "-1234567.25");
    EXPECT_EQ(GisNumberText(1e-05), "1e-05");
    // The sum is stored as 0.30000000000000004, so the text is rounded to fewer digits than a
    // double can hold.
    EXPECT_EQ(GisNumberText(0.1 + 0.2), "0.3");
  }
  // Values that are not finite have no text at all.
  EXPECT_FALSE(GisNumberText(std::nan("")));
  EXPECT_FALSE(GisNumberText(std::numeric_limits<double>::infinity()));
}

TEST(GisText, AnswersReadAsNumbersTakeTheirLeadingNumber) {
  EXPECT_EQ(AnswerNumber(std::string("3")), 3);
  EXPECT_EQ(AnswerNumber(std::string("2.5")), 2);  // halves to the even neighbour
  EXPECT_EQ(AnswerNumber(std::string("3.5 tables")), 4);
  EXPECT_EQ(AnswerNumber(std::string("none")), 0);
  EXPECT_EQ(AnswerNumber(std::string("1e300")), 0);  // out of range
  EXPECT_EQ(AnswerNumber(std::nullopt), 0);
}

}  // namespace
}  // namespace tv
