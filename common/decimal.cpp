#include "common/decimal.h"

#include <charconv>
#include <limits>

namespace vp {

Decimal parseDecimal(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return {0, false};
  // Accumulate the magnitude as unsigned; past 2^63 it saturates.
  constexpr uint64_t kLimit = uint64_t{1} << 63;  // |INT64_MIN|
  uint64_t magnitude = 0;
  bool overflow = false;
  for (; i < text.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
    if (digit > 9) return {0, false};
    if (!overflow) {
      if (magnitude > (kLimit - digit) / 10) {
        overflow = true;
      } else {
        magnitude = magnitude * 10 + digit;
      }
    }
  }
  if (negative) {
    if (overflow) return {std::numeric_limits<int64_t>::min(), false};
    return {static_cast<int64_t>(0 - magnitude), true};
  }
  if (overflow || magnitude == kLimit)
    return {std::numeric_limits<int64_t>::max(), false};
  return {static_cast<int64_t>(magnitude), true};
}

void appendDecimal(std::string& out, int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<size_t>(result.ptr - digits));
}

}  // namespace vp
