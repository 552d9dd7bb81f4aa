#pragma once
// The pieces the link writes into GIS statements and expressions, each checked
// before it is written: names must be plain identifiers, numbers are written in
// the C locale. A piece that fails its check is never sent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// A name the GIS command language takes as it stands: a letter or "_", then
// letters, digits or "_"; at most 63 characters.
bool IsGisIdentifier(std::string_view name);
// The value of a whole-number text ("-" and digits only, 32 bits); nothing for
// any other text, so that such an answer is never written back into a statement.
std::optional<int32_t> GisWholeNumber(std::string_view text);
// A real as the GIS reads it: period, up to 15 significant digits, no blanks
// whatever the regional separator; nothing for NaN or infinities.
std::optional<std::string> GisNumberText(double value);
// The number in an answer that is read as a number: its leading number (period
// as separator), to the nearest whole number with halves to the even one; 0
// when it holds none or is out of range.
int32_t AnswerNumber(const std::optional<std::string>& answer);

}  // namespace tv
