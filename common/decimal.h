// Signed 64-bit decimals as both programs read and write them, and the
// wrap-around arithmetic that coordinates use. The one home of the number
// rule: every reader and every writer of numbers goes through here.
#ifndef VORPLEX_COMMON_DECIMAL_H_
#define VORPLEX_COMMON_DECIMAL_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vp {

// Signed 64-bit decimals as both programs read them: [+-]digits only.
struct Decimal {
  int64_t value;  // 0 for text that is no number; clamped to the range
  bool ok;        // true only for an exact number inside the range
};

// Reads `text`; never fails. Text that is no number gives {0, false}, a
// number outside the range its nearest end and false.
//   parseDecimal("-007") is {-7, true}; parseDecimal(" 7") is {0, false}
Decimal parseDecimal(std::string_view text);

// Reads the number that starts at `*p` (before `end`): an optional sign and
// every digit behind it. True when there is at least one digit: `*value` is
// the number (the nearest end of the range for one outside it, when
// `*inRange` is set false) and `*p` points behind the last digit. False,
// `*p` and `*value` untouched, when no digit follows the sign.
//   at "-12,5" it reads -12 and stops at ","; at "+,5" it reads nothing
// parseDecimal is this scanner over the whole text.
inline bool scanDecimal(const char** p, const char* end, int64_t* value,
                        bool* inRange = nullptr);

// Writes `value` in decimal ("-" for negatives, no padding) at `out`,
// which has room for kMaxDecimal bytes; returns the end of what it wrote.
//   formatDecimal(out, -5) writes "-5"
constexpr size_t kMaxDecimal = 20;  // "-9223372036854775808"
inline char* formatDecimal(char* out, int64_t value);

// Appends `value` as formatDecimal writes it to `out`.
void appendDecimal(std::string& out, int64_t value);

// a + b and a - b in two's complement, wrapping at the ends of the range
// (no undefined behaviour on overflow).
inline int64_t wrapAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) +
                              static_cast<uint64_t>(b));
}
inline int64_t wrapSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) -
                              static_cast<uint64_t>(b));
}

namespace decimal_detail {

// The digits from `digits` on, past the 18 that always fit: saturates.
const char* scanLong(const char* digits, const char* end, bool negative,
                     int64_t* value, bool* inRange);
// Values the digit-pair table does not cover.
char* formatLong(char* out, int64_t value);
extern const char kDigitPairs[201];  // "00" "01" ... "99"

}  // namespace decimal_detail

// Always inlined: it is the innermost loop of reading a drawing.
__attribute__((always_inline)) inline bool scanDecimal(const char** p,
                                                       const char* end,
                                                       int64_t* value,
                                                       bool* inRange) {
  const char* q = *p;
  const bool negative = q != end && *q == '-';
  if (q != end && (*q == '-' || *q == '+')) ++q;
  if (end - q >= 8) {
    // The usual number, under 8 digits, read from one 8-byte load without
    // a branch per digit: a byte minus '0' is a digit when it is below 10,
    // which its top bit tells after adding 0x76. Only a byte that is no
    // digit can carry into the next, and only the first such byte counts.
    uint64_t x;
    std::memcpy(&x, q, 8);
    const uint64_t y = x ^ 0x3030303030303030ull;  // '0'..'9' give 0..9
    const uint64_t other =
        ((y + 0x7676767676767676ull) | y) & 0x8080808080808080ull;
    if (other != 0) {
      const int length = __builtin_ctzll(other) >> 3;
      if (length == 0) return false;
      // The digits moved to the top with zeros in front, then summed in
      // pairs, fours and eights.
      uint64_t v = y << (8 * (8 - length));
      v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
      v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
      v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
      *value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
      if (inRange != nullptr) *inRange = true;
      *p = q + length;
      return true;
    }
  }
  const char* const digits = q;
  // Up to 18 digits cannot overflow: they need no checks.
  const char* const fast = end - q > 18 ? q + 18 : end;
  uint64_t magnitude = 0;
  while (q != fast && static_cast<unsigned char>(*q - '0') <= 9)
    magnitude = magnitude * 10 + static_cast<unsigned char>(*q++ - '0');
  if (q == digits) return false;
  if (q == fast && q != end && static_cast<unsigned char>(*q - '0') <= 9) {
    *p = decimal_detail::scanLong(digits, end, negative, value, inRange);
    return true;
  }
  *value = negative ? -static_cast<int64_t>(magnitude)
                    : static_cast<int64_t>(magnitude);
  if (inRange != nullptr) *inRange = true;
  *p = q;
  return true;
}

inline char* formatDecimal(char* out, int64_t value) {
  // Coordinates and colours nearly always have one to four digits.
  if (value < 0 || value >= 10000)
    return decimal_detail::formatLong(out, value);
  const auto v = static_cast<unsigned>(value);
  const char* const pairs = decimal_detail::kDigitPairs;
  if (v < 10) {
    *out = static_cast<char>('0' + v);
    return out + 1;
  }
  if (v < 100) {
    std::memcpy(out, pairs + 2 * v, 2);
    return out + 2;
  }
  if (v < 1000) {
    *out = static_cast<char>('0' + v / 100);
    std::memcpy(out + 1, pairs + 2 * (v % 100), 2);
    return out + 3;
  }
  std::memcpy(out, pairs + 2 * (v / 100), 2);
  std::memcpy(out + 2, pairs + 2 * (v % 100), 2);
  return out + 4;
}

}  // namespace vp

#endif  // VORPLEX_COMMON_DECIMAL_H_
