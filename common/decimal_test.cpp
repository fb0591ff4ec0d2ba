#include "common/decimal.h"

#include <gtest/gtest.h>

#include <cstring>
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

// The scanner inside a line stops behind the digits; over a whole text
// (parseDecimal) it must read what it reads there, so the reader's fast
// pass over a line and its general reading of each piece agree.
TEST(ScanDecimal, AgreesWithTheWholeTextReading) {
  const struct {
    const char* text;  // a piece, read alone and then with ",7" behind it
    bool scans;        // a sign and digits: the scanner reads a number
  } cases[] = {
      {"0", true},
      {"42", true},
      {"+7", true},
      {"-7", true},
      {"-007", true},
      {"999999999999999999", true},   // 18 digits, the unchecked run
      {"1000000000000000000", true},  // 19
      {"9223372036854775807", true},
      {"-9223372036854775808", true},
      {"9223372036854775808", true},
      {"-9223372036854775809", true},
      {"00000000000000000000000000042", true},
      {"99999999999999999999999", true},
      {"-99999999999999999999999", true},
      {"", false},
      {"+", false},
      {"-", false},
      {"--1", false},
      {"x1", false},
      {"-x1234567", false},
  };
  for (const auto& c : cases) {
    const std::string piece = c.text;
    const Decimal whole = parseDecimal(piece);
    const std::string line = piece + ",7";
    const char* p = line.data();
    int64_t value = -1;
    bool inRange = false;
    EXPECT_EQ(c.scans,
              scanDecimal(&p, line.data() + line.size(), &value, &inRange))
        << piece;
    if (!c.scans) {
      EXPECT_EQ(line.data(), p) << piece;
      EXPECT_EQ(-1, value) << piece;
      EXPECT_FALSE(whole.ok) << piece;
      continue;
    }
    EXPECT_EQ(piece.size(), static_cast<size_t>(p - line.data())) << piece;
    EXPECT_EQ(whole.value, value) << piece;
    EXPECT_EQ(whole.ok, inRange) << piece;
    // With a long tail, so that the scanner has eight bytes to look at.
    const std::string longLine = piece + ",7,7,7,7,7,7,7,7";
    p = longLine.data();
    EXPECT_TRUE(
        scanDecimal(&p, longLine.data() + longLine.size(), &value, &inRange))
        << piece;
    EXPECT_EQ(piece.size(), static_cast<size_t>(p - longLine.data())) << piece;
    EXPECT_EQ(whole.value, value) << piece;
    EXPECT_EQ(whole.ok, inRange) << piece;
    // At the very end of the text, as the last piece of a line.
    p = piece.data();
    EXPECT_TRUE(scanDecimal(&p, piece.data() + piece.size(), &value)) << piece;
    EXPECT_EQ(piece.data() + piece.size(), p) << piece;
    EXPECT_EQ(whole.value, value) << piece;
  }
}

TEST(ScanDecimal, StopsAtTheFirstByteThatIsNoDigit) {
  const struct {
    const char* text;
    size_t stop;
    int64_t value;
  } cases[] = {
      {"12.5", 2, 12},
      {"-3 4", 2, -3},
      {"7..1,2,3", 1, 7},
      {"1234567890123456789012x", 22, kMax},
      {"-0000000000000000000000000009,", 29, -9},
      // Every length below eight digits, and bytes on either side of the
      // digits' range, within one 8-byte load: each is the first of two
      // bytes that are no digit.
      {"1/34,678", 1, 1},
      {"12:4,678", 2, 12},
      {"123\xB0,678", 3, 123},
      {"1234 67,", 4, 1234},
      {"+12345\x80,8", 6, 12345},
      {"12345\xFF,8", 5, 12345},
      {"-1234567.", 8, -1234567},
      {"12345678", 8, 12345678},
      {"12345678,", 8, 12345678},
      {"9876543210,", 10, 9876543210},
  };
  for (const auto& c : cases) {
    const std::string_view text = c.text;
    const char* p = text.data();
    int64_t value = 0;
    ASSERT_TRUE(scanDecimal(&p, text.data() + text.size(), &value)) << c.text;
    EXPECT_EQ(c.stop, static_cast<size_t>(p - text.data())) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
  }
}

TEST(WrapArithmetic, WrapsAtTheEndsOfTheRange) {
  EXPECT_EQ(kMin, wrapAdd(kMax, 1));
  EXPECT_EQ(kMax, wrapSub(kMin, 1));
  EXPECT_EQ(480 - 20, wrapSub(480, 20));
  EXPECT_EQ(kMax - 4, wrapSub(kMin + 5, 10));
}

TEST(FormatDecimal, WritesPlainDecimals) {
  // Both sides of every width the digit-pair table covers, and the rest.
  const int64_t values[] = {0,     9,          10,   99,    100,     999,
                            1000,  4711,       9999, 10000, -1,      -10,
                            -9999, 1234567890, kMax, kMin,  kMin + 1};
  for (const int64_t v : values) {
    char out[kMaxDecimal + 4];
    std::memset(out, '#', sizeof out);
    char* end = formatDecimal(out, v);
    EXPECT_EQ(std::to_string(v),
              std::string(out, static_cast<size_t>(end - out)))
        << v;
    EXPECT_EQ('#', *end) << v;  // nothing written behind the digits
  }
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
