// Inline part of decimal.h: integer formatting on the hot output paths.
#ifndef VORPLEX_COMMON_DECIMAL_INL_H_
#define VORPLEX_COMMON_DECIMAL_INL_H_

#include <charconv>

namespace vp {

template <typename Out>
void appendDecimal(Out& out, int64_t value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<size_t>(result.ptr - digits));
}

}  // namespace vp

#endif  // VORPLEX_COMMON_DECIMAL_INL_H_
