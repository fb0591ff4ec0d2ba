#include "vorplex/color_groups.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <tuple>

#ifdef __EMSCRIPTEN__
#include <unistd.h>  // getentropy
#endif

#include "common/large_pages.h"

namespace vorplex {
namespace {

// Group colours from here on are wide ones, numbered in wideFirst_.
constexpr uint64_t kWideColor = uint64_t{1} << 24;
// Above every colour of three bytes: "no colour seen yet".
constexpr uint32_t kNoColor = std::numeric_limits<uint32_t>::max();

// A bijective mix of 64 bits: every input bit reaches every output bit.
uint64_t mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A seed that whoever wrote the drawing cannot know: the time and where
// the stack lies, which address space randomisation moves from run to run.
// In WebAssembly neither varies much (no such randomisation, a coarsened
// clock): there the browser's own random source gives it, through
// getentropy(), which serves it from crypto.getRandomValues.
uint64_t runSeed() {
#ifdef VP_FUZZING  // the same for every run, so that a failure repeats
  return 0x5EED;
#elif defined(__EMSCRIPTEN__)
  uint64_t seed = 0;
  if (getentropy(&seed, sizeof seed) == 0) return seed;
  return static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
#else
  int local = 0;
  const auto now = static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  return mix(now ^ mix(reinterpret_cast<uintptr_t>(&local)));
#endif
}

// The colours of three bytes numbered by their rank among the colours
// present: one bit for each of the 2^24, and for every word of 64 bits the
// number of colours below it, in 4 MiB that stay zero between uses. Each
// thread has its own, allocated zeroed on its first drawing, so that the
// system maps pages in only where a drawing's colours fall, and at no
// cost for a small drawing; a bit for each word says which those are, and
// only those are cleared again. One at a time on a thread: a drawing's
// grouping does not start another.
class ByteColors {
 public:
  ByteColors() : store_(threadStore()) {}
  ByteColors(const ByteColors&) = delete;
  ByteColors& operator=(const ByteColors&) = delete;
  ~ByteColors() {
    for (size_t t = 0; t < kWords / 64; ++t) {
      for (uint64_t bits = store_.touched[t]; bits != 0; bits &= bits - 1)
        store_.words[t * 64 + static_cast<size_t>(ctz(bits))] = Word{0, 0};
      store_.touched[t] = 0;
    }
  }

  void add(uint32_t rgb) {
    Word& w = store_.words[rgb >> 6];
    if (w.bits == 0)
      store_.touched[rgb >> 12] |= uint64_t{1} << (rgb >> 6 & 63);
    w.bits |= uint64_t{1} << (rgb & 63);
  }

  // After every add: numbers the colours, and returns how many there are.
  uint32_t finish() {
    uint32_t below = 0;
    for (size_t t = 0; t < kWords / 64; ++t) {
      for (uint64_t bits = store_.touched[t]; bits != 0; bits &= bits - 1) {
        Word& w = store_.words[t * 64 + static_cast<size_t>(ctz(bits))];
        w.below = below;
        below += static_cast<uint32_t>(popcount(w.bits));
      }
    }
    return below;
  }

  // The number of a colour that was added, from 0 up in colour order.
  uint32_t number(uint32_t rgb) const {
    const Word& w = store_.words[rgb >> 6];
    const uint64_t lower = (uint64_t{1} << (rgb & 63)) - 1;
    return w.below + static_cast<uint32_t>(popcount(w.bits & lower));
  }

  static constexpr size_t kWords = (size_t{1} << 24) / 64;
  struct Word {
    uint64_t bits;   // the colours present, lowest bit first
    uint32_t below;  // how many colours present are lower
  };

 private:
  struct Store {
    Word words[kWords];
    uint64_t touched[kWords / 64];  // a bit for each word in use
  };
  struct Free {
    void operator()(Store* s) const { std::free(s); }
  };

