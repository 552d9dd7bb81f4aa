/*
 * Turns one command text into an Expression or a Statement, or into nothing when it does not fit.
 * Tokens first cuts the whole text into tokens, then a Reader walks over them once while the
 * parsing functions ask for the word, mark or value they expect next. ParseExpression reads the
 * first name and either passes the Reader on to Function or reads a column reference itself;
 * ParseStatement chooses its branch by the leading keywords. Both demand that no token is left
 * over, and a failure discards whatever was filled in so far.
 */
#include "platform/gis/GisLanguage.h"

#include <charconv>
#include <limits>

#include "geometry/TextFields.h"
#include "platform/gis/GisNames.h"

namespace tv::gis {

namespace {

// Text holds a name or number as it was spelled, and a quoted text without its quotes. Numbers are
// converted only when the Reader is asked for one, since the expected type depends on the place.
struct Token {
  enum class Kind { Name, Number, Text, Mark } kind;
  std::string text;
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Names, numbers (C locale, an optional "-"), texts in double quotes without
// quotes inside, and the marks ( ) , . * =. Nothing else is a token.
std::optional<std::vector<Token>> Tokens(std::string_view s) {
  if (s.size() > kMaxCommandLength) return std::nullopt;
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (IsLetter(c)) {
      std::size_t j = i;
      while (j < s.size() && (IsLetter(s[j]) || IsDigit(s[j]))) ++j;
      tokens.push_back({Token::Kind::Name, std::string(s.substr(i, j - i))});
      // A minus belongs to the number only when a digit follows directly, so "- 5" is refused.
      i = j;
    } else if (IsDigit(c) || (c == '-' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
      std::size_t j = i + 1;
      while (j < s.size() && IsDigit(s[j])) ++j;
      // The point is taken only with a digit behind it. In "7.x" the number ends at 7 and the
      // point becomes a mark of its own.
      if (j < s.size() && s[j] == '.' && j + 1 < s.size() && IsDigit(s[j + 1])) {
        ++j;
        while (j < s.size() && IsDigit(s[j])) ++j;
      }
      // An exponent counts only if it has digits: "1e-3" is one number, while "2e+" leaves the "e"
      // behind and is refused by the letter check below.
      if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        if (k < s.size() && IsDigit(s[k])) {
          while (k < s.size() && IsDigit(s[k])) ++k;
          j = k;
        }
      }
      // A name glued to a number ("12abc") is no token.
      if (j < s.size() && IsLetter(s[j])) return std::nullopt;
      tokens.push_back({Token::Kind::Number, std::string(s.substr(i, j - i))});
      i = j;
    } else if (c == '"') {
      // Two quotes in a row give an empty text, which is a valid token; a missing closing quote
      // refuses the whole command.
      const std::size_t end = s.find('"', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      tokens.push_back({Token::Kind::Text, std::string(s.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else if (c == '(' || c == ')' || c == ',' || c == '.' || c == '*' || c == '=') {
      tokens.push_back({Token::Kind::Mark, std::string(1, c)});
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return tokens;
}

// A cursor over the tokens. The methods that take a single token move on only when it matches, so
// after a false the caller can try another kind at the same place.
class Reader {
 public:
  explicit Reader(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  bool AtEnd() const { return p_ == t_.size(); }
  bool Peek(Token::Kind kind, std::string_view text = {}) const {
    if (p_ >= t_.size() || t_[p_].kind != kind) return false;
    // An empty text argument matches any token of the kind; keywords and marks are compared with
    // it otherwise.
    return text.empty() || EqualIgnoringCase(t_[p_].text, std::string(text));
  }
  bool Word(std::string_view word) { return Take(Token::Kind::Name, word); }
  bool Mark(char mark) { return Take(Token::Kind::Mark, std::string_view(&mark, 1)); }
  // A sequence of keywords.
  bool Words(std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
      if (!Word(w)) return false;
    return true;
  }
  bool Name(std::string& out) {
    if (!Peek(Token::Kind::Name)) return false;
    out = t_[p_++].text;
    return true;
  }
  bool Text(std::string& out) {
    if (!Peek(Token::Kind::Text)) return false;
    out = t_[p_++].text;
    return true;
  }
  bool Whole(int64_t& out) {
    if (!Peek(Token::Kind::Number)) return false;
    const std::string& s = t_[p_].text;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must be used up to its last character, so "1.5" and "1e3" are refused as whole
    // numbers although they are valid tokens, and so are values beyond 64 bits.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    ++p_;
    return true;
  }
  bool Whole32(int32_t& out) {
    int64_t v = 0;
    // Whole has already stepped past the token when the range check fails, so the position is put
    // back to keep a refused number unread.
    const std::size_t at = p_;
    if (!Whole(v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max()) {
      p_ = at;
      return false;
    }
    out = static_cast<int32_t>(v);
    return true;
  }
  bool Real(double& out) {
    if (!Peek(Token::Kind::Number)) return false;
    auto v = ReadNumber(t_[p_].text);
    if (!v) return false;
    out = *v;
    ++p_;
    return true;
  }

 private:
  bool Take(Token::Kind kind, std::string_view text) {
    if (!Peek(kind, text)) return false;
    ++p_;
    return true;
  }
  std::vector<Token> t_;
  std::size_t p_ = 0;
};

// (a, b, ...) of whole numbers, after the function's name.
bool WholeArguments(Reader& r, std::vector<int32_t>& out, std::size_t count, bool first) {
  for (std::size_t i = 0; i < count; ++i) {
    // With first set, the list opens right after the parenthesis and its first number has no comma
    // before it; otherwise an argument was read earlier and a comma must come first. For count 2
    // that means "3, 1" or ", 3, 1".
    if ((i > 0 || !first) && !r.Mark(',')) return false;
    int32_t v = 0;
    if (!r.Whole32(v)) return false;
    out.push_back(v);
  }
  return true;
}

bool Table(Reader& r, TableRef& table) {
  // Zero is kept to mean a table given by name, so a written 0 or a negative number is refused
  // here instead of being mistaken for one.
  if (r.Whole32(table.number)) return table.number >= 1;
  table.number = 0;
  return r.Name(table.name);
}

// Reads the arguments of a function whose name has been taken but whose opening parenthesis has
// not. The branches stop before the closing parenthesis, which is checked once at the end together
// with the end of the text.
std::optional<Expression> Function(Reader& r, const std::string& name) {
  Expression e;
  auto is = [&](const char* f) { return EqualIgnoringCase(name, f); };
  if (!r.Mark('(')) return std::nullopt;
  if (is("NumTables")) {
    e.kind = ExpressionKind::NumTables;
  } else if (is("TableInfo")) {
    e.kind = ExpressionKind::TableInfo;
    if (!Table(r, e.table) || !WholeArguments(r, e.numbers, 1, false)) return std::nullopt;
  } else if (is("WindowID")) {
    e.kind = ExpressionKind::WindowID;
    if (!WholeArguments(r, e.numbers, 1, true)) return std::nullopt;
  } else if (is("WindowInfo")) {
    e.kind = ExpressionKind::WindowInfo;
    if (r.Word("FrontWindow")) {
      if (!r.Mark('(') || !r.Mark(')')) return std::nullopt;
      e.frontWindow = true;
    } else if (!r.Whole32(e.window)) {
      return std::nullopt;
    }
    if (!WholeArguments(r, e.numbers, 1, false)) return std::nullopt;
  } else if (is("MapperInfo") || is("LayerInfo")) {
    e.kind = is("MapperInfo") ? ExpressionKind::MapperInfo : ExpressionKind::LayerInfo;
    if (!r.Whole32(e.window)) return std::nullopt;
    if (!WholeArguments(r, e.numbers, e.kind == ExpressionKind::MapperInfo ? 1 : 2, false))
      return std::nullopt;
  } else if (is("SearchPoint") || is("SearchRect")) {
    e.kind = is("SearchPoint") ? ExpressionKind::SearchPoint : ExpressionKind::SearchRect;
    if (!r.Whole32(e.window)) return std::nullopt;
    // Counts coordinates: one x, y pair for a point, two pairs for a rectangle.
    const int corners = e.kind == ExpressionKind::SearchPoint ? 2 : 4;
    for (int i = 0; i < corners; ++i) {
      double v = 0;
      if (!r.Mark(',') || !r.Real(v)) return std::nullopt;
      e.reals.push_back(v);
    }
  } else if (is("SearchInfo")) {
    e.kind = ExpressionKind::SearchInfo;
    if (!WholeArguments(r, e.numbers, 2, true)) return std::nullopt;
  } else if (is("ColumnInfo")) {
    e.kind = ExpressionKind::ColumnInfo;
    std::string column;
    if (!Table(r, e.table) || !r.Mark(',') || !r.Text(column) ||
        !WholeArguments(r, e.numbers, 1, false))
      return std::nullopt;
    // "COL" and a number names a column by its number, anything else by its name.
    int32_t n = 0;
    // "COL12" sets columnNumber to 12. "COL", "COL1x" and "COL-1" stay names, and so does "COL0",
    // because a columnNumber of 0 means that the name applies.
    if (column.size() > 3 && EqualIgnoringCase(column.substr(0, 3), "COL")) {
      auto [end, ec] = std::from_chars(column.data() + 3, column.data() + column.size(), n);
      if (ec == std::errc() && end == column.data() + column.size() && column[3] != '-')
        e.columnNumber = n;
    }
    if (e.columnNumber == 0) e.column = column;
  } else if (is("EOT")) {
    e.kind = ExpressionKind::EndOfTable;
    if (!Table(r, e.table)) return std::nullopt;
  } else if (is("SelectionInfo")) {
    e.kind = ExpressionKind::SelectionInfo;
    if (!WholeArguments(r, e.numbers, 1, true)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!r.Mark(')') || !r.AtEnd()) return std::nullopt;
  return e;
}

}  // namespace

std::optional<Expression> ParseExpression(std::string_view text) {
  auto tokens = Tokens(text);
  if (!tokens) return std::nullopt;
  Reader r(std::move(*tokens));
  std::string first;
  if (!r.Name(first)) return std::nullopt;
  // Only looks at the parenthesis, because Function takes it itself.
  if (r.Peek(Token::Kind::Mark, "(")) return Function(r, first);
  // t.Col(n) or t.name
  Expression e;
  e.table.name = first;
  std::string column;
  if (!r.Mark('.') || !r.Name(column)) return std::nullopt;
  // Without a parenthesis "Col" is an ordinary column name: "t.Col(3)" gives number 3, "t.Col"
  // gives the name "Col".
  if (EqualIgnoringCase(column, "Col") && r.Peek(Token::Kind::Mark, "(")) {
    r.Mark('(');
    e.kind = ExpressionKind::ColumnByNumber;
    if (!r.Whole32(e.columnNumber) || !r.Mark(')')) return std::nullopt;
  } else {
    e.kind = ExpressionKind::ColumnByName;
    e.column = column;
  }
  if (!r.AtEnd()) return std::nullopt;
  return e;
}

std::optional<Statement> ParseStatement(std::string_view text) {
  auto tokens = Tokens(text);
  if (!tokens) return std::nullopt;
  Reader r(std::move(*tokens));
  Statement s;
  if (r.Word("Set")) {
    if (r.Words({"Application", "Window"})) {
      s.kind = StatementKind::SetApplicationWindow;
      // Window handles are read with 64 bits, unlike the IDs and styles.
      if (!r.Whole(s.handle)) return std::nullopt;
    } else if (r.Words({"Next", "Document", "Parent"})) {
      s.kind = StatementKind::SetNextDocumentParent;
      if (!r.Whole(s.handle) || !r.Word("Style") || !r.Whole32(s.number)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  } else if (r.Word("Create")) {
    if (r.Word("ButtonPad")) {
      s.kind = StatementKind::CreateButtonPad;
      if (!r.Text(s.name) || !r.Word("As")) return std::nullopt;
      // Buttons follow one another without commas, so the loop runs to the end of the text and
      // needs at least one complete button.
      do {
        ToolButtonDefinition b;
        if (!r.Words({"ToolButton", "ID"}) || !r.Whole32(b.id) || !r.Word("DrawMode") ||
            !r.Whole32(b.drawMode) || !r.Words({"Calling", "OLE"}) || !r.Text(b.method))
          return std::nullopt;
        s.buttons.push_back(std::move(b));
      } while (!r.AtEnd());
    } else if (r.Word("Menu")) {
      s.kind = StatementKind::CreateMenu;
      if (!r.Text(s.name) || !r.Word("ID") || !r.Whole32(s.number) || !r.Word("As"))
        return std::nullopt;
      do {
        MenuItemDefinition item;
        if (!r.Text(item.caption) || !r.Word("Calling") || !r.Whole32(item.command))
          return std::nullopt;
        s.items.push_back(std::move(item));
      } while (r.Mark(','));
    } else {
      return std::nullopt;
    }
  } else if (r.Words({"Run", "Menu", "Command", "ID"})) {
    s.kind = StatementKind::RunMenuCommand;
    if (!r.Whole32(s.number)) return std::nullopt;
  } else if (r.Word("Select")) {
    s.kind = StatementKind::Select;
    if (!r.Mark('*') || !r.Word("From") || !r.Name(s.name) || !r.Word("Where")) return std::nullopt;
    // Rows are kept in the order written, repeats included; at least one is required.
    do {
      int32_t row = 0;
      if (!r.Word("RowID") || !r.Mark('=') || !r.Whole32(row)) return std::nullopt;
      s.rows.push_back(row);
    } while (r.Word("or"));
  } else if (r.Word("Fetch")) {
    if (r.Word("First")) {
      s.kind = StatementKind::FetchFirst;
    } else if (r.Word("Next")) {
      s.kind = StatementKind::FetchNext;
    } else if (r.Word("Rec")) {
      s.kind = StatementKind::FetchRecord;
      if (!r.Whole32(s.number)) return std::nullopt;
    } else {
      return std::nullopt;
    }
    // The three forms of Fetch share this ending.
    if (!r.Word("From") || !r.Name(s.name)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!r.AtEnd()) return std::nullopt;
  return s;
}

}  // namespace tv::gis
