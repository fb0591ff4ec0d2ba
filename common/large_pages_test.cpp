/*
 * Checks largePageSpan on a table of starts and sizes: aligned, cut at both ends, under one page,
 * straddling two pages, and empty. Also checks that advising over a filled heap buffer leaves
 * every byte as it was.
 */
#include "common/large_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vp {
namespace {

TEST(LargePageSpan, TakesOnlyWholePagesInside) {
  constexpr uintptr_t P = kLargePage;
  const struct {
    uintptr_t start;
    size_t size;
    uintptr_t begin, end;
  } cases[] = {
      {P, 2 * P, P, 3 * P},              // aligned at both ends
      {P + 1, 5 * P / 2, 2 * P, 3 * P},  // cut at both ends
      {P + 1, 5 * P, 2 * P, 6 * P},
      {P, P - 1, P, P},          // under one page
      {P + 1, P, 2 * P, 2 * P},  // one page long, but straddling two
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const PageSpan span =
        largePageSpan(reinterpret_cast<const void*>(c.start), c.size);
    EXPECT_EQ(c.begin, span.begin) << c.start << "+" << c.size;
    EXPECT_EQ(c.end, span.end) << c.start << "+" << c.size;
  }
}

TEST(AdviseLargePages, LeavesTheBytesAlone) {
  const size_t size = 3 * kLargePage;
  std::unique_ptr<char[]> bytes(new char[size]);
  std::memset(bytes.get(), 'x', size);
  // Starting one byte in puts an unaligned start on a real address, so the advice goes through the
  // rounding path.
  adviseLargePages(bytes.get() + 1, size - 1);
  EXPECT_TRUE(std::all_of(bytes.get(), bytes.get() + size,
                          [](char c) { return c == 'x'; }));
}

}  // namespace
}  // namespace vp