  // This thread's store, zero outside a grouping. Memory is asked for as
  // operator new asks: the new handler, if any, is called until it is
  // given, else std::bad_alloc.
  static Store& threadStore() {
    thread_local std::unique_ptr<Store, Free> store;
    while (store == nullptr) {
      store.reset(static_cast<Store*>(std::calloc(1, sizeof(Store))));
      if (store != nullptr) break;
      const std::new_handler handler = std::get_new_handler();
      if (handler == nullptr) throw std::bad_alloc();
      handler();
    }
    return *store;
  }

  static int ctz(uint64_t v) { return __builtin_ctzll(v); }
  // By halves, quarters, ...: x86-64 has no popcount instruction by default.
  static int popcount(uint64_t v) {
    v -= v >> 1 & 0x5555555555555555ull;
    v = (v & 0x3333333333333333ull) + (v >> 2 & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
  }

  Store& store_;
};

// The wide colours numbered in the order they first come, through open
// addressing whose table is at most half full; a look-up that would probe
// more than kWideColorProbes slots fails, and the caller sorts instead.
template <typename Index>
class WideColors {
 public:
  WideColors(size_t most, uint64_t seed) : seed_(seed) {
    size_t size = 2;
    while (size < 2 * most) size *= 2;
    slots_.assign(most == 0 ? 0 : size, Slot{0, 0});
    mask_ = size - 1;
  }

  // The number of wide colour `k`, `color`, or false when the probe ran
  // too long. `*first` holds, for each number, its first wide colour,
  // which `colorAt` gives.
  template <typename ColorAt>
  bool find(const Rgb& color, size_t k, const ColorAt& colorAt,
            std::vector<uint64_t>* first, Index* number) {
    const uint64_t h = wideColorHash(color, seed_);
    const auto tag = static_cast<uint32_t>(h >> 32) | 1u;  // 0: empty
    size_t i = static_cast<size_t>(h) & mask_;
    for (size_t probe = 0; probe < kWideColorProbes; ++probe) {
      Slot& slot = slots_[i];
      if (slot.tag == 0) {
        slot = Slot{tag, static_cast<Index>(first->size())};
        *number = slot.number;
        first->push_back(k);
        return true;
      }
      if (slot.tag == tag) {
        const Rgb c = colorAt((*first)[slot.number]);
        if (c.R == color.R && c.G == color.G && c.B == color.B) {
          *number = slot.number;
          return true;
        }
      }
      i = (i + 1) & mask_;
    }
    return false;
  }

