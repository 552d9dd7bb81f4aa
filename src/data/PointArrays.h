#pragma once
// One plot's per-point arrays. Point 0 is never a datum; a capacity is the
// highest point number an array can hold. Every access is bounds-checked.
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/Segmented.h"
#include "data/TextCodes.h"
#include "geometry/Constants.h"

namespace tv {

// One point's symbol text (gPointSymbol, gPointBaseSymbol), read and written as
// a text; the point itself keeps only the text's code.
class SymbolText {
 public:
  SymbolText(TextCodes& codes, uint32_t& code) : codes_(&codes), code_(&code) {}
  SymbolText(const SymbolText&) = default;
  SymbolText& operator=(std::string_view text) {
    const uint32_t code = codes_->Use(text);
    codes_->Release(*code_);
    *code_ = code;
    return *this;
  }
  SymbolText& operator=(const std::string& text) { return *this = std::string_view(text); }
  SymbolText& operator=(const char* text) { return *this = std::string_view(text); }
  // The text is taken up before the old code is let go.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  SymbolText& operator=(const SymbolText& other) { return *this = std::string_view(other.str()); }

  const std::string& str() const { return codes_->Text(*code_); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  friend bool operator==(const SymbolText& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const SymbolText& a, const SymbolText& b) { return a.str() == b.str(); }
  friend std::string operator+(const std::string& a, const SymbolText& b) { return a + b.str(); }
  friend std::string operator+(const SymbolText& a, const std::string& b) { return a.str() + b; }

 private:
  TextCodes* codes_;
  uint32_t* code_;
};
std::ostream& operator<<(std::ostream& out, const SymbolText& text);

// Growth beyond this many points is refused as running out of memory would be.
inline constexpr int32_t kMaxPointCapacity = 4'000'000;

// The per-point arrays beside the main ones, by what they hold: the secondary
// orientation and the appended line, number and text.
struct PointFields {
  bool secondary = false, line = false, number = false, text = false;
  PointFields operator|(const PointFields& o) const {
    return {secondary || o.secondary, line || o.line, number || o.number, text || o.text};
  }
};

// What a point holds in a field it has no value for, as the loader stores it:
// kMissing for a secondary orientation (both angles) and an appended number, the
// bad-line plunge -99 with trend 0 for an appended line, "" for a text.
inline constexpr int32_t kNoLinePlunge = -99;

// A run of consecutive points as plain arrays, for passes over many points at
// once (reading and writing files): element k is point first + k. An array
// that does not hold every point of the run is null. Symbols are codes of
// texts (PointArrays::UseSymbol, TextOfSymbol).
template <typename Int, typename Code, typename Float, typename Text>
struct BasicPointRun {
  int32_t first = 0, count = 0;
  Int *dip = nullptr, *az = nullptr, *densityClass = nullptr, *gridRow = nullptr;
  Code* symbol = nullptr;
  Int *secDip = nullptr, *secAz = nullptr, *appLineDip = nullptr, *appLineAz = nullptr;
  Float* appNum = nullptr;
  Text* appText = nullptr;
};
using PointRun = BasicPointRun<int32_t, uint32_t, float, std::string>;
using ConstPointRun = BasicPointRun<const int32_t, const uint32_t, const float, const std::string>;

class PointArrays {
 public:
  // Capacities (upper bounds); -1 when an array holds nothing at all.
  int32_t capacity() const { return Upper(dataDip_); }
  int32_t secCapacity() const { return Upper(secDip_); }
  int32_t appLineCapacity() const { return Upper(appLineDip_); }
  int32_t appNumCapacity() const { return Upper(appNum_); }
  int32_t appTextCapacity() const { return Upper(appText_); }

  // Each grows (never shrinks) to hold points 0..t, keeping the contents; false
  // when t is negative or above kMaxPointCapacity, or memory runs out.
  bool growMain(int32_t t);
  bool growSecondary(int32_t t);
  bool growAppLine(int32_t t);
  bool growAppNum(int32_t t);
  bool growAppText(int32_t t);
  // Cuts the always-grown arrays back to points 0..c (undoing a failed growth).
  void cutMain(int32_t c);
  // Grows the main arrays and those of `fields` to hold points 0..t; false when
  // one cannot, the main arrays then cut back to what they held.
  bool grow(int32_t t, PointFields fields);
  // Points first..last of the arrays of `fields` (which hold them) take the
  // value of a point without that field.
  void markMissing(int32_t first, int32_t last, PointFields fields);

