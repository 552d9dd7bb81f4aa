#pragma once
// The session's reading of the GIS command language: exactly the statement and
// expression shapes the program sends, in the C locale. Keywords are read
// without regard to case; names are plain identifiers; anything else is not
// understood. Reading never evaluates anything.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::gis {

// A table given by its number (from 1) or by its name.
struct TableRef {
  int32_t number = 0;  // 0: by name
  std::string name;
};

enum class ExpressionKind {
  NumTables,       // NumTables()
  TableInfo,       // TableInfo(t, attribute)
  WindowID,        // WindowID(0)
  WindowInfo,      // WindowInfo(w | FrontWindow(), attribute)
  MapperInfo,      // MapperInfo(w, attribute)
  LayerInfo,       // LayerInfo(w, layer, attribute)
  SearchPoint,     // SearchPoint(w, x, y)
  SearchRect,      // SearchRect(w, x1, y1, x2, y2)
  SearchInfo,      // SearchInfo(hit, attribute)
  ColumnInfo,      // ColumnInfo(t, "COLn" | "name", attribute)
  EndOfTable,      // EOT(t)
  SelectionInfo,   // SelectionInfo(attribute)
  ColumnByNumber,  // t.Col(n)
  ColumnByName,    // t.name
};

struct Expression {
  ExpressionKind kind = ExpressionKind::NumTables;
  TableRef table;
  bool frontWindow = false;  // WindowInfo(FrontWindow(), ...)
  int32_t window = 0;
  std::vector<int32_t> numbers;  // whole-number arguments after the first, in order
  std::vector<double> reals;     // coordinates of the searches
  std::string column;            // ColumnInfo's or t.name's column; "" for a number
  int32_t columnNumber = 0;
};

enum class StatementKind {
  SetApplicationWindow,   // Set Application Window h
  SetNextDocumentParent,  // Set Next Document Parent h Style s
  CreateButtonPad,  // Create ButtonPad "name" As ToolButton ID n DrawMode m Calling OLE "method"
                    // ...
  CreateMenu,       // Create Menu "name" ID n As "item" Calling n, ...
  RunMenuCommand,   // Run Menu Command ID n
  Select,           // Select * From t Where RowID = r [or RowID = r]...
  FetchFirst,       // Fetch First From t
  FetchNext,        // Fetch Next From t
  FetchRecord,      // Fetch Rec n From t
};

struct ToolButtonDefinition {
  int32_t id = 0;
  int32_t drawMode = 0;
  std::string method;
};

struct MenuItemDefinition {
  std::string caption;
  int32_t command = 0;
};

struct Statement {
  StatementKind kind = StatementKind::RunMenuCommand;
  int64_t handle = 0;
  int32_t number = 0;  // style, menu or command ID, record
  std::string name;    // button pad or menu name, or the table
  std::vector<ToolButtonDefinition> buttons;
  std::vector<MenuItemDefinition> items;
  std::vector<int32_t> rows;
};

// Nothing when the text is not one of the shapes.
std::optional<Expression> ParseExpression(std::string_view text);
std::optional<Statement> ParseStatement(std::string_view text);

// Longer texts are not read at all.
inline constexpr std::size_t kMaxCommandLength = std::size_t(1) << 24;

}  // namespace tv::gis