 private:
  struct Slot {
    uint32_t tag;
    Index number;
  };
  uint64_t seed_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

bool isWide(const ColoredLine& l) {
  return !(l.R >= 0 && l.R <= 255 && l.G >= 0 && l.G <= 255 && l.B >= 0 &&
           l.B <= 255);
}

}  // namespace

uint64_t wideColorHash(Rgb color, uint64_t seed) {
  uint64_t h = mix(seed ^ static_cast<uint64_t>(color.R));
  h = mix(h ^ static_cast<uint64_t>(color.G));
  return mix(h ^ static_cast<uint64_t>(color.B));
}

ColorGroups::ColorGroups(const ColoredLines& lines)
    : ColorGroups(lines, runSeed()) {}

ColorGroups::ColorGroups(const ColoredLines& lines, uint64_t seed)
    : lines_(lines) {
  if (lines.size() < (size_t{1} << 31)) {
    build<uint32_t>(seed, false);
  } else {
    build<uint64_t>(seed, false);
  }
}

ColorGroups::ColorGroups(const ColoredLines& lines, KeepPositions)
    : lines_(lines) {
  if (lines.size() < (size_t{1} << 31)) {
    build<uint32_t>(runSeed(), true);
  } else {
    build<uint64_t>(runSeed(), true);
  }
}

Rgb ColorGroups::wideColor(size_t k) const {
  const size_t listed = lines_.wideColors_.size();
  if (k < listed) return lines_.wideColor(k);
  const ColoredLine& l = lines_.wide_[k - listed];
  return Rgb{l.R, l.G, l.B};
}

ColorGroups::Group ColorGroups::group(size_t g) const {
  Group group;
  group.groups_ = this;
  group.first_ = g == 0 ? 0 : ends_[g - 1];
  group.count_ = ends_[g] - group.first_;
  const uint64_t color = colors_[g];
  group.color_ = color < kWideColor
                     ? ColoredLines::colorOfBytes(static_cast<uint32_t>(color))
                     : wideColor(wideFirst_[color - kWideColor]);
  return group;
}

// Three sequential passes over the store, none of them with a hash of a
// colour that the drawing chooses: every colour is numbered (bytes by
// their rank in the bitmap, wide ones after them), then the groups are
// numbered in the order their colours first come and counted, then every
// segment is copied to its group's place. A run of one colour is looked up
// once.
template <typename Index>
void ColorGroups::build(uint64_t seed, bool keepPositions) {
  using Packed = ColoredLines::Packed;
  constexpr uint32_t kRef = ColoredLines::kWideColorRef;
  const BlockList<ColoredLine>& full = lines_.wide_;
  const BlockList<ColoredLines::WideColor>& listed = lines_.wideColors_;
  const size_t n = lines_.size();

  // Every colour numbered: those of three bytes by rank...
  ByteColors bytes;
  lines_.forEachBlock([&bytes](const Packed* p, const Packed* end) {
    uint32_t last = kNoColor;
    for (; p != end; ++p) {
      if (p->v[0] == ColoredLines::kEscape || p->rgb == last) continue;
      last = p->rgb;
      if (last < kRef) bytes.add(last);
    }
  });
  // ...and the wide ones after them: first those of the colour list, then
  // those of the segments kept in full, as wide colour k. A probe that
  // runs past its bound means that the colours were aimed at the seed: the
  // next seed is one that nobody can know, as the first was; past the
  // last, the colours are sorted.
  const size_t wideCount = listed.size() + full.size();
  const auto wideAt = [this](size_t k) { return wideColor(k); };
  const auto isWideAt = [&](size_t k) {
    return k < listed.size() || isWide(full[k - listed.size()]);
  };
  Buffer<Index> wideNumber(wideCount);
  // Room for them all at once: growing by doubling would hold two copies.
  wideFirst_.reserve(wideCount);
  for (size_t w = 0; w < full.size(); ++w)
    if (!isWide(full[w])) bytes.add(ColoredLines::byteColor(full[w]));
  bool numbered = false;
  for (wideSeeds_ = 0; !numbered && wideSeeds_ < kWideColorSeeds;) {
    WideColors<Index> table(wideCount,
                            wideSeeds_ == 0 ? seed : mix(seed + wideSeeds_));
    ++wideSeeds_;
    wideFirst_.clear();
    numbered = true;
    for (size_t k = 0; k < wideCount && numbered; ++k)
      numbered = !isWideAt(k) || table.find(wideAt(k), k, wideAt, &wideFirst_,
                                            &wideNumber[k]);
  }
  if (!numbered) {
    // Numbered in colour order instead, which no drawing can slow.
    sortedWide_ = true;
    std::vector<std::tuple<int64_t, int64_t, int64_t, size_t>> order;
    for (size_t k = 0; k < wideCount; ++k) {
      if (!isWideAt(k)) continue;
      const Rgb c = wideAt(k);
      order.emplace_back(c.R, c.G, c.B, k);
    }
    std::sort(order.begin(), order.end());
    wideFirst_.clear();
    for (size_t k = 0; k < order.size(); ++k) {
      const auto& [r, g, b, w] = order[k];
      if (k == 0 || std::get<0>(order[k - 1]) != r ||
          std::get<1>(order[k - 1]) != g || std::get<2>(order[k - 1]) != b)
        wideFirst_.push_back(w);
      wideNumber[w] = static_cast<Index>(wideFirst_.size() - 1);
    }
  }
  const size_t byteCount = bytes.finish();
  const size_t colors = byteCount + wideFirst_.size();
  // A packed segment's colour number, and the colour a group keeps.
  const auto numberOfPacked = [&](uint32_t rgb) -> size_t {
    return rgb < kRef ? bytes.number(rgb) : byteCount + wideNumber[rgb - kRef];
  };
  const auto colorOfPacked = [&](uint32_t rgb) -> uint64_t {
    return rgb < kRef ? rgb : kWideColor + wideNumber[rgb - kRef];
  };
  // The same for a segment kept in full, the w-th.
  const auto numberOf = [&](const ColoredLine& l, size_t w) -> size_t {
    return isWide(l) ? byteCount + wideNumber[listed.size() + w]
                     : bytes.number(ColoredLines::byteColor(l));
  };

  // The groups numbered as their colours first come, and counted. Each
  // colour is a group; `ends` holds the counts for now.
  constexpr Index kNone = std::numeric_limits<Index>::max();
  Buffer<Index> groupOf(colors);
  std::fill(groupOf.get(), groupOf.get() + colors, kNone);
  ends_ = IndexArray(colors, sizeof(Index) == 8);
  colors_ = IndexArray(colors, sizeof(Index) == 8);
  Index* ends = ends_.data<Index>();
  Index* groupColor = colors_.data<Index>();
  count_ = 0;
  {
    Index* count = nullptr;  // of the last run's group
    uint32_t last = kNoColor;
    lines_.forEachBlock([&](const Packed* p, const Packed* end) {
      for (; p != end; ++p) {
        size_t number;
        uint64_t color;
        if (p->v[0] != ColoredLines::kEscape) {
          if (p->rgb == last) {
            ++*count;
            continue;
          }
          last = p->rgb;
          number = numberOfPacked(last);
          color = colorOfPacked(last);
        } else {
          last = kNoColor;
          const size_t w = ColoredLines::wideIndex(*p);
          number = numberOf(full[w], w);
          color = isWide(full[w]) ? kWideColor + wideNumber[listed.size() + w]
                                  : ColoredLines::byteColor(full[w]);
        }
        Index& g = groupOf[number];
        if (g == kNone) {
          g = static_cast<Index>(count_++);
          ends[g] = 0;
          groupColor[g] = static_cast<Index>(color);
        }
        count = &ends[g];
        ++*count;
      }
    });
  }
  // Counts into where each group starts...
  Index start = 0;
  for (size_t g = 0; g < count_; ++g) {
    const Index c = ends[g];
    ends[g] = start;
    start += c;
  }
  // ...and every segment copied to its group's place, which leaves the
  // place where each group ends.
  copy_ = Buffer<Ends>(n);
  if (keepPositions) positions_ = IndexArray(n, sizeof(Index) == 8);
  {
    Ends* const copy = copy_.get();
    Index* const positions = keepPositions ? positions_.data<Index>() : nullptr;
    Index* next = nullptr;  // of the last run's group
    uint32_t last = kNoColor;
    size_t i = 0;
    lines_.forEachBlock([&](const Packed* p, const Packed* end) {
      for (; p != end; ++p, ++i) {
        if (p->v[0] != ColoredLines::kEscape) {
          if (p->rgb != last) {
            last = p->rgb;
            next = &ends[groupOf[numberOfPacked(last)]];
          }
          ColoredLine l;
          unpackCorners(p->v, &l.Start, &l.End);
          if (positions) positions[*next] = static_cast<Index>(i);
          copy[(*next)++] = packEnds(l, i);
          continue;
        }
        last = kNoColor;
        const size_t w = ColoredLines::wideIndex(*p);
        next = &ends[groupOf[numberOf(full[w], w)]];
        if (positions) positions[*next] = static_cast<Index>(i);
        copy[(*next)++] = packEnds(full[w], i);
      }
    });
  }
}

}  // namespace vorplex
