// Compact, append-only storage for a drawing's millions of records: values
// are kept as 32-bit words when they fit (they nearly always do), in
// blocks that never move, so that growing costs no copies, and that are
// offered large pages once a drawing turns out big.
#ifndef VORPLEX_VORPLEX_RECORDS_H_
#define VORPLEX_VORPLEX_RECORDS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "common/large_pages.h"
#include "vorplex/geometry.h"

namespace vorplex {

// Raw, uninitialised storage for a block that is filled once, then read:
// aligned to a large page and, with `largePages`, offered them (rounded up
// to whole ones where that wastes at most an eighth), so that filling it
// costs a few page faults rather than one per 4 KiB. A large page is
// zeroed whole when first touched: worth it only for storage that will be
// filled, not for a small drawing's first block.
void* allocateBlock(size_t bytes, bool largePages);
void freeBlock(void* p);

struct BlockDeleter {
  void operator()(void* p) const { freeBlock(p); }
};

// A block of `n` trivial `T`, uninitialised.
template <typename T>
using Block = std::unique_ptr<T[], BlockDeleter>;
template <typename T>
Block<T> makeBlock(size_t n, bool largePages = true) {
  return Block<T>(static_cast<T*>(allocateBlock(n * sizeof(T), largePages)));
}

// Uninitialised room for `n` trivial `T`: a Block (aligned to, and
// offered, large pages) once it fills a large page, else an ordinary
// allocation, which spares a small drawing the system calls.
template <typename T>
class Buffer {
 public:
  Buffer() = default;
  explicit Buffer(size_t n) {
    if (n * sizeof(T) >= vp::kLargePage) {
      large_ = makeBlock<T>(n);
      data_ = large_.get();
    } else {
      small_.reset(new T[n]);
      data_ = small_.get();
    }
  }
  T* get() const { return data_; }
  T& operator[](size_t i) const { return data_[i]; }

 private:
  Block<T> large_;
  std::unique_ptr<T[]> small_;
  T* data_ = nullptr;
};

// True when `value` fits in a `Word` other than its lowest value, which is
// kept free as the escape word.
//   for int32_t: -2147483647 and 2147483647 fit; -2147483648 does not
template <typename Word>
bool fitsWord(int64_t value) {
  return value > std::numeric_limits<Word>::min() &&
         value <= std::numeric_limits<Word>::max();
}

// True when every value fits in a 32-bit word other than the escape word.
inline bool fitsWords(const int64_t* values, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!fitsWord<int32_t>(values[i])) return false;
  return true;
}

// The one packing of a segment's end points, for every store of them:
// Start.X, Start.Y, End.X, End.Y as four `Word`s. False, `*v` untouched,
// when one of them does not fit (the store then keeps the segment another
// way); unpackCorners reads them back.
template <typename Word>
bool packCorners(const ColoredLine& line, Word (&v)[4]) {
  const int64_t c[4] = {line.Start.X, line.Start.Y, line.End.X, line.End.Y};
  for (const int64_t value : c)
    if (!fitsWord<Word>(value)) return false;
  for (int i = 0; i < 4; ++i) v[i] = static_cast<Word>(c[i]);
  return true;
}
template <typename Word>
void unpackCorners(const Word (&v)[4], Point* start, Point* end) {
  *start = Point{v[0], v[1]};
  *end = Point{v[2], v[3]};
}

// A stream of 32-bit words in blocks (a small first one, then blocks of
// kBlockWords); a record of up to kMaxRecord words never straddles two.
class WordStream {
 public:
#ifdef VP_FUZZING  // tiny blocks, so that fuzz inputs cross their ends
  static constexpr size_t kBlockWords = 80;
#else
  static constexpr size_t kBlockWords = 1 << 19;         // 2 MiB
#endif
  static constexpr size_t kMaxRecord = 64;

