/*
 * Reads the three number kinds as one C++ type and names the kind held, in each case by asking
 * which alternative the variant holds.
 */
#include "core/Value.hpp"

#include <cmath>

namespace sp {

double Value::AsReal() const {
  if (auto* f = std::get_if<float>(&v_)) return *f;
  if (auto* d = std::get_if<double>(&v_)) return *d;
  // A Value that holds no number makes std::get throw std::bad_variant_access.
  return static_cast<double>(std::get<std::int64_t>(v_));
}

std::int64_t Value::AsTruncatedInt() const {
  if (IsInt()) return AsInt();
  const double r = std::trunc(AsReal());
  // Out-of-range reals saturate rather than invoke undefined behaviour.
  if (r >= 9.2e18) return INT64_MAX;
  if (r <= -9.2e18) return INT64_MIN;
  // NaN fails both comparisons above, so it must be caught before the cast.
  if (std::isnan(r)) return 0;
  return static_cast<std::int64_t>(r);
}

const char* Value::KindName() const {
  switch (v_.index()) {
    case 0:
      return "null";
    case 1:
      return "bool";
    case 2:
      return "whole number";
    case 3:
    case 4:
      return "real number";
    case 5:
      return "string";
    case 6:
      return "vector";
    case 7:
      return "object";
    default:
      return "list";
  }
}

} // namespace sp
