/*
 * Table-driven tests for trim, splitFields and splitAt, each case run through its function, with
 * the input added to any failure message. The trim cases cover ASCII and multi-byte white space at
 * both ends, and bytes that must not count: a zero-width character, stray lead and continuation
 * bytes, a cut-off sequence and an overlong form.
 */
#include "common/whitespace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using Views = std::vector<std::string_view>;

TEST(Trim, RemovesUnicodeWhiteSpaceAtBothEnds) {
  const struct {
    std::string text, trimmed;
  } cases[] = {
      {"", ""},
      {"  \t\r\n\v\f", ""},
      {" a b ", "a b"},
      {"\xC2\x85x\xC2\xA0", "x"},          // U+0085, U+00A0
      {"\xE1\x9A\x80x\xE2\x80\x8A", "x"},  // U+1680, U+200A
      {"\xE2\x80\xA8\xE2\x80\xA9x\xE2\x80\xAF", "x"},
      {"\xE2\x81\x9Fx\xE3\x80\x80", "x"},  // U+205F, U+3000
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},  // U+200B is no white space
      {"\xA0x\xC2", "\xA0x\xC2"},          // stray bytes are not either
      {"\xE2\x80x", "\xE2\x80x"},          // a cut-off U+2000
      {"\xC0\xA0x", "\xC0\xA0x"},          // overlong blank
      {"x\xE2\xE2\x80\x80", "x\xE2"},      // stray lead, then U+2000
  };
  for (const auto& c : cases) EXPECT_EQ(c.trimmed, trim(c.text)) << c.text;
}

// Literals such as "a\xA0" "b" are split so that b is not read as a further hex digit of the
// escape.
TEST(SplitFields, CutsAtRunsAndDropsEmptyFields) {
  const struct {
    std::string text;
    Views fields;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"VPMARGIN 5 x", {"VPMARGIN", "5", "x"}},
      {"  a \t\xC2\xA0 b  ", {"a", "b"}},
      {"a\xE3\x80\x80"
       "b",
       {"a", "b"}},
      {"a\xA0"
       "b",
       {"a\xA0"
        "b"}},
  };
  // One vector is reused for every case, which also tests that splitFields clears it first.
  Views fields;
  for (const auto& c : cases) {
    splitFields(c.text, &fields);
    EXPECT_EQ(c.fields, fields) << c.text;
  }
}

TEST(SplitAt, CutsAtEveryOccurrenceKeepingEmptyPieces) {
  const struct {
    std::string text, separator;
    Views pieces;
  } cases[] = {
      {"", ",", {""}},
      {"a,,b", ",", {"a", "", "b"}},
      {",a,", ",", {"", "a", ""}},
      {"1,2..3,4..5", "..", {"1,2", "3,4", "5"}},
      {"a...b", "..", {"a", ".b"}},
      {"a....b", "..", {"a", "", "b"}},
      {"no dots", "..", {"no dots"}},
  };
  Views pieces;
  for (const auto& c : cases) {
    splitAt(c.text, c.separator, &pieces);
    EXPECT_EQ(c.pieces, pieces) << c.text;
  }
}

}  // namespace
}  // namespace vp