  // Room for `n` (<= kMaxRecord) words; write them, then commit(n).
  int32_t* reserve(size_t n) {
    if (blocks_.empty() || used_ + n > capacity_) newBlock();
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
  void newBlock();

  std::vector<Block<int32_t>> blocks_;
  std::vector<size_t> ends_;  // words used in each full block
  size_t used_ = 0;           // words used in the last block
  size_t capacity_ = 0;       // words the last block holds
};

// An append-only list of trivial `T` in blocks that never move (a small
// first one, then blocks of kBlock), so that growing it never holds two
// copies, as a doubling vector does at every step.
template <typename T>
class BlockList {
 public:
#ifdef VP_FUZZING  // tiny blocks, so that fuzz inputs cross their ends
  static constexpr size_t kBlock = 4;
  static constexpr size_t kFirst = 2;
#else
  static constexpr size_t kBlock = size_t{1} << 16;
  static constexpr size_t kFirst = 64;
#endif

  void push_back(const T& value) {
    if (size_ == 0 || (size_ >= kFirst && (size_ - kFirst) % kBlock == 0))
      blocks_.emplace_back(new T[size_ == 0 ? kFirst : kBlock]);
    at(size_) = value;
    ++size_;
  }
  size_t size() const { return size_; }
  const T& operator[](size_t i) const { return at(i); }
  const T& back() const { return at(size_ - 1); }

 private:
  T& at(size_t i) const {
    if (i < kFirst) return blocks_[0][i];
    return blocks_[1 + (i - kFirst) / kBlock][(i - kFirst) % kBlock];
  }
  std::vector<std::unique_ptr<T[]>> blocks_;
  size_t size_ = 0;
};

// The segments of a drawing in file order, packed: 20 bytes a segment when
// its coordinates fit in 32 bits (as they nearly always do), its colour
// either three bytes (components in 0-255) or a reference to a list of
// wider colours, which holds a colour once for each run of segments in it;
// a segment with a wider coordinate is an escape to a full record. ColorGroups
// (color_groups.h) sorts them into colour groups.
class ColoredLines {
 public:
  ColoredLines() = default;
  ColoredLines(std::initializer_list<ColoredLine> lines) {
    for (const ColoredLine& l : lines) push_back(l);
  }
  ColoredLines& operator=(const std::vector<ColoredLine>& lines);

  void push_back(const ColoredLine& line) {
    if (size_ == 0 || (size_ >= kFirst && (size_ - kFirst) % kBlock == 0))
      newBlock();
    Packed& p = at(size_);
    if (isByteColor(line) && packCorners(line, p.v)) {
      p.rgb = byteColor(line);
    } else {
      pushOther(line, &p);
    }
    ++size_;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  ColoredLine operator[](size_t i) const {
    const Packed& p = at(i);
    if (p.v[0] == kEscape || p.rgb >= kWideColorRef) return other(p);
    ColoredLine line;
    unpackCorners(p.v, &line.Start, &line.End);
    const Rgb color = colorOfBytes(p.rgb);
    line.R = color.R;
    line.G = color.G;
    line.B = color.B;
    return line;
  }

  // A colour whose components are all in 0-255, as R | G << 8 | B << 16.
  static bool isByteColor(const ColoredLine& l) {
    return isByte(l.R) && isByte(l.G) && isByte(l.B);
  }
  static uint32_t byteColor(const ColoredLine& l) {
    return static_cast<uint32_t>(l.R | l.G << 8 | l.B << 16);
  }
  static Rgb colorOfBytes(uint32_t rgb) {
    return Rgb{rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16};
  }

  class Iterator {
   public:
    Iterator(const ColoredLines* lines, size_t i) : lines_(lines), i_(i) {}
    ColoredLine operator*() const { return (*lines_)[i_]; }
    Iterator& operator++() { return ++i_, *this; }
    bool operator!=(const Iterator& o) const { return i_ != o.i_; }

   private:
    const ColoredLines* lines_;
    size_t i_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size_); }

