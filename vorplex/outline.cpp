#include "vorplex/outline.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace vorplex {
namespace {

struct ColorKey {
  int64_t r, g, b;
  bool operator==(const ColorKey& o) const {
    return r == o.r && g == o.g && b == o.b;
  }
};

// Colour key to group number, groups numbered 0, 1, ... as their keys
// first come: open addressing with linear probing, kept at most half full.
// A slot holds a tag and the group; the keys themselves sit in group
// order, so the table stays small and touches little memory.
template <typename Index>
class GroupTable {
 public:
  // Room for up to `maxGroups` keys is reserved at once: untouched, it
  // costs address space only, and the table then grows in place, each
  // page taken fresh once rather than at every doubling.
  // The slots are offered large pages once they may fill one: a big
  // table is searched at random, and its pages would miss the TLB.
  explicit GroupTable(size_t maxGroups) {
    size_t most = 64;
    while (most < 2 * maxGroups) most *= 2;
    slots_ = makeBlock<Slot>(most, most * sizeof(Slot) >= vp::kLargePage);
    keys_.reserve(maxGroups);
    resize(64);
  }

  const ColorKey& key(size_t group) const { return keys_[group]; }

  // The group of `key`, numbered by the count so far when the key is new;
  // *inserted tells which.
  Index findOrAdd(const ColorKey& key, bool* inserted) {
    if (2 * (count_ + 1) > size_) grow();
    const uint64_t h = hash(key);
    const uint32_t tag = tagOf(key, h);
    const size_t mask = size_ - 1;
    for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.tag == 0) {
        slot = Slot{tag, static_cast<Index>(count_)};
        keys_.push_back(key);
        *inserted = true;
        return static_cast<Index>(count_++);
      }
      if (matches(slot, tag, key)) {
        *inserted = false;
        return slot.group;
      }
    }
  }

 private:
  struct Slot {
    uint32_t tag;  // 0 for an empty slot
    Index group;
  };

  // A colour of three bytes is its own tag, so that finding it reads the
  // slot only; any other colour is tagged by its hash, and its key is
  // compared as well.
  static uint32_t tagOf(const ColorKey& k, uint64_t h) {
    if ((static_cast<uint64_t>(k.r) | static_cast<uint64_t>(k.g) |
         static_cast<uint64_t>(k.b)) <= 0xFF)
      return static_cast<uint32_t>(k.r | k.g << 8 | k.b << 16) | 1u << 24;
    return static_cast<uint32_t>(h >> 32) | 1u << 31;
  }
  bool matches(const Slot& slot, uint32_t tag, const ColorKey& key) const {
    return slot.tag == tag && (tag < 1u << 31 || keys_[slot.group] == key);
  }

  static uint64_t hash(const ColorKey& k) {
    uint64_t h = static_cast<uint64_t>(k.r) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 31) ^ static_cast<uint64_t>(k.g)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 29) ^ static_cast<uint64_t>(k.b)) * 0x94D049BB133111EBull;
    return h ^ (h >> 32);
  }

  void resize(size_t size) {
    std::fill(slots_.get(), slots_.get() + size, Slot{0, 0});
    size_ = size;
  }

  void grow() {
    resize(2 * size_);
    const size_t mask = size_ - 1;
    for (size_t g = 0; g < count_; ++g) {
      const uint64_t h = hash(keys_[g]);
      size_t i = static_cast<size_t>(h) & mask;
      while (slots_[i].tag != 0) i = (i + 1) & mask;
      slots_[i] = Slot{tagOf(keys_[g], h), static_cast<Index>(g)};
    }
  }

  Block<Slot> slots_;  // size_ of them in use, a power of two
  size_t size_ = 0;
  size_t count_ = 0;
  std::vector<ColorKey> keys_;  // by group
};

bool samePoint(Point a, Point b) { return a.X == b.X && a.Y == b.Y; }

// A segment's end points in a colour-ordered copy, in 8 bytes: four
// 16-bit words (drawings are rarely wider than 32767), or the escape word
// and, in three words, where the segment is in the drawing. The colour is
// the group's.
struct Ends {
  int16_t v[4];
};
constexpr int16_t kEscape = std::numeric_limits<int16_t>::min();

inline bool fitsShort(int64_t v) {
  return v > std::numeric_limits<int16_t>::min() &&
         v <= std::numeric_limits<int16_t>::max();
}

