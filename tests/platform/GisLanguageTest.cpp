/*
 * Gives sample texts to ParseExpression and ParseStatement and checks two things: which texts are
 * taken at all, and what the parsed result holds. The parsers work on text alone, so a table,
 * window or row named here need not exist; whether it does is for the session to find out. For
 * both parsers one test lists accepted shapes, one lists near misses that must be refused, and one
 * reads the fields of the result. A new shape needs an entry in the accepted list and its closest
 * wrong spellings in the refused one.
 */
#include <gtest/gtest.h>

#include "platform/gis/GisLanguage.h"

namespace tv::gis {
namespace {

TEST(GisLanguage, ReadsEveryExpressionShapeTheLinkSends) {
  // The entries also cover the freedom allowed in spelling: a table may be given by number or by
  // name, blanks may stand around arguments, and function names match in any letter case, as the
  // last entry shows.
  const char* const accepted[] = {"NumTables()",
                                  "TableInfo(1,1)",
                                  "TableInfo(sites,3)",
                                  "TableInfo(sites,4)",
                                  "TableInfo(sites,8)",
                                  "WindowID(0)",
                                  "WindowInfo(FrontWindow(),12)",
                                  "WindowInfo(7,3)",
                                  "WindowInfo(7,10)",
                                  "MapperInfo(7,9)",
                                  "LayerInfo(7, 2,3)",
                                  "LayerInfo(7, 2,1)",
                                  "SearchPoint(7,10.5,-61.25)",
                                  "SearchRect(7,1e-05,2,3.5,4)",
                                  "SearchInfo(3,1)",
                                  "SearchInfo(3,2)",
                                  "sites.Col(4)",
                                  "ColumnInfo(sites,\"COL2\",1)",
                                  "EOT(sites)",
                                  "sites.RockType",
                                  "SelectionInfo(3)",
                                  "tableinfo( Sites , 8 )"};
  // EXPECT lets the loop go on after a failure, and the streamed text tells which entry failed.
  for (const char* text : accepted) EXPECT_TRUE(ParseExpression(text)) << text;
}

TEST(GisLanguage, RefusesEverythingElse) {
  // The whole text has to be one expression, so anything after the closing bracket refuses it,
  // even a single line break. Numbers must fit their type: 1e999 is beyond a double and
  // 99999999999 is beyond the 2147483647 of an int32_t. Table numbers start at 1, so
  // TableInfo(0,1) is refused here and not left to the session.
  const char* const refused[] = {
      "", "NumTables", "NumTables() + 1", "TableInfo(sites)", "TableInfo(0,1)",
      "TableInfo(\"sites\",1)", "TableInfo(sites,1.5)", "TableInfo(sites,1) TableInfo(sites,2)",
      "WindowInfo(FrontWindow,12)",
      // A coordinate written with a decimal comma is one argument too many.
      "SearchPoint(7,10,5,61)", "SearchRect(7,1,2,3)", "SearchPoint(7,nan,1)",
      "SearchPoint(7,inf,1)", "SearchPoint(7,1e999,1)", "sites.Col(\"1\")", "sites.Col(1) or 1",
      "sites.", ".Dip", "sites Dip", "EOT(sites) ; EOT(sites)", "ColumnInfo(sites,COL2,1)",
      "Val(\"1\")", "sites.Col(99999999999)", "TableInfo(12abc,1)", "TableInfo(sites,1)\n",
      "TableInfo(sit'es,1)"};
  for (const char* text : refused) EXPECT_FALSE(ParseExpression(text)) << text;
}

TEST(GisLanguage, ReadsTheArgumentsOfAnExpression) {
  auto e = ParseExpression("LayerInfo(7, 2,3)");
  // The result is dereferenced below, so a failed parse has to end the test here.
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, ExpressionKind::LayerInfo);
  EXPECT_EQ(e->window, 7);
  EXPECT_EQ(e->numbers, (std::vector<int32_t>{2, 3}));
  e = ParseExpression("SearchRect(3,-1.5,2e3,4,5.25)");
  ASSERT_TRUE(e);
  // Comparing doubles exactly is sound here because -1.5, 2000, 4 and 5.25 all have exact binary
  // forms.
  EXPECT_EQ(e->reals, (std::vector<double>{-1.5, 2000, 4, 5.25}));
  e = ParseExpression("ColumnInfo(Faults,\"COL12\",1)");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->table.name, "Faults");
  // A quoted COL followed by digits is read as a column number, so COL12 gives 12. Other quoted
  // text, such as Dip below, is kept as a column name.
  EXPECT_EQ(e->columnNumber, 12);
  e = ParseExpression("ColumnInfo(Faults,\"Dip\",1)");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->column, "Dip");
  e = ParseExpression("From.Col(2)");  // a table named like a keyword is still a table
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, ExpressionKind::ColumnByNumber);
  EXPECT_EQ(e->table.name, "From");
  EXPECT_EQ(e->columnNumber, 2);
  e = ParseExpression("TableInfo(2,1)");
  ASSERT_TRUE(e);
  // An argument made of digits goes to the table's number, where a word such as Faults goes to its
  // name.
  EXPECT_EQ(e->table.number, 2);
}

