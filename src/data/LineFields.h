#pragma once
// Cutting a data line into its fields in place, exactly as the field reader
// (GetNextField) cuts it: the parser and the fast reading of plain lines share it.
#include <cstdint>
#include <string_view>

namespace tv {

// Cuts up to `wanted` fields off `text` (a line without leading or trailing
// blanks) at `delimiters` (empty: tab, comma, semicolon and blank) into
// fields[1..]; fields[0] is left alone. Returns how many were read: reading
// stops after `wanted` fields or at the end of the line.
int32_t CutLineFields(std::string_view text, int32_t wanted, std::string_view delimiters,
                      std::string_view* fields);

}  // namespace tv