 private:
#ifdef VP_FUZZING  // tiny blocks, so that fuzz inputs cross their ends
  static constexpr size_t kBlock = 4;
  static constexpr size_t kFirst = 2;
#else
  static constexpr size_t kBlock = vp::kLargePage / 20;  // one large page
  static constexpr size_t kFirst = kBlock / 32;          // a small drawing's block
#endif
  // The first word of a segment kept in full.
  static constexpr int32_t kEscape = std::numeric_limits<int32_t>::min();
  // A packed colour from here up is kWideColorRef + the colour's place in
  // wideColors_; the highest value is kept free for "no colour".
  static constexpr uint32_t kWideColorRef = uint32_t{1} << 24;
  static constexpr uint32_t kMostWideColors =
      std::numeric_limits<uint32_t>::max() - kWideColorRef;
  struct Packed {
    int32_t v[4];  // Start.X, Start.Y, End.X, End.Y
    uint32_t rgb;  // R, G and B from the lowest byte up, or a reference
  };
  // A colour past a byte whose components fit in 32 bits.
  struct WideColor {
    int32_t R, G, B;
  };
  Rgb wideColor(size_t k) const {
    const WideColor& c = wideColors_[k];
    return Rgb{c.R, c.G, c.B};
  }
  static bool isByte(int64_t c) { return c >= 0 && c <= 255; }
  static uint64_t wideIndex(const Packed& p) {
    return static_cast<uint32_t>(p.v[1]) |
           static_cast<uint64_t>(static_cast<uint32_t>(p.v[2])) << 32;
  }
  // Calls visit(records, end) for each block's records in order.
  template <typename Visit>
  void forEachBlock(Visit&& visit) const {
    for (size_t b = 0; b < blocks_.size(); ++b) {
      const size_t first = b == 0 ? 0 : kFirst + (b - 1) * kBlock;
      const size_t count = std::min(size_ - first, b == 0 ? kFirst : kBlock);
      visit(blocks_[b].get(), blocks_[b].get() + count);
    }
  }
  void newBlock();
  // Segment `i`: in the small first block, or in a large one after it.
  Packed& at(size_t i) const {
    if (i < kFirst) return blocks_[0][i];
    return blocks_[1 + (i - kFirst) / kBlock][(i - kFirst) % kBlock];
  }
  // A segment with a colour past a byte or a coordinate past 32 bits,
  // out of the way of the common case: referWideColor, else pushWide.
  void pushOther(const ColoredLine& line, Packed* p);
  // The escape word, then where the full record is.
  void pushWide(const ColoredLine& line, Packed* p);
  // A segment kept in full or with a listed colour, as it was pushed.
  ColoredLine other(const Packed& p) const;
  // Points `p` at the line's colour in wideColors_, added there unless it
  // is the last one; false when the list is full or a component does not
  // fit in 32 bits.
  bool referWideColor(const ColoredLine& line, Packed* p);

  // Colour grouping reads the packed records themselves.
  friend class ColorGroups;

  std::vector<Block<Packed>> blocks_;
  BlockList<ColoredLine> wide_;  // segments with a coordinate beyond 32 bits
  BlockList<WideColor> wideColors_;  // colours past a byte, once a run
  size_t size_ = 0;
};

// The circles and squares of a drawing, in file order; entries are only
// ever appended.
class ElementList {
 public:
  void addCircle(int64_t cx, int64_t cy, int64_t r, Rgb color, bool filled);
  void addSquare(int64_t x, int64_t y, int64_t size, Rgb color, bool filled);

  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }

  // Calls visit(const Shape&) for each entry, in order.
  template <typename Visit>
  void forEach(Visit&& visit) const;

 private:
  enum Kind : int32_t { kCircle, kFilledCircle, kSquare, kFilledSquare };
  static constexpr int32_t kWide = 0x100;  // values take two words each
  static constexpr size_t kValues = 6;     // x, y, size, r, g, b
  void add(Kind kind, const int64_t (&values)[kValues]);

  // Each element is its kind followed by its values, one word each, or
  // two (low, high) when one of them needs more than 32 bits.
  WordStream records_;
  size_t count_ = 0;
};

template <typename Visit>
void ElementList::forEach(Visit&& visit) const {
  records_.forEachBlock([&visit](const int32_t* w, const int32_t* end) {
    while (w < end) {
      const int32_t tag = *w++;
      int64_t v[kValues];
      for (size_t i = 0; i < kValues; ++i) {
        if ((tag & kWide) != 0) {
          v[i] = static_cast<int64_t>(
              static_cast<uint32_t>(w[0]) |
              static_cast<uint64_t>(static_cast<uint32_t>(w[1])) << 32);
          w += 2;
        } else {
          v[i] = *w++;
        }
      }
      const int32_t kind = tag & ~kWide;
      visit(Shape{kind == kCircle || kind == kFilledCircle,
                  kind == kFilledCircle || kind == kFilledSquare, v[0], v[1],
                  v[2], Rgb{v[3], v[4], v[5]}});
    }
  });
}

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_RECORDS_H_
