/*
 * Rounds a buffer's bounds inward to whole large pages and passes that span to madvise where
 * MADV_HUGEPAGE exists, otherwise doing nothing.
 */
#include "common/large_pages.h"

#if !defined(_WIN32)
#include <sys/mman.h>
#endif

namespace vp {

PageSpan largePageSpan(const void* bytes, size_t size) {
  const auto start = reinterpret_cast<uintptr_t>(bytes);
  // Masking with kLargePage - 1 rounds begin up and end down, which holds because the page size is
  // a power of two.
  const uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (start + size) & ~(kLargePage - 1);
  return end > begin ? PageSpan{begin, end} : PageSpan{begin, begin};
}

void adviseLargePages(void* bytes, size_t size) {
#if defined(MADV_HUGEPAGE)
  const PageSpan span = largePageSpan(bytes, size);
  if (span.end > span.begin)
    ::madvise(reinterpret_cast<void*>(span.begin), span.end - span.begin,
              MADV_HUGEPAGE);
#else
  (void)bytes;
  (void)size;
#endif
}

}  // namespace vp
