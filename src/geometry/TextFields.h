#pragma once
// Splitting data lines into fields, searching, wrapping and sorting texts, and
// small file-name helpers. Text positions count from 1, as in the data formats.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "geometry/Tagged.h"

namespace tv {

// The first position at or after `start` holding any of `chars`, or 0. With
// compare 1 letters match without regard to case.
int32_t InStrAny(int32_t start, const std::string& text, const std::string& chars, int compare = 0);
// The text from pos up to the next delimiter; pos moves past that delimiter.
// Blanks, CR and LF at pos are skipped first when they are delimiters (CR and
// LF always); another delimiter right at pos gives an empty token.
std::string NextToken(int32_t& pos, const std::string& text, const std::string& delims);
// One field of a data line without its leading blanks. An empty delimiter text
// means tab, comma, semicolon and blank; with exactly one blank as delimiter,
// blank runs count as one delimiter.
void GetNextField(const std::string& line, int32_t& pos, std::string& field,
                  const std::string& delims = "");
// The n-th field (from 1) cut at `delimiter`, or "".
std::string NthField(const std::string& text, const std::string& delimiter, int n);

// Lines of at most `width` characters, preferring a blank among the last seven
// of a piece; every line ends with CR LF. Widths below 1 are taken as 1.
std::string WrapText(const std::string& text, int width, bool hyphenate);
// Exchange sort of mixed values: numbers by value before texts by character
// code; an empty element is never moved toward the front (ascending) or back.
void SortArray(std::vector<Tagged>& values, bool ascending);
// Without leading characters whose code is below 33.
std::string StripLeadingControlChars(const std::string& text);

// From the first "." of the name to its end ('a.b.txt' -> '.b.txt'), or "".
std::string ExtensionOf(const std::string& name);

// The text a combo box shows after completion: the first list entry sharing the
// longest prefix with the typed text (case ignored), else the first entry.
std::string ComboAutoComplete(const std::string& text, const std::vector<std::string>& list);

inline void SwapVariant(Tagged& a, Tagged& b) { std::swap(a, b); }
inline void SwapLong(int32_t& a, int32_t& b) { std::swap(a, b); }
inline void SwapInteger(int16_t& a, int16_t& b) { std::swap(a, b); }
inline void SwapSingle(float& a, float& b) { std::swap(a, b); }
inline void SwapDouble(double& a, double& b) { std::swap(a, b); }
inline void SwapString(std::string& a, std::string& b) { std::swap(a, b); }

// Small text helpers shared by the parsers: blanks are spaces only; case is ASCII.
std::string WithoutLeadingBlanks(const std::string& s);
std::string WithoutTrailingBlanks(const std::string& s);
bool HasDigit(const std::string& s);
bool EqualIgnoringCase(const std::string& a, const std::string& b);
// Whether `text` ends in `tail`, letters compared without regard to case
// ("field.TPX" ends in ".tpx").
bool EndsWithIgnoringCase(const std::string& text, const std::string& tail);
// One spelling for every text EqualIgnoringCase finds equal: a to z in capitals.
std::string CaseBlindKey(std::string text);
// Lower case of Windows-1252 text, accented capitals included.
std::string LowerCase1252(std::string text);

}  // namespace tv
