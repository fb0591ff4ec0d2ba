#include "vorplex/outline.h"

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
// A slot holds a tag of the hash and the group; the keys themselves sit in
// group order, so the table stays small and touches little memory.
template <typename Index>
class GroupTable {
 public:
  // Room for up to `maxGroups` keys is reserved at once: untouched, it
  // costs address space only, and the table then grows in place, each
  // page taken fresh once rather than at every doubling.
  explicit GroupTable(size_t maxGroups) {
    size_t most = 64;
    while (most < 2 * maxGroups) most *= 2;
    slots_.reserve(most);
    keys_.reserve(maxGroups);
    resize(64);
  }

  // The group of `key`, numbered by the count so far when the key is new;
  // *inserted tells which.
  Index findOrAdd(const ColorKey& key, bool* inserted) {
    if (2 * (count_ + 1) > size_) grow();
    const uint64_t h = hash(key);
    const uint32_t tag = static_cast<uint32_t>(h >> 32) | 1;  // never 0
    const size_t mask = size_ - 1;
    for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.tag == 0) {
        slot = Slot{tag, static_cast<Index>(count_)};
        keys_.push_back(key);
        *inserted = true;
        return static_cast<Index>(count_++);
      }
      if (slot.tag == tag && keys_[slot.group] == key) {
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

  static uint64_t hash(const ColorKey& k) {
    uint64_t h = static_cast<uint64_t>(k.r) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 31) ^ static_cast<uint64_t>(k.g)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 29) ^ static_cast<uint64_t>(k.b)) * 0x94D049BB133111EBull;
    return h ^ (h >> 32);
  }

  void resize(size_t size) {
    slots_.assign(size, Slot{0, 0});
    size_ = size;
  }

  void grow() {
    resize(2 * size_);
    const size_t mask = size_ - 1;
    for (size_t g = 0; g < count_; ++g) {
      const uint64_t h = hash(keys_[g]);
      size_t i = static_cast<size_t>(h) & mask;
      while (slots_[i].tag != 0) i = (i + 1) & mask;
      slots_[i] =
          Slot{static_cast<uint32_t>(h >> 32) | 1, static_cast<Index>(g)};
    }
  }

  std::vector<Slot> slots_;  // size_ of them, a power of two
  size_t size_ = 0;
  size_t count_ = 0;
  std::vector<ColorKey> keys_;  // by group
};

bool samePoint(Point a, Point b) { return a.X == b.X && a.Y == b.Y; }

// Walks a group (its segment indices in file order) from the first
// segment's start through joined segments: at most three more are taken,
// each scan starting again at the group's first segment. True with the
// four points when the walk reaches four.
template <typename Index>
bool walkRing(const ColoredLines& lines, const Index* group, size_t count,
              Point (&chain)[4]) {
  size_t used[4] = {0};  // positions in the group taken so far
  size_t usedCount = 1;
  chain[0] = lines[group[0]].Start;
  Point current = chain[0];
  size_t found = 1;
  while (found < 4) {
    bool madeProgress = false;
    for (size_t i = 1; i < count; ++i) {
      bool taken = false;
      for (size_t u = 0; u < usedCount; ++u) taken |= used[u] == i;
      if (taken) continue;
      const ColoredLine& line = lines[group[i]];
      Point next;
      if (samePoint(line.Start, current)) {
        next = line.End;
      } else if (samePoint(line.End, current)) {
        next = line.Start;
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
  // Segment indices sorted by group, file order kept within each group.
  std::vector<Index> groupStart(groupSize.size() + 1, 0);
  for (size_t g = 0; g < groupSize.size(); ++g)
    groupStart[g + 1] = groupStart[g] + groupSize[g];
  Block<Index> members = makeBlock<Index>(lines.size());
  {
    std::vector<Index> next(groupStart.begin(), groupStart.end() - 1);
    for (size_t i = 0; i < lines.size(); ++i)
      members[next[groupOf[i]]++] = static_cast<Index>(i);
  }
  groupOf.reset();

  const bool polygonsAllowed = !d.isV2 || d.fillMode;
  for (size_t g = 0; g < groupSize.size(); ++g) {
    const Index* group = members.get() + groupStart[g];
    const size_t count = groupSize[g];
    const ColoredLine& first = lines[group[0]];
    const Rgb color{first.R, first.G, first.B};
    Point chain[4];
    if (count >= 4 && walkRing(lines, group, count, chain) && polygonsAllowed) {
      sink.polygon(chain, color);
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      const ColoredLine& line = lines[group[i]];
      sink.curve(line.Start, line.End, d.curveStrength, color);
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
