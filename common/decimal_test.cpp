#include "common/decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vp {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(ParseDecimal, ReadsSignedDigitsOnly) {
  const struct {
    const char* text;
    int64_t value;
    bool ok;
  } cases[] = {
      {"0", 0, true},
      {"42", 42, true},
      {"+7", 7, true},
      {"-7", -7, true},
      {"-007", -7, true},
      {"9223372036854775807", kMax, true},
      {"-9223372036854775808", kMin, true},
      {"9223372036854775808", kMax, false},
      {"-9223372036854775809", kMin, false},
      {"99999999999999999999999", kMax, false},
      {"-99999999999999999999999", kMin, false},
      {"", 0, false},
      {"+", 0, false},
      {"-", 0, false},
      {" 7", 0, false},
      {"7 ", 0, false},
      {"12.5", 0, false},
      {"12px", 0, false},
      {"1e3", 0, false},
      {"0x10", 0, false},
      {"1_000", 0, false},
      {"--1", 0, false},
      {"99999999999999999999x", 0, false},
  };
  for (const auto& c : cases) {
    const Decimal d = parseDecimal(c.text);
    EXPECT_EQ(c.value, d.value) << c.text;
    EXPECT_EQ(c.ok, d.ok) << c.text;
  }
}

TEST(WrapArithmetic, WrapsAtTheEndsOfTheRange) {
  EXPECT_EQ(kMin, wrapAdd(kMax, 1));
  EXPECT_EQ(kMax, wrapSub(kMin, 1));
  EXPECT_EQ(480 - 20, wrapSub(480, 20));
  EXPECT_EQ(kMax - 4, wrapSub(kMin + 5, 10));
}

TEST(AppendDecimal, WritesPlainDecimals) {
  std::string out;
  appendDecimal(out, -5);
  out += ',';
  appendDecimal(out, kMin);
  out += ',';
  appendDecimal(out, 0);
  EXPECT_EQ("-5,-9223372036854775808,0", out);
}

}  // namespace
}  // namespace vp
