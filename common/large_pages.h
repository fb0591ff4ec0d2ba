// Large (2 MiB) pages under big buffers that are filled once: far fewer
// page faults as they fill. Advice only; nothing changes where the system
// does not take it.
#ifndef VORPLEX_COMMON_LARGE_PAGES_H_
#define VORPLEX_COMMON_LARGE_PAGES_H_

#include <cstddef>
#include <cstdint>

namespace vp {

constexpr size_t kLargePage = size_t{2} << 20;

// The whole large pages inside [bytes, bytes + size), as addresses; begin
// equals end when there is none.
//   a 5 MiB buffer starting 1 byte past a large page: the 2 pages after it
struct PageSpan {
  uintptr_t begin;
  uintptr_t end;
};
PageSpan largePageSpan(const void* bytes, size_t size);

// Asks for large pages under largePageSpan(bytes, size); never fails and
// never touches the bytes.
void adviseLargePages(void* bytes, size_t size);

}  // namespace vp

#endif  // VORPLEX_COMMON_LARGE_PAGES_H_