  int32_t& gDataDip(long long i) { return At(dataDip_, i); }
  int32_t& gDataAz(long long i) { return At(dataAz_, i); }
  SymbolText gPointSymbol(long long i) { return {symbols_, At(pointSymbol_, i)}; }
  int32_t& gPointDensityClass(long long i) { return At(densityClass_, i); }
  SymbolText gPointBaseSymbol(long long i) { return {symbols_, At(baseSymbol_, i)}; }
  int32_t& gPointGridRow(long long i) { return At(gridRow_, i); }
  int32_t& gSecDip(long long i) { return At(secDip_, i); }
  int32_t& gSecAz(long long i) { return At(secAz_, i); }
  int32_t& gAppLineDip(long long i) { return At(appLineDip_, i); }
  int32_t& gAppLineAz(long long i) { return At(appLineAz_, i); }
  float& gAppNumValue(long long i) { return At(appNum_, i); }
  std::string& gAppNonNumValue(long long i) { return At(appText_, i); }

  const int32_t& gDataDip(long long i) const { return At(dataDip_, i); }
  const int32_t& gDataAz(long long i) const { return At(dataAz_, i); }
  const std::string& gPointSymbol(long long i) const { return symbols_.Text(At(pointSymbol_, i)); }
  const int32_t& gPointDensityClass(long long i) const { return At(densityClass_, i); }
  const std::string& gPointBaseSymbol(long long i) const {
    return symbols_.Text(At(baseSymbol_, i));
  }
  const int32_t& gPointGridRow(long long i) const { return At(gridRow_, i); }
  const int32_t& gSecDip(long long i) const { return At(secDip_, i); }
  const int32_t& gSecAz(long long i) const { return At(secAz_, i); }
  const int32_t& gAppLineDip(long long i) const { return At(appLineDip_, i); }
  const int32_t& gAppLineAz(long long i) const { return At(appLineAz_, i); }
  const float& gAppNumValue(long long i) const { return At(appNum_, i); }
  const std::string& gAppNonNumValue(long long i) const { return At(appText_, i); }
  // Asks the processor to fetch point i's symbol code and density class ahead
  // of their reading: a sorted grid reads its points out of their order.
  void PrefetchMark(long long i) const {
    if (i < 0) return;
    const auto k = static_cast<std::size_t>(i);
    if (k < pointSymbol_.size()) __builtin_prefetch(&pointSymbol_[k]);
    if (k < baseSymbol_.size()) __builtin_prefetch(&baseSymbol_[k]);
    if (k < densityClass_.size()) __builtin_prefetch(&densityClass_[k]);
  }

  // The symbol texts' codes, for a store that gives many points one symbol.
  uint32_t UseSymbol(std::string_view text, uint32_t uses) { return symbols_.Use(text, uses); }
  // Points first..last (already held) take `code` as their symbol and base
  // symbol; the code must have been counted for both of each of them.
  void SetSymbolCodes(int32_t first, int32_t last, uint32_t code);
  // Every point's base symbol becomes the symbol it is drawn with, as the
  // store gives a point both.
  void BaseSymbolsAsDrawn();
  // Point i takes the text of `code` as its symbol, as gPointSymbol(i) = text
  // does, for a pass that gives many points one of a few texts: the pass holds
  // a use of the code (UseSymbol) meanwhile and releases it when done.
  void SetSymbolCode(long long i, uint32_t code) {
    uint32_t& symbol = At(pointSymbol_, i);
    if (symbol == code) return;
    symbols_.Reuse(code);
    symbols_.Release(symbol);
    symbol = code;
  }
  void ReleaseSymbol(uint32_t code) { symbols_.Release(code); }
  // The code of point i's symbol text.
  uint32_t SymbolCode(long long i) const { return At(pointSymbol_, i); }
  // Point i takes the symbol text of `code` without counting: a pass that
  // gives points apart their codes from several threads at once settles the
  // counts after it, with ReuseSymbol and ReleaseSymbol. Returns the old code.
  uint32_t ExchangeSymbolCode(long long i, uint32_t code) {
    uint32_t& symbol = At(pointSymbol_, i);
    const uint32_t old = symbol;
    symbol = code;
    return old;
  }
  void ReuseSymbol(uint32_t code, uint32_t uses) { symbols_.Reuse(code, uses); }
  const std::string& TextOfSymbol(uint32_t code) const { return symbols_.Text(code); }

