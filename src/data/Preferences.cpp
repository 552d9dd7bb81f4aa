#include "data/Preferences.h"

#include "geometry/Numbers.h"

namespace tv {

namespace {

// A numeric cell of the class table; the empty text when it is no number.
Tagged ClassNumber(const std::string& text) {
  if (auto v = ReadLocaleNumber(text, DecimalIsComma())) return Tagged(*v);
  return Tagged(std::string());
}

// The flag cells of the text column: 0 when empty, else the number the text
// holds (a truth word as -1 or 0).
Tagged ClassFlag(const std::string& text) {
  if (text.empty()) return Tagged(0.0);
  if (auto v = ReadLocaleNumber(text, DecimalIsComma())) return Tagged(*v);
  if (auto t = ParseTruth(text)) return Tagged(*t ? -1.0 : 0.0);
  return Tagged(0.0);
}

bool EmptyOrZero(const Tagged& t) {
  if (t.isText()) return t.str().empty();
  auto v = t.number();
  return !v || *v == 0;
}

}  // namespace

void SetClassTable(Table2<Tagged>& t, const std::array<std::string, 39>& texts) {
  for (int k = 0; k < 39; ++k) {
    int col = k / kClassRows, row = k % kClassRows;
    const std::string& v = texts[static_cast<std::size_t>(k)];
    if (col < 2)
      t(row, col) = ClassNumber(v);
    else if (row == 0 || row == 12)
      t(row, col) = ClassFlag(v);
    else
      t(row, col) = Tagged(v);
  }
  if (EmptyOrZero(t(0, 0))) t(0, 0) = Tagged(10.0);
  if (EmptyOrZero(t(12, 0))) t(12, 0) = Tagged(2.0);
  if (EmptyOrZero(t(0, 1))) t(0, 1) = Tagged(10.0);
  if (EmptyOrZero(t(12, 1))) t(12, 1) = Tagged(1.0);
}

Settings::Settings()
    : gDefaultPalette(MakeDefaultPalette()),
      gDefaultSymbols(MakeDefaultSymbols()),
      SymbolArray(gDefaultSymbols),
      ColourArray(gDefaultPalette),
      gGirdleStyles(3, kGirdleStyleRows),
      gLastClasses(kClassRows, kClassColumns) {
  for (auto& c : gFileColumnSettings) c = Tagged(0.0);
  for (int row = 0; row < kGirdleStyleRows; ++row) {
    gGirdleStyles(0, row) = kGirdleDefaultColour;
    gGirdleStyles(1, row) = kGirdleDefaultStyle;
    gGirdleStyles(2, row) = kGirdleDefaultWidth;
  }
  for (int f = 0; f < 3; ++f) gGirdleStyles(f, 10) = gDefaultSymbols(kBetaAxisSlot, f);
  gFonts.fill(DefaultFont());
  std::array<std::string, 39> zeros;
  zeros.fill("0");
  SetClassTable(gLastClasses, zeros);
  gRecentFiles[0].assign(1, '0');  // assigning the literal trips a false GCC 12 -Wrestrict
}

int32_t Settings::PaletteColour(long long index) const {
  return IsColourIndex(index) ? ColourArray[static_cast<std::size_t>(index)] : 0;
}

}  // namespace tv
