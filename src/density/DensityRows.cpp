/*
 * Turns the rows of a data grid into DensityRow records, taking a cell's stored number where it
 * has one and otherwise parsing its text. Short plain texts go through quick readers; anything
 * else falls back to the general number parsers. Small grids are read on the calling thread,
 * larger ones in parts on a pool, and both ways run the same row reader, which writes only its own
 * row.
 */
#include "density/DensityRows.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "data/DataGrid.h"
#include "data/PlotRecord.h"
#include "data/ShownPoints.h"
#include "data/WorkerPool.h"
#include "geometry/Constants.h"
#include "geometry/Numbers.h"

namespace tv {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A sign, digits and at most one separator ('.' or ','), 15 digits at most:
// the number as a correctly rounded quotient of two exact doubles, which is
// what the full reading gives. False for any other text.
bool PlainDecimal(std::string_view s, double& value) {
  // "-12,5" gives mantissa 125 and decimals 1, so 125 / 10 = 12.5, then negated.
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  long long mantissa = 0;
  int digits = 0, decimals = -1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      // Fifteen digits stay below 2^53, so the mantissa converts to double exactly; leading zeros
      // count towards the limit too.
      if (++digits > 15) return false;
      mantissa = mantissa * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    } else if ((c == '.' || c == ',') && decimals < 0 && digits > 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  // Refuses an empty text, a lone sign and a trailing separator such as "12.".
  if (digits == 0 || decimals == 0) return false;
  double v = static_cast<double>(mantissa);
  if (decimals > 0) v /= kPowersOfTen[decimals];
  value = negative ? -v : v;
  return true;
}

}  // namespace

double ReadLocaleCell(std::string_view text, bool decimalIsComma) {
  double v = 0;
  if (PlainDecimal(text, v)) return v;
  return ParseLocaleNumber(std::string(text), decimalIsComma);
}

int32_t ReadWholeCell(std::string_view text, int32_t fallback) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  // Nine digits reach at most 999999999, which fits an int32_t, so the sum cannot overflow. A lone
  // "-" fails the first test and goes to Val.
  if (text.size() > i && text.size() - i <= 9) {
    int32_t v = 0;
    bool digits = true;
    for (std::size_t k = i; k < text.size() && digits; ++k) {
      digits = text[k] >= '0' && text[k] <= '9';
      v = v * 10 + (text[k] - '0');
    }
    if (digits) return i ? -v : v;
  }
  return RoundToInt32(Val(text)).value_or(fallback);
}

std::vector<DensityRow> ReadDensityRows(const PlotRecord& record, const PointArrays* points,
                                        const DataGrid& grid, int32_t last, bool decimalIsComma,
                                        const std::function<void(int64_t, int64_t)>& reported) {
  if (last > grid.Rows() - 1) last = grid.Rows() - 1;
  if (last < 0 || grid.Cols() < 5) return {};
  // Rows are made a block at a time, as they are read: first touching the
  // memory of millions of them takes long enough to want its progress shown.
  std::vector<DensityRow> rows;
  // Reserving the full size first means the later resizes never move rows already read. Row 0
  // stays a default entry, so that an index here equals the grid row.
  rows.reserve(static_cast<std::size_t>(last) + 1);
  rows.resize(1);
  auto whole = [&grid](int32_t r, int32_t col, int32_t fallback) {
    if (const std::optional<double> v = grid.NumberAt(r, col))
      return RoundToInt32(*v).value_or(fallback);
    return ReadWholeCell(grid.TextMatrix(r, col), fallback);
  };
  auto real = [&grid, decimalIsComma](int32_t r, int32_t col) {
    if (const std::optional<double> v = grid.NumberAt(r, col)) return *v;
    return ReadLocaleCell(grid.TextMatrix(r, col), decimalIsComma);
  };
  // Stays empty without points, and then no row is filtered by what is shown; it must be filled
  // before the first readRow.
  std::optional<ShownMainPoints> shown;
  auto readRow = [&](int32_t r) {
    DensityRow& d = rows[static_cast<std::size_t>(r)];
    if (const std::optional<double> plunge = grid.NumberAt(r, 3)) {
      d.valid = *plunge != kMissing;
      d.plunge = static_cast<float>(*plunge);
    } else {
      const std::string text = grid.TextMatrix(r, 3);
      d.valid = text != "-9999";
      d.plunge = static_cast<float>(ReadLocaleCell(text, decimalIsComma));
    }
    d.datum = whole(r, 0, -1);
    // A datum number above NumRows is not looked up and keeps the validity its plunge gave.
    if (d.valid && shown && d.datum <= record.NumRows) d.valid = shown->Holds(d.datum);
    d.x = whole(r, 1, 9999);
    d.y = whole(r, 2, 9999);
    d.azimuth = static_cast<float>(real(r, 4));
  };
  // Rows are read side by side in parts of this many.
  constexpr int32_t kPartRows = 1 << 14;
  // Up to 32767 rows are read here without a pool, and `reported` is not called.
  if (last < 2 * kPartRows) {
    if (points) shown.emplace(record, *points);
    rows.resize(static_cast<std::size_t>(last) + 1);
    for (int32_t r = 1; r <= last; ++r) readRow(r);
    return rows;
  }
  WorkerPool pool(0);
  if (points) shown.emplace(record, *points, 1, INT32_MAX, &pool);
  // The last function extends rows to cover a block; readRow indexes rows unchecked, so this has
  // to happen before the block's parts are read.
  RunRowsReporting(
      &pool, 1, last, kPartRows, kPartRows * 16,
      [&](int32_t from, int32_t to) {
        for (int32_t r = from; r <= to; ++r) readRow(r);
      },
      reported, [&rows](int32_t, int32_t to) { rows.resize(static_cast<std::size_t>(to) + 1); });
  return rows;
}

}  // namespace tv
