/*
 * Grows, fills and cuts a plot's per-point arrays while keeping the use counts of its symbol texts
 * in step. Both symbol arrays hold codes into one shared table, so replacing or cutting off a code
 * here also releases its use. Growth and filling are separate steps: grow makes room, and
 * markMissing then writes the no-value marks.
 */
#include "data/PointArrays.h"
#include "geometry/Constants.h"

#include <algorithm>
#include <new>
#include <ostream>

namespace tv {

namespace {

bool InRange(int32_t t) { return t >= 0 && t <= kMaxPointCapacity; }

template <typename V>
void GrowTo(V& v, int32_t t) {
  // Point 0 takes an element too: t = 10 needs size 11.
  if (static_cast<long long>(v.size()) < static_cast<long long>(t) + 1)
    v.resize(static_cast<std::size_t>(t) + 1);
}

template <typename... V>
bool GrowAll(int32_t t, V&... vs) {
  // Arrays grow in the order given, and a failure leaves the earlier ones grown; grow undoes this
  // for the main arrays.
  if (!InRange(t)) return false;
  try {
    (GrowTo(vs, t), ...);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

template <typename V>
void CutTo(V& v, int32_t c) {
  if (c >= 0 && static_cast<long long>(v.size()) > static_cast<long long>(c) + 1)
    v.resize(static_cast<std::size_t>(c) + 1);
}

}  // namespace

bool PointArrays::growMain(int32_t t) {
  return GrowAll(t, dataDip_, dataAz_, pointSymbol_, baseSymbol_, densityClass_, gridRow_);
}

bool PointArrays::growSecondary(int32_t t) { return GrowAll(t, secDip_, secAz_); }
bool PointArrays::growAppLine(int32_t t) { return GrowAll(t, appLineDip_, appLineAz_); }
bool PointArrays::growAppNum(int32_t t) { return GrowAll(t, appNum_); }
bool PointArrays::growAppText(int32_t t) { return GrowAll(t, appText_); }

std::ostream& operator<<(std::ostream& out, const SymbolText& text) { return out << text.str(); }

void PointArrays::SetSymbolCodes(int32_t first, int32_t last, uint32_t code) {
  // A range not wholly held is ignored, and the caller still has the uses it counted.
  if (first < 1 || last < first || static_cast<std::size_t>(last) >= pointSymbol_.size()) return;
  for (int32_t i = first; i <= last; ++i) {
    uint32_t& symbol = pointSymbol_[static_cast<std::size_t>(i)];
    uint32_t& base = baseSymbol_[static_cast<std::size_t>(i)];
    // Releasing before storing works even when the old code equals the new one, because the caller
    // has already counted the new uses: 20 for 10 points.
    if (symbol != 0) symbols_.Release(symbol);
    if (base != 0) symbols_.Release(base);
    symbol = code;
    base = code;
  }
}

void PointArrays::BaseSymbolsAsDrawn() {
  const std::size_t n = std::min(pointSymbol_.size(), baseSymbol_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const uint32_t code = pointSymbol_[i];
    uint32_t& base = baseSymbol_[i];
    if (base == code) continue;
    // The base symbol needs a use of its own, since each array releases its code separately.
    symbols_.Reuse(code);
    symbols_.Release(base);
    base = code;
  }
}

bool PointArrays::grow(int32_t t, PointFields fields) {
  const int32_t held = capacity();
  const bool ok = growMain(t) && (!fields.secondary || growSecondary(t)) &&
                  (!fields.line || growAppLine(t)) && (!fields.number || growAppNum(t)) &&
                  (!fields.text || growAppText(t));
  // Only the main arrays are cut; any others that did grow keep their new size.
  if (!ok) cutMain(held);
  return ok;
}

namespace {

// Elements first..last of an array (that holds them) set to `value`, a chunk
// at a time.
template <typename V, typename T>
void FillRange(V& v, int32_t first, int32_t last, const T& value) {
  // A range reaching past the array is skipped whole, not clipped.
  if (first < 0 || last < first || static_cast<std::size_t>(last) >= v.size()) return;
  auto at = static_cast<std::size_t>(first);
  const auto end = static_cast<std::size_t>(last) + 1;
  while (at < end) {
    std::size_t n = end - at;
    // Run lowers n to what is left of the chunk, so a range crossing chunks takes several turns.
    auto* run = v.Run(at, n);
    std::fill(run, run + n, value);
    at += n;
  }
}

}  // namespace

void PointArrays::markMissing(int32_t first, int32_t last, PointFields fields) {
  if (fields.secondary) {
    FillRange(secDip_, first, last, kMissing);
    FillRange(secAz_, first, last, kMissing);
  }
  if (fields.line) {
    FillRange(appLineDip_, first, last, kNoLinePlunge);
    FillRange(appLineAz_, first, last, 0);
  }
  if (fields.number) FillRange(appNum_, first, last, kMissing);
  if (fields.text) FillRange(appText_, first, last, std::string());
}

void PointArrays::cutMain(int32_t c) {
  // The texts of points cut off are no longer used by them.
  for (std::size_t i = static_cast<std::size_t>(std::max(c, 0)) + 1; i < pointSymbol_.size(); ++i) {
    // Released while the codes can still be read, before CutTo drops them. With c = 10 this starts
    // at point 11.
    symbols_.Release(pointSymbol_[i]);
    symbols_.Release(baseSymbol_[i]);
  }
  CutTo(dataDip_, c);
  CutTo(dataAz_, c);
  CutTo(pointSymbol_, c);
  CutTo(baseSymbol_, c);
  CutTo(densityClass_, c);
  CutTo(gridRow_, c);
}

}  // namespace tv
