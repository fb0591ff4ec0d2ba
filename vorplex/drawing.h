// What the renderer takes from one drawing file: the canvas, the captions,
// the shapes and the coloured segments the outlines are traced from.
#ifndef VORPLEX_VORPLEX_DRAWING_H_
#define VORPLEX_VORPLEX_DRAWING_H_

#include <cstdint>
#include <string>

#include "vorplex/geometry.h"
#include "vorplex/records.h"

namespace vorplex {

// Everything the renderer takes from one drawing file.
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
  ElementList paths;          // circles and squares, in file order
  ColoredLines coloredLines;  // segments in file order
};

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_DRAWING_H_
