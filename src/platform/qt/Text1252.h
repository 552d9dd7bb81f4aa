#pragma once
// Core text is 8-bit Windows-1252; Qt text is Unicode. Convert only at the edge.
#include <QString>
#include <string>

namespace tv {

QString FromCore(const std::string& text);
// Characters without a Windows-1252 code become "?".
std::string ToCore(const QString& text);

}  // namespace tv
