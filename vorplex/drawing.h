// What the renderer takes from one drawing file: the canvas, the captions,
// the finished shapes and the coloured segments still to be assembled.
#ifndef VORPLEX_VORPLEX_DRAWING_H_
#define VORPLEX_VORPLEX_DRAWING_H_

#include <cstdint>
#include <string>
#include <vector>

#include "vorplex/elements.h"

namespace vorplex {

// One straight segment, already flipped into SVG orientation (Y down).
struct ColoredLine {
  Point Start;
  Point End;
  int64_t R, G, B;  // colour components, not limited to 0-255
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
  bool fillMode = true;                   // in force after the last line read
  ElementList paths;                      // circles and squares, then outlines
  std::vector<ColoredLine> coloredLines;  // segments in file order
};

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_DRAWING_H_
