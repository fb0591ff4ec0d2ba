// What the renderer takes from one drawing file: the canvas, the captions,
// the finished shapes and the coloured segments still to be assembled.
#ifndef VORPLEX_VORPLEX_DRAWING_H_
#define VORPLEX_VORPLEX_DRAWING_H_

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "vorplex/elements.h"
#include "vorplex/packed.h"

namespace vorplex {

// One straight segment, already flipped into SVG orientation (Y down).
struct ColoredLine {
  Point Start;
  Point End;
  int64_t R, G, B;  // colour components, not limited to 0-255
};

// The segments of a drawing in file order, packed: 28 bytes a segment when
// its values fit in 32 bits, which they nearly always do.
class ColoredLines {
 public:
  ColoredLines() = default;
  ColoredLines(std::initializer_list<ColoredLine> lines) {
    for (const ColoredLine& l : lines) push_back(l);
  }
  ColoredLines& operator=(const std::vector<ColoredLine>& lines) {
    *this = ColoredLines();
    for (const ColoredLine& l : lines) push_back(l);
    return *this;
  }

  void push_back(const ColoredLine& line) {
    if (size_ % kBlock == 0)  // the first block small drawings fill partly
      blocks_.push_back(makeBlock<Packed>(kBlock, !blocks_.empty()));
    Packed& p = blocks_.back()[size_ % kBlock];
    const int64_t v[7] = {line.Start.X, line.Start.Y, line.End.X, line.End.Y,
                          line.R,       line.G,       line.B};
    if (fitsWords(v, 7)) {
      for (int i = 0; i < 7; ++i) p.v[i] = static_cast<int32_t>(v[i]);
    } else {  // the escape word, then where the full record is
      p.v[0] = std::numeric_limits<int32_t>::min();
      const uint64_t at = wide_.size();
      p.v[1] = static_cast<int32_t>(at & 0xFFFFFFFFu);
      p.v[2] = static_cast<int32_t>(at >> 32);
      wide_.push_back(line);
    }
    ++size_;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  ColoredLine operator[](size_t i) const {
    const Packed& p = blocks_[i / kBlock][i % kBlock];
    if (p.v[0] == std::numeric_limits<int32_t>::min())
      return wide_[static_cast<uint32_t>(p.v[1]) |
                   static_cast<uint64_t>(static_cast<uint32_t>(p.v[2])) << 32];
    return ColoredLine{
        {p.v[0], p.v[1]}, {p.v[2], p.v[3]}, p.v[4], p.v[5], p.v[6]};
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
#else
  static constexpr size_t kBlock = 1 << 16;
#endif
  struct Packed {
    int32_t v[7];
  };
  std::vector<Block<Packed>> blocks_;
  std::vector<ColoredLine> wide_;  // segments with a value beyond 32 bits
  size_t size_ = 0;
};

struct Drawing {
  bool isV2 = false;       // "VPFILE VERSION 2" rather than version 1
  int64_t width = 640;     // canvas, in SVG user units
  int64_t height = 480;    // also flips each Y as its line is read
  int64_t marginTop = 20;  // caption placement
  int64_t marginBottom = 20;
  int64_t fontSize = 16;
  int64_t curveStrength = 5;  // how far each curve bows upwards
  std::string topText;        // caption bytes, unescaped
  std::string bottomText;
  bool topLine = false;  // a top caption line was read
  bool bottomLine = false;
  bool fillMode = true;       // in force after the last line read
  ElementList paths;          // circles and squares, then outlines
  ColoredLines coloredLines;  // segments in file order
};

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_DRAWING_H_
