/*
 * Reads a value of run-time kind as a number or as text by switching on the kind it holds; the
 * typed accessors are called only for the matching kind.
 */
#include "geometry/Tagged.h"

#include "geometry/Numbers.h"

namespace tv {

bool Tagged::isNumber() const {
  switch (kind()) {
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Single:
    case Kind::Double:
      return true;
    default:
      return false;
  }
}

std::optional<double> Tagged::number() const {
  switch (kind()) {
    case Kind::Empty:
      return 0.0;
    case Kind::Int16:
      return i16();
    case Kind::Int32:
      return i32();
    case Kind::Single:
      return f32();
    case Kind::Double:
      return f64();
    case Kind::Truth:
      return truth() ? -1.0 : 0.0;
    case Kind::Text:
      // The one kind whose content decides whether there is a number.
      return ParseRegional(str());
  }
  // Reached only if kind() matches no enumerator, as for a variant left without a value by an
  // exception.
  return std::nullopt;
}

std::string Tagged::text() const {
  switch (kind()) {
    case Kind::Empty:
      return "";
    case Kind::Int16:
      return IntText(i16());
    case Kind::Int32:
      return IntText(i32());
    case Kind::Single:
      return SingleText(f32());
    case Kind::Double:
      return GeneralNumber(f64());
    case Kind::Truth:
      return TruthText(truth());
    case Kind::Text:
      return str();
  }
  return "";
}

}  // namespace tv
