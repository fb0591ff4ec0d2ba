#include "vorplex/records.h"

#include <algorithm>
#include <new>

#include "common/large_pages.h"

namespace vorplex {

#ifdef VP_FUZZING  // blocks are tiny there: plain allocations serve
void* allocateBlock(size_t bytes, bool /*largePages*/) {
  return ::operator new(bytes);
}
void freeBlock(void* p) { ::operator delete(p); }
#else
void* allocateBlock(size_t bytes, bool largePages) {
  constexpr std::align_val_t kAlign{vp::kLargePage};
  if (!largePages) return ::operator new(bytes, kAlign);
  // Rounded up to whole large pages when that wastes little (a store's
  // block is one large page, less a few bytes); otherwise only the whole
  // pages inside take them, and the tail stays in ordinary ones.
  const size_t rounded =
      (bytes + vp::kLargePage - 1) / vp::kLargePage * vp::kLargePage;
  const size_t size = rounded - bytes <= bytes / 8 ? rounded : bytes;
  void* p = ::operator new(size, kAlign);
  vp::adviseLargePages(p, size);
  return p;
}

void freeBlock(void* p) {
  ::operator delete (p, std::align_val_t{vp::kLargePage});
}
#endif

// The first block is small and in ordinary pages, as a small drawing
// fills little more; every later one is a large page, and fills it.
void WordStream::newBlock() {
  const bool first = blocks_.empty();
  if (!first) ends_.push_back(used_);
  capacity_ = first ? std::max(kBlockWords / 32, kMaxRecord) : kBlockWords;
  blocks_.push_back(makeBlock<int32_t>(capacity_, !first));
  used_ = 0;
}

ColoredLines& ColoredLines::operator=(const std::vector<ColoredLine>& lines) {
  *this = ColoredLines();
  for (const ColoredLine& l : lines) push_back(l);
  return *this;
}

// As in WordStream: a small first block, then large pages.
void ColoredLines::newBlock() {
  const bool first = blocks_.empty();
  blocks_.push_back(makeBlock<Packed>(first ? kFirst : kBlock, !first));
}

void ColoredLines::pushWide(const ColoredLine& line, Packed* p) {
  p->v[0] = kEscape;
  const uint64_t at = wide_.size();
  p->v[1] = static_cast<int32_t>(at & 0xFFFFFFFFu);
  p->v[2] = static_cast<int32_t>(at >> 32);
  wide_.push_back(line);
}

void ColoredLines::pushOther(const ColoredLine& line, Packed* p) {
  if (isByteColor(line) || !packCorners(line, p->v) ||
      !referWideColor(line, p))
    pushWide(line, p);
}

ColoredLine ColoredLines::other(const Packed& p) const {
  if (p.v[0] == kEscape) return wide_[wideIndex(p)];
  ColoredLine line;
  unpackCorners(p.v, &line.Start, &line.End);
  const Rgb color = wideColor(p.rgb - kWideColorRef);
  line.R = color.R;
  line.G = color.G;
  line.B = color.B;
  return line;
}

bool ColoredLines::referWideColor(const ColoredLine& line, Packed* p) {
  const size_t n = wideColors_.size();
  if (n > 0) {
    const WideColor& last = wideColors_.back();
    if (last.R == line.R && last.G == line.G && last.B == line.B) {
      p->rgb = kWideColorRef + static_cast<uint32_t>(n - 1);
      return true;
    }
  }
  if (n >= kMostWideColors) return false;
  const int64_t c[3] = {line.R, line.G, line.B};
  if (!fitsWords(c, 3)) return false;
  wideColors_.push_back(WideColor{static_cast<int32_t>(line.R),
                                  static_cast<int32_t>(line.G),
                                  static_cast<int32_t>(line.B)});
  p->rgb = kWideColorRef + static_cast<uint32_t>(n);
  return true;
}

void ElementList::addCircle(int64_t cx, int64_t cy, int64_t r, Rgb color,
                            bool filled) {
  const int64_t v[kValues] = {cx, cy, r, color.R, color.G, color.B};
  add(filled ? kFilledCircle : kCircle, v);
}

void ElementList::addSquare(int64_t x, int64_t y, int64_t size, Rgb color,
                            bool filled) {
  const int64_t v[kValues] = {x, y, size, color.R, color.G, color.B};
  add(filled ? kFilledSquare : kSquare, v);
}

void ElementList::add(Kind kind, const int64_t (&values)[kValues]) {
  const bool narrow = fitsWords(values, kValues);
  int32_t* w = records_.reserve(1 + 2 * kValues);
  int32_t* start = w;
  *w++ = narrow ? kind : kind | kWide;
  for (const int64_t value : values) {
    if (narrow) {
      *w++ = static_cast<int32_t>(value);
    } else {
      const auto u = static_cast<uint64_t>(value);
      *w++ = static_cast<int32_t>(u & 0xFFFFFFFFu);
      *w++ = static_cast<int32_t>(u >> 32);
    }
  }
  records_.commit(static_cast<size_t>(w - start));
  ++count_;
}

}  // namespace vorplex
