// A drawing's segments sorted into colour groups for outline assembly:
// the groups in the order in which their colours first occur, each
// group's segments in file order, in one compact copy read front to back.
// No drawing makes the sorting slower than linear: colours of three bytes
// (components in 0-255, nearly every drawing) are numbered through a
// bitmap of all 2^24 of them, with no hash to aim at; wider colours go
// through a hash with a seed of its own for every run and a bound on its
// probes; a probe past that bound draws a new seed, and after a few the
// wide colours are sorted instead.
#ifndef VORPLEX_VORPLEX_COLOR_GROUPS_H_
#define VORPLEX_VORPLEX_COLOR_GROUPS_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "vorplex/geometry.h"
#include "vorplex/records.h"

namespace vorplex {

// One segment's end points; its colour is its group's.
struct Segment {
  Point start, end;
};

class ColorGroups {
 public:
  // Sorts `lines`, which must outlive this and stay unchanged. The seed
  // of the wide colours' hash is drawn afresh for every run; the second
  // form fixes the first seed, so that a test can aim at the hash.
  explicit ColorGroups(const ColoredLines& lines);
  ColorGroups(const ColoredLines& lines, uint64_t seed);
  // The same, also keeping where each segment stands in `lines`, for
  // Group::position() (4 or 8 bytes a segment more; the renderer needs
  // none of it).
  enum class KeepPositions { kYes };
  ColorGroups(const ColoredLines& lines, KeepPositions);

  ColorGroups(const ColorGroups&) = delete;
  ColorGroups& operator=(const ColorGroups&) = delete;

  // The segments of one colour, in file order.
  class Group {
   public:
    Rgb color() const { return color_; }
    size_t size() const { return count_; }
    Segment operator[](size_t i) const;
    // Where the group's segment `i` stands in the drawing's lines; only
    // for groups built with KeepPositions.
    size_t position(size_t i) const {
      return static_cast<size_t>(groups_->positions_[first_ + i]);
    }

   private:
    friend class ColorGroups;
    const ColorGroups* groups_;
    size_t first_;  // in the copy
    size_t count_;
    Rgb color_;
  };

  class Iterator {
   public:
    Group operator*() const { return groups_->group(g_); }
    Iterator& operator++() { return ++g_, *this; }
    bool operator!=(const Iterator& o) const { return g_ != o.g_; }

   private:
    friend class ColorGroups;
    Iterator(const ColorGroups* groups, size_t g) : groups_(groups), g_(g) {}
    const ColorGroups* groups_;
    size_t g_;
  };

  // The groups in the order in which their colours first occur.
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, count_); }
  size_t size() const { return count_; }

  // How many seeds the wide colours' hash was tried with: 1 unless a
  // probe ran past its bound (the colours aimed at the seed), and then
  // another seed was drawn. When the last gave up too, the wide colours
  // were sorted instead.
  size_t wideColorSeeds() const { return wideSeeds_; }
  bool sortedWideColors() const { return sortedWide_; }

 private:
  // Numbers in 32 or 64 bits, the width chosen once for the whole array.
  class IndexArray {
   public:
    IndexArray() = default;
    IndexArray(size_t n, bool wide) : wide_(wide), words_(wide ? 2 * n : n) {}
    uint64_t operator[](size_t i) const {
      return wide_ ? reinterpret_cast<const uint64_t*>(words_.get())[i]
                   : words_[i];
    }
    template <typename Index>
    Index* data() {
      return reinterpret_cast<Index*>(words_.get());
    }

   private:
    bool wide_ = false;
    Buffer<uint32_t> words_;
  };

  template <typename Index>
  void build(uint64_t seed, bool keepPositions);
  Group group(size_t g) const;
  // Wide colour `k` of the store, as wideFirst_ counts them.
  Rgb wideColor(size_t k) const;

  // A segment's end points in the copy, in 8 bytes: four 16-bit words
  // (drawings are rarely wider than 32767), or the escape word and, in
  // three words, where the segment is in the drawing.
  struct Ends {
    int16_t v[4];
  };
  static constexpr int16_t kEscape = std::numeric_limits<int16_t>::min();
  // `index` < 2^48: a drawing of that many segments would not fit in
  // memory.
  static Ends packEnds(const ColoredLine& line, size_t index) {
    Ends e;
    if (packCorners(line, e.v)) return e;
    const auto at = static_cast<uint64_t>(index);
    e.v[0] = kEscape;
    for (int i = 0; i < 3; ++i)
      e.v[1 + i] = static_cast<int16_t>(static_cast<uint16_t>(at >> 16 * i));
    return e;
  }

  const ColoredLines& lines_;
  size_t count_ = 0;      // groups
  Buffer<Ends> copy_;     // every segment, in group order
  IndexArray ends_;       // where each group ends in the copy
  IndexArray colors_;     // each group's colour: three bytes, or
                          // kWideColor + its number in wideFirst_
  IndexArray positions_;  // each copied segment's place in lines_, if kept
  // For each wide colour's number, the first of its kind among the wide
  // colours of the store: its colour list, then its segments kept in full.
  std::vector<uint64_t> wideFirst_;
  size_t wideSeeds_ = 0;
  bool sortedWide_ = false;
};

// The hash of a wide colour under `seed`; exposed so that tests and
// benchmarks can build colours that collide under a seed they fix.
uint64_t wideColorHash(Rgb color, uint64_t seed);

// How many slots the hash probes before it gives up on a seed, and how
// many seeds it tries before the colours are sorted.
#ifdef VP_FUZZING  // small, so that fuzz inputs reach every way
constexpr size_t kWideColorProbes = 2;
constexpr size_t kWideColorSeeds = 2;
#else
constexpr size_t kWideColorProbes = 64;
constexpr size_t kWideColorSeeds = 3;
#endif

inline Segment ColorGroups::Group::operator[](size_t i) const {
  const Ends& e = groups_->copy_[first_ + i];
  Segment s;
  if (e.v[0] == kEscape) {
    uint64_t at = 0;
    for (int k = 0; k < 3; ++k)
      at |= static_cast<uint64_t>(static_cast<uint16_t>(e.v[1 + k])) << 16 * k;
    const ColoredLine line = groups_->lines_[at];
    return Segment{line.Start, line.End};
  }
  unpackCorners(e.v, &s.start, &s.end);
  return s;
}

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_COLOR_GROUPS_H_
