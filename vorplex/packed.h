// Compact, append-only storage for the renderer's millions of records:
// values are kept as 32-bit words when they fit (they nearly always do)
// and in blocks that never move, so growing costs no copies.
#ifndef VORPLEX_VORPLEX_PACKED_H_
#define VORPLEX_VORPLEX_PACKED_H_

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace vorplex {

// A stream of 32-bit words in fixed blocks; a record of up to kMaxRecord
// words never straddles two blocks.
class WordStream {
 public:
  static constexpr size_t kBlockWords = 1 << 18;  // 1 MiB
  static constexpr size_t kMaxRecord = 64;

  // Room for `n` (<= kMaxRecord) words; write them, then commit(n).
  int32_t* reserve(size_t n) {
    if (blocks_.empty() || used_ + n > kBlockWords) {
      if (!blocks_.empty()) ends_.push_back(used_);
      blocks_.emplace_back(new int32_t[kBlockWords]);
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
  std::vector<std::unique_ptr<int32_t[]>> blocks_;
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
