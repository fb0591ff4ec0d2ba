// Compact, append-only storage for the renderer's millions of records:
// values are kept as 32-bit words when they fit (they nearly always do)
// and in blocks that never move, so growing costs no copies.
#ifndef VORPLEX_VORPLEX_PACKED_H_
#define VORPLEX_VORPLEX_PACKED_H_

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vorplex {

// Raw storage for a large block that is filled once, then read: aligned to
// 2 MiB and, on Linux, offered huge pages, so that filling it costs a few
// page faults rather than one per 4 KiB. Free with freeBlock().
constexpr size_t kHugePage = size_t{2} << 20;
#ifdef VP_FUZZING  // blocks are tiny there: plain allocations serve
inline void* allocateBlock(size_t bytes, bool /*hugePages*/) {
  return ::operator new(bytes);
}
inline void freeBlock(void* p) { ::operator delete(p); }
#else
inline void* allocateBlock(size_t bytes, bool hugePages) {
  // A huge page is zeroed whole when first touched: worth it only for
  // storage that will be filled, not for a small drawing's first block.
  if (!hugePages || bytes < kHugePage)
    return ::operator new (bytes, std::align_val_t{kHugePage});
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = ::operator new (rounded, std::align_val_t{kHugePage});
#ifdef __linux__
  ::madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

inline void freeBlock(void* p) {
  ::operator delete (p, std::align_val_t{kHugePage});
}
#endif

struct BlockDeleter {
  void operator()(void* p) const { freeBlock(p); }
};

// A block of `n` trivial `T`, uninitialised.
template <typename T>
using Block = std::unique_ptr<T[], BlockDeleter>;
template <typename T>
Block<T> makeBlock(size_t n, bool hugePages = true) {
  return Block<T>(static_cast<T*>(allocateBlock(n * sizeof(T), hugePages)));
}

// A stream of 32-bit words in fixed blocks; a record of up to kMaxRecord
// words never straddles two blocks.
class WordStream {
 public:
#ifdef VP_FUZZING  // tiny blocks, so that fuzz inputs cross their ends
  static constexpr size_t kBlockWords = 80;
#else
  static constexpr size_t kBlockWords = 1 << 19;  // 2 MiB
#endif
  static constexpr size_t kMaxRecord = 64;

  // Room for `n` (<= kMaxRecord) words; write them, then commit(n).
  int32_t* reserve(size_t n) {
    if (blocks_.empty() || used_ + n > kBlockWords) {
      if (!blocks_.empty()) ends_.push_back(used_);
      blocks_.push_back(makeBlock<int32_t>(kBlockWords, !blocks_.empty()));
      used_ = 0;
    }
    return blocks_.back().get() + used_;
  }
  void commit(size_t n) { used_ += n; }

  // Calls visit(words, end) for each block's words in order.
  template <typename Visit>
  void forEachBlock(Visit&& visit) const {
    for (size_t b = 0; b < blocks_.size(); ++b) {
      const size_t end = b < ends_.size() ? ends_[b] : used_;
      visit(blocks_[b].get(), blocks_[b].get() + end);
    }
  }

 private:
  std::vector<Block<int32_t>> blocks_;
  std::vector<size_t> ends_;  // words used in each full block
  size_t used_ = 0;           // words used in the last block
};

// True when every value fits in a word other than the escape word.
inline bool fitsWords(const int64_t* values, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (values[i] <= std::numeric_limits<int32_t>::min() ||
        values[i] > std::numeric_limits<int32_t>::max())
      return false;
  return true;
}

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_PACKED_H_
