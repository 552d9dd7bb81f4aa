#include "data/PointArrays.h"

#include <new>

namespace tv {

namespace {

bool InRange(int32_t t) { return t >= 0 && t <= kMaxPointCapacity; }

template <typename V>
void GrowTo(V& v, int32_t t) {
  if (static_cast<long long>(v.size()) < static_cast<long long>(t) + 1)
    v.resize(static_cast<std::size_t>(t) + 1);
}

template <typename... V>
bool GrowAll(int32_t t, V&... vs) {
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

void PointArrays::cutMain(int32_t c) {
  CutTo(dataDip_, c);
  CutTo(dataAz_, c);
  CutTo(pointSymbol_, c);
  CutTo(baseSymbol_, c);
  CutTo(densityClass_, c);
  CutTo(gridRow_, c);
}

}  // namespace tv
