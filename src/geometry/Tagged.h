#pragma once
// A value whose kind is only known at run time: used only where the data are
// truly mixed (class tables, girdle cells, column maps, tagged cells of files).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tv {

class Tagged {
 public:
  enum class Kind { Empty, Int16, Int32, Single, Double, Truth, Text };

  Tagged() = default;
  Tagged(int16_t v) : v_(v) {}
  Tagged(int32_t v) : v_(v) {}
  Tagged(float v) : v_(v) {}
  Tagged(double v) : v_(v) {}
  Tagged(bool v) : v_(TruthBox{v}) {}
  Tagged(std::string v) : v_(std::move(v)) {}
  Tagged(const char* v) : v_(std::string(v)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isEmpty() const { return kind() == Kind::Empty; }
  bool isText() const { return kind() == Kind::Text; }
  // A number of any width (truth values are not numbers here).
  bool isNumber() const;

  // Arithmetic reading: empty reads as 0, truth as -1/0, a text that reads as a
  // regional number as that number; any other text is a type mismatch (nullopt).
  std::optional<double> number() const;
  // The platform's text of the value: integers plain, 32-bit floats with 7
  // significant digits, 64-bit floats with 15, truth "True"/"False", empty "".
  std::string text() const;

  // Raw access for the kinds a caller knows it holds.
  const std::string& str() const { return std::get<std::string>(v_); }
  int16_t i16() const { return std::get<int16_t>(v_); }
  int32_t i32() const { return std::get<int32_t>(v_); }
  float f32() const { return std::get<float>(v_); }
  double f64() const { return std::get<double>(v_); }
  bool truth() const { return std::get<TruthBox>(v_).value; }

  // Same kind and same value.
  bool operator==(const Tagged& o) const { return v_ == o.v_; }

 private:
  struct TruthBox {
    bool value;
    bool operator==(const TruthBox&) const = default;
  };
  std::variant<std::monostate, int16_t, int32_t, float, double, TruthBox, std::string> v_;
};

}  // namespace tv
