// Signed 64-bit decimals as both programs read them, and the wrap-around
// arithmetic that coordinates use.
#ifndef VORPLEX_COMMON_DECIMAL_H_
#define VORPLEX_COMMON_DECIMAL_H_

#include <cstdint>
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

// Appends `value` in decimal ("-" for negatives, no padding) to `out`.
void appendDecimal(std::string& out, int64_t value);

}  // namespace vp

#endif  // VORPLEX_COMMON_DECIMAL_H_
