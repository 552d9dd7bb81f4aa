#pragma once
// Names and texts of the GIS session: table and column names made into plain
// identifiers, the character sets of files and of the program, and numbers in
// the C locale.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::gis {

// The longest name the session gives a table or column.
inline constexpr std::size_t kMaxNameLength = 31;

// An identifier made of a file, layer or field name: every character that is not
// an ASCII letter, digit or "_" becomes "_"; a leading digit gets "_" before it;
// cut to kMaxNameLength; "_" for an empty name.
std::string IdentifierOf(std::string_view name);
// The name, or the name with "_2", "_3"... when `taken` holds it already
// (compared without regard to case).
std::string UniqueName(const std::string& name, const std::vector<std::string>& taken);

// UTF-8 to Windows-1252; characters it cannot hold become "?".
std::string Utf8To1252(std::string_view text);

// A real in the C locale with up to 15 significant digits ("45", "0.1", "1e-05").
std::string NumberText(double value);
// A C-locale real; nothing unless the whole text is one finite number.
std::optional<double> ReadNumber(std::string_view text);

}  // namespace tv::gis