  // Points first.. (at most count of them, fewer where a chunk of the arrays
  // ends) as one run; throws std::out_of_range when the main arrays do not
  // hold `first`. A symbol code set through a run must be counted
  // (UseSymbol) and the one it replaces released (ReleaseSymbol).
  PointRun Run(int32_t first, int32_t count) { return RunOf<PointRun>(*this, first, count); }
  ConstPointRun Run(int32_t first, int32_t count) const {
    return RunOf<ConstPointRun>(*this, first, count);
  }
  // Distinct symbol texts kept.
  std::size_t SymbolTextCount() const { return symbols_.Count(); }

 private:
  template <typename V>
  static int32_t Upper(const V& v) {
    return static_cast<int32_t>(v.size()) - 1;
  }
  template <typename V>
  static auto At(V& v, long long i) -> decltype(v[0]) {
    if (i < 0 || static_cast<unsigned long long>(i) >= v.size())
      throw std::out_of_range("point index");
    return v[static_cast<std::size_t>(i)];
  }

  template <typename R, typename Self>
  static R RunOf(Self& self, int32_t first, int32_t count) {
    if (first < 0 || count < 0 || static_cast<std::size_t>(first) >= self.dataDip_.size())
      throw std::out_of_range("point index");
    const auto at = static_cast<std::size_t>(first);
    std::size_t n = static_cast<std::size_t>(count);
    R run;
    run.first = first;
    run.dip = self.dataDip_.Run(at, n);
    run.az = self.dataAz_.Run(at, n);
    run.densityClass = self.densityClass_.Run(at, n);
    run.gridRow = self.gridRow_.Run(at, n);
    run.symbol = self.pointSymbol_.Run(at, n);
    run.count = static_cast<int32_t>(n);
    auto whole = [at, n](auto& array) -> decltype(array.Run(at, n)) {
      if (n == 0 || array.size() < at + n) return nullptr;
      std::size_t m = n;
      return array.Run(at, m);
    };
    run.secDip = whole(self.secDip_);
    run.secAz = whole(self.secAz_);
    run.appLineDip = whole(self.appLineDip_);
    run.appLineAz = whole(self.appLineAz_);
    run.appNum = whole(self.appNum_);
    run.appText = whole(self.appText_);
    return run;
  }

  // Point 0 of every array exists from the start. Large plots grow chunk by
  // chunk, so that adding a point never copies the points already stored.
  template <typename T>
  static Segmented<T> One() {
    Segmented<T> s;
    s.resize(1);
    return s;
  }
  Segmented<int32_t> dataDip_ = One<int32_t>(), dataAz_ = One<int32_t>();
  TextCodes symbols_;  // the texts of both symbol arrays
  Segmented<uint32_t> pointSymbol_ = One<uint32_t>();
  Segmented<int32_t> densityClass_ = One<int32_t>();
  Segmented<uint32_t> baseSymbol_ = One<uint32_t>();
  Segmented<int32_t> gridRow_ = One<int32_t>();
  Segmented<int32_t> secDip_ = One<int32_t>(), secAz_ = One<int32_t>();
  Segmented<int32_t> appLineDip_ = One<int32_t>();
  Segmented<int32_t> appLineAz_ = One<int32_t>();
  Segmented<float> appNum_ = One<float>();
  Segmented<std::string> appText_ = One<std::string>();
};

}  // namespace tv