// `index` < 2^48: a drawing of that many segments would not fit in memory.
inline Ends packEnds(const ColoredLine& line, size_t index) {
  Ends e;
  if (fitsShort(line.Start.X) && fitsShort(line.Start.Y) &&
      fitsShort(line.End.X) && fitsShort(line.End.Y)) {
    e.v[0] = static_cast<int16_t>(line.Start.X);
    e.v[1] = static_cast<int16_t>(line.Start.Y);
    e.v[2] = static_cast<int16_t>(line.End.X);
    e.v[3] = static_cast<int16_t>(line.End.Y);
  } else {
    const auto at = static_cast<uint64_t>(index);
    e.v[0] = kEscape;
    for (int i = 0; i < 3; ++i)
      e.v[1 + i] = static_cast<int16_t>(static_cast<uint16_t>(at >> 16 * i));
  }
  return e;
}

struct Segment {
  Point start, end;
};

inline Segment unpackEnds(const Ends& e, const ColoredLines& lines) {
  if (e.v[0] == kEscape) {
    uint64_t at = 0;
    for (int i = 0; i < 3; ++i)
      at |= static_cast<uint64_t>(static_cast<uint16_t>(e.v[1 + i])) << 16 * i;
    const ColoredLine line = lines[at];
    return Segment{line.Start, line.End};
  }
  return Segment{{e.v[0], e.v[1]}, {e.v[2], e.v[3]}};
}

// Walks a group (its segments in file order) from the first segment's
// start through joined segments: at most three more are taken, each scan
// starting again at the group's first segment. True with the four points
// when the walk reaches four.
bool walkRing(const ColoredLines& lines, const Ends* group, size_t count,
              Point (&chain)[4]) {
  size_t used[4] = {0};  // positions in the group taken so far
  size_t usedCount = 1;
  chain[0] = unpackEnds(group[0], lines).start;
  Point current = chain[0];
  size_t found = 1;
  while (found < 4) {
    bool madeProgress = false;
    for (size_t i = 1; i < count; ++i) {
      bool taken = false;
      for (size_t u = 0; u < usedCount; ++u) taken |= used[u] == i;
      if (taken) continue;
      const Segment line = unpackEnds(group[i], lines);
      Point next;
      if (samePoint(line.start, current)) {
        next = line.end;
      } else if (samePoint(line.end, current)) {
        next = line.start;
      } else {
        continue;
      }
      chain[found++] = next;
      used[usedCount++] = i;
      current = next;
      madeProgress = true;
      break;
    }
    if (!madeProgress) return false;
  }
  return true;
}

template <typename Index>
void trace(const Drawing& d, OutlineSink& sink) {
  const ColoredLines& lines = d.coloredLines;
  // Group of each segment, numbered in order of first occurrence.
  GroupTable<Index> groupOfKey(lines.size());
  Block<Index> groupOf = makeBlock<Index>(lines.size());
  std::vector<Index> groupSize;
  groupSize.reserve(lines.size());  // address space only, as above
  ColorKey lastKey{0, 0, 0};
  Index lastGroup = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const ColoredLine line = lines[i];
    const ColorKey key{line.R, line.G, line.B};
    if (groupSize.empty() || !(key == lastKey)) {  // runs of one colour
      bool inserted = false;
      lastGroup = groupOfKey.findOrAdd(key, &inserted);
      if (inserted) groupSize.push_back(0);
      lastKey = key;
    }
    groupOf[i] = lastGroup;
    ++groupSize[lastGroup];
  }
  // The segments' end points copied in group order, file order kept
  // within each group, in one sequential pass over the drawing: the walk
  // and the curves then read them in order too.
  Block<Ends> sorted = makeBlock<Ends>(lines.size());
  {
    std::vector<Index> next(groupSize.size(), 0);
    for (size_t g = 1; g < groupSize.size(); ++g)
      next[g] = next[g - 1] + groupSize[g - 1];
    for (size_t i = 0; i < lines.size(); ++i)
      sorted[next[groupOf[i]]++] = packEnds(lines[i], i);
  }
  groupOf.reset();

  const bool polygonsAllowed = !d.isV2 || d.fillMode;
  const Ends* group = sorted.get();
  for (size_t g = 0; g < groupSize.size(); group += groupSize[g++]) {
    const size_t count = groupSize[g];
    const ColorKey& key = groupOfKey.key(g);
    const Rgb color{key.r, key.g, key.b};
    Point chain[4];
    if (count >= 4 && walkRing(lines, group, count, chain) && polygonsAllowed) {
      sink.polygon(chain, color);
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      const Segment line = unpackEnds(group[i], lines);
      sink.curve(line.start, line.end, d.curveStrength, color);
    }
  }
}

}  // namespace

void traceOutlines(const Drawing& drawing, OutlineSink* sink) {
  if (drawing.coloredLines.size() < std::numeric_limits<uint32_t>::max()) {
    trace<uint32_t>(drawing, *sink);
  } else {
    trace<uint64_t>(drawing, *sink);
  }
}

}  // namespace vorplex
