/*
 * Tests the position conversions on a line that mixes 1-, 2- and 4-byte characters, in all three
 * encodings. It also tests places past the end, stray bytes and places inside a character, checks
 * that byteAt undoes unitsBefore at each character start, and checks how the encoding is chosen
 * from a client's offer.
 */
#include "lsp/positions.h"

#include <gtest/gtest.h>

namespace vplsp {
namespace {

// "a", U+00E9 (2 bytes), U+1F3A8 (4 bytes, a surrogate pair), "b".
constexpr std::string_view kMixed =
    "a\xC3\xA9\xF0\x9F\x8E\xA8"
    "b";

// At byte 7 the count is 1 + 1 + 2 = 4 in UTF-16, 3 code points in UTF-32 and 7 in UTF-8, where it
// equals the bytes.
TEST(UnitsBefore, CountsEachEncodingsUnits) {
  const struct {
    std::string_view line;
    size_t bytes;
    Encoding encoding;
    int64_t units;
  } cases[] = {
      {"10,20,30,40", 6, Encoding::kUtf16, 6},
      {kMixed, 1, Encoding::kUtf16, 1},
      {kMixed, 3, Encoding::kUtf16, 2},
      {kMixed, 7, Encoding::kUtf16, 4},
      {kMixed, 8, Encoding::kUtf16, 5},
      {kMixed, 7, Encoding::kUtf32, 3},
      {kMixed, 7, Encoding::kUtf8, 7},
      {kMixed, 99, Encoding::kUtf16, 5},  // past the end: to the end
      {"\xFFx", 2, Encoding::kUtf16, 2},  // a stray byte is one character
      {"\xFFx", 2, Encoding::kUtf8, 4},   // sent as U+FFFD, 3 bytes
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.units, unitsBefore(c.line, c.bytes, c.encoding))
        << c.line << " " << c.bytes << " " << encodingName(c.encoding);
}

// A place inside a character maps to that character's start; a place past the end maps to the
// line's size.
TEST(ByteAt, FindsTheByteOfEachPlace) {
  const struct {
    std::string_view line;
    int64_t units;
    Encoding encoding;
    size_t byte;
  } cases[] = {
      {"10,20,30,40", 3, Encoding::kUtf16, 3}, {kMixed, 2, Encoding::kUtf16, 3},
      {kMixed, 3, Encoding::kUtf16, 3},  // inside the pair: its start
      {kMixed, 4, Encoding::kUtf16, 7},        {kMixed, 3, Encoding::kUtf32, 7},
      {kMixed, 2, Encoding::kUtf8, 1},  // inside U+00E9: its start
      {kMixed, 100, Encoding::kUtf16, 8},      {"", 5, Encoding::kUtf16, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.byte, byteAt(c.line, c.units, c.encoding))
        << c.line << " " << c.units << " " << encodingName(c.encoding);
}

// 0, 1, 3, 7 and 8 are exactly the character boundaries of kMixed, where the round trip has to be
// exact.
TEST(ByteAt, UndoesUnitsBeforeAtEveryCharacterStart) {
  for (const Encoding e : {Encoding::kUtf8, Encoding::kUtf16, Encoding::kUtf32})
    for (const size_t b : {0, 1, 3, 7, 8})
      EXPECT_EQ(b, byteAt(kMixed, unitsBefore(kMixed, b, e), e))
          << b << " " << encodingName(e);
}

// An empty offer, or one with no known name, falls back to UTF-16.
TEST(NegotiateEncoding, TakesTheClientsFirstKnownChoice) {
  const struct {
    std::vector<std::string> offered;
    Encoding chosen;
  } cases[] = {
      {{}, Encoding::kUtf16},
      {{"utf-8"}, Encoding::kUtf8},
      {{"utf-32", "utf-8"}, Encoding::kUtf32},
      {{"latin-1", "utf-8", "utf-16"}, Encoding::kUtf8},
      {{"UTF-8"}, Encoding::kUtf16},  // the names are case-sensitive
  };
  for (const auto& c : cases) {
    std::string list;
    for (const auto& o : c.offered) list += o + " ";
    EXPECT_EQ(c.chosen, negotiateEncoding(c.offered)) << list;
  }
}

}  // namespace
}  // namespace vplsp