TEST(GisLanguage, ReadsEveryStatementShapeTheLinkSends) {
  // Adjacent literals join into one text, so a statement ends only at the comma after its last
  // literal. The Create Menu entry ends in a blank, which must be tolerated, and the last entry
  // has a table named like a keyword.
  const char* const accepted[] = {
      "Set Application Window 77",
      "Set Next Document Parent 501 Style 1",
      "Create ButtonPad \"Custom Tools\" As ToolButton ID 2001 DrawMode 34 Calling OLE "
      "\"HandleToolButton\" "
      "ToolButton ID 2002 DrawMode 32 Calling OLE \"HandleToolButton\"",
      "Create Menu \"MapperShortcut\" ID 17 As \"Selector\" Calling 1701, \"Marquee Select\" "
      "Calling 1722, "
      "\"Zoom-in\" Calling 1705, \"Zoom-out\" Calling 1706, \"Grabber\" Calling 1702, \"Find "
      "Selection\" "
      "Calling 306, \"Layer Control...\" Calling 801 ",
      "Run Menu Command ID 2001",
      "Select * From sites Where RowID = 3",
      "Select * From sites Where RowID = 3 or RowID = -9999 or RowID = 12",
      "Fetch First From sites",
      "Fetch Rec 17 From sites",
      "Fetch Next From sites",
      "fetch rec 1 from Select"};
  for (const char* text : accepted) EXPECT_TRUE(ParseStatement(text)) << text;
}

TEST(GisLanguage, RefusesStatementsThatAreNotExactlyOfThoseShapes) {
  // Most entries are an accepted statement with one thing missing, added or of the wrong type. A
  // second statement after a complete one is refused whether a blank, a semicolon or a line break
  // stands between them, so one text cannot carry two commands.
  const char* const refused[] = {"Close All",
                                 "Run Application \"x.mbx\"",
                                 "Set Application Window",
                                 "Set Next Document Parent 501",
                                 "Set Next Document Parent 501 Style 1 Close All",
                                 "Select * From sites Where RowID = 3 or 1",
                                 "Select * From sites Where RowID = 3 or RowID = 4.5",
                                 "Select * From sites Where RowID = 3 Into x",
                                 "Select * From \"sites\" Where RowID = 3",
                                 "Select Dip From sites Where RowID = 3",
                                 "Fetch Rec 1,5 From sites",
                                 "Fetch First From sites Close All",
                                 "Fetch Last From sites",
                                 "Fetch First From sites; Fetch Next From sites",
                                 "Create ButtonPad \"Custom Tools\" As",
                                 "Create Menu \"MapperShortcut\" ID 17 As \"Selector\" Calling",
                                 "Run Menu Command 2001",
                                 "Fetch Rec 1 From si\"tes",
                                 "Fetch Rec 1 From sites\r\nClose All"};
  for (const char* text : refused) EXPECT_FALSE(ParseStatement(text)) << text;
}

TEST(GisLanguage, ReadsTheArgumentsOfAStatement) {
  auto s = ParseStatement("Select * From sites Where RowID = 3 or RowID = -9999");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->kind, StatementKind::Select);
  EXPECT_EQ(s->name, "sites");
  // A negative row number passes the parser unchanged; dropping rows the table lacks is left to
  // the session.
  EXPECT_EQ(s->rows, (std::vector<int32_t>{3, -9999}));
  s = ParseStatement(
      "Create ButtonPad \"Custom Tools\" As ToolButton ID 2001 DrawMode 34 Calling OLE "
      "\"HandleToolButton\"");
  ASSERT_TRUE(s);
  // The size is asserted first because buttons[0] would be out of bounds on an empty list.
  ASSERT_EQ(s->buttons.size(), 1u);
  EXPECT_EQ(s->buttons[0].id, 2001);
  EXPECT_EQ(s->buttons[0].drawMode, 34);
  EXPECT_EQ(s->buttons[0].method, "HandleToolButton");
  s = ParseStatement(
      "Create Menu \"MapperShortcut\" ID 17 As \"Zoom-in\" Calling 1705, \"Grabber\" Calling 1702");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->items.size(), 2u);
  EXPECT_EQ(s->items[1].caption, "Grabber");
  EXPECT_EQ(s->items[1].command, 1702);
  s = ParseStatement("Set Next Document Parent 123456789012 Style 1");
  ASSERT_TRUE(s);
  // The handle is larger than an int32_t can hold, so this fails if it is narrowed to 32 bits on
  // the way.
  EXPECT_EQ(s->handle, 123456789012);
}

}  // namespace
}  // namespace tv::gis
