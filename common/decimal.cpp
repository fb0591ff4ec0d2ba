/*
 * Parses and formats signed 64-bit decimals. parseDecimal accepts text only when it is one number
 * from end to end, and the header's scanDecimal hands the digits to scanLong, which saturates
 * instead of wrapping. Formatting goes through std::to_chars into a buffer of kMaxDecimal
 * characters.
 */
#include "common/decimal.h"

#include <charconv>
#include <limits>

namespace vp {

Decimal parseDecimal(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  int64_t value = 0;
  bool inRange = false;
  // Leftover characters or no number give {0, false}; an overflowing number gives its saturated
  // value with false.
  if (!scanDecimal(&p, end, &value, &inRange) || p != end) return {0, false};
  return {value, inRange};
}

void appendDecimal(std::string& out, int64_t value) {
  char digits[kMaxDecimal];
  out.append(digits,
             static_cast<size_t>(formatDecimal(digits, value) - digits));
}

namespace decimal_detail {

const char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343"
    "53637383940414243444546474849505152535455565758596061626364656667686970"
    "7172737475767778798081828384858687888990919293949596979899";

const char* scanLong(const char* digits, const char* end, bool negative,
                     int64_t* value, bool* inRange) {
  // Accumulate the magnitude as unsigned; past 2^63 it saturates.
  constexpr uint64_t kLimit = uint64_t{1} << 63;  // |INT64_MIN|
  uint64_t magnitude = 0;
  bool overflow = false;
  const char* q = digits;
  for (; q != end; ++q) {
    const unsigned digit = static_cast<unsigned char>(*q) - '0';
    if (digit > 9) break;
    // Digits past an overflow are still consumed, so q ends after the whole run.
    if (overflow) continue;
    // Tests before multiplying: 922337203685477580 then 8 reaches exactly 2^63, which is allowed,
    // while 9 overflows.
    if (magnitude > (kLimit - digit) / 10) {
      overflow = true;
    } else {
      magnitude = magnitude * 10 + digit;
    }
  }
  if (negative) {
    *value = overflow ? std::numeric_limits<int64_t>::min()
                      : static_cast<int64_t>(0 - magnitude);
  } else {
    // 2^63 fits only as a negative, so a positive one saturates to INT64_MAX.
    overflow = overflow || magnitude == kLimit;
    *value = overflow ? std::numeric_limits<int64_t>::max()
                      : static_cast<int64_t>(magnitude);
  }
  if (inRange != nullptr) *inRange = !overflow;
  return q;
}

char* formatLong(char* out, int64_t value) {
  return std::to_chars(out, out + kMaxDecimal, value).ptr;
}

}  // namespace decimal_detail
}  // namespace vp
